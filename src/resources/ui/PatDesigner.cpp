/*
 * Edits a pattern's primitives with the mouse, the keyboard and the clipboard, on a working copy
 * that goes back to the library only on OK. The drawing surface forwards its events to the form,
 * where a press starts a gesture, moves update it and the release commits it to the working
 * pattern. A second, non-owning pattern holds the selection, so references to primitives must be
 * dropped before the primitives are destroyed. Construction state is shared by the mouse, tool and
 * command handlers, and EndConstruction closes it wherever the content is replaced or the dialog
 * ends. After a change, ChangeWorld refreshes both the surface and the tiled preview.
 */
#include "resources/ui/PatDesigner.h"

#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "platform/XmlDoc.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ClipboardStreams.h"
#include "resources/EnRasterTools.h"
#include "resources/PatDesignMapping.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/PatOptionsDlg.h"
#include "shell/QdDna.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pixels left free around the tool column, the surface and the side panel; see LayOutPanels.
constexpr int PanelMargin = 6;
// A click without dragging in the ellipse and rectangle tools makes a shape
// this many units from the click on every side.
constexpr int ClickShapeGrowth = 20;

const char *const PictureFilter =
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*";

// Shape tools finish in one drag: the primitive waits in m_pending and enters the pattern on
// release.
bool IsShapeTool(TDrawMode mode)
{
    return mode == dmCircle || mode == dmFillCircle || mode == dmRect || mode == dmFillRect;
}
// Path tools grow over several drags: the primitive is in the pattern from the first press and
// m_building stays on it between gestures.
bool IsPathTool(TDrawMode mode)
{
    return mode == dmLine || mode == dmPoly || mode == dmFillPoly;
}
// Primitives from filled tools get line width 1 whatever the width box says; see SurfacePress.
bool IsFilledTool(TDrawMode mode)
{
    return mode == dmFillCircle || mode == dmFillRect || mode == dmFillPoly;
}
bool IsEllipseTool(TDrawMode mode)
{
    return mode == dmCircle || mode == dmFillCircle;
}

// The tool buttons: hint and glyph outline (in a 16 x 16 box), in TDrawMode order.
struct ToolInfo {
    const char *hint;
    // Decides only how the icon is painted; the arrow of Select is solid too.
    bool filled;
    QPainterPath (*outline)();
};

QPainterPath ArrowGlyph()
{
    QPainterPath p;
    p.moveTo(4, 2);
    p.lineTo(4, 14);
    p.lineTo(7, 11);
    p.lineTo(10, 15);
    p.lineTo(12, 14);
    p.lineTo(9, 10);
    p.lineTo(13, 10);
    p.closeSubpath();
    return p;
}
QPainterPath EllipseGlyph()
{
    QPainterPath p;
    p.addEllipse(2, 3, 12, 10);
    return p;
}
QPainterPath RectGlyph()
{
    QPainterPath p;
    p.addRect(2, 3, 12, 10);
    return p;
}
QPainterPath LineGlyph()
{
    QPainterPath p;
    p.moveTo(1, 13);
    p.lineTo(6, 4);
    p.lineTo(10, 11);
    p.lineTo(15, 2);
    return p;
}
QPainterPath PolyGlyph()
{
    QPainterPath p;
    p.moveTo(2, 12);
    p.lineTo(6, 2);
    p.lineTo(14, 5);
    p.lineTo(11, 14);
    p.closeSubpath();
    return p;
}

// BuildToolColumn indexes this table with the mode number, so a moved entry would give a button
// the hint and icon of another tool.
const ToolInfo Tools[] = {
    {"Select", true, ArrowGlyph},           {"Open Circle", false, EllipseGlyph}, {"Filled Circle", true, EllipseGlyph},
    {"Line or Polyline", false, LineGlyph}, {"Open Rectangle", false, RectGlyph}, {"Filled Rectangle", true, RectGlyph},
    {"Open Polygon", false, PolyGlyph},     {"Filled Polygon", true, PolyGlyph},
};

QIcon ToolIcon(const ToolInfo &tool)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined content, so it must be cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 128), 1.5));
    painter.setBrush(tool.filled ? QBrush(QColor(0, 0, 128)) : QBrush(Qt::NoBrush));
    painter.drawPath(tool.outline());
    return QIcon(pixmap);
}

// The range comes before the value because a new QSpinBox stops at 99 and would cut a larger value
// down. The edit has no parent here; the layout it is added to supplies one.
QSpinBox *UnitEdit(int value)
{
    auto *edit = new QSpinBox;
    edit->setRange(0, PatternDesignSize);
    edit->setSingleStep(25);
    edit->setValue(value);
    return edit;
}

// The result is relative to the surface, which is what TPatDesignMapping converts from.
TPoint PixelOf(const QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    return {p.x(), p.y()};
}

}  // namespace

// ---------------------------------------------------------------------------
// TDesignSurface
// ---------------------------------------------------------------------------
TDesignSurface::TDesignSurface(TDesignerFrm &form) : QWidget(&form), m_form(form)
{
    // Without tracking, move events would come only with a button held, and the coordinate display
    // and the hover cursor would stand still.
    setMouseTracking(true);
    // Qt no longer clears the background, so PaintSurface has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys the surface does not use (arrows, Enter, Esc) go on to the window.
    setFocusPolicy(Qt::StrongFocus);
}

void TDesignSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_form.PaintSurface(painter);
}

// The global position goes along because the popup menu is placed in screen coordinates.
void TDesignSurface::mousePressEvent(QMouseEvent *event)
{
    m_form.SurfacePress(PixelOf(event), event->button(), event->modifiers(), event->globalPosition().toPoint());
}

