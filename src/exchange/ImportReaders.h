#pragma once
// Block readers: an input file delivered as a sequence of blocks, each one
// table of text cells with column titles, the name the file gives it and the
// title the program knows it by. One reader per source kind: tagged or
// delimited text, dBASE tables (one block "Data") and Excel workbooks (one
// block per worksheet); the AGS readers derive from the line-based reader.

#include "exchange/FastDBFWriter.h"
#include "platform/Compat.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class TXlArray;
struct TXlReadOptions;
class TXlValue;
class TXlWorkbook;

// The text of a spreadsheet cell as the user's locale shows it: numbers in
// the user's format (shortest form, up to 15 significant digits), booleans
// "True"/"False", texts and dates as they are, errors and empty cells empty.
QString XlCellText(const TXlValue &value);
// Reading options that give date cells as the user's short date (and time).
TXlReadOptions XlReadOptions();

// One block of rows of text cells.
class TInputBlock {
public:
    TInputBlock();
    virtual ~TInputBlock();
    TInputBlock(const TInputBlock &) = delete;
    TInputBlock &operator=(const TInputBlock &) = delete;

    virtual void Clear();

    int Capacity() const { return m_capacity; }
    void SetCapacity(int value);
    int LineCount() const { return m_lineCount; }
    void SetLineCount(int value);
    int LineWidth() const { return m_lineWidth; }
    void SetLineWidth(int value);

    // One text line: the title row while there are no titles, else a data row.
    void AddDelimString(const QString &s, QChar Delim);
    // The same for the row text[begin, end), which may run over several lines
    // when a quoted cell holds line breaks. The row keeps `text` shared, not
    // copied: a file read whole costs one string, however many rows it has.
    void AddDelimText(const QString &text, qsizetype begin, qsizetype end, QChar Delim);
    // The same for a text kept as its UTF-8 bytes, [begin, end) in bytes: the
    // row's cells stay spans of those bytes.
    void AddDelimUtf8(const QByteArray &text, qsizetype begin, qsizetype end, QChar Delim);
    // The rows of a spreadsheet block (the first becomes the titles while
    // there are none).
    void AddVarArray(const TXlArray &v);
    // The first title equal to Name ignoring ASCII case; raises when none is.
    int ColumnByName(const QString &Name) const;

    // Cell c of row r (both from 0); empty outside the stored cells.
    QString Cell(int r, int c) const;
    // Room for that many rows of that many cells; Capacity is not changed.
    void ReserveRows(int rows, int cellsPerRow);
    // Stores a cell, raising LineWidth (and the rows held) when it lies outside.
    void SetCell(int r, int c, const QString &text);

    int ColCount = 0;
    bool hasColTitles = true;
    QString Title;
    QString Name;
    QStringList ColTitles;

    // One row: its cells are spans of one text (the file or the line read,
    // shared rather than copied, or the cells joined when they had to be
    // rebuilt), counted from the row's first character in that text, and the
    // spans of every row live in one block-wide vector. A block of a million
    // rows so costs no string per cell.
    struct TSpan {
        int Start = 0;
        int Length = 0;
    };
    // Appends a data row whose cells are these spans of text, counted from
    // text[base]; the row shares `text`, which must not change afterwards.
    void AddRow(const QString &text, qsizetype base, std::span<const TSpan> spans);
    // The same for a text kept as its UTF-8 bytes (spans count bytes, each
    // a whole number of characters): a cell is decoded when it is asked for.
    void AddUtf8Row(const QByteArray &text, qsizetype base, std::span<const TSpan> spans);
    // Rows written in place while their text is still being built: OpenRow
    // starts a row at text[base], AddCell gives the open row its next cell,
    // and CloseRows hands over the text that the rows opened since the last
    // CloseRows index (until then they read as empty). A reader that
    // converts a table cell by cell so stores each span once, where it stays.
    void OpenRow(qsizetype base);
    void AddCell(TSpan span)
    {
        m_spans.push_back(span);
        ++m_lines[size_t(m_lineCount - 1)].Cells;
    }
    void CloseRows(const QString &text);

protected:
    void AddRow(const QString &text, const std::vector<TSpan> &spans) { AddRow(text, 0, spans); }
    void AddRow(const std::vector<QString> &cells);

private:
    template <typename Text>
    void AddDelimRow(const Text &text, qsizetype begin, qsizetype end, QChar Delim);

