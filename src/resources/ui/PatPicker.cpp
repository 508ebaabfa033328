/*
 * Lets the user choose a pattern, its density, line width and colours, and manage the library the
 * patterns come from. The grid only displays and reports: a click or key emits CellChosen, the
 * window stores the number in SetPatternNumber, marks it in the grid and redraws the preview. The
 * grid's layout is computed by the window and handed back through SetLayout whenever a size or the
 * library may have changed. File and edit commands run inside RunCommand, which reports an
 * Exception and then refreshes the view. The entry routines at the end work on the shared library
 * from GetPatternList, so library changes made in the window outlast it, even after Cancel.
 */
#include "resources/ui/PatPicker.h"

#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/Paths.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/PathTitle.h"
#include "resources/PatternImport.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/FPatIndex.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/HXColors.h"
#include "resources/ui/PatDesigner.h"
#include "resources/ui/PatternImportX.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each filter is a list of label and mask pairs separated by bars.
const QString LibraryFilter = QStringLiteral("Pattern File (*.HxPat)|*.HxPat|All Files (*.*)|*.*");
const QString LegacyFilter = QStringLiteral("Pattern File (*.pat)|*.pat|All Files (*.*)|*.*");
const QString OpenTitle = QStringLiteral("Open a Pattern File");

// The swatches of the grid: the pattern at a fixed density in black on white.
constexpr double SwatchDensity = 3.0;
const QColor GridLineColor(0xC0, 0xC0, 0xC0);
const QColor ChoiceMarkColor(0xFF, 0x00, 0x00);

QString MissingFileMessage(const QString &fileName)
{
    return Format("Pattern file [%s] is does not exist.", {fileName});
}

}  // namespace

// ===========================================================================
// TPatternGrid
// ===========================================================================
TPatternGrid::TPatternGrid(TPatternList &library, QWidget *parent)
    : QAbstractScrollArea(parent), m_library(library), m_pict(PatCellSize, PatCellSize, QImage::Format_RGB32)
{
    // A permanent scroll bar keeps the viewport width the same whether or not the rows fit. The
    // column layout is computed from that width, so it can't flip back and forth as a bar appears
    // and disappears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and CellHovered would
    // not follow a plain hover.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette colors = viewport()->palette();
    colors.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(colors);
}

// The scroll range depends on the row count, so it is renewed with each new layout before the
// repaint.
void TPatternGrid::SetLayout(const TPatGrid &layout)
{
    m_layout = layout;
    UpdateScrollRange();
    viewport()->update();
}

// Only moves the mark and emits nothing, so SetPatternNumber can call it in answer to CellChosen
// without starting a loop.
void TPatternGrid::SetChosen(int number)
{
    if (number == m_chosen)
        return;
    m_chosen = number;
    viewport()->update();
}

// The scroll bar counts whole rows, not pixels; its value is the index of the row at the top of
// the viewport.
int TPatternGrid::TopRow() const
{
    return verticalScrollBar()->value();
}

void TPatternGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row);
}

// The last pixel of each pitch is the grid line, and the added 1 lets a row count as visible when
// just that line is cut off: a height of three pitches less one pixel still gives 3. At least 1 is
// returned, so paging and scrolling keep moving in a very low viewport.
int TPatternGrid::VisibleRows() const
{
    return std::max(1, (viewport()->height() + 1) / PatCellPitch);
}