void TDesignSurface::mouseMoveEvent(QMouseEvent *event)
{
    m_form.SurfaceMove(PixelOf(event));
}

void TDesignSurface::mouseReleaseEvent(QMouseEvent *event)
{
    m_form.SurfaceRelease(PixelOf(event), event->modifiers());
}

void TDesignSurface::enterEvent(QEnterEvent *)
{
    m_form.SurfaceEnter();
}

// SurfaceEnter sets the cursor for the current tool again when the mouse returns.
void TDesignSurface::leaveEvent(QEvent *)
{
    unsetCursor();
}

// ---------------------------------------------------------------------------
// TDesignerFrm
// ---------------------------------------------------------------------------
TDesignerFrm::TDesignerFrm(QWidget *parent)
    : QDialog(parent), m_pat(std::make_unique<TPattern>()), m_select(std::make_unique<TPattern>(nullptr, false))
{
    m_pat->Foreground = clNavy;
    // Has to come before SelectionChanged, which enables and disables actions created here.
    BuildControls();
    SelectionChanged();
    resize(900, 560);
}

TDesignerFrm::~TDesignerFrm()
{
    // The selection refers to primitives of the pattern: let it go first.
    m_select->Clear();
}

// Keeps the address of the list for ImportPattern, so the list must outlive the form. The edits go
// to m_pat; the list entry itself is only read.
void TDesignerFrm::SetPattern(TPatternList &patterns, int patindex)
{
    m_patterns = &patterns;
    m_patindex = patindex;
    // The copy below destroys the primitives now in m_pat, so the construction and the selection
    // must let go of them first.
    EndConstruction();
    ClearSelection();
    CopyPatternContent(*patterns.Items(patindex), *m_pat);
    setWindowTitle(QStringLiteral("Pattern Index %1").arg(patindex));
    ChangeWorld();
}

// --- controls ----------------------------------------------------------------

void TDesignerFrm::BuildControls()
{
    // Created before the side panel, whose controls are connected to the surface's update slot.
    m_surface = new TDesignSurface(*this);
    m_toolColumn = BuildToolColumn();
    m_sidePanel = BuildSidePanel();

    m_menu = new QMenu(this);
    m_delete = m_menu->addAction(QStringLiteral("Delete"), this, &TDesignerFrm::DeleteSelection);
    m_delete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Adding the action to the window as well makes the Delete key work while the menu is closed.
    addAction(m_delete);
    m_menu->addSeparator();
    m_toBack = m_menu->addAction(QStringLiteral("Send To Back"), this, &TDesignerFrm::SendSelectionToBack);
    m_options = m_menu->addAction(QStringLiteral("Options"), this, [this] { EditSelectionOptions(); });
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        // The menu acts on one primitive at most: the last one selected.
        if (m_select->Count() > 1) {
            // Fetched before ClearSelected empties the list. With three primitives selected, the
            // one at index 2 stays.
            TBaseGraphic *last = m_select->Items(m_select->Count() - 1);
            m_select->ClearSelected();
            m_select->Append(last);
            last->SetSelected(true);
            SelectionChanged();
            m_surface->update();
        }
    });

    // Another program may change the clipboard at any time, and Paste has to be enabled or
    // disabled to match.
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TDesignerFrm::SelectionChanged);
}

QWidget *TDesignerFrm::BuildToolColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *grid = new QGridLayout;
    m_tools = new QButtonGroup(this);
    // The mode number serves as table index, button id and grid position.
    for (int mode = dmSelect; mode <= dmFillPoly; ++mode) {
        auto *button = new QToolButton;
        button->setCheckable(true);
        button->setAutoRaise(true);
        // Keeps the keyboard focus off the buttons; in a button group the arrow keys would
        // otherwise step between tools instead of moving the selection.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(ToolIcon(Tools[mode]));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(30, 30);
        button->setToolTip(QLatin1String(Tools[mode].hint));
        m_tools->addButton(button, mode);
        // Two columns, filled row by row: mode 5 goes to row 2, column 1.
        grid->addWidget(button, mode / 2, mode % 2);
    }
    m_tools->button(dmSelect)->setChecked(true);
    // idClicked comes only from the user's clicks, so the setChecked call in SetDrawMode does not
    // lead back here.
    connect(m_tools, &QButtonGroup::idClicked, this, [this](int mode) { SetDrawMode(TDrawMode(mode)); });
    layout->addLayout(grid);

    layout->addWidget(new QLabel(QStringLiteral("Line Width:")));
    m_lineWidth = new QSpinBox;
    m_lineWidth->setRange(1, 10);
    m_lineWidth->setValue(1);
    layout->addWidget(m_lineWidth);

    // Describes one clipboard command; the member pointer names the field that receives the new
    // action, so one loop can fill all three.
    struct ClipCommand {
        QAction *TDesignerFrm::*action;
        const char *caption;
        const char *hint;
        QKeySequence::StandardKey key;
        void (TDesignerFrm::*run)();
    };
    const ClipCommand commands[] = {
        {&TDesignerFrm::m_cut, "Cut", "Cut (Ctrl+X)", QKeySequence::Cut, &TDesignerFrm::CutSelection},
        {&TDesignerFrm::m_copy, "Copy", "Copy (Ctrl+C)", QKeySequence::Copy, &TDesignerFrm::CopySelection},
        {&TDesignerFrm::m_paste, "Paste", "Paste (Ctrl+V)", QKeySequence::Paste, &TDesignerFrm::PasteClipboard},
    };
    for (const ClipCommand &command : commands) {
        auto *action = new QAction(QLatin1String(command.caption), this);
        action->setToolTip(QLatin1String(command.hint));
        action->setShortcut(command.key);
        connect(action, &QAction::triggered, this, command.run);
        // The window owns the shortcut, and the tool button below shows the same action, so
        // SelectionChanged enables or disables both at once.
        addAction(action);
        this->*command.action = action;
        auto *button = new QToolButton;
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
    }
    layout->addStretch();
    return column;
}

