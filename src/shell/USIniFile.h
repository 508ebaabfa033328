#pragma once
// The settings INI file, held whole in memory: read once when the object is
// made, written whole by UpdateFile. Section and key names are matched without
// regard to (ASCII) case; sections, keys and comment lines the program never
// touches keep their text and their order, so a hand-edited file survives a
// run. Floats are always read and written with '.' as the decimal separator,
// whatever the user's locale.

#include <QString>
#include <QStringList>

#include <vector>

class TUSIniFile {
public:
    // Reads the file when it exists; a missing or unreadable file gives an empty INI.
    explicit TUSIniFile(const QString &fileName);
    virtual ~TUSIniFile() = default;

    const QString &FileName() const { return m_fileName; }

    QString ReadString(const QString &section, const QString &name, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &name, const QString &value);

    // Decimal text, or hexadecimal with "$" or "0x"; anything else gives the default.
    int ReadInteger(const QString &section, const QString &name, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &name, int value);

    // "1" and "0" on writing; on reading any non-zero integer is true, text
    // that is no integer gives the default.
    bool ReadBool(const QString &section, const QString &name, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &name, bool value);

    // Invariant '.' format; empty or unreadable text gives the default.
    virtual double ReadFloat(const QString &section, const QString &name, double defaultValue) const;
    // General form, at most 15 significant digits ("0.25", "20", "39127").
    virtual void WriteFloat(const QString &section, const QString &name, double value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &name) const;
    QStringList ReadSections() const;
    QStringList ReadSection(const QString &section) const;        // key names, in file order
    QStringList ReadSectionValues(const QString &section) const;  // "name=value" lines
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &name);

    // Drops everything held in memory (the file on disk is not touched).
    void Clear();
    // Points the object at another file; with reload the content is replaced by
    // that file's (or emptied when it does not exist).
    void Rename(const QString &fileName, bool reload);

    // The whole file as text lines, and the reverse (parses INI text).
    QStringList GetStrings() const;
    void SetStrings(const QStringList &lines);

    // Writes the whole file (UTF-8) atomically. Raises Exception when it cannot be written.
    void UpdateFile() const;

private:
    struct Line {
        QString name;   // empty for a comment or blank line kept verbatim
        QString value;  // the value, or the verbatim text of a kept line
        bool isKey = false;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
    };

    void LoadFromFile();
    const Section *findSection(const QString &section) const;
    Section *findSection(const QString &section);
    const Line *findKey(const QString &section, const QString &name) const;
    Section &ensureSection(const QString &section);

    QString m_fileName;
    QStringList m_preamble;  // lines before the first section, kept verbatim
    std::vector<Section> m_sections;
};
