/*
 * Converts the design header between its fields and its XML element, bringing older files to
 * current units as they are read. One table, kFields, pairs each child name with a reader and a
 * writer; loading looks each incoming child up in it, and saving walks it from top to bottom. The
 * readers for page size and snap grid depend on the ID already stored in the header, so ID stands
 * first in the table and thus in each saved element. The numbers are read and written with
 * invariant format settings, so a file does not depend on the user's locale.
 */
#include "design/XLDFHeader.h"

#include "platform/Compat.h"

#include <array>
#include <cmath>

namespace {

constexpr double kDefaultPageHeight = 10050;
constexpr double kDefaultPageWidth = 8000;
// Marks a report height whose text is no number. It lies near the lowest finite double, so it
// cannot be confused with a real height or with the ordinary 0.
constexpr double kUnreadable = -1.7e308;
// A "2007.0" file held the page size in inches unless it was the default.
const QString kInchVersion = QStringLiteral("2007.0");

// Bad text never raises here, unlike in ReadInt. For a page length the fallback is the same
// default that PageLength compares with, so an unreadable height in a "2007.0" file stays 10050
// instead of being multiplied by 1000.
double ReadReal(XmlElement child, double defaultValue)
{
    double value = 0;
    if (TryStrToFloat(child.text().toString().trimmed(), value, TFormatSettings::Invariant()))
        return value;
    return defaultValue;
}

int ReadInt(XmlElement child)
{
    return StrToInt(child.text().toString().trimmed());
}

bool ReadBool(XmlElement child)
{
    return child.text().toBoolChecked(false);
}

// A page length of a "2007.0" file: inches unless it is the default length.
double PageLength(const TXLDFHeader &header, double value, double defaultValue)
{
    // In a "2007.0" file 8.5 becomes 8500, while a width of 8000 equals its default and is kept.
    // The small tolerance lets a default that went through text and back still count as the
    // default.
    if (header.ID == kInchVersion && std::fabs(value - defaultValue) > 1e-7)
        return value * 1000;
    return value;
}

// Captureless lambdas fill both pointers, so an entry holds no state: everything a reader needs
// must come from the header or the child.
struct HeaderField {
    const char *name;
    void (*read)(TXLDFHeader &header, XmlElement child);
    void (*write)(const TXLDFHeader &header, XmlElement element);
};

void WriteReal(XmlElement element, double value)
{
    element.setText(FloatToStr(value, TFormatSettings::Invariant()));
}

// The children in the order they are written; the reader looks each child up here.
const std::array<HeaderField, 15> kFields = {{
    // An older design's lengths are converted as they are read, so what is
    // written is always in the current version's units and says so; writing
    // the old version would have them converted again on the next reading.
    {"ID", [](TXLDFHeader &h, XmlElement c) { h.ID = c.text().toString(); },
     [](const TXLDFHeader &, XmlElement e) { e.setText(CurrentDesignVersion); }},
    {"PAGEHEIGHT",
     [](TXLDFHeader &h, XmlElement c) {
         // The number is parsed first and scaled second, with the same default passed to both
         // steps. The two must stay equal, or a fallback value would be taken for inches.
         h.PageHeight = PageLength(h, ReadReal(c, kDefaultPageHeight), kDefaultPageHeight);
     },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.PageHeight); }},
    {"PAGEWIDTH",
     [](TXLDFHeader &h, XmlElement c) {
         h.PageWidth = PageLength(h, ReadReal(c, kDefaultPageWidth), kDefaultPageWidth);
     },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.PageWidth); }},
    {"HDR1_HT", [](TXLDFHeader &h, XmlElement c) { h.Header1Height = ReadReal(c, 0); },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.Header1Height); }},
    {"HDR2_HT", [](TXLDFHeader &h, XmlElement c) { h.Header2Height = ReadReal(c, 0); },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.Header2Height); }},
    {"FTR1_HT", [](TXLDFHeader &h, XmlElement c) { h.FooterHeight1 = ReadReal(c, 0); },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.FooterHeight1); }},
    {"FTR2_HT", [](TXLDFHeader &h, XmlElement c) { h.FooterHeight2 = ReadReal(c, 0); },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.FooterHeight2); }},
    {"RPT", [](TXLDFHeader &h, XmlElement c) { h.ReportHeader = ReadBool(c); },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlBoolText(h.ReportHeader)); }},
    {"RPT_HT", [](TXLDFHeader &h, XmlElement c) { h.ReportHeight = ReadReal(c, kUnreadable); },
     [](const TXLDFHeader &h, XmlElement e) { WriteReal(e, h.ReportHeight); }},
    // Only the number 1 means landscape; any other number reads as portrait.
    {"ORIENTATION", [](TXLDFHeader &h, XmlElement c) { h.Orientation = ReadInt(c) == 1 ? poLandscape : poPortrait; },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlIntText(int(h.Orientation))); }},
    // Before "8.0" the grid was stored ten times finer.
    {"SNAP_GRID",
     [](TXLDFHeader &h, XmlElement c) {
         const int value = ReadInt(c);
         // The ID decides the scale: with "8.0" a stored 100 stays 100, with an older ID a stored
         // 1000 becomes 100. The writer stores the converted value unchanged, which is right only
         // because the ID is always written as the current version.
         h.SnapGrid = uint32_t(h.IsCurrentVersion() ? value : MulDiv(value, 100, 1000));
     },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlIntText(h.SnapGrid)); }},
    {"SNAP_GRID_ON", [](TXLDFHeader &h, XmlElement c) { h.SnapGridOn = ReadBool(c); },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlBoolText(h.SnapGridOn)); }},
    {"SNAP_ON", [](TXLDFHeader &h, XmlElement c) { h.SnapOn = ReadBool(c); },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlBoolText(h.SnapOn)); }},
    {"INCHS", [](TXLDFHeader &h, XmlElement c) { h.Inchs = ReadBool(c); },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlBoolText(h.Inchs)); }},
    {"LOCKED", [](TXLDFHeader &h, XmlElement c) { h.Locked = ReadBool(c); },
     [](const TXLDFHeader &h, XmlElement e) { e.setText(XmlBoolText(h.Locked)); }},
}};

}  // namespace