void TPatternGrid::UpdateScrollRange()
{
    const int visible = VisibleRows();
    // The last scroll position puts the final row at the bottom: 20 rows with 6 visible give a
    // range of 0 to 14. When all rows fit, the range shrinks to 0.
    verticalScrollBar()->setRange(0, std::max(0, m_layout.Rows - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

// Scrolls by the least amount that brings the row fully into view. With top row 4 and 6 visible
// rows, row 12 sets the top to 12 - 6 + 1 = 7, showing rows 7 to 12; a row already in view changes
// nothing.
void TPatternGrid::ScrollToRow(int row)
{
    if (row < TopRow())
        SetTopRow(row);
    else if (row >= TopRow() + VisibleRows())
        SetTopRow(row - VisibleRows() + 1);
}

// A number at or past the library's Count leaves the cell blank, but it can still carry the choice
// mark. m_pict is one scratch image reused for each cell, so it must be redrawn before it is
// copied to the viewport.
void TPatternGrid::PaintCell(QPainter &painter, int number, int x, int y)
{
    if (number < m_library.Count()) {
        {
            // The inner block ends the canvas on m_pict before that image is drawn by the other
            // painter.
            PainterCanvas canvas(m_pict);
            m_library.Draw_Pattern(canvas, MakePatternRec(number, SwatchDensity, clWhite, clBlack, 1),
                                   Rect(0, 0, PatCellSize, PatCellSize), true, false);
        }
        painter.drawImage(x, y, m_pict);
    }
    if (number == m_chosen) {
        // A radius of a tenth of the cell makes the mark a fifth of the cell wide, so the swatch
        // stays recognisable around it.
        const int radius = PatCellSize / 10;
        painter.setPen(Qt::NoPen);
        painter.setBrush(ChoiceMarkColor);
        painter.drawEllipse(QPoint(x + PatCellSize / 2, y + PatCellSize / 2), radius, radius);
    }
}

void TPatternGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int top = TopRow();
    // Takes in the partly visible row at the bottom, which VisibleRows leaves out. With top row 2
    // and a height of three and a half pitches this is row 5, so four rows are painted, unless the
    // library ends sooner.
    const int lastRow = std::min(m_layout.Rows - 1, top + viewport()->height() / PatCellPitch);
    const int right = m_layout.Columns * PatCellPitch;
    const int bottom = (lastRow - top + 1) * PatCellPitch;
    painter.setPen(GridLineColor);
    // Lines lie on the last pixel of each pitch, to the right of and below the swatches, which
    // start at the first pixel.
    for (int col = 1; col <= m_layout.Columns; ++col)
        painter.drawLine(col * PatCellPitch - 1, 0, col * PatCellPitch - 1, bottom - 1);
    for (int row = 1; row <= lastRow - top + 1; ++row)
        painter.drawLine(0, row * PatCellPitch - 1, right - 1, row * PatCellPitch - 1);
    for (int row = top; row <= lastRow; ++row)
        for (int col = 0; col < m_layout.Columns; ++col)
            PaintCell(painter, m_layout.NumberAt({col, row}), col * PatCellPitch, (row - top) * PatCellPitch);
}

// The range is first adapted to the new height with the old layout; Resized then makes the window
// compute a new layout, which comes back through SetLayout.
void TPatternGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    emit Resized();
}

void TPatternGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The cell is looked up with the top row as it was at the click. Scrolling a half-hidden
    // bottom row into view afterwards therefore doesn't alter which pattern is chosen.
    if (const auto cell = m_layout.CellAt(at.x(), at.y(), TopRow())) {
        ScrollToRow(cell->Row);
        emit CellChosen(m_layout.NumberAt(*cell));
    }
}

void TPatternGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (const auto cell = m_layout.CellAt(at.x(), at.y(), TopRow()))
        emit CellHovered(m_layout.NumberAt(*cell));
}