    // A row names its text by index into m_texts, or into m_utf8Texts when
    // the index holds kUtf8Text: the rows of one file share one entry, and a
    // row costs no string of its own.
    static constexpr uint32_t kUtf8Text = 0x80000000u;
    struct TRow {
        uint32_t Text = 0;
        int Cells = 0;
        qsizetype Base = 0;
        size_t FirstSpan = 0;
    };
    void StoreRow(TRow &row, const QString &text, qsizetype base, std::span<const TSpan> spans);
    void StoreSpans(TRow &row, qsizetype base, std::span<const TSpan> spans);
    std::vector<QString> RowCells(const TRow &row) const;
    QString RowCell(const TRow &row, int c) const;

    int m_capacity = 0;
    int m_lineCount = 0;
    int m_lineWidth = 0;
    // Every row reads as LineWidth cells wide, but a row holds only the cells
    // stored in it: a wide block of short rows costs no empty strings, and a
    // wider LineWidth never rewrites the rows already read.
    std::vector<TRow> m_lines;
    std::vector<QString> m_texts;
    std::vector<QByteArray> m_utf8Texts;
    std::vector<TSpan> m_spans;
    std::vector<TSpan> m_rowSpans;  // scratch of the row being split
    int m_firstOpenRow = -1;        // the first row opened and not yet closed
    int m_reservedRows = 0;         // rows ReserveRows made room for
};

// The reader contract: FirstBlock rewinds, NextBlock delivers the next wanted
// block into Block, FindBlock positions on a named block.
class TCustomReader {
public:
    TCustomReader();
    virtual ~TCustomReader();
    TCustomReader(const TCustomReader &) = delete;
    TCustomReader &operator=(const TCustomReader &) = delete;

    const QString &Filename() const { return m_filename; }
    virtual void SetFilename(const QString &Value);
    const QString &Path() const { return m_path; }

    virtual void OpenFile();
    virtual void CloseFile();
    virtual void FirstBlock() = 0;
    virtual bool NextBlock();
    virtual void GetAvailableBlocks();
    virtual void ClearExpectedBlocks();
    virtual bool FindBlock(const QString &BlockName) = 0;
    virtual bool TestDelimiter(QChar &aDelim);

    bool IsOpen() const { return FileIsOpen; }
    // The one block every NextBlock refills. It is made by CreateBlock on first
    // use rather than in the constructor, where a virtual call would never
    // reach a descendant's override.
    TInputBlock &Block();

    QStringList AvailableBlocks;
    QStringList ExpectedBlocks;  // "title=name" pairs

protected:
    // Makes the block object: a TInputBlock, or a descendant that carries
    // extra per-block data. Runs once per reader.
    virtual std::unique_ptr<TInputBlock> CreateBlock();
    virtual void InitExpectedBlocks();
    // The title the block named `name` is asked for under: the left side of
    // the first expected "title=name" pair naming it (in any case); empty when
    // it is not asked for.
    QString ExpectedTitle(const QString &name) const;

    bool FileIsOpen = false;

private:
    QString m_filename;
    QString m_path;
    std::unique_ptr<TInputBlock> m_block;
};

// A reader of text files held whole in memory as lines.
class TCustomASCIIReader : public TCustomReader {
public:
    TCustomASCIIReader();
    void OpenFile() override;
    // The next non-empty trimmed line; false at the end of the file.
    virtual bool ReadLine(QString &s);

    // The code page a file that is not UTF-8 is read in (0: the one the
    // system proposes); taken when the file is next opened, and named in a
    // warning when it was used.
    int CodePage = 0;
    // The code page the open file was read in: 65001 for UTF-8 (or UTF-16).
    int CodePageUsed() const { return m_codePageUsed; }

protected:
    // The line without leading and trailing blanks and control characters.
    virtual QString TrimLine(const QString &line) const;
    // The whole text of the file, every line ended by LF (a UTF-16 file keeps
    // its own line ends).
    const QString &FileText() const { return m_text; }
    // Opens the file and reads its text, and its lines into ASCIIFile when
    // asked to. Given `utf8Bytes`, a file in UTF-8 is kept there as its bytes,
    // line ends as they stand, and FileText() stays empty: true then.
    bool LoadText(bool withLines, QByteArray *utf8Bytes = nullptr);

    int fLineIndex = -1;
    // The lines of the file: views of FileText, valid while the file is open.
    QStringList ASCIIFile;

private:
    QString m_text;
    int m_codePageUsed = 65001;
};

