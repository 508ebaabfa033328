/*
 * Shows a block held by an AGS reader in one table widget, upright or transposed, or lists the
 * reader's groups. Each fill goes the same way: ResetGrid sets the shape, SetCell writes the
 * texts, the buttons are shown or hidden, and Refilled fits the columns of a visible window. Row
 * numbers count the title row, which lives in the header, so grid row r is model row r - 1. The
 * two group layouts keep the block in m_block without owning it; the notes and structure commands
 * read it later, so the reader must live as long as the viewer is used.
 */
#include "ags/ui/AGSDataViewer.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDm.h"
#include "ags/ui/AgsGridLook.h"
#include "ags/ImportAGSReader.h"
#include "exchange/ui/UIRoutines.h"
#include "platform/Compat.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/UiServices.h"
#include "resources/RichTextBridge.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// The grid's own cells (below the title row) as a string grid draws them:
// fixed cells in the button colour, the tinted rows in the tint colour, the
// others in the grid's colour.
class TViewerCellDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference, not copies of the fixed counts, because ResetGrid changes them with every
    // fill. The viewer must therefore outlive the delegate, which the grid owns as its parent.
    TViewerCellDelegate(const TfrmAGSDataViewer &viewer, QObject *parent)
        : QStyledItemDelegate(parent), m_viewer(viewer)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column();
        // The model has no title row: model row 0 is grid row 1. With two fixed rows that is the
        // units row, so it is drawn as a title.
        const int row = index.row() + 1;
        const QString text = index.data().toString();
        if (row < m_viewer.FixedRows() || col < m_viewer.FixedCols()) {
            // Fixed cells are painted without a look at the selection state, so they keep the
            // button colour in a selected row.
            DrawBandedCell(*painter, option.rect, text, option.palette.color(QPalette::Button), option.font,
                           option.palette);
            return;
        }
        // The tint is just the fill for an unselected cell; DrawAgsGridCell replaces it with the
        // highlight colour when the cell is selected.
        DrawAgsGridCell(*painter, option, text,
                        m_viewer.IsTintedCell(col, row) ? TfrmAGSDataViewer::TintColor()
                                                        : option.palette.color(QPalette::Base));
    }

private:
    const TfrmAGSDataViewer &m_viewer;
};

// The field of the current row as text; empty when the column is NULL.
QString FieldText(const TDbQuery &query, const QString &name)
{
    return query.Field(name).AsString();
}

// The description column of the row whose key equals key; empty when the key
// is NULL or no row holds it.
QString LookupDesc(TDbQuery &query, const QString &keyField, const TDbField &key, const QString &descField)
{
    // The null test comes first, so Locate is not asked for a missing key. A successful Locate
    // leaves the query on the row that FieldText then reads.
    if (key.IsNull() || !query.Locate(keyField, key.Value()))
        return {};
    return FieldText(query, descField);
}

}  // namespace