// Relies on m_surface being there already. The parts are created without parents and get them from
// the layouts.
QWidget *TDesignerFrm::BuildSidePanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    m_coords = new QLabel(QStringLiteral("0.00, 0.00"));
    m_coords->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_coords->setAlignment(Qt::AlignCenter);
    m_snapCb = new QCheckBox(QStringLiteral("Snap"));
    m_snapCb->setChecked(true);
    auto *top = new QHBoxLayout;
    top->addWidget(m_coords, 1);
    top->addWidget(m_snapCb);
    layout->addLayout(top);

    m_ok = new QPushButton(QStringLiteral("OK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"));
    m_import = new QPushButton(QStringLiteral("Import"));
    // An auto-default button would react to Enter, which in this dialog means going back to the
    // select tool.
    for (QPushButton *button : {m_ok, m_cancel, m_import})
        button->setAutoDefault(false);
    // accept is virtual, so the override that ends an open construction runs although the base
    // class is named.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TDesignerFrm::reject);
    connect(m_import, &QPushButton::clicked, this, &TDesignerFrm::ImportPattern);

    auto *preview = new QGroupBox(QStringLiteral("Preview"));
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(8, 4, 8, 8);
    m_previewLabel = new QLabel;
    // DrawPreview gives the label a pixmap of the label's own size. With the size hint ignored,
    // that pixmap cannot hold the label open when the window shrinks.
    m_previewLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_previewLabel->setMinimumSize(40, 40);
    m_previewLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Reports the label's resizes to eventFilter, which draws the preview again at the new size.
    m_previewLabel->installEventFilter(this);
    previewLayout->addWidget(m_previewLabel, 1);
    auto *densityRow = new QHBoxLayout;
    densityRow->addWidget(new QLabel(QStringLiteral("Size:")));
    m_density = new QDoubleSpinBox;
    m_density->setRange(0, 100);
    m_density->setSingleStep(1);
    m_density->setDecimals(2);
    // Set before the connection below, so building the panel does not already draw a preview.
    m_density->setValue(3.0);
    connect(m_density, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        // The box admits 0, but changing it to 0 starts no redraw.
        if (value > 0)
            DrawPreview();
    });
    densityRow->addWidget(m_density);
    densityRow->addStretch();
    previewLayout->addLayout(densityRow);
    layout->addWidget(preview, 1);

    // The picture to trace: only the check box shows until it is checked.
    auto *pictureBox = new QFrame;
    pictureBox->setFrameStyle(QFrame::StyledPanel);
    auto *pictureLayout = new QVBoxLayout(pictureBox);
    m_backgroundCb = new QCheckBox(QStringLiteral("Background Image"));
    pictureLayout->addWidget(m_backgroundCb);
    m_picturePanel = new QWidget;
    auto *grid = new QGridLayout(m_picturePanel);
    grid->setContentsMargins(0, 0, 0, 0);
    m_imageEd = new QLineEdit;
    auto *browse = new QToolButton;
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &TDesignerFrm::BrowsePicture);
    // editingFinished may come twice for one entry, on Enter and again when the focus leaves;
    // SetPictureFile ignores a name it already has.
    connect(m_imageEd, &QLineEdit::editingFinished, this, [this] { SetPictureFile(m_imageEd->text()); });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_imageEd, 1);
    fileRow->addWidget(browse);
    grid->addLayout(fileRow, 0, 0, 1, 4);
    m_displayCb = new QCheckBox(QStringLiteral("Display Image"));
    grid->addWidget(m_displayCb, 1, 0, 1, 4);
    m_hOffset = UnitEdit(0);
    m_vOffset = UnitEdit(0);
    m_hSize = UnitEdit(PatternDesignSize);
    m_vSize = UnitEdit(PatternDesignSize);
    // A caption takes the given column and its edit the next one, which makes four columns; the
    // other rows span all four.
    const struct {
        const char *caption;
        QSpinBox *edit;
        int row, column;
    } unitRows[] = {{"Horizontal Offset:", m_hOffset, 2, 0},
                    {"Vertical Offset:", m_vOffset, 2, 2},
                    {"Horizontal Size:", m_hSize, 3, 0},
                    {"Vertical Size:", m_vSize, 3, 2}};
    for (const auto &row : unitRows) {
        grid->addWidget(new QLabel(QLatin1String(row.caption)), row.row, row.column);
        grid->addWidget(row.edit, row.row, row.column + 1);
        // QWidget::update is overloaded, and the empty qOverload picks the form without arguments.
        // PaintSurface reads the edits itself, so a repaint is enough.
        connect(row.edit, &QSpinBox::valueChanged, m_surface, qOverload<>(&QWidget::update));
    }
    m_brightnessLabel = new QLabel(QStringLiteral("Brightness (Dark to Light):"));
    grid->addWidget(m_brightnessLabel, 4, 0, 1, 4);
    m_brightness = new QSlider(Qt::Horizontal);
    m_brightness->setRange(0, 100);
    grid->addWidget(m_brightness, 5, 0, 1, 4);
    connect(m_displayCb, &QCheckBox::toggled, m_surface, qOverload<>(&QWidget::update));
    connect(m_brightness, &QSlider::valueChanged, m_surface, qOverload<>(&QWidget::update));
    pictureLayout->addWidget(m_picturePanel);
    connect(m_backgroundCb, &QCheckBox::toggled, this, &TDesignerFrm::UpdatePicturePanelHeight);
    // The toggled signal does not report the initial state, so the panel is hidden by this direct
    // call.
    UpdatePicturePanelHeight();
    layout->addWidget(pictureBox);
    layout->addWidget(NewDialogButtonRow(nullptr, {{m_ok, QDialogButtonBox::AcceptRole},
                                                   {m_cancel, QDialogButtonBox::RejectRole},
                                                   {m_import, QDialogButtonBox::ActionRole}}));
    return panel;
}