TXLDFHeader::TXLDFHeader() : TXLDFHeader(TDesignSettings())
{
}

TXLDFHeader::TXLDFHeader(const TDesignSettings &settings)
{
    // The default constructor delegates here too, so a new header starts with the current version
    // as its ID before anything is loaded.
    InitializeDefaults(settings);
}

void TXLDFHeader::InitializeDefaults(const TDesignSettings &settings)
{
    // This also settles what happens to a file without an ID child: its lengths and grid are taken
    // as current units and not converted.
    ID = CurrentDesignVersion;
    PageHeight = settings.PageHeight;
    PageWidth = settings.PageWidth;
    Header1Height = Header2Height = FooterHeight1 = FooterHeight2 = 0;
    ReportHeader = settings.PlotReport;
    ReportHeight = 0;
    Orientation = settings.PageOrientation;
    SnapGrid = uint32_t(settings.SnapGridSize);
    SnapGridOn = settings.SnapGridVisible;
    SnapOn = settings.SnapEnabled;
    Inchs = settings.Inches;
    Locked = false;
}

void TXLDFHeader::Initialize(double PgHt, double PgWd, bool Report, TPrinterOrientation PageOrientation, int GridSize,
                             bool GridOn, bool Snap_On, bool uInch)
{
    // Sets the same fields as InitializeDefaults except Locked, so a header that is used again for
    // a new design keeps its lock state.
    ID = CurrentDesignVersion;
    PageHeight = PgHt;
    PageWidth = PgWd;
    Header1Height = Header2Height = FooterHeight1 = FooterHeight2 = 0;
    ReportHeader = Report;
    ReportHeight = 0;
    Orientation = PageOrientation;
    SnapGrid = uint32_t(GridSize);
    SnapGridOn = GridOn;
    SnapOn = Snap_On;
    Inchs = uInch;
}

bool TXLDFHeader::IsCurrentVersion() const
{
    return SameText(ID, CurrentDesignVersion);
}

bool TXLDFHeader::LoadFromXml(XmlElement pnode)
{
    // Document order matters: the version rules use the ID read before them.
    for (XmlElement child : pnode.children()) {
        // A child whose name matches no entry is passed over without an error. If a name occurs
        // twice, the later child overwrites the earlier one. An exception from a reader leaves the
        // fields read so far changed.
        for (const HeaderField &field : kFields) {
            if (child.nameIs(field.name)) {
                field.read(*this, child);
                break;
            }
        }
    }
    return true;
}

bool TXLDFHeader::SaveToXml(XmlElement pnode) const
{
    XmlElement element = pnode.appendChild("LDFX_HEADER");
    // The table order becomes the document order, so ID comes out before the lengths that are
    // interpreted by it. The header object itself is not changed, even when its own ID is an older
    // one.
    for (const HeaderField &field : kFields)
        field.write(*this, element.appendChild(field.name));
    return true;
}
