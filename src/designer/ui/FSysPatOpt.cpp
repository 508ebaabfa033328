/*
 * Paints fill samples and runs the modal picker for a brush style and its colour. The list rows
 * carry no text: a row's number is the brush style's value, and the delegate, Load and the result
 * all rely on that. The colour is held by the colour button alone; the delegate reads it at each
 * paint, so a repaint of the list is enough to show a new one.
 */
#include "designer/ui/FSysPatOpt.h"

#include "platform/PainterCanvas.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// bsDiagCross is the highest style offered; its value 7 plus one gives the eight rows.
constexpr int StyleCount = int(bsDiagCross) + 1;

// The outline of a fill: black on white so that a white fill keeps its edge.
TColor OutlineOf(TColor color)
{
    return color == clWhite ? clBlack : color;
}

// Dropping the bitmap leaves the brush defined by colour and style alone, whatever the canvas used
// before.
void SetBrush(Canvas &canvas, TColor color, TBrushStyle style)
{
    canvas.Brush().Color = color;
    canvas.Brush().Style = style;
    canvas.Brush().Bitmap.reset();
}

void SetPen(Canvas &canvas, TColor color, int width)
{
    canvas.Pen().Color = color;
    canvas.Pen().Width = width;
    canvas.Pen().Style = psSolid;
}

// Each row of the list is its brush style drawn in the colour of the button,
// framed thickly in blue when selected.
class TFillStyleDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference, not a colour, so the button has to exist before the delegate and stay
    // alive while the list paints.
    TFillStyleDelegate(const ThxColorButton &colorBtn, QObject *parent)
        : QStyledItemDelegate(parent), m_colorBtn(colorBtn)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect q = option.rect;
        // QRect::right() is the last pixel inside, while TRect's right edge lies one past it: a
        // row from 0 with width 116 has right() 115 and gives Right 116. The same holds for the
        // bottom.
        const TRect r{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        const TColor color = m_colorBtn.Color();
        PainterCanvas canvas(*painter);
        SetBrush(canvas, color, TBrushStyle(index.row()));
        SetPen(canvas, OutlineOf(color), 0);
        // The inset of 4 leaves room for the frame drawn below with a pen of width 4.
        canvas.Rectangle(r.Left + 4, r.Top + 4, r.Right - 4, r.Bottom - 4);
        // With a clear brush the second rectangle draws only its frame and leaves the sample
        // inside untouched.
        SetBrush(canvas, clWhite, bsClear);
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        SetPen(canvas, selected ? clBlue : clWhite, 4);
        canvas.Rectangle(r);
    }

private:
    const ThxColorButton &m_colorBtn;
};

}  // namespace

void DrawFillStyleSample(Canvas &canvas, const TRect &rect, TColor color, TBrushStyle style)
{
    SetBrush(canvas, clWhite, bsSolid);
    canvas.FillRect(rect);
    // A clear fill shows as white, so the sample still has an inside to frame.
    if (style == bsSolid || style == bsClear)
        SetBrush(canvas, style == bsSolid ? color : clWhite, bsSolid);
    else
        SetBrush(canvas, color, style);
    // The outline follows the chosen colour even for a clear fill: clear in red is a white box
    // with a red edge.
    SetPen(canvas, OutlineOf(color), 0);
    // An opaque white background makes the gaps between hatch lines white.
    canvas.SetBkColor(clWhite);
    canvas.SetBkMode(bkOpaque);
    canvas.Rectangle(rect);
}

// At least one pixel each way, because an image with an empty side is null and cannot be painted
// on: 0 by 20 becomes 1 by 20.
QImage FillStyleSampleImage(QSize size, TColor color, TBrushStyle style)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the canvas before the image is returned, so no painter is still
        // active on it.
        PainterCanvas canvas(image);
        DrawFillStyleSample(canvas, TRect{0, 0, image.width(), image.height()}, color, style);
    }
    return image;
}

// A label without any inside area, for instance before it is laid out, keeps the picture it had;
// the caller has to draw again once it has a size.
void DrawFillStyleImage(QLabel &image, TColor color, TBrushStyle style)
{
    const QSize size = image.contentsRect().size();
    if (size.isEmpty())
        return;
    image.setPixmap(QPixmap::fromImage(FillStyleSampleImage(size, color, style)));
}

// ---------------------------------------------------------------------------

TFillStyleFrm::TFillStyleFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FillStyleFrm"));
    setWindowTitle(QStringLiteral("Fill Style + Color"));

    PatternList = new QListWidget(this);
    PatternList->setObjectName(QStringLiteral("PatternList"));
    PatternList->setFixedSize(120, 200);
    PatternList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PatternList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PatternList->setUniformItemSizes(true);
    for (int i = 0; i < StyleCount; ++i)
        PatternList->addItem(QString());

    ColorBtn = new ThxColorButton(this);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    // A view does not own its delegate, so the list is also made its parent and deletes it.
    PatternList->setItemDelegate(new TFillStyleDelegate(*ColorBtn, PatternList));
    // The list shows its styles in the colour chosen, at once.
    connect(ColorBtn, &ThxColorButton::OnChange, PatternList->viewport(), qOverload<>(&QWidget::update));

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Double-clicking a row selects it and closes the picker as OK does.
    connect(PatternList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Color"), this));
    side->addWidget(ColorBtn);
    side->addStretch(1);
    side->addWidget(NewDialogButtonRow(nullptr, {{OkBtn, QDialogButtonBox::AcceptRole},
                                                 {CancelBtn, QDialogButtonBox::RejectRole}}));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PatternList);
    layout->addLayout(side);
    setSizeGripEnabled(false);
    FitItemHeight();
}

TFillStyleFrm::~TFillStyleFrm() = default;

void TFillStyleFrm::FitItemHeight()
{
    // The eight styles fill the list's height exactly.
    const int inner = PatternList->height() - 2 * PatternList->frameWidth();
    // Rounds down because the scroll bars are off and a row beyond the edge would be hard to
    // reach. With a frame 1 wide, the list of 200 has 198 inside, and 198 / 8 - 1 gives rows of
    // 23.
    const int height = std::max(1, inner / StyleCount - 1);
    for (int i = 0; i < PatternList->count(); ++i)
        PatternList->item(i)->setSizeHint(QSize(PatternList->width() - 2 * PatternList->frameWidth(), height));
}

void TFillStyleFrm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitItemHeight();
}

// A style outside 0 to 7 clears the selection. StyleIndex then returns -1, and unless the user
// picks a row ShowFillStyleFrm leaves the caller's style alone.
void TFillStyleFrm::Load(TColor color, TBrushStyle style)
{
    ColorBtn->SetColor(color);
    const int index = int(style);
    if (index >= 0 && index < StyleCount)
        PatternList->setCurrentRow(index);
    else
        PatternList->setCurrentRow(-1);
}

TColor TFillStyleFrm::Color() const
{
    return ColorBtn->Color();
}

int TFillStyleFrm::StyleIndex() const
{
    return PatternList->currentRow();
}

// Both references are input and output: they preset the picker and are written only after OK, so a
// cancel leaves them as they were.
bool ShowFillStyleFrm(TColor &color, TBrushStyle &style, QWidget *parent)
{
    TFillStyleFrm dialog(parent);
    dialog.Load(color, style);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    color = dialog.Color();
    // OK without a selection keeps the style as it was.
    if (dialog.StyleIndex() >= 0)
        style = TBrushStyle(dialog.StyleIndex());
    return true;
}
