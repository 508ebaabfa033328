/*
 * Lets the user pick a line's style, width, colour and waviness, and runs that dialog on a line or
 * a pen. The dialog keeps one choice, m_choice: a click on a sample, the colour field or the check
 * box goes into it, and Redraw then paints the grid from it, so the pictures hold no state of
 * their own. The functions at the end build a choice, run the dialog on a copy and write the
 * result back only after OK, so Cancel leaves the caller's line or pen as it was.
 */
#include "resources/ui/LineTypeDialog.h"

#include "platform/PainterCanvas.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/XmlHelpers.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColors.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr QSize SampleSize(64, 24);

QPixmap LineSamplePixmap(QSize size, const LType &line, bool selected, bool enabled)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The canvas ends with this scope, so nothing is still painting on the image when it is
        // converted to a pixmap.
        PainterCanvas canvas(image);
        DrawLineSample(canvas, line, 0, 0, size.width(), size.height(), selected, enabled);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

void TClickableImage::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this label receive the matching release. A plain QLabel ignores
    // the press, which would then pass on to the parent.
    event->accept();
}

void TClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Letting go outside the label cancels the click, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

TLineTypeDialog::TLineTypeDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select Line Properties ..."));

    auto *panel0 = new QFrame(this);
    panel0->setObjectName(QStringLiteral("Panel0"));
    panel0->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(panel0);
    grid->setSpacing(4);
    const auto &styles = LineSampleStyles();
    for (size_t row = 0; row < styles.size(); ++row) {
        for (int width = 1; width <= LineSampleMaxWidth; ++width) {
            auto *image = new TClickableImage(panel0);
            const TPenStyle style = styles[row].Style;
            image->setObjectName(LineSampleName(style, width));
            image->setToolTip(LineSampleHint(style, width));
            image->setFixedSize(SampleSize);
            image->setCursor(Qt::PointingHandCursor);
            // Style and width are captured by value, because the loop variables are gone by the
            // time a sample is clicked.
            connect(image, &TClickableImage::clicked, this, [this, style, width] { PickSample(style, width); });
            grid->addWidget(image, int(row), width - 1);
            // Widths start at 1 but columns at 0: width 3 of the second style is kept in
            // m_samples[1][2].
            m_samples[row][size_t(width - 1)] = image;
        }
    }

    auto *label1 = new QLabel(QStringLiteral("Color:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_colorButton = new TClickableImage(this);
    m_colorButton->setObjectName(QStringLiteral("ColorButton"));
    m_colorButton->setToolTip(QStringLiteral("Click here to change the line color."));
    m_colorButton->setFrameShape(QFrame::Panel);
    m_colorButton->setFrameShadow(QFrame::Sunken);
    m_colorButton->setAutoFillBackground(true);
    m_colorButton->setFixedSize(48, 22);
    m_colorButton->setCursor(Qt::PointingHandCursor);
    connect(m_colorButton, &TClickableImage::clicked, this, &TLineTypeDialog::PickLineColor);

    m_wavyLineCb = new QCheckBox(QStringLiteral("Wavy Line"), this);
    m_wavyLineCb->setObjectName(QStringLiteral("WavyLineCb"));
    connect(m_wavyLineCb, &QCheckBox::toggled, this, [this](bool checked) {
        m_choice.Wavy = checked;
        Redraw();
    });

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OkButton"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *options = new QHBoxLayout;
    options->addWidget(label1);
    options->addWidget(m_colorButton);
    options->addSpacing(12);
    options->addWidget(m_wavyLineCb);
    options->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel0);
    layout->addLayout(options);
    layout->addWidget(NewDialogButtonRow(this, {{m_okButton, QDialogButtonBox::AcceptRole},
                                                {m_cancelButton, QDialogButtonBox::RejectRole}}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Comes last because Load touches the widgets created above; it also gives the samples their
    // first pictures.
    Load(m_choice);
}

void TLineTypeDialog::Load(const TLineTypeChoice &choice)
{
    m_choice = choice;
    m_wavyLineCb->setVisible(choice.ShowWavy);
    {
        // Without the blocker, a changed check mark would run the toggled handler and draw the
        // whole grid once more than needed.
        const QSignalBlocker blocker(m_wavyLineCb);
        m_wavyLineCb->setChecked(choice.Wavy);
    }
    ShowColor();
    Redraw();
}

// Gives null for a style that is not in the table or a width outside 1 to LineSampleMaxWidth;
// width 0 would otherwise index before the row's start.
TClickableImage *TLineTypeDialog::Sample(TPenStyle style, int width) const
{
    const auto &styles = LineSampleStyles();
    for (size_t row = 0; row < styles.size(); ++row)
        if (styles[row].Style == style && width >= 1 && width <= LineSampleMaxWidth)
            return m_samples[row][size_t(width - 1)];
    return nullptr;
}

void TLineTypeDialog::Redraw()
{
    const auto &styles = LineSampleStyles();
    for (size_t row = 0; row < styles.size(); ++row) {
        for (int width = 1; width <= LineSampleMaxWidth; ++width) {
            const TPenStyle style = styles[row].Style;
            const bool enabled = m_choice.IsEnabled(width);
            TClickableImage *image = m_samples[row][size_t(width - 1)];
            image->setPixmap(LineSamplePixmap(image->size(), m_choice.SampleLine(style, width),
                                              m_choice.IsSelected(style, width), enabled));
            // A disabled label gets no mouse events, so a width the choice rules out cannot be
            // picked.
            image->setEnabled(enabled);
        }
    }
}

void TLineTypeDialog::PickSample(TPenStyle style, int width)
{
    // When Pick returns false the grid keeps its present pictures.
    if (m_choice.Pick(style, width))
        Redraw();
}

void TLineTypeDialog::PickLineColor()
{
    m_choice.Color = PickColor(m_choice.Color, this);
    ShowColor();
    Redraw();
}

void TLineTypeDialog::ShowColor()
{
    // The field has no pixmap: its colour is the palette's Window role, painted because the
    // constructor turned on autoFillBackground. Starting from the current palette keeps the other
    // roles.
    QPalette palette = m_colorButton->palette();
    palette.setColor(QPalette::Window, ToQColor(m_choice.Color));
    m_colorButton->setPalette(palette);
}

namespace {

// Runs the dialog on a choice; the accepted choice, or nothing on Cancel.
std::optional<TLineTypeChoice> RunLineTypeDialog(const TLineTypeChoice &choice, QWidget *parent)
{
    // Without a parent the dialog belongs to the active window, if there is one.
    TLineTypeDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.Load(choice);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

}  // namespace

// True means OK was pressed, even if the line ends up with the values it had.
bool SelectLineType(LType &line, bool showWavy, QWidget *parent)
{
    const std::optional<TLineTypeChoice> chosen = RunLineTypeDialog(TLineTypeChoice(line, showWavy), parent);
    if (chosen)
        chosen->ApplyTo(line);
    return chosen.has_value();
}

void DrawLineTypeImage(QLabel &image, const LType &line)
{
    // The contents rectangle leaves out the label's frame, so the sample fits inside it. A label
    // without room keeps the picture it has.
    const QSize size = image.contentsRect().size();
    if (size.isEmpty())
        return;
    image.setPixmap(LineSamplePixmap(size, line, false, true));
}

bool EditPen(TldPen &pen, QLabel *sample, QWidget *parent)
{
    LType line = pen.AsLine();
    // The grid has no column for width 0, so such a pen opens as width 1. This changes only the
    // local line; the pen itself is written after OK.
    line.Width = std::max(line.Width, 1);
    const std::optional<TLineTypeChoice> chosen = RunLineTypeDialog(TLineTypeChoice(line, false), parent);
    if (!chosen)
        return false;
    chosen->ApplyTo(pen);
    // The sample label is optional, and is drawn from the pen after the change, so it shows what
    // was really stored.
    if (sample)
        DrawLineTypeImage(*sample, pen.AsLine());
    return true;
}
