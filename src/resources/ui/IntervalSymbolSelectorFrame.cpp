/*
 * Lets the user pick an interval symbol from a scrolling grid, choose its colours and border, and
 * see it in a preview with an adjustable aspect. Active_Symbol, the two colour buttons and the
 * border box hold the choice; the grid and the preview only show it. A click in the grid comes
 * back through SymbolPicked, a change of colour or border through AttributesChanged, and both end
 * in Preview_Symbol. Changes of width go through ArrangeGrid, which fits the column count to the
 * panel. After SetSymbol, Redraw brings the grid's selection into line.
 */
#include "resources/ui/IntervalSymbolSelectorFrame.h"

#include "platform/PainterCanvas.h"
#include "resources/IntervalSymbolPreview.h"
#include "resources/IntervalSymbolSelectorFrame.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// The grid
// ---------------------------------------------------------------------------
TIntervalSymbolGrid::TIntervalSymbolGrid(QWidget *parent) : QWidget(parent)
{
    // Without tracking, move events arrive only while a button is held, and the symbol hint would
    // not follow the pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SetColCount(1);
}

void TIntervalSymbolGrid::SetColCount(int columns)
{
    // At least one column remains however narrow the panel is. The fixed size then matches the
    // cells exactly, and the scroll area derives its scroll range from it.
    m_columns = std::max(1, columns);
    setFixedSize(m_columns * IntervalCellSize, IntervalGridRows * IntervalCellSize);
    update();
}

// A number outside 1 to IntervalSymbolCount is ignored and the old selection stays. No signal is
// sent, so the frame can call this from Redraw without being told of its own change.
void TIntervalSymbolGrid::SelectSymbol(int symbol)
{
    if (symbol < 1 || symbol > IntervalSymbolCount)
        return;
    m_selected = symbol;
    update();
}

void TIntervalSymbolGrid::SetLook(TColor background, TColor foreground, bool border)
{
    m_background = background;
    m_foreground = foreground;
    m_border = border;
    update();
}

// Answers 0 where there is no cell. The result can also lie above IntervalSymbolCount, because the
// grid may have more cells than symbols, so callers test both ends of the range.
int TIntervalSymbolGrid::SymbolAt(QPoint point) const
{
    // This also turns away negative coordinates, which integer division would round towards zero
    // and so place in the first column or row.
    if (!rect().contains(point))
        return 0;
    // A point at x = 2 * IntervalCellSize gives column 2, the third one, as columns and rows count
    // from 0 while symbols count from 1.
    const int column = point.x() / IntervalCellSize;
    const int row = point.y() / IntervalCellSize;
    if (column >= m_columns || row >= IntervalGridRows)
        return 0;
    return IntervalCellSymbol(column, row, m_columns);
}

// The reverse of SymbolAt. Both use m_columns, so a cell is painted where a click finds it.
QRect TIntervalSymbolGrid::CellRect(int symbol) const
{
    return QRect(IntervalSymbolColumn(symbol, m_columns) * IntervalCellSize,
                 IntervalSymbolRow(symbol, m_columns) * IntervalCellSize, IntervalCellSize, IntervalCellSize);
}

void TIntervalSymbolGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    PainterCanvas canvas(painter);
    const TColor highlight = FromQColor(palette().color(QPalette::Highlight));
    const TColor gridLine = clSilver;
    // Stops at the last symbol or the last cell, whichever comes first.
    const int cells = std::min(IntervalSymbolCount, m_columns * IntervalGridRows);
    for (int symbol = 1; symbol <= cells; ++symbol) {
        const QRect cell = CellRect(symbol);
        // QRect::right() is the last pixel inside the cell, while the fill needs the edge just
        // past it: a cell at 0 that is 20 wide has right() 19 and a box edge of 20.
        const TRect box{cell.left(), cell.top(), cell.right() + 1, cell.bottom() + 1};
        canvas.Brush().Style = bsSolid;
        // The whole cell gets this colour and the symbol is drawn inside a margin, so the
        // highlight stays visible as a frame around the selected symbol.
        canvas.Brush().Color = symbol == m_selected ? highlight : FromQColor(palette().color(QPalette::Base));
        canvas.FillRect(box);
        const TRect inner{box.Left + IntervalSymbolMargin, box.Top + IntervalSymbolMargin,
                          box.Right - IntervalSymbolMargin, box.Bottom - IntervalSymbolMargin};
        DrawIntervalSymbol(canvas, inner, symbol, m_background, m_foreground, m_border);
    }
    // Lines between the cells, over the whole grid as a grid control shows them.
    canvas.Pen().Style = psSolid;
    canvas.Pen().Width = 1;
    canvas.Pen().Color = gridLine;
    // Each line lies on the last pixel of its cell, so the final one falls at width() - 1, still
    // inside the widget. The lines come after the cells, whose fills would otherwise cover them.
    for (int c = 1; c <= m_columns; ++c) {
        canvas.MoveTo(c * IntervalCellSize - 1, 0);
        canvas.LineTo(c * IntervalCellSize - 1, height());
    }
    for (int r = 1; r <= IntervalGridRows; ++r) {
        canvas.MoveTo(0, r * IntervalCellSize - 1);
        canvas.LineTo(width(), r * IntervalCellSize - 1);
    }
}

void TIntervalSymbolGrid::mousePressEvent(QMouseEvent *event)
{
    const int symbol = SymbolAt(event->position().toPoint());
    // Cells past the last symbol cannot be selected.
    if (event->button() != Qt::LeftButton || symbol < 1 || symbol > IntervalSymbolCount)
        return;
    // The selection is updated before the signal, so a slot already finds the grid showing the new
    // symbol.
    SelectSymbol(symbol);
    emit SymbolSelected(symbol);
}

void TIntervalSymbolGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int symbol = SymbolAt(event->position().toPoint());
    // Over cells without a symbol the hint becomes empty, which removes the tooltip of the cell
    // the pointer came from.
    const QString hint =
        symbol >= 1 && symbol <= IntervalSymbolCount ? QStringLiteral("Symbol %1").arg(symbol) : QString();
    setToolTip(hint);
}

// ---------------------------------------------------------------------------
// The preview
// ---------------------------------------------------------------------------
void TIntervalSymbolPreview::Draw(int symbol, int aspect, TColor background, TColor foreground, bool border)
{
    // The image is made anew only when the widget's size differs. It is at least 1 by 1, because a
    // widget without area would give a null image that cannot be painted on.
    if (m_image.size() != size()) {
        m_image = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    {
        // The inner block ends the canvas's life before the repaint is asked for. The whole area
        // is whitened first, so nothing of a symbol drawn with another aspect remains.
        PainterCanvas canvas(m_image);
        const TRect area{0, 0, m_image.width(), m_image.height()};
        canvas.Brush().Style = bsSolid;
        canvas.Brush().Color = clWhite;
        canvas.FillRect(area);
        DrawIntervalSymbol(canvas, IntervalPreviewRect(area, aspect), symbol, background, foreground, border);
    }
    update();
}

void TIntervalSymbolPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The image still has the old size here. The frame answers this signal with Preview_Symbol,
    // which draws it again for the new one.
    emit Resized();
}

void TIntervalSymbolPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}

