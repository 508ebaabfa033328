/*
 * Writes borehole tables to an Excel workbook and reads such a workbook back into one data module
 * per borehole. On export, AddSETUP fills the setup sheet, each AddSheet call appends one grid's
 * rows to the sheet of its table, and Finish saves once, or refuses if any sheet or cell was
 * overfilled. On import, ImportSheets classifies the sheets by name, takes the boreholes from the
 * setup sheet and hands each borehole's block of rows to the reader for its data kind. Both
 * directions share the sheet codes and the optional leading "Bore" column, which shifts all other
 * columns right by one.
 */
#include "exchange/XLImportExport.h"

#include "data/ClassDefs.h"
#include "data/QDDataModule.h"
#include "editor/DataEditorDoc.h"
#include "editor/StringGrid.h"
#include "exchange/ImportReaders.h"
#include "exchange/XLLoader.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"

#include <algorithm>

// Indexed by TQDData, so the order must follow that enumeration. MakeSheetName writes these codes
// and GetDataType compares them with the upper-cased first three letters of a sheet name, so each
// must stay three capitals, and changing one stops existing workbooks from being recognised.
const TQDDataArray<const char *> XLSheetCodes = {"SET", "NOT", "EDT", "CRV", "HST", "TMD", "LTH", "H20",
                                                 "WCN", "INT", "SYM", "SYP", "PPP", "SCB", "SCA", "TAD",
                                                 "FRA", "FIL", "HZL", "BMP", "TXT", "INB", "VTX"};

// In the same order as XLSheetCodes. The count serves twice on import: SortSheet takes its depth
// keys from it, and CheckLayout demands that many titled columns, or one where the count is 0.
// "HST", for example, has 2, so its first two table columns must have titles.
const TQDDataArray<int> XLKeyColumnCounts = {0, 0, 0, 1, 2, 3, 2, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1, 2, 2, 2, 1, 2, 2};

// First and last text column of each kind, counted from 1 without the "Bore" column. A kind not
// set here has no text columns, which PrepareSheet recognises by First not being above 0. With a
// "Bore" column the lithology range 4 to 5 becomes sheet columns 5 to 6.
const TQDDataArray<TXLTextColumns> XLTextColumns = [] {
    TQDDataArray<TXLTextColumns> columns{};
    columns[qdNote] = {2, 2};
    columns[qdText] = {2, 2};
    columns[qdInterval] = {3, TXLTextColumns::ThroughGridEnd};
    columns[qdLithology] = {4, 5};
    columns[qdSymbol] = {3, 3};
    columns[qdBitmap] = {3, 3};
    columns[qdPointText] = {2, 2};
    columns[qdVerticalText] = {3, 3};
    return columns;
}();

