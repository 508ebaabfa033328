/*
 * Edits one vertical text column in a dialog whose controls hold the working values and whose
 * small preview is painted from those controls, not from the column. The constructor builds and
 * connects the widgets, then LoadItem copies the column into them. A change of an option runs
 * OptionsChanged, which repaints the preview; the preview widget calls back into PaintPreview.
 * SaveItem is the step that writes the controls to the column, so the preview can run ahead of the
 * stored design.
 */
#include "designer/ui/VertTextColFrm.h"

#include "design/ldBodyText.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/FontColorRow.h"
#include "platform/PainterCanvas.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Paints the dialog's preview of the column.
class TVertTextPreview : public QWidget {
public:
    // The preview keeps a reference to the dialog and reads its controls at paint time. It is a
    // child of the dialog's options area, so the dialog has to stay alive as long as it can be
    // painted.
    explicit TVertTextPreview(const TVertTextColFrm &dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("PB"));
        setMinimumSize(60, 160);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        PainterCanvas canvas(*this);
        m_dialog.PaintPreview(canvas, {0, 0, width(), height()});
    }

private:
    const TVertTextColFrm &m_dialog;
};

// A label that reports clicks, as the background colour's caption does.
class TClickLabel : public QLabel {
public:
    TClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *) override { m_onClick(); }

private:
    std::function<void()> m_onClick;
};

}  // namespace

TVertTextColFrm::TVertTextColFrm(TldVerticalText &item, QWidget *parent)
    : TTextColumnDlgBase(item, QStringLiteral("Vertical Text Column Setup"),
                         QStringLiteral("log_designer_body_vertical_text"), QStringLiteral("NameEd"), parent)
{
    setObjectName(QStringLiteral("VertTextColFrm"));
    auto *row = new QHBoxLayout;
    auto *controls = new QVBoxLayout;
    auto *colour = new QHBoxLayout;
    BGColorBtn = new ThxColorButton(Options);
    BGColorBtn->setObjectName(QStringLiteral("BGColorBtn"));
    colour->addWidget(new TClickLabel(QStringLiteral("Background Color"), Options, [this] { OptionsChanged(); }));
    colour->addWidget(BGColorBtn);
    colour->addStretch(1);
    controls->addLayout(colour);
    TextDownRb = new QRadioButton(QStringLiteral("Text &Down"), Options);
    TextDownRb->setObjectName(QStringLiteral("TextDownRb"));
    TextUpRb = new QRadioButton(QStringLiteral("Text &Up"), Options);
    TextUpRb->setObjectName(QStringLiteral("TextUpRb"));
    controls->addWidget(TextDownRb);
    controls->addWidget(TextUpRb);
    PlotArrowsCb = new QCheckBox(QStringLiteral("Plot Arrows"), Options);
    PlotArrowsCb->setObjectName(QStringLiteral("PlotArrowsCb"));
    controls->addWidget(PlotArrowsCb);
    auto *style = new QFormLayout;
    ArrowStyleCmb = new QComboBox(Options);
    ArrowStyleCmb->setObjectName(QStringLiteral("ArrowStyleCmb"));
    // The position in this list is the numeric value of the style: LoadItem turns the style into
    // an index and ShownArrowStyle casts the index back. New entries must keep the order of
    // TArrowStyle.
    ArrowStyleCmb->addItems({QStringLiteral("Arrow"), QStringLiteral("Bar")});
    style->addRow(QStringLiteral("End Style:"), ArrowStyleCmb);
    controls->addLayout(style);
    controls->addStretch(1);
    row->addLayout(controls);
    PB = new TVertTextPreview(*this, Options);
    row->addWidget(PB);
    OptionsLayout()->addLayout(row);

    // The clicked signal comes from the user and not from setChecked, so loading the buttons does
    // not run the slot; LoadItem calls OptionsChanged itself at its end.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(FrameCb), static_cast<QAbstractButton *>(TextDownRb),
          static_cast<QAbstractButton *>(TextUpRb), static_cast<QAbstractButton *>(PlotArrowsCb)})
        connect(button, &QAbstractButton::clicked, this, &TVertTextColFrm::OptionsChanged);
    // Unlike clicked, this signal also fires when LoadItem sets the index, so the slot can run in
    // mid-load and needs PB and PlotArrowsCb to exist by then.
    connect(ArrowStyleCmb, &QComboBox::currentIndexChanged, this, &TVertTextColFrm::OptionsChanged);
    connect(BGColorBtn, &ThxColorButton::OnChange, this, &TVertTextColFrm::OptionsChanged);
    connect(FontRow, &TFontColorRow::Changed, PB, qOverload<>(&QWidget::update));
    // Loading comes last because it writes to the controls created above and can set off the
    // connected slots.
    LoadItem();
}

TldVerticalText &TVertTextColFrm::Column()
{
    // The cast holds because the constructor accepts nothing but a TldVerticalText.
    return static_cast<TldVerticalText &>(Item());
}

TArrowStyle TVertTextColFrm::ShownArrowStyle() const
{
    const int index = ArrowStyleCmb->currentIndex();
    // With no entry chosen the index is -1 and the column's own style is returned, so the preview
    // and SaveItem both carry on with a style the list cannot show.
    return index < 0 ? static_cast<const TldVerticalText &>(Item()).ArrowStyle : TArrowStyle(index);
}

void TVertTextColFrm::OptionsChanged()
{
    // A disabled list keeps its index, so the end style survives switching the arrows off and on
    // again.
    ArrowStyleCmb->setEnabled(PlotArrowsCb->isChecked());
    PB->update();
}

void TVertTextColFrm::PaintPreview(Canvas &canvas, const TRect &rect) const
{
    canvas.SetFont(FontRow->Font());
    DrawVertText(canvas, rect, TextDownRb->isChecked(), PlotArrowsCb->isChecked(), ShownArrowStyle(), true,
                 BGColorBtn->Color(), QStringLiteral("Vertical Text Col."));
}

void TVertTextColFrm::LoadItem()
{
    TldVerticalText &item = Column();
    NameBox->clear();
    AddMissingStrings(GetDataNames(qdVerticalText), NameBox);
    LoadCommon(qdVerticalText, item.Border, item.Font);
    (item.Down ? TextDownRb : TextUpRb)->setChecked(true);
    // The list offers arrows and bars; any other style shows no entry and is kept.
    ArrowStyleCmb->setCurrentIndex(item.ArrowStyle == asArrow || item.ArrowStyle == asBar ? int(item.ArrowStyle) : -1);
    PlotArrowsCb->setChecked(item.Arrows);
    BGColorBtn->SetColor(item.Background);
    OptionsChanged();
}

bool TVertTextColFrm::Validate()
{
    return ValidateCommon(QStringLiteral("The entity name cannot be blank."));
}

void TVertTextColFrm::SaveItem()
{
    TldVerticalText &item = Column();
    SaveCommon(item.Border, item.Font);
    item.Down = TextDownRb->isChecked();
    item.Arrows = PlotArrowsCb->isChecked();
    // For a column loaded with an unlisted style this assigns the column's own value back to
    // itself, unless the user picked an entry.
    item.ArrowStyle = ShownArrowStyle();
    // Reads the column's font, so it has to follow SaveCommon, which is handed that font.
    RememberDefaultFont(item.Font);
    item.Background = BGColorBtn->Color();
}

bool ShowVertTextColFrm(TldVerticalText &item)
{
    TVertTextColFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
