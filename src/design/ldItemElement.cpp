/*
 * Converts single values between item fields and child elements of the design file. The Write
 * functions append a new child to the parent they are given, while the Read functions take a child
 * that the caller has already matched by name. ReadItemLocation and WriteItemLocation do the same
 * for an item's place, and RaiseSavingError adds the element's tag to a failure while writing.
 */
#include "design/ldItemElement.h"

#include "shell/HXStrings.h"

void WriteTextChild(XmlElement parent, const char *name, const QString &value)
{
    parent.appendTextChild(name, value);
}

QString ReadText(XmlElement child)
{
    return child.text().toString();
}

void WriteBoolChild(XmlElement parent, const char *name, bool value)
{
    parent.appendTextChild(name, XmlBoolText(value));
}

bool ReadBool(XmlElement child)
{
    return child.text().toBoolChecked(false);
}

void WriteIntChild(XmlElement parent, const char *name, int value)
{
    parent.appendTextChild(name, XmlIntText(value));
}

int ReadInt(XmlElement child)
{
    return StrToInt(child.text().toString());
}

void WriteRealChild(XmlElement parent, const char *name, double value)
{
    // The fixed US format keeps the file independent of the user's regional settings; ReadReal
    // parses with the same one.
    parent.appendTextChild(name, FloatToStrDecFmt(value, 9, USFormatSettings()));
}

double ReadReal(XmlElement child)
{
    return StrToFloatFmt(child.text().toString(), USFormatSettings(), UnreadableReal);
}

void WriteColorChild(XmlElement parent, const char *name, TColor value)
{
    SaveColorToXML(parent.appendChild(name), value);
}

void WritePenChild(XmlElement parent, const char *name, const TldPen &pen)
{
    SavePenToXML(parent.appendChild(name), pen);
}

void WriteFontChild(XmlElement parent, const char *name, const TFont &font)
{
    SaveFontToXML(parent.appendChild(name), font);
}

void WriteRectChild(XmlElement parent, const char *name, const TRect &rect, TLocId loc)
{
    SaveLocationToXML(parent.appendChild(name), rect, int(loc));
}

TRect ReadRect(XmlElement child, bool QD8)
{
    TRect rect;
    int ignored = 0;
    LoadLocationFromXML(child, rect, ignored, QD8);
    return rect;
}

void ReadItemLocation(TldBase &item, XmlElement child)
{
    // Starts as the item's own section, which therefore stays if the loader leaves loc untouched.
    int loc = int(item.LocID);
    LoadLocationFromXML(child, item.Location, loc, item.QD8);
    // A section number outside the six sections keeps the item's own; the
    // reader puts every item into the section it stands in anyway.
    if (loc >= 0 && loc < LocIdCount)
        item.LocID = TLocId(loc);
}

void WriteItemLocation(const TldBase &item, XmlElement element)
{
    SaveLocationToXML(element.appendChild("LOCATION"), item.Location, int(item.LocID));
}

void RaiseSavingError(const std::exception &e, const char *tag)
{
    // An Exception hands over its message as a QString, while the text of other types is read as
    // UTF-8. The throw below creates a plain Exception, so handlers further up cannot tell a more
    // derived type. The message "disk full" for HEADER_LINE becomes "disk full: saving
    // HEADER_LINE".
    const auto *ex = dynamic_cast<const Exception *>(&e);
    const QString message = ex ? ex->Message() : QString::fromUtf8(e.what());
    throw Exception(message + QStringLiteral(": saving ") + QString::fromLatin1(tag));
}