// Changes only which controls are visible. Whether the picture is painted depends on the Display
// Image box.
void TDesignerFrm::UpdatePicturePanelHeight()
{
    m_picturePanel->setVisible(m_backgroundCb->isChecked());
}

// The cast holds because BuildToolColumn puts only QToolButtons into the group. The result is null
// for a mode without a button.
QToolButton *TDesignerFrm::ToolButton(TDrawMode mode) const
{
    return static_cast<QToolButton *>(m_tools->button(mode));
}

void TDesignerFrm::LayOutPanels()
{
    // The surface is a square as high as the editing area; the side panel
    // takes what is left less 4 pixels (the surface gives way when the
    // window is too narrow for both).
    const int toolWidth = m_toolColumn->sizeHint().width();
    // Say the window is 900 by 560, the tool column 70 wide and the side panel needs at least 250.
    // The surface then starts at 82, its side is min(548, 558) = 548, and the panel starts at 636
    // with a width of 260.
    const int surfaceLeft = 2 * PanelMargin + toolWidth;
    const int panelMinimum = m_sidePanel->minimumSizeHint().width();
    const int side =
        std::max(50, std::min(height() - 2 * PanelMargin, width() - surfaceLeft - PanelMargin - 4 - panelMinimum));
    m_toolColumn->setGeometry(PanelMargin, PanelMargin, toolWidth, height() - 2 * PanelMargin);
    m_surface->setGeometry(surfaceLeft, PanelMargin, side, side);
    const int panelLeft = surfaceLeft + side + PanelMargin;
    m_sidePanel->setGeometry(panelLeft, PanelMargin, std::max(0, width() - panelLeft - 4), height() - 2 * PanelMargin);
}

// Only resizes that come from the window system change the tool, so the constructor's own resize
// does not. A held mouse button prevents the change as well, because it would end the gesture
// under way.
void TDesignerFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOutPanels();
    // A window the user has sized starts again with the select tool.
    if (event->spontaneous() && !m_mouseDown)
        SetDrawMode(dmSelect);
}

void TDesignerFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LayOutPanels();
    DrawPreview();
    // Sends key presses to the surface first; it passes unused ones up to keyPressEvent of the
    // form.
    m_surface->setFocus();
}

// The label already has its new size when this event arrives. The event is not consumed, so the
// label still handles it.
bool TDesignerFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_previewLabel && event->type() == QEvent::Resize)
        DrawPreview();
    return QDialog::eventFilter(watched, event);
}

void TDesignerFrm::BrowsePicture()
{
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Select Image");
    request.filter = QLatin1String(PictureFilter);
    request.initialDir = DNA().ProjectFolder;
    request.fileName = m_imageEd->text();
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // setText does not emit editingFinished, so the picture has to be loaded by the call that
    // follows.
    m_imageEd->setText(answer.path);
    SetPictureFile(answer.path);
}

// Loads only when the name differs from the current one, so entering the same name again does not
// read the file anew. An empty name removes the picture.
void TDesignerFrm::SetPictureFile(const QString &fileName)
{
    if (fileName == m_imageFile)
        return;
    m_imageFile = fileName;
    m_image = fileName.isEmpty() ? QImage() : LoadGraphicFromFile(fileName);
    m_surface->update();
}

// --- painting ----------------------------------------------------------------

TPatDesignMapping TDesignerFrm::Mapping() const
{
    // Built afresh for each use, so it matches the current surface size and nothing has to be
    // updated on a resize.
    return TPatDesignMapping(m_surface->width(), m_surface->height());
}