// Moves the choice by one cell or one page and stops at the edges: Left in the first column stays
// in its row instead of wrapping to the one above. The number is not compared with the library's
// Count here.
void TPatternGrid::keyPressEvent(QKeyEvent *event)
{
    // With no rows the clamps below would yield row -1, so the key is passed on.
    if (m_layout.Rows == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // A negative choice starts from pattern 0, and a choice below the last row, possible after a
    // smaller library is opened, is pulled up to that row.
    TPatGridCell cell = m_layout.CellOf(std::max(0, m_chosen));
    cell.Row = std::min(cell.Row, m_layout.Rows - 1);
    switch (event->key()) {
    case Qt::Key_Left:
        cell.Col = std::max(0, cell.Col - 1);
        break;
    case Qt::Key_Right:
        cell.Col = std::min(m_layout.Columns - 1, cell.Col + 1);
        break;
    case Qt::Key_Up:
        cell.Row = std::max(0, cell.Row - 1);
        break;
    case Qt::Key_Down:
        cell.Row = std::min(m_layout.Rows - 1, cell.Row + 1);
        break;
    case Qt::Key_PageUp:
        cell.Row = std::max(0, cell.Row - VisibleRows());
        break;
    case Qt::Key_PageDown:
        cell.Row = std::min(m_layout.Rows - 1, cell.Row + VisibleRows());
        break;
    default:
        // Unhandled keys go to the base class, which ignores them, so Enter and Escape still reach
        // the dialog's buttons.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    ScrollToRow(cell.Row);
    emit CellChosen(m_layout.NumberAt(cell));
}

// ===========================================================================
// TPatPickerFrm
// ===========================================================================
TPatPickerFrm::TPatPickerFrm(TPatternList &library, QWidget *parent)
    : QDialog(parent), m_library(library), m_editor(EditLibraryPattern)
{
    // The controls must exist before the grid is told its choice. Nothing is drawn yet; the
    // preview waits for showEvent.
    BuildControls();
    SetTitleWithPath(*this, QStringLiteral("Select Pattern"), PatternTable());
    m_grid->SetChosen(Pattern_number);
    resize(620, 470);
}

TPatPickerFrm::~TPatPickerFrm() = default;

// Initial values are set before the signals are connected at the end, so filling the controls
// doesn't call the window's slots.
void TPatPickerFrm::BuildControls()
{
    m_grid = new TPatternGrid(m_library, this);
    m_grid->setMinimumSize(PatCellPitch * 3 + 20, PatCellPitch * 3);

    m_density = new QDoubleSpinBox(this);
    m_density->setDecimals(2);
    m_density->setRange(0, 100);
    m_density->setSingleStep(1);
    m_density->setValue(3.0);

    m_preview = new QLabel(this);
    m_preview->setFixedSize(130, 90);
    auto *previewBox = new QGroupBox(QStringLiteral("Preview"), this);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview, 0, Qt::AlignCenter);

    m_fore = new ThxColorButton(this);
    m_fore->SetColor(clBlack);
    m_back = new ThxColorButton(this);
    m_back->SetColor(clWhite);
    auto *colorsBox = new QGroupBox(QStringLiteral("Colors"), this);
    auto *colorsLayout = new QFormLayout(colorsBox);
    colorsLayout->addRow(QStringLiteral("Fore:"), m_fore);
    colorsLayout->addRow(QStringLiteral("Back:"), m_back);

    m_numberLabel = new QLabel(this);
    m_lineWidth = new QSpinBox(this);
    m_lineWidth->setRange(1, 100);
    m_lineWidth->setValue(1);
    auto *values = new QFormLayout;
    values->addRow(QStringLiteral("Density"), m_density);
    auto *lower = new QFormLayout;
    lower->addRow(QStringLiteral("Pattern #"), m_numberLabel);
    lower->addRow(QStringLiteral("Line Width"), m_lineWidth);

    m_editButton = new QPushButton(QStringLiteral("&Edit"), this);
    m_fileButton = new QPushButton(QStringLiteral("File"), this);
    m_fileMenu = new QMenu(m_fileButton);
    m_fileMenu->addAction(QStringLiteral("&Open"), this, &TPatPickerFrm::OpenClick);
    m_fileMenu->addAction(QStringLiteral("&Save"), this, &TPatPickerFrm::SaveClick);
    m_fileMenu->addAction(QStringLiteral("Save &As"), this, [this] { SaveAsClick(); });
    m_fileMenu->addSeparator();
    QMenu *import = m_fileMenu->addMenu(QStringLiteral("&Import"));
    import->addAction(QStringLiteral("Selecte&d Patterns (*.HxPat,*.Pat)"), this, &TPatPickerFrm::ImportSelectedClick);
    import->addAction(QStringLiteral("&Older Patterns (*.Pat)"), this, &TPatPickerFrm::ImportOlderClick);
    // A click anywhere on the button drops the menu below its left edge.
    m_fileButton->setMenu(m_fileMenu);
    auto *commands = new QHBoxLayout;
    commands->addWidget(m_editButton);
    commands->addWidget(m_fileButton);

    auto *side = new QVBoxLayout;
    side->addLayout(values);
    side->addWidget(previewBox);
    side->addWidget(colorsBox);
    side->addLayout(lower);
    side->addLayout(commands);
    side->addStretch(1);

    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 1);
    body->addLayout(side);

    m_indexLabel = new QLabel(this);
    m_indexLabel->setMinimumWidth(40);
    m_index = new QPushButton(QStringLiteral("Create &Printable Index"), this);
    m_help = new QPushButton(QStringLiteral("&Help"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_indexLabel);
    buttons->addWidget(m_index);
    buttons->addStretch(1);
    buttons->addWidget(NewDialogButtonRow(nullptr, {{m_help, QDialogButtonBox::HelpRole},
                                                    {m_ok, QDialogButtonBox::AcceptRole},
                                                    {m_cancel, QDialogButtonBox::RejectRole}}));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(m_grid, &TPatternGrid::CellChosen, this, &TPatPickerFrm::SetPatternNumber);
    connect(m_grid, &TPatternGrid::CellHovered, this,
            [this](int number) { m_indexLabel->setText(QString::number(number)); });
    connect(m_grid, &TPatternGrid::Resized, this, &TPatPickerFrm::UpdateGridLayout);
    // The range includes 0 because typing 0.5 passes through 0. The preview skips that value, and
    // DensityEditingFinished raises it to 0.01 if the user leaves it there.
    connect(m_density, &QDoubleSpinBox::valueChanged, this, [this](double density) {
        if (density > 0)
            UpdatePreview();
    });
    connect(m_density, &QDoubleSpinBox::editingFinished, this, &TPatPickerFrm::DensityEditingFinished);
    connect(m_lineWidth, &QSpinBox::valueChanged, this, &TPatPickerFrm::UpdatePreview);
    // Both buttons share one set of custom colours: it is read just before a colour dialog opens
    // and stored right after, so a colour defined through one button is offered by the other.
    for (ThxColorButton *button : {m_fore, m_back}) {
        connect(button, &ThxColorButton::OnChange, this, &TPatPickerFrm::UpdatePreview);
        connect(button, &ThxColorButton::OnBeforeDisplay, this, [this] { LoadDialogCustomColors(CustomColors()); });
        connect(button, &ThxColorButton::OnAfterDisplay, this, [this] { SaveDialogCustomColors(CustomColors()); });
    }
    connect(m_editButton, &QPushButton::clicked, this, &TPatPickerFrm::EditClick);
    connect(m_index, &QPushButton::clicked, this, &TPatPickerFrm::IndexClick);
    connect(m_help, &QPushButton::clicked, this, &TPatPickerFrm::HelpClick);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Values pass through the ranges of the controls: a thickness of 0 becomes 1 and a density is
// rounded to two decimals, so Choice can differ slightly from the record loaded. The number is set
// last, when the other controls already hold their values.
void TPatPickerFrm::LoadPattern(const Pattern_Rec &pattern)
{
    m_density->setValue(pattern.Size);
    m_lineWidth->setValue(pattern.Thickness);
    m_back->SetColor(pattern.Background);
    m_fore->SetColor(pattern.Foreground);
    SetPatternNumber(pattern.Number);
}

Pattern_Rec TPatPickerFrm::Choice() const
{
    return MakePatternRec(Pattern_number, m_density->value(), m_back->Color(), m_fore->Color(), m_lineWidth->value());
}

// The one place where the chosen number changes together with the grid mark and preview; setting
// Pattern_number directly would leave them behind.
void TPatPickerFrm::SetPatternNumber(int number)
{
    Pattern_number = number;
    m_grid->SetChosen(number);
    UpdatePreview();
}

// In browse mode there is nothing to cancel, so one button remains. It still accepts the dialog,
// whatever its caption.
void TPatPickerFrm::SetBrowse(bool browse)
{
    m_cancel->setVisible(!browse);
    m_ok->setText(browse ? QStringLiteral("Close") : QStringLiteral("OK"));
}

// Asks the DNA for the file name on first use and keeps the answer; SetPatternTable replaces it
// later.
QString TPatPickerFrm::PatternTable()
{
    if (m_patternTable.isEmpty())
        m_patternTable = DNA().QdPatterns();
    return m_patternTable;
}

// The kept name, the DNA's setting and the window title must name the same file, so they change
// together.
void TPatPickerFrm::SetPatternTable(const QString &fileName)
{
    m_patternTable = fileName;
    DNA().SetQdPatterns(fileName);
    SetTitleWithPath(*this, QStringLiteral("Select Pattern"), fileName);
}

// The custom colours sit beside the pattern file under the same base name: Tiles.HxPat goes with
// Tiles.CColors, so opening another library also switches the colours.
QString TPatPickerFrm::CustomColors()
{
    return ChangeFileExt(PatternTable(), QStringLiteral(".CColors"));
}

void TPatPickerFrm::DensityEditingFinished()
{
    if (m_density->value() < 0.01)
        m_density->setValue(0.01);
}

void TPatPickerFrm::UpdatePreview()
{
    // Loading values before the window is shown triggers this several times; those calls end here,
    // and showEvent makes the first real drawing.
    if (!Showing)
        return;
    m_numberLabel->setText(QString::number(Pattern_number));
    QImage image(m_preview->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Pattern 0 fills with the background only, so its thickness is dropped for the drawing.
        // The change is made to a copy; the line width control and Choice keep the user's value.
        Pattern_Rec pattern = Choice();
        if (pattern.Number == 0)
            pattern.Thickness = 0;
        PainterCanvas canvas(image);
        m_library.Draw_Pattern(canvas, pattern, Rect(0, 0, image.width(), image.height()), true, true);
    }
    m_preview->setPixmap(QPixmap::fromImage(image));
    // The library may have grown or been replaced since the last call, so the cells are laid out
    // again for its current Count.
    UpdateGridLayout();
}

void TPatPickerFrm::UpdateGridLayout()
{
    m_grid->SetLayout(TPatGrid::Layout(m_grid->viewport()->width(), width(), m_library.Count()));
}

// Runs on each activation as well as on showing, so coming back from another window puts the
// chosen pattern in view again and gives the arrow keys to the grid.
void TPatPickerFrm::FormActivate()
{
    m_grid->setFocus();
    m_grid->SetTopRow(m_grid->Layout().TopRowForChoice(Pattern_number, m_grid->VisibleRows()));
}

void TPatPickerFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The order matters: UpdatePreview does nothing until Showing is set, and it supplies the grid
    // layout from which FormActivate finds the top row.
    Showing = true;
    UpdatePreview();
    FormActivate();
}

void TPatPickerFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    UpdateGridLayout();
}