// Tagged ("<Name>" ... "</Name>") or plain delimited text.
class TASCIIReader : public TCustomASCIIReader {
public:
    TASCIIReader();
    // The text only: its lines are found as they are read, never listed.
    void OpenFile() override;
    bool ReadLine(QString &s) override;
    void FirstBlock() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;
    bool TestDelimiter(QChar &aDelim) override;

    QChar Delim = u'\t';

protected:
    // A file in UTF-8 (most are) is walked as its bytes, cut in one pass and
    // decoded a cell at a time when asked for; off, it is decoded whole first
    // as a file in any other encoding is. Both give the same blocks.
    bool WalkUtf8Bytes = true;

    // Keeps a delimiter at either end of the line: it stands for an empty
    // first or last cell, and dropping it would shift the row's columns.
    QString TrimLine(const QString &line) const override;

private:
    // A line as [Begin, End) of the text walked, in its units.
    struct TLine {
        qsizetype Begin = 0;
        qsizetype End = 0;
    };
    // Calls `walk` with the text walked: the file's UTF-8 bytes or its
    // decoded text, as a string view of its units.
    template <typename Walk>
    auto WithText(Walk &&walk) const;
    // The next line, blank or not, as [begin, end) of the text walked
    // (fLineIndex counts it); false at the end of the file.
    bool NextRawLine(qsizetype &begin, qsizetype &end);
    // Goes back before the line last read, to read it again.
    void UnreadLine();
    // The next non-blank line, trimmed as TrimLine trims it; false at the end
    // of the file.
    bool NextLine(TLine &line);
    QString LineText(TLine line) const;
    // The line begins with "<" (a tag), or with "</" when `closing`.
    bool IsTag(TLine line, bool closing = false) const;
    // The row that begins with `line` (just read): up to the end of that line,
    // or of a later line when a quoted cell holds line breaks; fLineIndex is
    // left on the row's last line. A quote left open to the end of the file
    // is reported, and the rest of its line read as the cell.
    std::pair<qsizetype, qsizetype> RowExtent(TLine line);
    void AddRowTo(TInputBlock &block, TLine line);
    // Adds the data rows from the next line on, cut straight from the UTF-8
    // bytes, while they are plain: their first byte is no blank and no tag,
    // nothing at their end is trimmed, and every quoted cell closes on its
    // line just before a delimiter or the line end, without a doubled quote.
    // Stops before the first line that is not, which is read the general way.
    void ReadPlainRows(TInputBlock &block);
    // Reads the rows of the open block into block (nullptr: passes over them)
    // up to the tag line that ends it, given in tagLine (empty at the end of
    // the file). An opening tag ends the block only when keepOpeningTag is
    // set (the file's blocks are known): it is then left for the next block,
    // and the result is true. Any other tag line is consumed.
    bool ReadToBlockEnd(TInputBlock *block, QString &tagLine, bool keepOpeningTag);
    // The same for NextBlock, reporting a block's missing or unmatched closing tag.
    void ReadBlockBody(TInputBlock *block, const QString &name);
    bool NextOpeningTag(QString &name);
    void ReportTagError(const QString &message, const QString &tagLine, const QString &name);

    QByteArray m_bytes;  // a file in UTF-8, walked in place of FileText()
    bool m_utf8 = false;
    std::vector<TInputBlock::TSpan> m_plainSpans;  // scratch of the plain row being cut
    qsizetype m_nextLine = 0;                      // where the next line begins
    qsizetype m_lineBegin = 0;                     // the line last read
    qsizetype m_lineEnd = 0;
    bool m_crLineEnds = false;  // lines may end at CR (bytes as they stand, or UTF-16 text)
};

// A dBASE table as one block "Data".
class TDBFReadr : public TCustomReader {
public:
    TDBFReadr();
    void SetFilename(const QString &Value) override;
    void OpenFile() override;
    void CloseFile() override;
    void FirstBlock() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;

    TDbfReader &DbfReader() { return m_dbf; }

private:
    TDbfReader m_dbf;
};

// An Excel workbook, one block per worksheet.
class TExcelReader : public TCustomReader {
public:
    TExcelReader();
    ~TExcelReader() override;
    void OpenFile() override;
    void CloseFile() override;
    void FirstBlock() override;
    bool NextBlock() override;
    void GetAvailableBlocks() override;
    bool FindBlock(const QString &BlockName) override;
    // Hands the workbook to the user (opens the file in the desktop's program).
    void ShowExcel();

private:
    int fCurExBlock = -1;
    std::unique_ptr<TXlWorkbook> m_workbook;
};