// Paints from back to front: white ground, picture to trace, grid dots, pattern, rubber shape. A
// later step covers the earlier ones, so the order matters.
void TDesignerFrm::PaintSurface(QPainter &painter)
{
    const TPatDesignMapping mapping = Mapping();
    const int w = mapping.Width();
    const int h = mapping.Height();
    PainterCanvas canvas(painter);
    canvas.Brush() = TBrush{clWhite, bsSolid, std::nullopt};
    canvas.FillRect(Rect(0, 0, w, h));

    if (m_displayCb->isChecked() && !m_image.isNull())
        canvas.StretchDraw(mapping.PictureBox(m_hOffset->value(), m_vOffset->value(), m_hSize->value(),
                                              m_vSize->value()),
                           LightenPicture(m_image, m_brightness->value()));

    canvas.Pen() = TPen{clRed, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{clRed, bsSolid, std::nullopt};
    for (const TPoint &dot : mapping.GridDots())
        canvas.Ellipse(dot.X - 1, dot.Y - 1, dot.X + 1, dot.Y + 1);

    // The pattern draws through a pointer to this local canvas. The pointer is cleared right after
    // drawing, since it would dangle once the function returns.
    m_pat->canvas = &canvas;
    m_pat->Draw(Rect(0, 0, w, h), true);
    m_pat->canvas = nullptr;

    if (!m_mouseDown || !m_rubberShown)
        return;
    // The rubber shape of the gesture under way, drawn over the tile.
    canvas.Pen() = TPen{clNavy, 2, psSolid, pmCopy};
    // The clear brush keeps the pattern visible inside the rubber shape.
    canvas.Brush() = TBrush{clWhite, bsClear, std::nullopt};
    // A drag may go up or to the left: from (50, 40) to (20, 10) the box becomes (20, 10, 50, 40).
    const TRect box = TRect{m_pixelStart.X, m_pixelStart.Y, m_pixelCurrent.X, m_pixelCurrent.Y}.Normalized();
    auto lineFrom = [&](TPoint from) {
        canvas.MoveTo(from.X, from.Y);
        canvas.LineTo(m_pixelCurrent.X, m_pixelCurrent.Y);
    };
    if (IsEllipseTool(m_drawMode)) {
        canvas.Ellipse(box);
    } else if (m_drawMode == dmSelect || IsShapeTool(m_drawMode)) {
        // The select tool uses the same rectangle as its selection frame; SurfacePress turns it
        // off while primitives are moved or resized.
        canvas.Rectangle(box);
    } else if (auto *path = dynamic_cast<TPatLine *>(m_building)) {
        // Starts at the last fixed vertex, not at the point of the press. A polygon with more than
        // one vertex also gets a line from its first vertex, which shows how it would close.
        lineFrom(path->LastDesignPt);
        if (auto *poly = dynamic_cast<TPatPoly *>(path); poly && !(poly->FirstDesignPt == poly->LastDesignPt))
            lineFrom(poly->FirstDesignPt);
    }
}

// Draws the pattern side by side into an image of the label's size. An empty pattern, or one with
// no extent in either direction, leaves the image white.
void TDesignerFrm::DrawPreview()
{
    // At least 1 by 1 pixel, because a painter cannot work on a null image.
    const QSize size = m_previewLabel->contentsRect().size().expandedTo(QSize(1, 1));
    m_preview = QImage(size, QImage::Format_RGB32);
    m_preview.fill(Qt::white);
    if (!m_pat->Empty()) {
        // Brings Size up to date before it is read below.
        m_pat->GetSize();
        if (m_pat->Size.X > 0 && m_pat->Size.Y > 0) {
            const TSize tile = PreviewTileSize(m_pat->Size, m_density->value());
            PainterCanvas canvas(m_preview);
            m_pat->canvas = &canvas;
            for (const TRect &box : PreviewTiles({size.width(), size.height()}, tile))
                m_pat->Draw(box, false);
            m_pat->canvas = nullptr;
        }
    }
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    // Repaints the surface too, so EditSelectionOptions needs only this one call.
    m_surface->update();
}

// To be called after a change to the pattern's content. The second update request from DrawPreview
// costs nothing, because Qt merges pending repaints.
void TDesignerFrm::ChangeWorld()
{
    m_surface->update();
    DrawPreview();
}

// --- tools and construction ----------------------------------------------------

void TDesignerFrm::SetDrawMode(TDrawMode mode)
{
    // After a circle has been drawn, m_building still points at it, so the next choice of a tool
    // ends up in Select and a second choice takes effect. An open line or polygon is ended too,
    // but the chosen tool is kept.
    if (m_building) {
        // A finished ellipse or rectangle still referenced hands back to Select.
        if (!IsPathTool(m_buildingMode))
            mode = dmSelect;
        EndConstruction();
    }
    m_drawMode = mode;
    // The mode may differ from the button clicked, or come from a key, so the button is set to
    // match.
    m_tools->button(mode)->setChecked(true);
    if (mode == dmSelect) {
        m_editMode = emNone;
        m_surface->unsetCursor();
    } else {
        // Drawing tools work without a selection, so the move and resize paths have nothing to act
        // on.
        ClearSelection();
        m_surface->setCursor(Qt::CrossCursor);
    }
    m_surface->update();
}

// Closes whatever is being built. A path with fewer than two vertices is taken out of the pattern
// again; a longer one stays, and only the reference to it is dropped. Does nothing when no
// construction is open.
void TDesignerFrm::EndConstruction()
{
    if (!m_building)
        return;
    if (IsPathTool(m_buildingMode) && m_building->VCount() < 2 && m_pat->IndexOf(m_building) >= 0)
        m_pat->Remove(m_building);
    m_building = nullptr;
    // Discards a shape whose drag was broken off; it had not reached the pattern yet.
    m_pending.reset();
}

// m_pending owns the shape during the drag, and m_building is a plain reference to it. If Esc ends
// the drag, the pattern has not been touched.
void TDesignerFrm::StartShape(std::unique_ptr<TBaseGraphic> shape)
{
    m_pending = std::move(shape);
    m_building = m_pending.get();
    m_buildingMode = m_drawMode;
}

// Unlike a shape, a path joins the pattern at once with its first vertex, so the segments already
// fixed are painted with the pattern. Equal first and last design points mark a polygon that has
// one vertex so far.
void TDesignerFrm::StartPath(std::unique_ptr<TPatLine> path, const TDesignPoint &at)
{
    path->LastDesignPt = at.pixel;
    if (auto *poly = dynamic_cast<TPatPoly *>(path.get()))
        poly->FirstDesignPt = at.pixel;
    path->AddPoint(at.units);
    m_pending.reset();
    // Ownership passes to the pattern; m_building keeps the plain pointer that Add returns.
    m_building = m_pat->Add(std::move(path));
    m_buildingMode = m_drawMode;
}

// With append the primitives already selected are kept, which is what Shift asks for.
void TDesignerFrm::SelectIn(const TRect &units, bool append)
{
    m_pat->FindSelection(units, *m_select, append);
    SelectionChanged();
    m_surface->update();
}

void TDesignerFrm::ClearSelection()
{
    m_select->ClearSelected();
    SelectionChanged();
}

// Must run after changes to the selection; a clipboard change triggers it too. Options needs
// exactly one primitive, Cut and Copy at least one.
void TDesignerFrm::SelectionChanged()
{
    const int count = m_select->Count();
    m_cut->setEnabled(count > 0);
    m_copy->setEnabled(count > 0);
    m_paste->setEnabled(ClipboardHasFormat(QLatin1String(PatternClipboardFormat)));
    m_options->setEnabled(count == 1);
}

// --- mouse ---------------------------------------------------------------------

void TDesignerFrm::ShowCoordinates(TPoint units)
{
    // Shows hundredths of the internal units: (1250, 300) appears as "12.50, 3.00".
    m_coords->setText(QString::asprintf("%.2f, %.2f", units.X / 100.0, units.Y / 100.0));
}

// Starts a gesture: records where it began, creates a primitive for the drawing tools, or decides
// for the select tool between framing, moving and resizing. SurfaceMove and SurfaceRelease rely on
// the state set here.
void TDesignerFrm::SurfacePress(TPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPos)
{
    // A second button pressed during a gesture must not restart it.
    if (m_mouseDown)
        return;
    m_mouseDown = true;
    // The select tool begins unsnapped, so a click hits what lies under the pointer and not under
    // the nearest grid point.
    m_snap = m_snapCb->isChecked() && m_drawMode != dmSelect;
    const TDesignPoint at = Mapping().Map(pixel, m_snap);
    m_unitStart = m_unitCurrent = at.units;
    m_pixelStart = m_pixelCurrent = at.pixel;
    m_rubberShown = true;

    switch (m_drawMode) {
    case dmCircle:
    case dmFillCircle:
        StartShape(std::make_unique<TPatCircle>(m_pat.get()));
        break;
    case dmRect:
    case dmFillRect:
        StartShape(std::make_unique<TPatRect>(m_pat.get()));
        break;
    // With a line already open the press adds nothing; the new vertex comes from the release.
    case dmLine:
        if (!m_building)
            StartPath(std::make_unique<TPatLine>(m_pat.get()), at);
        break;
    case dmPoly:
    case dmFillPoly:
        if (!m_building)
            StartPath(std::make_unique<TPatPoly>(m_pat.get()), at);
        break;
    case dmSelect: {
        const TPoint u = at.units;
        if (button == Qt::RightButton) {
            // Ends the gesture at once, so the release of the right button is ignored by
            // SurfaceRelease.
            m_mouseDown = false;
            // A rectangle of no size stands for the point clicked. Appending keeps the present
            // selection, which the menu cuts down to one primitive when it opens.
            m_pat->FindSelection(Rect(u.X, u.Y, u.X, u.Y), *m_select, true);
            SelectionChanged();
            if (!m_select->Empty()) {
                m_surface->update();
                m_menu->popup(globalPos);
            }
            return;
        }
        const bool shift = modifiers & Qt::ShiftModifier;
        m_editMode = emNone;
        // Resizing is tested before moving, so a point that satisfies both resizes. Shift skips
        // both tests and leaves the press to extend the selection.
        if (!shift && m_select->Count() == 1 && m_select->Items(0)->Hit(u.X, u.Y) >= 1)
            m_editMode = emSize;
        else if (!shift && !m_select->Empty() && m_select->Inside(u.X, u.Y))
            m_editMode = emMove;
        if (m_editMode != emNone) {
            // Snapping is taken up only now that the press has turned out to be a move or resize.
            m_snap = m_snapCb->isChecked();
            m_rubberShown = false;
        }
        break;
    }
    }

    // Also runs when an open path is continued, so a line width changed between two drags applies
    // to the whole line and not just to the new segment.
    if (m_building && m_drawMode != dmSelect) {
        const bool filled = IsFilledTool(m_drawMode);
        m_building->FillStyle = filled ? bsSolid : bsClear;
        m_building->LineWidth = filled ? 1 : m_lineWidth->value();
    }
    if (m_editMode == emMove)
        m_surface->setCursor(Qt::PointingHandCursor);
    else if (m_editMode == emSize)
        m_surface->setCursor(Qt::SizeAllCursor);
    m_surface->update();
}

void TDesignerFrm::SurfaceMove(TPoint pixel)
{
    // SurfaceRelease clears m_snap, so the display between gestures shows unsnapped positions.
    const TDesignPoint at = Mapping().Map(pixel, m_snap);
    ShowCoordinates(at.units);
    if (!m_mouseDown) {
        UpdateCursor(at.units);
        return;
    }
    m_pixelCurrent = at.pixel;
    m_unitCurrent = at.units;
    if (m_drawMode == dmSelect && m_editMode != emNone) {
        // Measured from the previous event, because m_unitStart is moved on below. Unsnapped, a
        // drag from 130 over 160 to 200 gives steps of 30 and 40, 70 in all.
        int dx = at.units.X - m_unitStart.X;
        int dy = at.units.Y - m_unitStart.Y;
        // The press was mapped without snapping, so the first step may be off the grid; rounding
        // the step itself keeps primitives that sit on the grid there.
        if (m_editMode == emMove && m_snap) {
            dx = SnapToGrid(dx);
            dy = SnapToGrid(dy);
        }
        if (dx != 0 || dy != 0) {
            if (m_editMode == emMove)
                m_select->MoveItems(dx, dy);
            else if (m_select->Count() == 1)
                m_select->Items(0)->Resize(dx, dy, m_snap);
        }
        m_unitStart = at.units;
    }
    m_surface->update();
}

// Makes the same tests in the same order as SurfacePress, so the cursor announces what a press
// without Shift would do.
void TDesignerFrm::UpdateCursor(TPoint units)
{
    if (m_drawMode != dmSelect || m_select->Empty())
        return;
    if (m_select->Count() == 1 && m_select->Items(0)->Hit(units.X, units.Y) >= 1)
        m_surface->setCursor(Qt::SizeAllCursor);
    else if (m_select->Inside(units.X, units.Y))
        m_surface->setCursor(Qt::PointingHandCursor);
    else
        m_surface->unsetCursor();
}

// Also called at the end of a release, to bring back the cursor that fits the tool.
void TDesignerFrm::SurfaceEnter()
{
    if (m_drawMode != dmSelect)
        m_surface->setCursor(Qt::CrossCursor);
    else if (m_editMode == emMove)
        m_surface->setCursor(Qt::PointingHandCursor);
    else if (m_editMode == emSize)
        m_surface->setCursor(Qt::SizeAllCursor);
    else
        m_surface->unsetCursor();
}

// Commits the gesture: selects what the frame covers, finishes a resize, adds a vertex to the open
// path, or places the pending shape in the pattern.
void TDesignerFrm::SurfaceRelease(TPoint pixel, Qt::KeyboardModifiers modifiers)
{
    if (!m_mouseDown)
        return;
    m_mouseDown = false;
    // Mapped before m_snap is cleared, so the end point is treated like the rest of the gesture.
    const TDesignPoint at = Mapping().Map(pixel, m_snap);
    m_snap = false;
    // The release point is where the rubber shape ends, even without a move
    // event in between.
    m_pixelCurrent = at.pixel;
    m_unitCurrent = at.units;
    m_rubberShown = false;

    if (m_drawMode == dmSelect) {
        if (m_editMode == emNone) {
            // A click without a drag gives a rectangle of no size at the point clicked.
            SelectIn(Rect(m_unitStart.X, m_unitStart.Y, at.units.X, at.units.Y), modifiers & Qt::ShiftModifier);
        } else if (m_editMode == emSize && m_select->Count() == 1) {
            // The adjustment waits for the end of the drag and is not made at each mouse move.
            if (auto *corners = dynamic_cast<TPatCircle *>(m_select->Items(0)))
                corners->AdjustVertices();
        }
        m_editMode = emNone;
    } else if (IsPathTool(m_drawMode)) {
        auto *path = dynamic_cast<TPatLine *>(m_building);
        // The first drag from A to B yields both points; a later drag from C to D adds only D. A
        // plain click with no path open leaves nothing behind, because EndConstruction removes the
        // path with its single vertex.
        if (m_pixelStart == m_pixelCurrent || !path) {
            // A click without dragging finishes the line or polygon.
            EndConstruction();
        } else {
            path->AddPoint(at.units);
            path->LastDesignPt = at.pixel;
        }
    } else if (m_pending) {
        TPoint low{std::min(m_unitStart.X, at.units.X), std::min(m_unitStart.Y, at.units.Y)};
        TPoint high{std::max(m_unitStart.X, at.units.X), std::max(m_unitStart.Y, at.units.Y)};
        // A drag along one axis counts as a click too. A click at (300, 300) gives the corners
        // (280, 280) and (320, 320); a drag from there to (500, 300) gives (280, 280) and (520,
        // 320).
        if (low.X == high.X || low.Y == high.Y) {
            low = {low.X - ClickShapeGrowth, low.Y - ClickShapeGrowth};
            high = {high.X + ClickShapeGrowth, high.Y + ClickShapeGrowth};
        }
        m_pending->AddPoint(low);
        m_pending->AddPoint(high);
        // The type is checked first because static_cast makes no check of its own.
        if (m_pending->gType == gxCircle)
            static_cast<TPatCircle *>(m_pending.get())->AdjustVertices();
        // Stays referenced as the construction until another starts or the tool changes.
        m_building = m_pat->Add(std::move(m_pending));
    }
    ChangeWorld();
    SurfaceEnter();
}

// --- keys ----------------------------------------------------------------------

void TDesignerFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc end the construction and return to Select. They are not passed to QDialog,
    // where Esc would close the window and lose the edits.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        SetDrawMode(dmSelect);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (m_select->Empty())
            break;
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Steps are 0.10 normally, 0.50 with Ctrl and 1.00 with Alt, in the units of the
        // coordinate display. Ctrl wins when both are held.
        const int step = (mods & Qt::ControlModifier) ? 50 : (mods & Qt::AltModifier) ? 100 : 10;
        const int key = event->key();
        const int dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0;
        // Up is positive: pattern units grow upwards, unlike pixels.
        const int dy = key == Qt::Key_Down ? -step : key == Qt::Key_Up ? step : 0;
        m_select->MoveItems(dx, dy);
        ChangeWorld();
        event->accept();
        return;
    }
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void TDesignerFrm::accept()
{
    // A line or polygon with one vertex would not read back from the library.
    EndConstruction();
    QDialog::accept();
}