TfrmAGSDataViewer::TfrmAGSDataViewer(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAGSDataViewer"));
    setWindowTitle(QStringLiteral("View Data"));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    // The header is replaced before its section size, font and height are set, because those
    // settings belong to the header object in place at the time.
    m_grid->setHorizontalHeader(new TAgsGridHeader(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setDefaultSectionSize(DefaultColWidth);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setWordWrap(false);
    m_grid->setItemDelegate(new TViewerCellDelegate(*this, m_grid));

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    m_btnClose = new QPushButton(QStringLiteral("&Close"), panel);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    m_btnClose->setToolTip(QStringLiteral("Close the Dialog"));
    m_btnStruct = new QPushButton(QStringLiteral("View Structure"), panel);
    m_btnStruct->setObjectName(QStringLiteral("btnStruct"));
    m_btnStruct->setToolTip(
        QStringLiteral("View the structure of this data, describing what the fields are used for."));
    m_btnSaveNotes = new QPushButton(QStringLiteral("Add to Project Notes"), panel);
    m_btnSaveNotes->setObjectName(QStringLiteral("btnSaveNotes"));
    m_btnSaveNotes->setToolTip(QStringLiteral("Add this data to the end of the Project Notes"));
    // Hidden until SetBlockVert shows it; the other two layouts hide it again.
    m_btnSaveNotes->hide();
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton *button : {m_btnClose, m_btnStruct, m_btnSaveNotes})
        button->setAutoDefault(false);

    auto *buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(6, 4, 6, 4);
    // Close at the right, where every other window of the program has it.
    buttons->addWidget(m_btnStruct);
    buttons->addWidget(m_btnSaveNotes);
    buttons->addStretch(1);
    buttons->addWidget(NewDialogButtonRow(panel, {{m_btnClose, QDialogButtonBox::RejectRole}}));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(panel);

    // Close has the reject role in the button row, yet it ends the dialog with accept(), so the
    // result is Accepted.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnStruct, &QPushButton::clicked, this, [this] { btnStructClick(); });
    connect(m_btnSaveNotes, &QPushButton::clicked, this, [this] { btnSaveNotesClick(); });

    resize(640, 420);
    NormalizeFormFonts(this);
    // Done after NormalizeFormFonts, so that the header and the row heights below follow the final
    // font of the grid.
    m_grid->horizontalHeader()->setFont(m_grid->font());
    // Rows as tight as a string grid's, so the text drawn 2 pixels from the
    // top of a tinted cell sits level with the text of the other rows.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setFixedHeight(m_grid->fontMetrics().height() + 6);
    // An empty starting shape, so the fixed counts and header items are valid before the first
    // fill: two rows with the title row, which makes one model row.
    ResetGrid(2, 5, 2, 0);
}

TfrmAGSDataViewer::~TfrmAGSDataViewer() = default;

// ---------------------------------------------------------------------------
// The grid as a string grid
// ---------------------------------------------------------------------------

int TfrmAGSDataViewer::RowCount() const
{
    // Adds the title row back: 4 model rows are reported as 5.
    return m_grid->rowCount() + 1;
}

int TfrmAGSDataViewer::ColCount() const
{
    return m_grid->columnCount();
}

QString TfrmAGSDataViewer::Cell(int Col, int Row) const
{
    // The same row mapping as in SetCell. A cell that was not written has no item and reads as an
    // empty text.
    const QTableWidgetItem *item = Row == 0 ? m_grid->horizontalHeaderItem(Col) : m_grid->item(Row - 1, Col);
    return item ? item->text() : QString();
}

QColor TfrmAGSDataViewer::TintColor()
{
    // Read from the application palette at each call, so a changed palette shows at the next
    // repaint.
    return QApplication::palette().color(QPalette::AlternateBase);
}

bool TfrmAGSDataViewer::IsTintedCell(int Col, int Row) const
{
    // With two fixed rows and no fixed column, rows 2, 4 and 6 are tinted and rows 3 and 5 are
    // not.
    return Row >= m_fixedRows && Col >= m_fixedCols && (Row - m_fixedRows) % 2 == 0;
}

void TfrmAGSDataViewer::ResetGrid(int RowCount, int ColCount, int FixedRows, int FixedCols)
{
    // clear() deletes the header items along with the cells, which is why the titles are made anew
    // below.
    m_grid->clear();
    m_grid->setColumnCount(ColCount);
    // RowCount includes the title row: a block of 3 lines asks for 5 rows and gets 4 model rows.
    // The lower bound keeps a count of 0 from becoming negative.
    m_grid->setRowCount(std::max(RowCount - 1, 0));
    // The title row sits in the header and cannot be data, so at least one row counts as fixed.
    m_fixedRows = std::max(FixedRows, 1);
    m_fixedCols = FixedCols;
    // SetCell writes to the header item without testing for null, so every column needs one from
    // the start.
    for (int c = 0; c < ColCount; ++c)
        m_grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // Columns that survive a change of the column count keep their old width, so widths fitted to
    // the former contents are undone here.
    for (int c = 0; c < ColCount; ++c)
        m_grid->setColumnWidth(c, DefaultColWidth);
}

void TfrmAGSDataViewer::SetCell(int Col, int Row, const QString &Text)
{
    if (Row == 0) {
        m_grid->horizontalHeaderItem(Col)->setText(Text);
        return;
    }
    // The table takes ownership of the new item and deletes the one it replaces. The flags depend
    // on the fixed counts, so ResetGrid must run before the cells are filled.
    auto *item = new QTableWidgetItem(Text);
    // Fixed cells are titles: a selected row never takes them in.
    if (Row < m_fixedRows || Col < m_fixedCols)
        item->setFlags(Qt::ItemIsEnabled);
    m_grid->setItem(Row - 1, Col, item);
}

void TfrmAGSDataViewer::SizeColumns()
{
    const QFontMetrics metrics(m_grid->font());
    // The visible width is the upper limit. It has its real value once the window is laid out,
    // which is why sizing waits for showEvent or a visible window.
    const int gridWidth = m_grid->viewport()->width();
    for (int c = 0; c < ColCount(); ++c) {
        int widest = 0;
        // Starts at row 0, so a long heading widens its column just as a long value does.
        for (int r = 0; r < RowCount(); ++r) {
            const QString text = Cell(c, r);
            if (!text.isEmpty())
                widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        // The 8 pixels of room count against the default too: a text just
        // under the default width would otherwise be cut at its end.
        m_grid->setColumnWidth(c, widest + 8 <= DefaultColWidth ? DefaultColWidth : std::min(widest + 8, gridWidth));
    }
}

void TfrmAGSDataViewer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SizeColumns();
}

void TfrmAGSDataViewer::Refilled()
{
    if (isVisible())
        SizeColumns();
}

// ---------------------------------------------------------------------------
// The three layouts
// ---------------------------------------------------------------------------

void TfrmAGSDataViewer::SetGroupCaption(const QString &Title)
{
    // Takes the name from m_block, so the callers set the block before they ask for the caption.
    const QString name = m_block ? m_block->Name : QString();
    // Both texts go into one arg call: with two chained calls, a "%2" inside the title would
    // itself be replaced by the name.
    setWindowTitle(Title.isEmpty() ? QStringLiteral("View Data - %1").arg(name)
                                   : QStringLiteral("View Data - %1 (%2)").arg(Title, name));
}

void TfrmAGSDataViewer::SetBlock(const QString &Title, TInputBlockAgs *ImportBlock)
{
    // Kept for the notes and structure buttons. A null block is allowed and gives a grid without
    // columns and a caption without a name.
    m_block = ImportBlock;
    const int lines = m_block ? m_block->LineCount() : 0;
    const int cols = m_block ? m_block->ColCount : 0;
    // Titles and units take the two fixed rows, so line r of the block stands in row r + 2.
    ResetGrid(lines + 2, cols, 2, 0);
    for (int c = 0; c < cols; ++c) {
        SetCell(c, 0, m_block->ColTitles.value(c));
        // "no units" stands for a unit list shorter than the columns; a unit that is present but
        // empty stays blank.
        SetCell(c, 1, c < m_block->ColUnits.size() ? m_block->ColUnits[c] : QStringLiteral("no units"));
        for (int r = 0; r < lines; ++r)
            SetCell(c, r + 2, m_block->Cell(r, c));
    }
    SetGroupCaption(Title);
    m_btnSaveNotes->hide();
    m_btnStruct->show();
    Refilled();
}

void TfrmAGSDataViewer::SetBlockVert(const QString &Title, TInputBlockAgs *ImportBlock)
{
    m_block = ImportBlock;
    const int lines = m_block ? m_block->LineCount() : 0;
    const int cols = m_block ? m_block->ColCount : 0;
    // Headings become rows and lines become columns. Four headings and one line give 5 rows and 3
    // columns: heading i is in row i + 1, line j in column j + 2.
    ResetGrid(cols + 1, lines + 2, 1, 2);
    const QString titles[] = {QStringLiteral("Fieldname"), QStringLiteral("Unit"), QStringLiteral("Value")};
    // A block without lines has just two columns, and then "Value" has no column to go to. Columns
    // after the third keep an empty title.
    for (int c = 0; c < std::min(3, ColCount()); ++c)
        SetCell(c, 0, titles[c]);
    for (int i = 0; i < cols; ++i) {
        SetCell(0, i + 1, m_block->ColTitles.value(i));
        SetCell(1, i + 1, m_block->ColUnits.value(i));
        for (int j = 0; j < lines; ++j)
            SetCell(j + 2, i + 1, m_block->Cell(j, i));
    }
    SetGroupCaption(Title);
    m_btnSaveNotes->show();
    m_btnStruct->show();
    Refilled();
}

void TfrmAGSDataViewer::ShowAvailableBlocks(const TAGSReader &Reader)
{
    const int groups = int(Reader.AvailableBlocks.size());
    // m_block and the caption are left as they are; the two buttons that read the block are hidden
    // below instead.
    ResetGrid(groups + 1, 2, 1, 0);
    SetCell(0, 0, QStringLiteral("Table"));
    SetCell(1, 0, QStringLiteral("Description"));
    for (int i = 0; i < groups; ++i) {
        SetCell(0, i + 1, Reader.AvailableBlocks[i]);
        SetCell(1, i + 1, Reader.AvailableDescription.value(i));
    }
    m_btnSaveNotes->hide();
    m_btnStruct->hide();
    Refilled();
}

// ---------------------------------------------------------------------------
// Notes
// ---------------------------------------------------------------------------

QString TfrmAGSDataViewer::NoteText() const
{
    QString text;
    if (OnReadNoteText)
        OnReadNoteText(text);
    return text;
}

void TfrmAGSDataViewer::SetNoteText(const QString &text)
{
    if (OnSaveNoteText)
        OnSaveNoteText(text);
}

QString TfrmAGSDataViewer::NotesHeading() const
{
    const QString caption = windowTitle();
    // The caption "View Data - Project (PROJ)" gives "Project (PROJ)": the 3 skips the separator
    // itself. A caption without the separator gives an empty heading.
    const int at = caption.indexOf(QStringLiteral(" - "));
    return at < 0 ? QString() : caption.mid(at + 3, 99);
}

void TfrmAGSDataViewer::btnSaveNotesClick()
{
    // The notes as they stand, in a document of their own; notes that cannot
    // be read are left alone rather than replaced by the new lines only.
    QTextDocument notes;
    const QString current = NoteText();
    // Blank notes are no error: they skip the conversion, and the new lines go into an empty
    // document.
    if (!current.trimmed().isEmpty()) {
        const FormattedTextConversion converted = ConvertRtfToFormattedText(current);
        if (!converted.text) {
            uiServices().message(
                MessageKind::Error, QStringLiteral("Add to Project Notes"),
                QStringLiteral("The project notes could not be read (%1). Nothing was added.").arg(converted.error));
            return;
        }
        try {
            // A failed load may leave this document half filled, but it is a local one, and the
            // return below comes before SetNoteText.
            LoadFormattedText(notes, *converted.text, 100000);
        } catch (const Exception &e) {
            uiServices().message(
                MessageKind::Error, QStringLiteral("Add to Project Notes"),
                QStringLiteral("The project notes could not be read (%1). Nothing was added.").arg(e.Message()));
            return;
        }
    }

    // The group's heading descriptions, when the dictionary knows the group.
    TdmAGS *dictionary = dmAGS();
    bool groupFound = false;
    if (dictionary && m_block) {
        // The dictionary merely improves the wording here, so a failure in it must not stop the
        // notes from being added.
        try {
            TdmAGS::EnsureOpen(*dictionary->qTable);
            dictionary->SetFieldTable(m_block->Name, groupFound);
        } catch (const std::exception &) {
            groupFound = false;  // the heading names serve instead
        }
    }
    const auto headingName = [&](const QString &heading) {
        // Locate puts qField on the heading's row before the description is read. A heading that
        // is unknown, or has no description, is written by its own name.
        if (groupFound && dictionary->qField->Locate(QStringLiteral("DICT_HDNG"), heading)) {
            const QString desc = FieldText(*dictionary->qField, QStringLiteral("DICT_DESC"));
            if (!desc.isEmpty())
                return desc;
        }
        return heading;
    };

    // Weight and slant are set explicitly, so the added text does not take over bold or italic
    // from the end of the existing notes.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);

    QTextCursor cursor(&notes);
    cursor.movePosition(QTextCursor::End);
    // Notes ending in "abc" get two new blocks, the first staying empty as the gap. Notes already
    // ending in an empty paragraph get one.
    if (!notes.isEmpty()) {
        // The new lines start on a line of their own, after one empty line.
        if (!cursor.block().text().isEmpty())
            cursor.insertBlock();
        cursor.insertBlock();
    }
    const QString heading = NotesHeading();
    cursor.insertText(heading, bold);
    cursor.insertBlock();
    // The cursor still carries the bold format after the new block, so it is set back before the
    // values follow.
    cursor.setCharFormat(plain);
    const int cols = m_block ? m_block->ColCount : 0;
    for (int i = 0; i < cols; ++i) {
        const QString value = m_block->Cell(0, i);
        if (value.isEmpty())
            continue;
        // A heading described as "Project title" with the value "Harbour" gives the line " Project
        // title: Harbour", with the description in italics.
        cursor.insertText(QStringLiteral(" "), plain);
        cursor.insertText(headingName(m_block->ColTitles.value(i)), italic);
        cursor.insertText(QStringLiteral(": ") + value, plain);
        cursor.insertBlock();
        cursor.setCharFormat(plain);
    }
    // Hands over the whole document, old notes included, because the handler replaces its text. A
    // second click appends the group once more.
    SetNoteText(DocumentRtf(notes));

    uiServices().message(MessageKind::Information, QString(),
                         DoubleQuotedText(heading) + QStringLiteral(" was added to Project Notes."));
}

// ---------------------------------------------------------------------------
// Structure
// ---------------------------------------------------------------------------

std::unique_ptr<TfrmAGSDataViewer> TfrmAGSDataViewer::CreateStructureViewer()
{
    // The parent is given as well as the unique_ptr; deleting a child widget takes it off its
    // parent, so it is not deleted twice.
    auto structure = std::make_unique<TfrmAGSDataViewer>(this);
    structure->m_btnStruct->hide();
    structure->resize(800, structure->height());
    const int headings = m_block ? m_block->ColCount : 0;
    structure->ResetGrid(headings + 1, 6, 1, 0);
    const QString titles[] = {QStringLiteral("Status"), QStringLiteral("Fieldname"),   QStringLiteral("Unit"),
                              QStringLiteral("Type"),   QStringLiteral("Description"), QStringLiteral("Example")};
    for (int c = 0; c < 6; ++c)
        structure->SetCell(c, 0, titles[c]);

    TdmAGS *dictionary = dmAGS();
    // The exception ends in btnStructClick, which tells the user that the group is not defined.
    if (!dictionary || !m_block)
        throw Exception(QStringLiteral("There is no dictionary."));
    TdmAGS::EnsureOpen(*dictionary->qTable);
    // No found flag is asked for here, unlike in the notes; an exception raised from here on also
    // reaches btnStructClick.
    dictionary->SetFieldTable(m_block->Name);
    TdmAGS::EnsureOpen(*dictionary->qUnit);
    TdmAGS::EnsureOpen(*dictionary->qType);
    TDbQuery &fields = *dictionary->qField;

    // Reads the current row of qTable, so it stands after SetFieldTable has been given the group.
    structure->setWindowTitle(QStringLiteral("Structure for %1 - %2")
                                  .arg(m_block->Name, FieldText(*dictionary->qTable, QStringLiteral("DICT_DESC"))));
    for (int i = 0; i < headings; ++i) {
        const QString heading = m_block->ColTitles.value(i);
        // Written before the lookup, so a heading the dictionary does not know still has its row,
        // with the other columns empty.
        structure->SetCell(1, i + 1, heading);
        if (!fields.Locate(QStringLiteral("DICT_HDNG"), heading))
            continue;
        structure->SetCell(0, i + 1, FieldText(fields, QStringLiteral("DICT_STAT")));
        // The field row holds just the key of its unit; the text is looked up in the unit table,
        // and in the same way for the type below.
        structure->SetCell(2, i + 1,
                           LookupDesc(*dictionary->qUnit, QStringLiteral("UNITID"),
                                      fields.Field(QStringLiteral("UNITID")), QStringLiteral("UNIT_DESC")));
        structure->SetCell(3, i + 1,
                           LookupDesc(*dictionary->qType, QStringLiteral("DTYPID"),
                                      fields.Field(QStringLiteral("DTYPID")), QStringLiteral("TYPE_DESC")));
        structure->SetCell(4, i + 1, FieldText(fields, QStringLiteral("DICT_DESC")));
        structure->SetCell(5, i + 1, FieldText(fields, QStringLiteral("DICT_EXMP")));
    }
    return structure;
}

void TfrmAGSDataViewer::btnStructClick()
{
    try {
        const std::unique_ptr<TfrmAGSDataViewer> structure = CreateStructureViewer();
        RunPickerDialog(*structure);
    } catch (const std::exception &) {
        uiServices().message(MessageKind::Information, QString(),
                             QStringLiteral("The group \"%1\" has not been defined in the Dictionary.\n"
                                            "There is nothing to show.")
                                 .arg(m_block ? m_block->Name : QString()));
    }
}