// ---------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------
TInterval_Symbol_Selector_Frame::TInterval_Symbol_Selector_Frame(QWidget *parent) : QFrame(parent)
{
    // Created without a parent; the splitter takes it over when it is added below.
    m_centralPanel = new QWidget;
    auto *centralPanel = m_centralPanel;
    centralPanel->setObjectName(QStringLiteral("Central_Panel"));
    centralPanel->installEventFilter(this);
    // The grid scrolls vertically when the ten rows do not fit.
    m_gridArea = new QScrollArea(centralPanel);
    // The grid fixes its own size from its column count, so the scroll area must not stretch it.
    m_gridArea->setWidgetResizable(false);
    m_gridArea->setFrameShape(QFrame::StyledPanel);
    m_gridArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_gridArea->verticalScrollBar()->setSingleStep(IntervalCellSize);  // the wheel moves whole rows
    m_grid = new TIntervalSymbolGrid;
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_gridArea->setWidget(m_grid);
    connect(m_grid, &TIntervalSymbolGrid::SymbolSelected, this, &TInterval_Symbol_Selector_Frame::SymbolPicked);

    auto *optionsPanel = new QWidget(centralPanel);
    optionsPanel->setObjectName(QStringLiteral("Options_Panel"));
    m_statusLabel = new QLabel(optionsPanel);
    m_statusLabel->setObjectName(QStringLiteral("Status_Label"));
    m_foreground = new ThxColorButton(optionsPanel);
    m_foreground->setObjectName(QStringLiteral("Foreground"));
    // The starting colours, the border and the slider value are set before their signals are
    // connected. SetColor signals a change, and AttributesChanged would then use the preview and
    // the slider before they exist.
    m_foreground->SetColor(clBlue);
    m_background = new ThxColorButton(optionsPanel);
    m_background->setObjectName(QStringLiteral("Background"));
    m_background->SetColor(clWhite);
    m_border = new QCheckBox(QStringLiteral("Border"), optionsPanel);
    m_border->setObjectName(QStringLiteral("Border"));
    m_border->setChecked(true);
    connect(m_foreground, &ThxColorButton::OnChange, this, &TInterval_Symbol_Selector_Frame::AttributesChanged);
    connect(m_background, &ThxColorButton::OnChange, this, &TInterval_Symbol_Selector_Frame::AttributesChanged);
    connect(m_border, &QCheckBox::toggled, this, &TInterval_Symbol_Selector_Frame::AttributesChanged);

    m_foreground->setMinimumSize(m_foreground->sizeHint());
    m_background->setMinimumSize(m_background->sizeHint());
    auto *colours = new QHBoxLayout;
    colours->addWidget(new QLabel(QStringLiteral("Foreground:"), optionsPanel));
    colours->addWidget(m_foreground);
    colours->addSpacing(12);
    colours->addWidget(new QLabel(QStringLiteral("Background:"), optionsPanel));
    colours->addWidget(m_background);
    colours->addSpacing(12);
    colours->addWidget(m_border);
    colours->addStretch(1);
    auto *options = new QVBoxLayout(optionsPanel);
    options->setContentsMargins(0, 4, 0, 0);
    options->addWidget(m_statusLabel);
    options->addLayout(colours);

    auto *central = new QVBoxLayout(centralPanel);
    central->setContentsMargins(0, 0, 0, 0);
    central->addWidget(m_gridArea, 1);
    central->addWidget(optionsPanel);

    m_verticalGroup = new QGroupBox(QStringLiteral("Preview"));
    m_verticalGroup->setObjectName(QStringLiteral("Vertical_Group"));
    m_preview = new TIntervalSymbolPreview(m_verticalGroup);
    m_preview->setObjectName(QStringLiteral("Preview_Image"));
    m_preview->setMinimumSize(60, 60);
    auto *aspectPanel = new QWidget(m_verticalGroup);
    aspectPanel->setObjectName(QStringLiteral("Aspect_Panel"));
    auto *label1 = new QLabel(QStringLiteral("Aspect"), aspectPanel);
    label1->setObjectName(QStringLiteral("Label1"));
    m_aspectSlider = new QSlider(Qt::Horizontal, aspectPanel);
    m_aspectSlider->setObjectName(QStringLiteral("Aspect_Slider"));
    m_aspectSlider->setRange(IntervalAspectMin, IntervalAspectMax);
    m_aspectSlider->setValue(0);
    m_aspectSlider->setTickPosition(QSlider::TicksBelow);
    m_aspectSlider->setTickInterval(25);
    connect(m_aspectSlider, &QSlider::valueChanged, this, &TInterval_Symbol_Selector_Frame::Preview_Symbol);
    auto *aspect = new QHBoxLayout(aspectPanel);
    aspect->setContentsMargins(0, 0, 0, 0);
    aspect->addWidget(label1);
    aspect->addWidget(m_aspectSlider, 1);
    auto *group = new QVBoxLayout(m_verticalGroup);
    group->addWidget(m_preview, 1);
    group->addWidget(aspectPanel);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->addWidget(centralPanel);
    m_splitter->addWidget(m_verticalGroup);
    // Extra width goes to the grid's side, while the preview keeps its own.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setChildrenCollapsible(false);
    // Dragging the splitter changes both sides without resizing the frame, so resizeEvent does not
    // cover this case.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        ArrangeGrid();
        Preview_Symbol();
    });
    connect(m_preview, &TIntervalSymbolPreview::Resized, this, &TInterval_Symbol_Selector_Frame::Preview_Symbol);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    // All the controls exist by now, so their starting values can be passed to the grid and the
    // preview for the first time.
    AttributesChanged();
    Redraw();
}

