#pragma once
// AGS 3.x and 4.x file readers: each AGS group is one block with headings,
// units, types and data rows. Listing the groups of a file also takes in the
// file's own dictionary groups (DICT, ABBR, UNIT, TYPE, CODE) and keeps its
// project, transmission and file information.

#include "exchange/ImportReaders.h"
#include "platform/Compat.h"
#include "shell/ErrorUnit.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// One AGS group.
class TInputBlockAgs : public TInputBlock {
public:
    TInputBlockAgs();
    ~TInputBlockAgs() override;
    void Clear() override;
    // Fills ColDescs from the dictionary (the heading itself where the
    // dictionary has no description).
    void SetColDescs();

    QStringList ColUnits;  // one per heading; empty where none
    QStringList ColTypes;  // AGS 4: as the TYPE row gives them (not padded)
    QStringList ColDescs;  // filled on demand by SetColDescs
    // The line of the file (from 1) on which each data row begins, so that
    // what is wrong with a row can be told by its line.
    std::vector<int> RowLines;

    // Keeps the first `count` data rows (and their lines) and drops the rest.
    void KeepRows(int count);

    // Rows as the readers store them: spans of the line read (shared, not
    // copied), or cells of their own where a field had to be rebuilt.
    using TInputBlock::AddRow;
    using TInputBlock::TSpan;
};

// The fields of one AGS row line: each a span of the line, or (when quotes
// inside it had to be undone) a text of its own. The line is UTF-8: every
// character that splits it is ASCII, so a field is a whole number of
// characters, decoded only when it is asked for.
class TAgsFields {
public:
    // The line text[begin, end); `text` is shared, not copied.
    void Split(const QByteArray &text, qsizetype begin, qsizetype end);
    void Split(const QByteArray &line) { Split(line, 0, line.size()); }
    int Count() const { return int(m_fields.size()); }
    // True when the last field's quoted text has no closing quote: the text
    // goes on past the end of what was split.
    bool EndsInQuotedText() const { return m_open; }
    QString Field(int index) const;
    // Every field from `first` on.
    QStringList Fields(int first = 0) const;
    // The fields from `first` on appended to the block as one data row.
    void AppendRow(TInputBlockAgs &block, int first) const;

private:
    struct TField {
        int Start = 0;
        int Length = 0;
        int Own = -1;  // index into m_own, or -1 for a span of the line
    };
    void AddSpan(int start, int length) { m_fields.push_back({start, length, -1}); }
    void AddOwn(QString text);

    QByteArrayView Line() const { return QByteArrayView(m_text).sliced(m_begin, m_end - m_begin); }

    QByteArray m_text;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    std::vector<TField> m_fields;
    std::vector<QString> m_own;
    mutable std::vector<TInputBlockAgs::TSpan> m_spans;  // scratch of AppendRow
    bool m_open = false;
};

// The abstract AGS reader.
class TAGSReader : public TCustomASCIIReader {
public:
    TAGSReader();
    ~TAGSReader() override;

    void FirstBlock() override;
    TInputBlockAgs &AgsBlock();

    // Converts a PROJ/TRAN value by the unit text of its heading; raises a
    // conversion error for the fixed forms that do not hold a valid date.
    static TDateTime FixDateTime(const QString &fmt, const QString &val);

    const QStringList &PROJ() const { return fPROJ; }
    const QStringList &FILE() const { return fFILE; }

    QString BhRefName;                 // "HOLE_ID" (AGS 3) or "LOCA_ID" (AGS 4)
    QStringList AvailableDescription;  // one per AvailableBlocks entry

protected:
    std::unique_ptr<TInputBlock> CreateBlock() override;
    // Reads the rows of the group whose group line was just read, up to the
    // next group, into AgsBlock (not cleared first).
    virtual void ReadAgsBlock() = 0;
    // Whether a (trimmed) line starts a group, and the group's name.
    virtual bool IsGroupLine(QByteArrayView line) const = 0;
    virtual QString GroupName(const QString &line) const = 0;

    // The next non-empty trimmed line, a view of fText; false at the end of
    // the file.
    bool NextLine(QByteArrayView &line);
    // Line `index` as it stands, and trimmed.
    QByteArrayView RawLine(int index) const;
    QByteArrayView TrimmedLine(int index) const;
    int LineTotal() const { return int(m_lineStarts.size()); }
    // A line of fText split into fFields, sharing the text.
    void SplitLine(QByteArrayView line);

public:
    // The next non-empty trimmed line; false at the end of the file.
    bool ReadLine(QString &s) override;

protected:
    // The inherited opening, then the project and file lists emptied.
    void OpenAgsText();
    // The next group's block, for both editions.
    bool NextAgsBlock();
    bool FindAgsBlock(const QString &BlockName);
    // The listing's common ending: descriptions, status and close.
    void FinishAvailableBlocks();
    // A group line whose name is empty is no group of the listing.
    void ListGroup(const QString &name);
    void ListBlockDescriptions();

