/*
 * Parses INI text into a preamble and an ordered list of sections, answers lookups from that
 * memory and turns it back into text. The typed readers and writers are thin layers over
 * ReadString and WriteString, which find their entry by a linear search that ignores case. Changes
 * stay in memory until UpdateFile is called. When a key occurs twice in a section, reading and
 * writing both use the first one.
 */
#include "shell/USIniFile.h"

#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// A value holding a line break would split into lines of its own on disk and
// could smuggle in keys or sections; it is written with blanks instead.
QString singleLine(QString text)
{
    // Each character is replaced separately, so a CR LF pair becomes two blanks.
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

}  // namespace

TUSIniFile::TUSIniFile(const QString &fileName) : m_fileName(fileName)
{
    LoadFromFile();
}

void TUSIniFile::LoadFromFile()
{
    // Clearing comes first, so every early return below leaves an empty INI and not the previous
    // file's content.
    Clear();
    if (m_fileName.isEmpty())
        return;
    if (!QFileInfo(m_fileName).isFile())
        return;
    try {
        SetStrings(SplitLines(DecodeText(ReadFileBytes(m_fileName)).text));
    } catch (const Exception &) {
        // an unreadable settings file gives the defaults, like a missing one
    }
}

void TUSIniFile::Clear()
{
    m_preamble.clear();
    m_sections.clear();
}

// Without reload the content in memory is kept, and the next UpdateFile writes it under the new
// name.
void TUSIniFile::Rename(const QString &fileName, bool reload)
{
    m_fileName = fileName;
    if (reload)
        LoadFromFile();
}

