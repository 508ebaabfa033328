/*
 * Draws the grid's cells by column kind and supplies the line editor for typing into them. paint()
 * reads the cell from the string grid, sends fixed cells to PaintFixed, lays the background and
 * then picks a painter from a table indexed by the column kind. The painters share one TCellPaint,
 * and paint() saves and restores the QPainter around them, so they may change pen and font freely.
 * Formatted text also reports the row height it needs, and symbols come from a library kept
 * between paints. On the editing side, text goes from the grid into a QLineEdit and back through
 * the model.
 */
#include "editor/ui/BaseGridDelegate.h"

#include "editor/StringGrid.h"
#include "platform/PainterCanvas.h"
#include "resources/LineType.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/TypeDefs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <cmath>

// The arguments shared by the per-kind painters. It holds references to the painter and style
// option, so it must not outlive the paint() call that builds it.
struct TBaseGridDelegate::TCellPaint {
    QPainter &Painter;
    const QStyleOptionViewItem &Option;
    QRect Rect;  // the cell
    QString Text;
    bool Selected = false;
    int Row = 0;
};

namespace {

// QRect's right() and bottom() name the last pixel inside, while the canvas code takes edges one
// past it. A cell at left 10 with width 20 has right() 29 and gives Right 30.
TRect ToTRect(const QRect &r)
{
    return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Qt's inclusive rectangle shrunk by n pixels on every side.
QRect Shrunk(const QRect &r, int n)
{
    return r.adjusted(n, n, -n, -n);
}

QColor CellBackground(const QStyleOptionViewItem &option, bool selected)
{
    return selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base);
}

// pointSizeF() is -1 for a font sized in pixels, so 9 points stand in. Sizes are rounded to whole
// points and kept at 1 or more: 8.5 becomes 9, 0.3 becomes 1.
TFont CanvasFont(const QFont &font)
{
    TFont result;
    result.Name = font.family();
    result.SetSize(std::max(1, int(std::lround(font.pointSizeF() > 0 ? font.pointSizeF() : 9.0))));
    return result;
}

QIcon EllipsisIcon()
{
    QPixmap picture(16, 16);
    // A new pixmap's contents are undefined, so it must be cleared before the dots are drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::ButtonText));
    for (int x : {3, 7, 11})
        painter.drawRect(x, 11, 2, 2);
    return QIcon(picture);
}

}  // namespace

// The box is a centred square 4 pixels smaller than the cell's shorter side. A 60 by 20 cell gives
// side 16, placed 22 pixels from the left and 2 from the top. Cells under 8 pixels in either
// direction get no box.
void DrawCheckBoxPicture(QPainter &painter, const QRect &cell, bool checked, bool highlighted)
{
    const int side = std::max(0, std::min(cell.width(), cell.height()) - 4);
    if (side < 4)
        return;
    const QRect box(cell.left() + (cell.width() - side) / 2, cell.top() + (cell.height() - side) / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(highlighted ? QColor(0, 84, 153) : QColor(51, 51, 51), 1));
    painter.setBrush(highlighted ? QColor(204, 228, 247) : QColor(Qt::white));
    // A one pixel outline reaches one pixel past the rectangle's width and height, hence the -1 to
    // stay within side.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        // A tick from the left third down to the bottom third and up to the top right.
        const qreal s = side;
        // The tick scales with the box: side 16 gives a pen 2 wide, and below side 12 it stays at
        // 1.5.
        QPen tick(highlighted ? QColor(0, 84, 153) : QColor(Qt::black), std::max(1.5, s / 8));
        tick.setCapStyle(Qt::SquareCap);
        painter.setPen(tick);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPointF origin = box.topLeft();
        const QPointF points[] = {origin + QPointF(s * 0.22, s * 0.52), origin + QPointF(s * 0.42, s * 0.72),
                                  origin + QPointF(s * 0.78, s * 0.28)};
        painter.drawPolyline(points, 3);
    }
    painter.restore();
}