    // The special groups: each read into the block, taken in and cleared.
    void ReadProjectGroup(const QString &title);
    void ReadAbbreviations();
    void ReadChemicalCodes();
    void ReadUnits();
    void ReadTypes();
    void ReadFiles();
    void ReadDictionary();
    void ReadSpecialGroup(const QString &title, const QString &name);
    // A definition group (ABBR, CODE, UNIT, TYPE): each row whose key
    // columns all hold text goes to `take`; the others define nothing and
    // are passed over, and the user is told their lines and what they miss.
    void ReadDefinitions(const QString &title, const QString &name, std::initializer_list<int> keyColumns,
                         const QString &missing, const std::function<void(const TInputBlockAgs &, int)> &take);

    // Room in the block for the rows up to the next group, so that a big
    // group does not grow its rows step by step.
    void ReserveGroupRows();
    // The 1-based number of the line last read (for messages).
    int LineNumber() const { return fLineIndex + 1; }
    void ReportColumnMismatch(int count, const char *what);
    // Tells the user what is wrong with the rows on these lines ("Line 12
    // ..." or "Lines 12, 40 and 41 ..." followed by `what`), once per file
    // however often the group is read again. Nothing for no lines.
    void ReportLines(TErrorSeverity severity, const QString &caption, const std::vector<int> &lines,
                     const QString &what);

    // The group lines of the file: their line indexes and group names.
    struct TGroupLine {
        int Index = 0;
        QString Name;
    };
    const std::vector<TGroupLine> &GroupLines();
    // The line indexes of the group lines of that name (ignoring ASCII
    // case), in file order; none for a name the file does not hold.
    const std::vector<int> &LinesOfGroup(const QString &name);
    // The index of the first line of an earlier group of the same name as
    // the group line at `index`, or -1 when it is the first of its name.
    int EarlierOccurrence(int index);
    // A group repeated further down the file: its rows join those read when
    // its headings and units agree with the first occurrence's; otherwise
    // they are refused, naming both lines.
    void AppendRepeats(int firstIndex);
    // Reads every group of the listing that is repeated or that the
    // dictionary does not know, so what is wrong is told when the file is
    // opened; unknown groups go into the dictionary as user groups.
    void CheckListedGroups();
    void AddUserGroup(const QString &name);

    QStringList fPROJ;
    QStringList fFILE;
    // The whole text of the file as UTF-8, every line ended by LF. The rows
    // of the block share it rather than copy it: a cell is decoded when it
    // is asked for, so the text costs the file's size once.
    QByteArray fText;
    TAgsFields fFields;  // the row being read

private:
    std::vector<qsizetype> m_lineStarts;  // where each line of fText begins
    std::vector<TGroupLine> m_groupLines;
    bool m_groupLinesKnown = false;
    // The group lines by name and by line, so that finding a group or its
    // repeats costs the same in a file of ten groups or of ten thousand.
    QHash<QString, std::vector<int>> m_linesOfGroup;
    QHash<int, QString> m_groupKeyAt;
    QSet<QString> m_listedKeys;  // the names in AvailableBlocks, as keys
    QSet<QString> m_reported;    // what ReportLines has told of this file
};

class TAGS3Reader : public TAGSReader {
public:
    TAGS3Reader();
    void OpenFile() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;

protected:
    void InitExpectedBlocks() override;
    void ReadAgsBlock() override;
    bool IsGroupLine(QByteArrayView line) const override;
    QString GroupName(const QString &line) const override;

private:
    // One row of the group, text[begin, end); rowLine is the line it begins on.
    void AddRow(const QByteArray &text, qsizetype begin, qsizetype end, int rowLine);
    // Continuation texts are gathered into the last data row's cells and
    // stored once, when the next row or the group's end comes.
    void StoreContinuation();

    std::vector<QString> m_contCells;
    bool m_contPending = false;
    int m_lastRowCells = 0;
};

class TAGS4Reader : public TAGSReader {
public:
    TAGS4Reader();
    void OpenFile() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;

protected:
    void InitExpectedBlocks() override;
    void ReadAgsBlock() override;
    bool IsGroupLine(QByteArrayView line) const override;
    QString GroupName(const QString &line) const override;

private:
    // The row just split (fFields), beginning on line rowLine; false when a
    // data row was refused because its values do not fit the headings.
    bool AddRow(int rowLine);
    // Joins the lines that follow to the row while its quoted text is open
    // (AGS 4 text may hold line breaks); false when the text is never closed.
    bool JoinQuotedLines(QByteArrayView firstLine);
};

// The reader of the file's edition (null when the file does not exist; raises
// "The file is not an AGS file." when it is not one). Points dmAGS (when it
// exists) at that edition's dictionary in SysFolder. The reader is not opened.
std::unique_ptr<TAGSReader> OpenAgsFile(const QString &FileName, const QString &SysFolder);

// The edition of an AGS file as OpenAgsFile decides it: 3, 4, or 0 when the
// file is not one.
int DetectAgsEdition(const QString &FileName);

// AGS field splitting of one row line (commas; quoted fields with doubled
// quotes; blanks before an opening quote ignored).
QStringList SplitAgsFields(const QString &line);