void TDesignerFrm::reject()
{
    EndConstruction();
    QDialog::reject();
}

// --- commands ------------------------------------------------------------------

void TDesignerFrm::CopySelection()
{
    if (m_select->Empty())
        return;
    // The selection travels as XML under a CLIPBOARD root, the name PasteClipboard checks for.
    XmlDoc doc;
    XmlElement root = doc.resetRoot("CLIPBOARD");
    m_select->Save(root);
    StreamToClipboard(QLatin1String(PatternClipboardFormat), doc.toBytes());
    // The first paste after a copy lands 100 units from the original in both directions, so it
    // does not hide it.
    m_offset = 100;
    SelectionChanged();
}

void TDesignerFrm::CutSelection()
{
    if (m_select->Empty())
        return;
    CopySelection();
    DeleteSelection();
    // Has to follow CopySelection, which sets 100. The original is gone, so the first paste goes
    // back to its place.
    m_offset = 0;
}

void TDesignerFrm::PasteClipboard()
{
    const std::optional<QByteArray> bytes = ClipboardToStream(QLatin1String(PatternClipboardFormat));
    if (!bytes)
        return;
    try {
        const XmlDoc doc = XmlDoc::fromBytes(*bytes, QStringLiteral("clipboard"));
        const XmlElement root = doc.root();
        if (root.nameIs("CLIPBOARD")) {
            // Read into a scratch pattern first, so damaged content adds nothing.
            TPattern check;
            // An Exception thrown here leaves m_pat and the selection as they were; the message
            // below reports it.
            check.Load(root);
            // Load appends to what is there, so the pasted primitives are those from this index
            // on.
            const int first = m_pat->Count();
            m_pat->Load(root);
            m_pat->GetSize();
            // The pasted primitives replace the old selection, so that only they are shifted and
            // can be dragged on at once.
            ClearSelection();
            for (int i = first; i < m_pat->Count(); ++i) {
                m_select->Append(m_pat->Items(i));
                m_pat->Items(i)->SetSelected(true);
            }
            m_select->MoveItems(m_offset, m_offset);
            SelectionChanged();
        }
    } catch (const Exception &e) {
        uiServices().message(MessageKind::Error, QString(), e.Message());
    }
    // Moves the next paste further: after a copy the shifts are 100, 200, 300; after a cut 0, 100,
    // 200.
    m_offset += 100;
    ChangeWorld();
}

