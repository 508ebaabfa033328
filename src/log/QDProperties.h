#pragma once
// A compiled object lists its stored properties once, in the order they are
// written, as calls on a property visitor: the same list saves them all
// (TQDSaveProperties) and reads one tag back (TQDLoadProperty), so the tags,
// the forms and the members of the two directions cannot drift apart.
//
//     template <class Io> void TQDPattern::StoredProperties(Io &io)
//     {
//         io.Boolean(TQDFlag::qdBorder, Frame);
//         io.Color(TQDFlag::qdForeground, Foreground);
//     }

#include "log/QDReader.h"
#include "log/QDWriter.h"

class TQDSaveProperties {
public:
    explicit TQDSaveProperties(TQDWriter &writer) : m_writer(writer) {}

    void Boolean(TQDFlag flag, const bool &value) { m_writer.SaveBoolean(flag, value); }
    void Integer(TQDFlag flag, const int &value) { m_writer.SaveInteger(flag, value); }
    void Float(TQDFlag flag, const double &value) { m_writer.SaveFloat(flag, value); }
    void Color(TQDFlag flag, const TColor &value) { m_writer.SaveColor(flag, value); }
    void String(TQDFlag flag, const QString &value) { m_writer.SaveString(flag, value); }
    void Rect(TQDFlag flag, const TRect &value) { m_writer.SaveRect(flag, value); }
    void Byte(TQDFlag flag, const uint8_t &value) { m_writer.SaveByte(flag, value); }
    void BrushStyle(TQDFlag flag, const TBrushStyle &value) { m_writer.SaveBrushStyle(flag, value); }
    // An enumeration stored as its number; count bounds it when read.
    template <class Enum>
    void Ordinal(TQDFlag flag, const Enum &value, int /*count*/)
    {
        m_writer.SaveInteger(flag, int(value));
    }
    // The object's font under the tag qdFont.
    void Font(const TFont &font) { m_writer.SaveFont(font); }
    // One of several fonts: its own tag, then the font with its tag qdFont.
    void NamedFont(TQDFlag flag, const TFont &font)
    {
        m_writer.SaveFlag(flag);
        m_writer.SaveFont(font);
    }
    void NoteOptions(const TNoteOptionsSet &options) { m_writer.SaveNoteOptions(options); }

    // Whether a tag newer than the file version is written: only where its
    // value differs from its default, so that a reader that stops at a tag it
    // does not know still reads every object that keeps the defaults.
    static bool Writes(bool differsFromDefault) { return differsFromDefault; }

private:
    TQDWriter &m_writer;
};

// Reads the value of one tag into the listed property it belongs to; Found
// tells whether any did, so that the object can hand another tag on to the
// class it derives from.
class TQDLoadProperty {
public:
    TQDLoadProperty(TQDFlag flag, TQDReader &reader) : m_flag(flag), m_reader(reader) {}

    bool Found() const { return m_found; }
    // A newer tag is read whenever it is there.
    static bool Writes(bool /*differsFromDefault*/) { return true; }

    void Boolean(TQDFlag flag, bool &value) { Read(flag, value, &TQDReader::ReadBoolean); }
    void Integer(TQDFlag flag, int &value) { Read(flag, value, &TQDReader::ReadInteger); }
    void Float(TQDFlag flag, double &value) { Read(flag, value, &TQDReader::ReadFloat); }
    void Color(TQDFlag flag, TColor &value) { Read(flag, value, &TQDReader::ReadInteger); }
    void String(TQDFlag flag, QString &value) { Read(flag, value, &TQDReader::ReadString); }
    void Rect(TQDFlag flag, TRect &value) { Read(flag, value, &TQDReader::ReadRect); }
    void Byte(TQDFlag flag, uint8_t &value) { Read(flag, value, &TQDReader::ReadByte); }
    void BrushStyle(TQDFlag flag, TBrushStyle &value) { Read(flag, value, &TQDReader::ReadBrushStyle); }
    void NoteOptions(TNoteOptionsSet &options) { Read(TQDFlag::qdOptions, options, &TQDReader::ReadNoteOptions); }
    template <class Enum>
    void Ordinal(TQDFlag flag, Enum &value, int count)
    {
        if (Takes(flag))
            value = Enum(m_reader.ReadOrdinal(count));
    }
    void Font(TFont &font)
    {
        if (Takes(TQDFlag::qdFont))
            m_reader.ReadFont(font);
    }
    void NamedFont(TQDFlag flag, TFont &font)
    {
        if (!Takes(flag))
            return;
        m_reader.ReadFlag();  // qdFont
        m_reader.ReadFont(font);
    }

private:
    template <class T, class Value>
    void Read(TQDFlag flag, T &value, Value (TQDReader::*read)())
    {
        if (Takes(flag))
            value = (m_reader.*read)();
    }
    bool Takes(TQDFlag flag)
    {
        if (m_found || flag != m_flag)
            return false;
        m_found = true;
        return true;
    }

    const TQDFlag m_flag;
    TQDReader &m_reader;
    bool m_found = false;
};