namespace {

const QString kExportCaption = QStringLiteral("Excel Export");
const QString kImportCaption = QStringLiteral("Excel Import");

// Characters a sheet name cannot hold.
const QString kBadSheetChars = QStringLiteral("*/:?[\\]");

// Decides which columns AddSheet turns into elevations. The whole title must match, apart from
// case and outer blanks, so "Depth (m)" is not taken as a depth.
bool IsDepthTitle(const QString &title)
{
    const QString t = title.trimmed();
    return SameText(t, QStringLiteral("DEPTH")) || SameText(t, QStringLiteral("TOP")) ||
           SameText(t, QStringLiteral("BASE"));
}

// Trimming here lets titles and borehole names match despite stray blanks around them.
QString CellTextOf(const TXlWorksheet &sheet, int row, int col)
{
    return XlCellText(sheet.Cell(row, col)).trimmed();
}

double CellNumber(const TXlArray &block, int row, int col)
{
    // A block narrower or shorter than expected reads as 0, as does text that is no number, so
    // callers need no range check of their own.
    if (row > block.Rows() || col > block.Cols())
        return 0;
    return StrToFloatFmt(XlCellText(block.At(row, col)).trimmed(), LocalFormatSettings(), 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Boreholes
// ---------------------------------------------------------------------------

void TBore::PopulateBore(const TDataEditorDoc &Editor)
{
    // Name is not filled here, yet the setup sheet, the sort and IndexOfName all rely on it, so
    // the caller has to set it.
    TopDepth = Editor.BhValue(bfStart);
    BaseDepth = Editor.BhValue(bfEnd);
    Easting = Editor.BhValue(bfEasting);
    Northing = Editor.BhValue(bfNorthing);
    Elevation = Editor.BhValue(bfElevation);
    Collar = Editor.BhValue(bfCollar);
}

int TBoreListComparer::Compare(const TBore &Left, const TBore &Right)
{
    // Upper-casing both sides makes the order independent of case: "b1" and "B1" compare as equal.
    const int order = Left.Name.toUpper().compare(Right.Name.toUpper());
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Takes ownership. The pointer must not be null, since it is dereferenced at once. The returned
// reference survives later additions, because the list holds pointers and only those move when it
// grows.
TBore &TBoreList::Add(std::unique_ptr<TBore> bore)
{
    m_items.push_back(std::move(bore));
    return *m_items.back();
}

// Ignores case and gives the first match in the current order, or -1; an index found before Sort
// may point to another borehole after it.
int TBoreList::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(m_items[size_t(i)]->Name, Name))
            return i;
    return -1;
}

void TBoreList::Sort()
{
    // Stable, so boreholes whose names differ only in case keep the order in which they were
    // added.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto &a, const auto &b) { return TBoreListComparer()(*a, *b); });
}

// ---------------------------------------------------------------------------
// Export
// ---------------------------------------------------------------------------

TXLExport::TXLExport(bool TemplateOnly, bool MultipleLogs, bool DepthOut, const QString &FileName)
    : Template(TemplateOnly), MultiLogs(MultipleLogs), xDepth(DepthOut), m_colOffset(MultipleLogs ? 1 : 0),
      m_fileName(FileName), m_book(std::make_unique<TXlWorkbook>())
{
    // AddSETUP later takes this first sheet and renames it.
    m_book->AddSheet(QStringLiteral("Sheet1"));
}

TXLExport::~TXLExport() = default;

QString TXLExport::MakeSheetName(TQDData Kind, const QString &TableName)
{
    return QString::fromLatin1(XLSheetCodes[Kind]) + u'_' + TableName.trimmed();
}

bool TXLExport::CheckSheetName(QString &Name)
{
    // The length is cut first, so the user is asked only about bad characters in the part that is
    // kept. A refusal at either question returns false, and PrepareSheet then gives the table no
    // sheet.
    if (Name.size() > TXlWorkbook::MaxSheetNameLength) {
        if (!uiServices().confirm(kExportCaption,
                                  u'"' + Name +
                                      QStringLiteral("\" exceeds Excel's limit  for sheet names of 31 characters."
                                                     "\n\nDo you want to trim the name?")))
            return false;
        Name = Name.left(TXlWorkbook::MaxSheetNameLength);
    }
    for (int i = 0; i < Name.size();) {
        if (!kBadSheetChars.contains(Name[i])) {
            ++i;
            continue;
        }
        if (!uiServices().confirm(kExportCaption, u'"' + QString(Name[i]) +
                                                      QStringLiteral("\" cannot be used as an Excel sheet name."
                                                                     "\n\nDo you want to trim the character?")))
            return false;
        // The index stays where it is, because the next character has moved into this place and
        // must be tested too.
        Name.remove(i, 1);
    }
    return true;
}

TXlValue TXLExport::TypedValue(const QString &Text, bool TextColumn)
{
    if (Text.isEmpty())
        return {};
    // A leading apostrophe forces text and is itself dropped: "'007" is stored as the text "007",
    // while "007" in an ordinary column becomes the number 7. AddSheet puts one before every cell
    // of a string column, so an empty cell there arrives as a lone apostrophe and must come out
    // empty.
    if (Text.startsWith(u'\''))
        return Text.size() == 1 ? TXlValue{} : TXlValue::FromText(Text.mid(1));
    double number = 0;
    if (!TextColumn && TryStrToFloat(Text.trimmed(), number, LocalFormatSettings()))
        return TXlValue::FromNumber(number);
    return TXlValue::FromText(Text);
}

void TXLExport::AddSETUP(const TBoreList &BoreList)
{
    TXlWorksheet &sheet = *m_book->Sheet(1);
    sheet.SetName(kSetupSheetName);
    const int width = m_colOffset + 6;
    TXlArray titles(1, width);
    if (MultiLogs)
        titles.At(1, 1) = TXlValue::FromText(kBoreTitle);
    for (int i = 0; i < kBhFields; ++i)
        titles.At(1, m_colOffset + 1 + i) = TXlValue::FromText(QString::fromLatin1(BhFieldCaptions[size_t(i)]));
    sheet.SetRange(1, 1, titles);
    // A template, like an export without boreholes, has only the title row.
    if (Template || BoreList.Count() == 0)
        return;
    TXlArray rows(BoreList.Count(), width);
    for (int r = 1; r <= BoreList.Count(); ++r) {
        const TBore &bore = BoreList[r - 1];
        if (MultiLogs)
            rows.At(r, 1) = TXlValue::FromText(bore.Name);
        // The order must match BhFieldCaptions, since titles and values are placed by the same
        // index. The importer also relies on start and end being the first two, to tell which way
        // the depths run.
        const double values[kBhFields] = {bore.TopDepth, bore.BaseDepth, bore.Easting,
                                          bore.Northing, bore.Elevation, bore.Collar};
        for (int i = 0; i < kBhFields; ++i)
            rows.At(r, m_colOffset + 1 + i) = TXlValue::FromNumber(values[i]);
    }
    sheet.SetRange(2, 1, rows);
}

QString TXLExport::UniqueSheetName(const QString &Name) const
{
    if (!m_book->SheetByName(Name))
        return Name;
    // The name is shortened to make room for the suffix, so the result stays within the limit. A
    // taken name of 31 characters keeps its first 29 and gets "~2"; from "~10" on it keeps 28.
    for (int n = 2;; ++n) {
        const QString suffix = u'~' + QString::number(n);
        const QString candidate = Name.left(TXlWorkbook::MaxSheetNameLength - int(suffix.size())) + suffix;
        if (!m_book->SheetByName(candidate))
            return candidate;
    }
}

TXLExport::TSheetEntry *TXLExport::PrepareSheet(const TStringGrid &Grid, TQDData Kind, const QString &GridName)
{
    QString name = MakeSheetName(Kind, GridName);
    // Tables are told apart by their full names: boreholes that share a
    // table share its sheet, while two tables never meet on one sheet even
    // when their names agree after trimming.
    const QString key = name.toUpper();
    if (!CheckSheetName(name))
        return nullptr;
    // A table met before reuses its sheet, titles and column formats, so boreholes with the same
    // table are stacked on one sheet.
    if (auto found = WsNames.find(key); found != WsNames.end())
        return &found->second;

    name = UniqueSheetName(name);
    TXlWorksheet &sheet = m_book->AddSheet(name);
    const TXLTextColumns text = XLTextColumns[Kind];
    if (text.First > 0) {
        // Text columns are marked before any row is written, because AddSheet asks the sheet which
        // columns are text when it chooses between number and text.
        const int last = text.Last == TXLTextColumns::ThroughGridEnd ? Grid.ColCount() + 3 : text.Last;
        for (int col = text.First; col <= last; ++col)
            sheet.SetTextColumn(col + m_colOffset);
    }
    if (MultiLogs)
        sheet.SetCell(1, 1, TXlValue::FromText(kBoreTitle));
    for (int c = 0; c < Grid.ColCount(); ++c)
        if (!Grid.Cell(c, 0).isEmpty())
            sheet.SetCell(1, c + 1 + m_colOffset, TXlValue::FromText(Grid.Cell(c, 0)));
    return &WsNames.emplace(key, TSheetEntry{name, 2}).first->second;
}

void TXLExport::AddSheet(const TStringGrid &Grid, const QString &GridName, const QString &Bore, double KB)
{
    const TQDData kind = Grid.Tag;
    // A grid without a data kind would come back as the setup sheet.
    if (Bore.trimmed().isEmpty() || kind == qdBase)
        return;
    TSheetEntry *entry = PrepareSheet(Grid, kind, GridName);
    if (!entry || Template)
        return;
    TXlWorksheet &sheet = *m_book->SheetByName(entry->SheetName);

    const int cols = Grid.ColCount();
    std::vector<bool> depthColumn(size_t(cols), false);
    // With xDepth unset, the depth columns are marked here and written as KB minus the depth: with
    // KB 100, a depth of 30 becomes 70. With it set, depths go out as they stand.
    if (!xDepth)
        for (int c = 0; c < cols; ++c)
            depthColumn[size_t(c)] = IsDepthTitle(Grid.Cell(c, 0));

    std::vector<int> kept;
    // Row 0 holds the titles. Rows with a blank first cell are dropped, so gaps in the grid leave
    // no gaps on the sheet.
    for (int r = 1; r < Grid.RowCount(); ++r)
        if (!Grid.Cell(0, r).trimmed().isEmpty())
            kept.push_back(r);
    if (kept.empty())
        return;
    // Counted before the limit is tested, and also for rows that are then not stored, so that
    // Finish can report the table's full size. The limit is one below MaxRows because the titles
    // take a row.
    entry->Rows += int64_t(kept.size());
    // Rows past the sheet's last are never stored: Finish refuses the export.
    if (entry->Rows > TXlWorksheet::MaxRows - 1)
        return;

    TXlArray rows(int(kept.size()), cols + m_colOffset);
    for (int n = 1; n <= int(kept.size()); ++n) {
        const int r = kept[size_t(n - 1)];
        if (MultiLogs)
            rows.At(n, 1) = TXlValue::FromText(Bore);
        for (int c = 0; c < cols; ++c) {
            const QString &text = Grid.Cell(c, r);
            const int col = c + 1 + m_colOffset;
            // An empty depth cell has no elevation either; any other text
            // that is no number ends the export (StrToFloat raises).
            if (depthColumn[size_t(c)] && !text.trimmed().isEmpty())
                rows.At(n, col) = TXlValue::FromNumber(KB - StrToFloat(text.trimmed(), LocalFormatSettings()));
            else
                rows.At(n, col) =
                    TypedValue(Grid.GetColTypes(c) == ctString ? u'\'' + text : text, sheet.IsTextColumn(col));
            // Only noted here, with the row and column the cell will have on the sheet; Finish
            // later refuses to write the workbook because of it.
            if (const TXlValue &value = rows.At(n, col);
                value.Kind == TXlValue::xvText && value.Text.size() > TXlWorksheet::MaxTextLength)
                NoteOverlongText(entry->SheetName, entry->NextRow + n - 1, col, value.Text.size());
        }
    }
    sheet.SetRange(entry->NextRow, 1, rows);
    // The next borehole sharing this table continues right below: five rows written from row 2
    // move this to row 7.
    entry->NextRow += int(kept.size());
}

bool TXLExport::Finish()
{
    // An export can be finished once; a second call returns false, even when the first one failed.
    if (m_finished)
        return false;
    m_finished = true;
    for (int i = 1; i <= m_book->Count(); ++i)
        if (m_book->Sheet(i)->Name().compare(kSetupSheetName, Qt::CaseInsensitive) == 0) {
            m_book->MoveSheet(i, 1);
            break;
        }
    // A reason found here keeps SaveAs from running, so an overfull export leaves no file written.
    // Otherwise SaveAs supplies the reason if it fails.
    QString reason = OverfullSheets();
    if (!reason.isEmpty() || !m_book->SaveAs(m_fileName, reason)) {
        uiServices().message(MessageKind::Error, kExportCaption,
                             QStringLiteral("Unable to write [") + m_fileName + QStringLiteral("] - ") + reason);
        return false;
    }
    if (uiServices().confirm(kExportCaption, QStringLiteral("The workbook was written to ") + m_fileName +
                                                 QStringLiteral(".\n\nDo you want to open it?")))
        ShellOpen(m_fileName);
    return true;
}

namespace {

// A column's letters as the spreadsheet names it: 1 "A", 27 "AA".
QString ColumnLetters(int col)
{
    QString letters;
    // There is no zero digit, hence the subtraction of 1 in both places. For 28, 27 % 26 is 1,
    // giving "B", and 27 / 26 leaves 1, giving "A" in front: "AB".
    for (; col > 0; col = (col - 1) / 26)
        letters.prepend(QChar(u'A' + (col - 1) % 26));
    return letters;
}

}  // namespace

void TXLExport::NoteOverlongText(const QString &sheet, int row, int col, qsizetype length)
{
    constexpr int kNamed = 5;
    // Every overlong text is counted but only the first five are described; with eight,
    // OverfullSheets adds that 3 more cells are affected.
    if (m_overlongTextCount++ < kNamed)
        m_overlongTexts << QStringLiteral("The cell %1 of the sheet \"%2\" holds a text of %3 characters; a cell "
                                          "holds at most %4.")
                               .arg(ColumnLetters(col) + QString::number(row), sheet)
                               .arg(length)
                               .arg(TXlWorksheet::MaxTextLength);
}

// Returns an empty string when the workbook can be written, which Finish takes as leave to save.
// The advice at the end depends on whether rows, texts or both were too many.
QString TXLExport::OverfullSheets() const
{
    QStringList lines;
    for (const auto &[key, entry] : WsNames)
        if (entry.Rows > TXlWorksheet::MaxRows - 1)
            lines << QStringLiteral("The table \"%1\" has %2 rows; a worksheet holds at most %3 below its titles.")
                         .arg(entry.SheetName)
                         .arg(entry.Rows)
                         .arg(TXlWorksheet::MaxRows - 1);
    // A text cut to what a cell holds would come back shorter without a word.
    QStringList texts = m_overlongTexts;
    if (m_overlongTextCount > m_overlongTexts.size())
        texts << QStringLiteral("%1 more cells hold texts longer than a cell holds.")
                     .arg(m_overlongTextCount - m_overlongTexts.size());
    if (lines.isEmpty() && texts.isEmpty())
        return {};
    const QString advice = texts.isEmpty()   ? QStringLiteral("export fewer boreholes or a shorter table.")
                           : lines.isEmpty() ? QStringLiteral("shorten the texts named.")
                                             : QStringLiteral("export fewer boreholes or a shorter table, and shorten "
                                                              "the texts named.");
    return (lines + texts).join(u'\n') + QStringLiteral("\nNothing was written: ") + advice;
}

// ---------------------------------------------------------------------------
// Import
// ---------------------------------------------------------------------------

TXLImport::TXLImport(const QString &Filename)
{
    // A failed open does not throw: Error is set, the workbook stays null and ImportSheets returns
    // false.
    QString reason;
    m_book = TXlWorkbook::Open(Filename, reason, XlReadOptions());
    if (!m_book)
        Error = QStringLiteral("Unable to open [") + Filename + QStringLiteral("] - ") + reason;
}

TXLImport::~TXLImport() = default;

TXlWorksheet &TXLImport::Ws(int Sheet) const
{
    // Sheets count from 1, and the workbook must have opened, as it is used here without a test.
    return *m_book->Sheet(Sheet);
}

std::vector<std::unique_ptr<TQDDataModule>> TXLImport::TakeModules()
{
    // The caller becomes the owner, and the list is left empty, so a second call returns nothing.
    return std::exchange(list, {});
}

// SheetName goes in as the worksheet's name and comes out as the table's name. An unknown code
// asks the user: Abort raises EAbort and ends the import, any other answer sets Skip and the
// returned kind must be ignored.
TQDData TXLImport::GetDataType(QString &SheetName, bool &Skip)
{
    Skip = false;
    const QString code = UpperCase(SheetName.left(3));
    int kind = -1;
    // The sheet names of the previous version's workbooks (their own codes,
    // or "GRD" and "_GRID_" around the name) were upper-cased; their table
    // names are given back in title case. A name of the current form keeps
    // the letters it was written with.
    bool legacy = code == QLatin1String("MCR") || code == QLatin1String("MHS");
    if (code == QLatin1String("MCR"))
        kind = qdPoint;
    else if (code == QLatin1String("MHS"))
        kind = qdInterval;
    else
        for (TQDData k : AllQDData)
            if (code == QLatin1String(XLSheetCodes[k]))
                kind = k;

    if (kind < 0) {
        MessageRequest request;
        request.kind = MessageKind::Error;
        request.caption = kImportCaption;
        request.text = Format(QStringLiteral("Can't determine data type from worksheet name. [%s]"), {SheetName});
        request.buttons = DialogButton::Abort | DialogButton::Ignore;
        Skip = true;
        if (uiServices().ask(request).result == mrAbort)
            throw EAbort();
        return qdBase;
    }
    if (kind == qdBase) {
        SheetName = QStringLiteral("BH Info");
        return qdBase;
    }

    // The previous version's markers stand right after the code ("HSTGRD_SAND",
    // "HST_GRID_SAND"); the same letters inside a table name are its own.
    QString name = SheetName.mid(3);
    // "HSTGRD_SAND" leaves "GRD_SAND", then "_SAND", and the underscore step below gives "SAND",
    // returned as "Sand". "HST_Fine_Sand" has no marker and becomes "Fine Sand" with its letters
    // unchanged.
    for (const QLatin1String marker : {QLatin1String("GRD"), QLatin1String("_GRID_")}) {
        if (name.startsWith(marker, Qt::CaseInsensitive)) {
            name.remove(0, marker.size());
            legacy = true;
        }
    }
    if (name.size() > 1 && name.startsWith(u'_'))
        name.remove(0, 1);
    if (name.size() > 1 && name.endsWith(u'_'))
        name.chop(1);
    name.replace(u'_', u' ');
    if (name.isEmpty())
        name = QString::fromLatin1(DataTypeNames[kind]);
    SheetName = legacy ? TitleCase(name) : name;
    return TQDData(kind);
}

TXlArray TXLImport::GetHeaders(int Sheet) const
{
    const TXlWorksheet &sheet = Ws(Sheet);
    // Leaves out the "Bore" column just as GetData does, so that titles and values keep the same
    // column numbers for the readers.
    const int first = m_multiBore ? 2 : 1;
    if (sheet.UsedCols() < first)
        return {};
    return sheet.Range(1, first, 1, sheet.UsedCols());
}

TXlArray TXLImport::GetData(int Sheet, const QString &BoreName) const
{
    const TXlWorksheet &sheet = Ws(Sheet);
    const int rows = sheet.UsedRows();
    const int cols = sheet.UsedCols();
    if (rows <= 1)
        return {};
    // Without a "Bore" column all rows belong to the one borehole and the name is not looked at.
    if (!m_multiBore)
        return sheet.Range(2, 1, rows, cols);
    // The sheet is sorted by borehole, so a borehole's rows are one block.
    // The block is found by comparing names, not by the sort's order, which
    // may place letters outside ASCII differently from this comparison.
    int first = -1;
    int last = -1;
    for (int i = 2; i <= rows; ++i) {
        if (CompareText(CellTextOf(sheet, i, 1), BoreName) == 0) {
            if (first < 0)
                first = i;
            last = i;
        } else if (first >= 0) {
            // The first other name after the block ends the search, which is why SortSheet must
            // have run on this sheet before; rows of the same borehole further down would be
            // missed.
            break;
        }
    }
    if (first < 0 || cols < 2)
        return {};
    return sheet.Range(first, 2, last, cols);
}

void TXLImport::SortSheet(int Sheet, int KeyCount, bool Descending)
{
    // A workbook of a single borehole keeps the row order of its file.
    if (!m_multiBore)
        return;
    // The borehole is the first key and always ascending, which keeps its rows together. The depth
    // keys descend when depths are read negated, so 30, 20, 10 becomes -30, -20, -10 and still
    // ascends.
    std::vector<TXlWorksheet::TSortKey> keys{{1, false}};
    if (KeyCount > 0)
        keys.push_back({2, Descending});
    if (KeyCount == 2)
        keys.push_back({3, Descending});
    Ws(Sheet).SortBelowHeader(keys);
}

bool TXLImport::CheckLayout(const TWsData &Sheet)
{
    const TXlWorksheet &sheet = Ws(Sheet.WsIndx);
    if (sheet.UsedRows() < 2)
        return true;  // no rows to misread
    // A "Bore" column on only one of the two, setup sheet or data sheet, would shift every value
    // by a column, so the sheet is refused.
    const bool boreColumn = SameText(CellTextOf(sheet, 1, 1), kBoreTitle);
    const int offset = m_multiBore ? 1 : 0;
    QString problem;
    if (m_multiBore && !boreColumn) {
        problem = QStringLiteral("its first column is not \"Bore\"");
    } else if (!m_multiBore && boreColumn) {
        problem = QStringLiteral("it has a \"Bore\" column, but the setup sheet has none");
    } else {
        const int required = std::max(1, XLKeyColumnCounts[Sheet.DatType]);
        // The "Bore" column does not count as a title: a sheet of two columns, one of them "Bore",
        // offers 1 title, too few for a kind that needs 2.
        const int titles = std::max(0, sheet.UsedCols() - offset);
        if (titles < required)
            problem =
                QStringLiteral("its title row holds %1 of the %2 columns its rows need").arg(titles).arg(required);
        for (int col = 1; problem.isEmpty() && col <= required; ++col)
            if (CellTextOf(sheet, 1, col + offset).isEmpty())
                problem = QStringLiteral("the title of column %1 is blank").arg(col + offset);
    }
    if (problem.isEmpty())
        return true;
    // Skips only this sheet; the import goes on and the user can learn the reason from Warnings.
    Warnings << QStringLiteral("Worksheet [%1] was skipped: %2.").arg(sheet.Name(), problem);
    return false;
}

bool TXLImport::ImportSheets()
{
    if (!Error.isEmpty() || !m_book)
        return false;
    list.clear();
    std::vector<TWsData> sheets;
    int setup = 0;
    for (int i = 1; i <= m_book->Count(); ++i) {
        QString name = Ws(i).Name();
        bool skip = false;
        const TQDData kind = GetDataType(name, skip);
        if (skip)
            continue;
        if (kind == qdBase)
            setup = i;
        else
            sheets.push_back(TWsData{i, kind, name});
    }
    if (setup == 0)
        throw Exception(QStringLiteral("One Worksheet must be the Setup info. (SETUPGRD)"));

    const TXlWorksheet &setupSheet = Ws(setup);
    // Must be settled before any sorting, checking or reading, since SortSheet, CheckLayout,
    // GetHeaders and GetData all depend on it.
    m_multiBore = SameText(CellTextOf(setupSheet, 1, 1), kBoreTitle);
    for (int j = 1; j <= std::min(setupSheet.UsedCols(), 5); ++j)
        if (CellTextOf(setupSheet, 1, j).isEmpty())
            throw Exception(Format(QStringLiteral("The Setup info had %d columns, expected 5 or 6."), {j - 1}));
    SortSheet(setup, 0, false);

    QStringList names;
    if (m_multiBore) {
        for (int r = 2; r <= setupSheet.UsedRows(); ++r) {
            const QString name = CellTextOf(setupSheet, r, 1);
            // The list of boreholes ends at the first blank name.
            if (name.isEmpty())
                break;
            names << name;
        }
    } else {
        names << QStringLiteral("untitled");
    }

    // Each data sheet is sorted and checked once, when first needed.
    std::vector<int> usable(sheets.size(), -1);
    try {
        for (const QString &name : names) {
            // The module joins the list before anything is read, so a borehole without a setup row
            // still appears, with its name and no data.
            auto &module = *list.emplace_back(std::make_unique<TQDDataModule>());
            module.Name = name;
            const TXlArray setupTitles = GetHeaders(setup);
            const TXlArray setupRow = GetData(setup, name);
            if (setupRow.IsEmpty())
                continue;
            // Depths upwards (start below end) are read negated; equal
            // depths, as in a new borehole of 0 and 0, keep their signs.
            const bool negDepth = CellNumber(setupRow, 1, 1) > CellNumber(setupRow, 1, 2);
            // The setup row goes into the module before any table of the same borehole.
            XLReaderClasses[qdBase]()->ReadData(setupRow, setupTitles, QString(), module, negDepth);

            for (size_t s = 0; s < sheets.size(); ++s) {
                const TWsData &ws = sheets[s];
                // -1 means not yet looked at, 0 refused, 1 usable. Remembering the answer also
                // keeps a refused sheet from adding its warning again for each borehole.
                if (usable[s] < 0) {
                    SortSheet(ws.WsIndx, XLKeyColumnCounts[ws.DatType], negDepth);
                    usable[s] = CheckLayout(ws) ? 1 : 0;
                }
                if (usable[s] == 0)
                    continue;
                const TXlArray titles = GetHeaders(ws.WsIndx);
                const TXlArray block = GetData(ws.WsIndx, name);
                if (block.IsEmpty())
                    continue;
                std::unique_ptr<TReadXLCustom> reader = XLReaderClasses[ws.DatType]();
                reader->ReadData(block, titles, ws.EdGroup, module, negDepth);
                for (const QString &problem : reader->Problems())
                    Warnings << QStringLiteral("Worksheet [%1], %2: %3").arg(Ws(ws.WsIndx).Name(), name, problem);
            }
        }
    } catch (...) {
        // An error in any borehole drops those already read, so TakeModules can never hand out
        // half an import.
        list.clear();
        throw;
    }
    return true;
}