TBaseGridDelegate::TBaseGridDelegate(const TStringGrid &grid, QObject *parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

TBaseGridDelegate::~TBaseGridDelegate() = default;

// A range test on the enum: it depends on the kinds from ctDate to ctVectorSymbol staying
// contiguous. String, number, integer and boolean columns get no button.
bool TBaseGridDelegate::HasEditButton(TColType kind)
{
    return kind >= ctDate && kind <= ctVectorSymbol;
}

// Entries are found by position, so their order must match the values of TColType; a new kind
// needs its entry at the same index.
const std::array<TBaseGridDelegate::TCellPainter, 13> &TBaseGridDelegate::Painters()
{
    static const std::array<TCellPainter, 13> painters = {
        &TBaseGridDelegate::PaintText,       // ctString
        &TBaseGridDelegate::PaintText,       // ctNumber
        &TBaseGridDelegate::PaintText,       // ctInteger
        &TBaseGridDelegate::PaintBoolean,    // ctBoolean
        &TBaseGridDelegate::PaintText,       // ctDate
        &TBaseGridDelegate::PaintText,       // ctKeyword
        &TBaseGridDelegate::PaintFormatted,  // ctFmtString
        &TBaseGridDelegate::PaintText,       // ctFile
        &TBaseGridDelegate::PaintColor,      // ctColor
        &TBaseGridDelegate::PaintLine,       // ctLine
        &TBaseGridDelegate::PaintPattern,    // ctPattern
        &TBaseGridDelegate::PaintSymbol,     // ctSymbol
        &TBaseGridDelegate::PaintSymbol,     // ctVectorSymbol
    };
    return painters;
}

void TBaseGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int col = index.column(), row = index.row();
    const QString &text = m_grid.Cell(col, row);
    if (m_grid.IsFixedCell(col, row)) {
        PaintFixed(*painter, option, text);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    // Rows 0, 2, 4 and so on take the grid's EvenColor; selection overrides the stripe.
    QColor background = CellBackground(option, selected);
    const QColor tint = ToQColor(m_grid.EvenColor);
    if (!selected && row % 2 == 0 && tint != option.palette.color(QPalette::Base))
        background = tint;
    painter->fillRect(option.rect, background);
    // A row that holds nothing looks blank: no tick box, no default pattern.
    if (!RowIsBlank(row)) {
        const TColType kind = m_grid.GetColTypes(col);
        // A kind outside the table, 13 for instance, is drawn as plain text through entry 0
        // instead of indexing past the end.
        const TCellPaint cell{*painter, option, option.rect, text, selected, row};
        (this->*Painters()[size_t(kind) < Painters().size() ? size_t(kind) : 0])(cell);
    }
    painter->restore();
}

// Fixed cells are left out of the test, so a row with only a label in its fixed column still
// counts as blank. Text of spaces alone counts as empty too.
bool TBaseGridDelegate::RowIsBlank(int row) const
{
    for (int c = 0; c < m_grid.ColCount(); ++c)
        if (!m_grid.IsFixedCell(c, row) && !m_grid.Cell(c, row).trimmed().isEmpty())
            return false;
    return true;
}

// Saves and restores the painter itself, because paint() calls it before its own save().
void TBaseGridDelegate::PaintFixed(QPainter &painter, const QStyleOptionViewItem &option, const QString &text) const
{
    painter.save();
    painter.fillRect(option.rect, option.palette.color(QPalette::Button));
    painter.setPen(option.palette.color(QPalette::Mid));
    painter.drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter.drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(option.rect.adjusted(6, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void TBaseGridDelegate::PaintText(const TCellPaint &cell) const
{
    cell.Painter.setPen(cell.Option.palette.color(cell.Selected ? QPalette::HighlightedText : QPalette::Text));
    cell.Painter.setFont(cell.Option.font);
    cell.Painter.drawText(cell.Rect.adjusted(6, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          cell.Text);
}

// The cell text is a number whose low 24 bits give the colour; negative values become 0. The
// swatch lies 1 pixel inside the cell, or 2 when selected, which leaves a highlighted border
// visible. An empty cell keeps the background from paint().
void TBaseGridDelegate::PaintColor(const TCellPaint &cell) const
{
    if (cell.Text.isEmpty())
        return;
    const int value = std::max(0, StrToIntSafe(cell.Text, 0));
    QRect r = cell.Selected ? Shrunk(cell.Rect, 1) : cell.Rect;
    cell.Painter.fillRect(r, CellBackground(cell.Option, cell.Selected));
    r = Shrunk(r, 1);
    cell.Painter.fillRect(r, ToQColor(value & 0xFFFFFF));
}

void TBaseGridDelegate::PaintLine(const TCellPaint &cell) const
{
    if (cell.Text.isEmpty())
        return;
    // One pixel is given up on each side when selected, so the highlight still shows around the
    // sample.
    const QRect r = cell.Selected ? Shrunk(cell.Rect, 1) : cell.Rect;
    LType line;
    line.SetLine(cell.Text);
    PainterCanvas canvas(cell.Painter);
    DrawLineSample(canvas, line, r.left(), r.top(), r.right() + 1, r.bottom() + 1, false, true);
}

void TBaseGridDelegate::PaintPattern(const TCellPaint &cell) const
{
    // Unlike colour, line and symbol cells, an empty text is not skipped here: in a row with other
    // content it still goes through SetPattern and is drawn.
    Pattern_Rec pattern;
    pattern.SetPattern(cell.Text);
    QRect r = cell.Rect;
    cell.Painter.fillRect(r, CellBackground(cell.Option, cell.Selected));
    if (cell.Selected)
        r = Shrunk(r, 1);
    // An exception must not leave here: it would skip the restore() in paint() and pass through
    // Qt's event handling.
    try {
        PainterCanvas canvas(cell.Painter);
        DrawPattern(canvas, pattern, r.left(), r.top(), r.right() + 1, r.bottom() + 1, true, true);
    } catch (const std::exception &) {
        // No pattern library: the cell keeps its background.
    }
}

void TBaseGridDelegate::PaintSymbol(const TCellPaint &cell) const
{
    if (cell.Text.isEmpty())
        return;
    const TSymbolList *library = SymbolLibrary();
    if (!library)
        return;
    PainterCanvas canvas(cell.Painter);
    library->DrawSymbol(canvas, ToTRect(cell.Rect), cell.Text, false, true);
}

// Only the exact text "0" is unticked. An empty cell in a row that has other content is therefore
// drawn ticked.
void TBaseGridDelegate::PaintBoolean(const TCellPaint &cell) const
{
    DrawCheckBoxPicture(cell.Painter, cell.Rect, cell.Text != u"0", cell.Selected);
}

// Runs the renderer twice: first to measure the height the text needs at this width, then to draw
// it. The font and colour set on the canvas serve both passes.
void TBaseGridDelegate::PaintFormatted(const TCellPaint &cell) const
{
    QString text = cell.Text;
    const qsizetype firstBreak = text.toLower().indexOf(QStringLiteral("<br>"));
    if (firstBreak < 0 || firstBreak < text.size() - 5)
        text += QStringLiteral("<br>");
    QRect r = cell.Rect.adjusted(2, 1, -2, -1);
    PainterCanvas canvas(cell.Painter);
    canvas.SetFont(CanvasFont(cell.Option.font));
    canvas.Font().Color =
        FromQColor(cell.Option.palette.color(cell.Selected ? QPalette::HighlightedText : QPalette::Text));
    // Measured without a bottom edge: the renderer places no line below the
    // rectangle it is given, and the row is to fit the whole text.
    TRect measure = ToTRect(r);
    measure.Bottom = measure.Top + 1000000;
    const int lastBaseline = DrawHtml(canvas, text, measure, true, nullptr, 0, true);
    // The last line's descenders lie below its baseline.
    const int bottom = lastBaseline + (std::abs(canvas.FontPixelHeight()) + 2) / 3;
    // Asks only for more height, never less. With r from 101 to 119 and text ending at 140, 140
    // exceeds 120 and a height of 40 is requested.
    if (bottom > r.bottom() + 1)
        emit RowHeightWanted(cell.Row, bottom - r.top() + 1);
    // Text taller than the present row would otherwise run into the cells below.
    cell.Painter.save();
    cell.Painter.setClipRect(cell.Rect);
    DrawHtml(canvas, text, ToTRect(r), true, nullptr, 0, false);
    cell.Painter.restore();
}

// Loads the symbol file on first use and again only when its path changes, letter case ignored. A
// failed load leaves an empty list that is kept, so the file is not tried again at every paint. A
// reload destroys the former list, so callers should not hold on to the pointer.
const TSymbolList *TBaseGridDelegate::SymbolLibrary() const
{
    const QString file = DNA().QdSymbols();
    if (!m_symbols || file.compare(m_symbolFile, Qt::CaseInsensitive) != 0) {
        m_symbolFile = file;
        m_symbols = std::make_unique<TSymbolList>();
        if (!m_symbols->LoadFromFile(file))
            m_symbols->List().clear();
    }
    return m_symbols.get();
}

// Kinds with a dialog get a trailing button in the line edit; the others get a plain one. The
// view's parent widget owns the editor.
QWidget *TBaseGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    m_editor = editor;
    if (HasEditButton(m_grid.GetColTypes(index.column()))) {
        QAction *button = editor->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
        button->setToolTip(QStringLiteral("..."));
        connect(button, &QAction::triggered, this, [this, editor] {
            // The dialog writes the cell itself: the open editor goes without
            // writing its text over it.
            emit const_cast<TBaseGridDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            // Runs from the event loop, after the click on the closing editor's own button has
            // been handled. With this as context, the call is dropped if the delegate is destroyed
            // first.
            QTimer::singleShot(0, this, [this] {
                if (OnEditButtonClick)
                    OnEditButtonClick();
            });
        });
    }
    return editor;
}

void TBaseGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        const QString text = m_grid.Cell(index.column(), index.row());
        // setText() moves the cursor to the end and drops the selection and undo history, so equal
        // text is left alone.
        if (edit->text() != text)
            edit->setText(text);
    }
}

// Writes through the model, since the delegate was given the grid as const.
void TBaseGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}