void TDesignerFrm::DeleteSelection()
{
    if (m_select->Empty())
        return;
    // The shape drawn last may still be referenced as the construction, and the reference must go
    // before the primitive is deleted.
    if (m_building && m_building->Selected())
        m_building = nullptr;
    m_select->DeleteSelected();
    m_pat->GetSize();
    SelectionChanged();
    ChangeWorld();
}

void TDesignerFrm::SendSelectionToBack()
{
    // Works on the selection, so the selection is cleared only afterwards.
    m_select->ChangeZOrder(true);
    ClearSelection();
    ChangeWorld();
}

bool TDesignerFrm::EditSelectionOptions()
{
    if (m_select->Count() != 1)
        return false;
    // The preview's top left corner, in screen coordinates, gives the options window its position.
    const bool ok = ShowPatGxOptions(*m_select->Items(0), m_previewLabel->mapToGlobal(QPoint(0, 0)), m_surface, this);
    // Runs whatever the answer was, and repaints the surface as well.
    DrawPreview();
    return ok;
}

void TDesignerFrm::ImportPattern()
{
    // There is nothing to import from until SetPattern has supplied a list.
    if (!m_patterns)
        return;
    // Index 0 is not offered: a list of 6 patterns allows 1 to 5.
    const int last = m_patterns->Count() - 1;
    InputRequest request;
    request.caption = QStringLiteral("Import Existing Symbol");
    request.prompt = Format(QStringLiteral("Index number for pattern to be imported (1..%d)"), {last});
    request.text = QString::number(last);
    // Asks again after a wrong entry until a valid number is given or the question is cancelled;
    // the suggestion stays the last index.
    for (;;) {
        const TextAnswer answer = uiServices().inputQuery(request);
        if (!answer.accepted)
            return;
        bool ok = false;
        // Text that is not a whole number sets ok to false and falls through to the warning.
        const int number = answer.text.toInt(&ok);
        if (ok && number >= 1 && number <= last) {
            // The import replaces the whole content, so references to the old primitives are
            // dropped first. Only the working copy changes; the library entry still waits for OK.
            EndConstruction();
            ClearSelection();
            CopyPatternContent(*m_patterns->Items(number), *m_pat);
            ChangeWorld();
            return;
        }
        uiServices().message(MessageKind::Warning, QString(),
                             QLatin1Char('"') + answer.text + QStringLiteral("\" is not a valid pattern index."));
    }
}

// ---------------------------------------------------------------------------

void CopyPatternContent(const TPattern &source, TPattern &target)
{
    // Copies by saving to XML and loading again, so the target gets its own primitives and shares
    // none with the source. What Save does not write is not carried over.
    XmlDoc scratch;
    XmlElement element = scratch.resetRoot("COPY").appendChild("PATTERN");
    source.Save(element);
    // Load appends, so the old content must go first. The source has already been saved by then.
    target.Clear();
    target.Load(element);
}

// The index must be valid, since it is used without a check. On Cancel the library pattern is left
// untouched, and the working copy goes away with the form.
bool EditLibraryPattern(TPatternList &patterns, int patindex, QWidget *parent)
{
    TDesignerFrm form(parent);
    form.SetPattern(patterns, patindex);
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    CopyPatternContent(form.Pat(), *patterns.Items(patindex));
    return true;
}