// The number is stored first, because each setter below that changes something triggers
// AttributesChanged, and the preview it draws reads Active_Symbol. The grid's selection is not
// moved here; Redraw does that.
void TInterval_Symbol_Selector_Frame::SetSymbol(const TSymbolRec &sym)
{
    Active_Symbol = sym.Index();
    m_foreground->SetColor(sym.Foreground());
    m_background->SetColor(sym.Background);
    m_border->setChecked(sym.Border);
}

TSymbolRec TInterval_Symbol_Selector_Frame::GetSymbol() const
{
    TSymbolRec sym;
    sym.SetIndex(Active_Symbol);
    sym.SetForeground(m_foreground->Color());
    sym.Background = m_background->Color();
    sym.Border = m_border->isChecked();
    return sym;
}

void TInterval_Symbol_Selector_Frame::Redraw()
{
    // A number outside the range leaves the selection and the scroll position as they are, and the
    // grid is only repainted.
    if (Active_Symbol >= 1 && Active_Symbol <= IntervalSymbolCount) {
        m_grid->SelectSymbol(Active_Symbol);
        QScrollBar *rows = m_gridArea->verticalScrollBar();
        // The new position is worked out from the present one, the symbol's row, the visible
        // height and the scroll limit. The row depends on the column count, so the columns must be
        // settled before this runs.
        rows->setValue(IntervalGridScroll(rows->value(), IntervalSymbolRow(Active_Symbol, m_grid->ColCount()),
                                          m_gridArea->viewport()->height(), rows->maximum()));
    }
    m_grid->update();
}

void TInterval_Symbol_Selector_Frame::Preview_Symbol()
{
    m_statusLabel->setText(QStringLiteral("Interval Symbol #%1").arg(Active_Symbol));
    m_preview->Draw(Active_Symbol, m_aspectSlider->value(), m_background->Color(), m_foreground->Color(),
                    m_border->isChecked());
}

void TInterval_Symbol_Selector_Frame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    ArrangeGrid();
    Preview_Symbol();
}

bool TInterval_Symbol_Selector_Frame::eventFilter(QObject *watched, QEvent *event)
{
    // The splitter and the layouts size the grid's panel after the frame's own
    // resize, so the columns follow the panel itself.
    if (watched == m_centralPanel && event->type() == QEvent::Resize)
        ArrangeGrid();
    // The resize is only observed; it still goes on to the panel, whose layout needs it.
    return QFrame::eventFilter(watched, event);
}

void TInterval_Symbol_Selector_Frame::ArrangeGrid()
{
    const int columns = IntervalGridColumns(m_centralPanel->width());
    // Most small resizes leave the count unchanged; returning here keeps the scroll position the
    // user has chosen.
    if (columns == m_grid->ColCount())
        return;
    m_grid->SetColCount(columns);
    // The chosen cell has moved: show the grid from the top, or as little
    // below it as brings that cell into view.
    m_gridArea->verticalScrollBar()->setValue(0);
    Redraw();
}

void TInterval_Symbol_Selector_Frame::AttributesChanged()
{
    // The grid draws all its symbols in the chosen colours and border, so it needs the new look as
    // well as the preview.
    m_grid->SetLook(m_background->Color(), m_foreground->Color(), m_border->isChecked());
    Preview_Symbol();
}

void TInterval_Symbol_Selector_Frame::SymbolPicked(int symbol)
{
    // The grid has already marked the clicked cell, and that cell is in view, so neither Redraw
    // nor scrolling is needed.
    Active_Symbol = symbol;
    Preview_Symbol();
}