void TUSIniFile::SetStrings(const QStringList &lines)
{
    Clear();
    // Adding a section can move the others in the vector, but this pointer is set anew by that
    // same step, so it never goes stale.
    Section *current = nullptr;
    for (const QString &raw : lines) {
        // Blank lines are dropped here and GetStrings adds one after each section, so they don't
        // pile up over repeated load and save.
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated section header continues the section met first.
            current = &ensureSection(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        if (!current) {
            // Preamble lines are only carried along; even one of the form "a=1" is not found by
            // the key lookups.
            m_preamble.append(line);
            continue;
        }
        // Only the first "=" separates, so "Path=a=b" gives the value "a=b". A line without "=" or
        // starting with it is kept as plain text, as is ";Width=3".
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(u';') || eq <= 0)
            current->lines.push_back(Line{QString(), line, false});
        else
            current->lines.push_back(Line{line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
}

QStringList TUSIniFile::GetStrings() const
{
    QStringList out = m_preamble;
    for (const Section &section : m_sections) {
        out.append(QLatin1Char('[') + section.name + QLatin1Char(']'));
        // Spacing around the "=" was trimmed on parsing, so "a = 1" is written back as "a=1".
        for (const Line &line : section.lines)
            out.append(line.isKey ? line.name + QLatin1Char('=') + singleLine(line.value) : line.value);
        out.append(QString());
    }
    return out;
}

void TUSIniFile::UpdateFile() const
{
    // Written beside the old file and renamed over it, so a failed write never
    // leaves a half-written settings file.
    SaveFileAtomic(m_fileName, JoinLines(GetStrings(), QStringLiteral("\n")).toUtf8());
}

// The pointer refers into the section vector and is valid only until a section is added or erased.
const TUSIniFile::Section *TUSIniFile::findSection(const QString &section) const
{
    auto it =
        std::find_if(m_sections.begin(), m_sections.end(), [&](const Section &s) { return SameText(s.name, section); });
    return it == m_sections.end() ? nullptr : &*it;
}

TUSIniFile::Section *TUSIniFile::findSection(const QString &section)
{
    // Casting const away is sound because this overload runs on a non-const object.
    return const_cast<Section *>(std::as_const(*this).findSection(section));
}

TUSIniFile::Section &TUSIniFile::ensureSection(const QString &section)
{
    if (Section *existing = findSection(section))
        return *existing;
    // This may reallocate the vector, so Section and Line pointers obtained earlier must not be
    // used afterwards.
    m_sections.push_back(Section{section, {}});
    return m_sections.back();
}

// Null means that either the section or the key is missing; kept comment lines are skipped.
const TUSIniFile::Line *TUSIniFile::findKey(const QString &section, const QString &name) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Line &line : s->lines)
        if (line.isKey && SameText(line.name, name))
            return &line;
    return nullptr;
}

// The default is used only when the key is missing; a key with nothing after its "=" gives empty
// text.
QString TUSIniFile::ReadString(const QString &section, const QString &name, const QString &defaultValue) const
{
    const Line *line = findKey(section, name);
    return line ? line->value : defaultValue;
}

// An existing key keeps its place and spelling; a new one goes to the end of its section, after
// any trailing comments. The value is stored untrimmed, but outer blanks are lost once the file is
// parsed again.
void TUSIniFile::WriteString(const QString &section, const QString &name, const QString &value)
{
    Section &target = ensureSection(section);
    for (Line &line : target.lines) {
        if (line.isKey && SameText(line.name, name)) {
            line.value = value;
            return;
        }
    }
    target.lines.push_back(Line{name, value, true});
}

int TUSIniFile::ReadInteger(const QString &section, const QString &name, int defaultValue) const
{
    // A missing key is read as empty text, which is no integer and so leads to the default.
    return StrToIntDef(ReadString(section, name, QString()).trimmed(), defaultValue);
}

void TUSIniFile::WriteInteger(const QString &section, const QString &name, int value)
{
    WriteString(section, name, QString::number(value));
}

bool TUSIniFile::ReadBool(const QString &section, const QString &name, bool defaultValue) const
{
    return ReadInteger(section, name, defaultValue ? 1 : 0) != 0;
}

void TUSIniFile::WriteBool(const QString &section, const QString &name, bool value)
{
    WriteString(section, name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TUSIniFile::ReadFloat(const QString &section, const QString &name, double defaultValue) const
{
    // A missing key and an empty value look the same here, and both give the default.
    const QString text = ReadString(section, name, QString());
    if (text.isEmpty())
        return defaultValue;
    double value = 0.0;
    return TryStrToFloat(text, value, TFormatSettings::Invariant()) ? value : defaultValue;
}

void TUSIniFile::WriteFloat(const QString &section, const QString &name, double value)
{
    WriteString(section, name, FloatToStr(value, TFormatSettings::Invariant()));
}

// A section whose keys have all been deleted still exists until EraseSection removes it.
bool TUSIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

// Also true for a key with an empty value, which ReadInteger and ReadFloat treat like a missing
// one.
bool TUSIniFile::ValueExists(const QString &section, const QString &name) const
{
    return findKey(section, name) != nullptr;
}

QStringList TUSIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &section : m_sections)
        names.append(section.name);
    return names;
}

// A key that occurs twice is listed twice; an unknown section gives an empty list.
QStringList TUSIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section))
        for (const Line &line : s->lines)
            if (line.isKey)
                names.append(line.name);
    return names;
}

// Values are returned as held in memory, so line breaks in them are not replaced as they are in
// GetStrings.
QStringList TUSIniFile::ReadSectionValues(const QString &section) const
{
    QStringList values;
    if (const Section *s = findSection(section))
        for (const Line &line : s->lines)
            if (line.isKey)
                values.append(line.name + QLatin1Char('=') + line.value);
    return values;
}

// The section's comment lines go with it; the remaining sections keep their order.
void TUSIniFile::EraseSection(const QString &section)
{
    m_sections.erase(std::remove_if(m_sections.begin(), m_sections.end(),
                                    [&](const Section &s) { return SameText(s.name, section); }),
                     m_sections.end());
}

// Removes every duplicate of the key, since a remaining one would become visible to ReadString.
// Comments and the section itself stay.
void TUSIniFile::DeleteKey(const QString &section, const QString &name)
{
    if (Section *s = findSection(section))
        s->lines.erase(std::remove_if(s->lines.begin(), s->lines.end(),
                                      [&](const Line &l) { return l.isKey && SameText(l.name, name); }),
                       s->lines.end());
}