void TPatPickerFrm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event for losing activation too; the second test lets through only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// File dialogs start beside the loaded library; the pattern table's folder serves when the library
// has no file name.
QString TPatPickerFrm::LibraryFolder() const
{
    return ExtractFilePath(m_library.Filename.isEmpty() ? m_patternTable : m_library.Filename);
}

// An empty result means the user cancelled, and callers must test for it before using the path.
// Only saving asks before overwriting.
QString TPatPickerFrm::ChooseFile(FileDialogMode mode, const QString &filter, const QString &defaultExt) const
{
    FileRequest request;
    request.mode = mode;
    request.title = mode == FileDialogMode::Save ? QStringLiteral("Save Pattern File") : OpenTitle;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.initialDir = LibraryFolder();
    request.overwritePrompt = mode == FileDialogMode::Save;
    const FileAnswer answer = uiServices().chooseFile(request);
    return answer.accepted ? answer.path : QString();
}

// Commands report failure by throwing an Exception, shown here as a message so that it doesn't
// escape into Qt's event handling. The refresh follows in either case, since a command that failed
// halfway may already have changed the library.
void TPatPickerFrm::RunCommand(const std::function<void()> &command)
{
    try {
        command();
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, QString(), e.Message());
    }
    UpdatePreview();
    m_grid->viewport()->update();
}

// ---------------------------------------------------------------------------
// Commands
// ---------------------------------------------------------------------------
void TPatPickerFrm::EditClick()
{
    if (Pattern_number == 0) {
        uiServices().message(MessageKind::Warning, QString(),
                             QStringLiteral("Pattern #0 cannot be edited.\r"
                                            "It is reserved for filling regions without plotting a pattern "
                                            "(just the background color).\r"
                                            "Note: A white background color will be interpreted as transparent."));
        return;
    }
    RunCommand([this] {
        // The grid can hand over a number at or past Count, so the library is padded before the
        // editor is given that number. Only an edit closed with OK goes on to be saved.
        m_library.PadPatterns(Pattern_number);
        if (m_editor(m_library, Pattern_number, this))
            SaveLibrary();
    });
}

void TPatPickerFrm::OpenClick()
{
    RunCommand([this] {
        const QString fileName = ChooseFile(FileDialogMode::Open, LibraryFilter, QStringLiteral("HxPat"));
        if (!fileName.isEmpty())
            OpenLibrary(fileName);
    });
}

void TPatPickerFrm::OpenLibrary(const QString &fileName)
{
    // A folder or missing file is refused before the current library is touched; RunCommand shows
    // the message.
    if (!QFileInfo(fileName).isFile())
        throw Exception(MissingFileMessage(fileName));
    // Read once aside first: a library left half loaded under the old file's
    // name would be written over that file by the next Save.
    TPatternList trial;
    // If the file is bad, the exception leaves from here with m_library and the pattern table
    // still as they were.
    trial.LoadFromFile(fileName);
    m_library.Clear();
    m_library.LoadFromFile(fileName);
    // Comes last so that the DNA and the title name the new file only once it has loaded.
    SetPatternTable(fileName);
}

void TPatPickerFrm::SaveClick()
{
    RunCommand([this] { SaveLibrary(); });
}

bool TPatPickerFrm::SaveAsClick()
{
    bool saved = false;
    RunCommand([&] { saved = SaveLibraryAs(); });
    return saved;
}

// Returns false only when Save As was needed and the user cancelled it; a write error arrives as
// an exception instead.
bool TPatPickerFrm::SaveLibrary()
{
    // Only a library file is written in place; a library converted from a
    // legacy file (or never saved) gets a library file of its own.
    if (PatternFileKind(m_library.Filename) != TPatternFileKind::Library)
        return SaveLibraryAs();
    m_library.SaveToFile(m_library.Filename);
    return true;
}

bool TPatPickerFrm::SaveLibraryAs()
{
    const QString fileName = ChooseFile(FileDialogMode::Save, LibraryFilter, QStringLiteral("HxPat"));
    if (fileName.isEmpty())
        return false;
    // The file is written before it becomes the pattern table, so a failed write leaves the
    // setting on the previous file.
    m_library.SaveToFile(fileName);
    SetPatternTable(fileName);
    return true;
}

// Only Yes and No let the import go on; Cancel, or any other way of closing the question, returns
// false and the caller stops.
bool TPatPickerFrm::OfferSaveFirst(const QString &question)
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.text = question;
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    const ModalResult answer = uiServices().ask(request).result;
    if (answer != mrYes && answer != mrNo)
        return false;
    if (answer == mrYes)
        SaveLibraryAs();
    return true;
}

void TPatPickerFrm::ImportSelectedClick()
{
    RunCommand([this] { ImportSelected(); });
}

void TPatPickerFrm::ImportSelected()
{
    if (!OfferSaveFirst(QStringLiteral("Do you wish to first save the existing Patterns file, before importing?")))
        return;
    // The starting values offered are patterns 1 to 100, inserted at 1, which leaves the reserved
    // pattern 0 alone. The result stays in memory until the user saves it.
    int from = 1;
    int to = 100;
    int insert = 1;
    QString fileName;
    if (ShowImportPatterns(from, to, insert, fileName))
        ImportPatternRange(m_library, from, to, insert, fileName);
}

void TPatPickerFrm::ImportOlderClick()
{
    RunCommand([this] { ImportOlder(); });
}

void TPatPickerFrm::ImportOlder()
{
    if (!OfferSaveFirst(QStringLiteral("Do you wish to save the existing Patterns file first, before overwriting it?")))
        return;
    const QString fileName = ChooseFile(FileDialogMode::Open, LegacyFilter, QStringLiteral("pat"));
    if (fileName.isEmpty())
        return;
    // A false result is reported as a missing file; the library keeps its name in that case,
    // because the line that renames it is not reached.
    if (!m_library.ImportPatternFile(fileName))
        throw Exception(MissingFileMessage(fileName));
    // The converted library is not the old library file any more: naming it
    // after its source keeps a later Save from writing it over that file.
    m_library.Filename = fileName;
    // Offers a new file at once, starting in the folder of the source, since LibraryFolder now
    // goes by the name just set.
    SaveLibraryAs();
}

void TPatPickerFrm::IndexClick()
{
    ShowPatIndexFrm(m_library.Filename, false);
}

void TPatPickerFrm::HelpClick()
{
    ShowHelpTopic(QStringLiteral("table_pattern_selectwin"));
}

// ===========================================================================
// Entry routines
// ===========================================================================
bool SelectPatternAndDraw(Pattern_Rec &Pattern, Canvas *canvas, int Left, int Top, int Right, int Bottom)
{
    TPatternList &library = GetPatternList();
    TPatPickerFrm form(library, QApplication::activeWindow());
    // Loaded before the dialog runs, so the first preview and scroll position already belong to
    // the caller's pattern.
    form.LoadPattern(Pattern);
    // On Cancel the caller's record is left untouched and nothing is drawn.
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    Pattern = form.Choice();
    if (canvas)
        DrawPattern(*canvas, Pattern, Left, Top, Right, Bottom, false, true);
    return true;
}

bool SelectPattern(Pattern_Rec &Pattern)
{
    // With a null canvas the drawing step is skipped, so the zero rectangle is never used.
    return SelectPatternAndDraw(Pattern, nullptr, 0, 0, 0, 0);
}

// No pattern record is passed in or out, so the choice made here is dropped on closing; only
// changes to the library remain. The result is true for OK and for the Close button of browse
// mode, false when the dialog is dismissed otherwise.
bool ManagePatterns(bool Browse)
{
    TPatternList &library = GetPatternList();
    TPatPickerFrm form(library, QApplication::activeWindow());
    form.SetBrowse(Browse);
    return RunPickerDialog(form) == QDialog::Accepted;
}
