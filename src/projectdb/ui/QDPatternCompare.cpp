/*
 * Asks which of two patterns a keyword keeps and hands the answer to the type tables. Registration
 * installs a chooser that builds one window on the first question and reuses it for later ones.
 * Each question resets the shared window, draws both patterns and runs it; the button pressed
 * closes it with a result code, which the chooser turns into a choice. Whatever one question
 * leaves in the window is still there at the next unless Choose sets it again.
 */
#include "projectdb/ui/QDPatternCompare.h"

#include "platform/Compat.h"
#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "projectdb/DbTypeTables.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ui/Font_Crud.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 421;
constexpr int kClientHeight = 330;
constexpr int kImageWidth = 91;
constexpr int kImageHeight = 61;

// The label belongs to parent, but the caller still has to put it into a layout.
QLabel *CaptionPanel(QWidget *parent, const char *name, const QString &caption)
{
    auto *panel = new QLabel(caption, parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setAlignment(Qt::AlignCenter);
    panel->setWordWrap(true);
    panel->setContentsMargins(8, 4, 8, 4);
    return panel;
}

// A preview group: the pattern image and the button that chooses it.
QGroupBox *PreviewGroup(QWidget *parent, const char *name, QLabel *&image, const char *imageName, QPushButton *&button,
                        const char *buttonName, const QString &caption)
{
    auto *group = new QGroupBox(QStringLiteral("Pattern Preview"), parent);
    group->setObjectName(QString::fromLatin1(name));
    image = new QLabel(group);
    image->setObjectName(QString::fromLatin1(imageName));
    // The fixed size also sets the drawing area: ShowPattern sizes its picture from the label,
    // which therefore must not depend on the window having been laid out.
    image->setFixedSize(kImageWidth, kImageHeight);
    button = new QPushButton(caption, group);
    button->setObjectName(QString::fromLatin1(buttonName));
    button->setMinimumWidth(240);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->addWidget(image);
    layout->addSpacing(16);
    layout->addWidget(button, 1, Qt::AlignVCenter);
    return group;
}

}  // namespace

TfrmChoosePattern::TfrmChoosePattern(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmChoosePattern"));
    setWindowTitle(QStringLiteral("Choose Pattern"));

    m_pnlTitle = CaptionPanel(this, "pnlTitle", QStringLiteral("Which pattern do you prefer?"));
    m_pnlKeyword = CaptionPanel(this, "pnlKeyword", QStringLiteral("Keyword:"));
    m_gbDBPreview = PreviewGroup(this, "gbDBPreview", m_imgDBPattern, "imgDBPattern", m_btnUseDB, "btnUseDB",
                                 QStringLiteral("Use Current Database Value"));
    m_gbQDPreview = PreviewGroup(this, "gbQDPreview", m_imgQDPattern, "imgQDPattern", m_btnUseQD, "btnUseQD",
                                 QStringLiteral("Replace With Imported Value"));
    // The result codes carry the answer: mrOk keeps the database's pattern and mrYes takes the
    // imported one. TChoosePatternFormChooser::Choose decodes them, so both places must change
    // together.
    connect(m_btnUseDB, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_btnUseQD, &QPushButton::clicked, this, [this] { done(mrYes); });

    m_pnlForAll = new QWidget(this);
    m_pnlForAll->setObjectName(QStringLiteral("pnlForAll"));
    m_cbForAll = new QCheckBox(QStringLiteral("Do this for all cases where the keyword already exists."), m_pnlForAll);
    m_cbForAll->setObjectName(QStringLiteral("cbForAll"));
    auto *forAll = new QHBoxLayout(m_pnlForAll);
    forAll->setContentsMargins(12, 4, 12, 4);
    forAll->addWidget(m_cbForAll);

    m_pnlButton = new QWidget(this);
    m_pnlButton->setObjectName(QStringLiteral("pnlButton"));
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), m_pnlButton);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setToolTip(QStringLiteral("Cancel the import"));
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *buttons = new QHBoxLayout(m_pnlButton);
    buttons->setContentsMargins(12, 4, 12, 8);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->setSpacing(4);
    layout->addWidget(m_pnlTitle);
    layout->addWidget(m_pnlKeyword);
    auto *groups = new QVBoxLayout;
    groups->setContentsMargins(12, 0, 12, 0);
    groups->setSpacing(8);
    groups->addWidget(m_gbDBPreview);
    groups->addWidget(m_gbQDPreview);
    layout->addLayout(groups);
    layout->addStretch(1);
    layout->addWidget(m_pnlForAll);
    layout->addWidget(m_pnlButton);

    NormalizeFormFonts(this);
    // SetKeywordName puts this before the name. A new title shows only at the next SetKeywordName,
    // as the panel's text is not rebuilt when the title changes.
    fKeywordTitle = QStringLiteral("Keyword");
    setFixedSize(kClientWidth, kClientHeight);
}

TfrmChoosePattern::~TfrmChoosePattern() = default;

void TfrmChoosePattern::SetCaption(const QString &captn)
{
    m_pnlTitle->setText(captn);
}

void TfrmChoosePattern::SetKeywordName(const QString &name)
{
    // With the title "Keyword" and the name Sand the panel reads Keyword: "Sand".
    m_pnlKeyword->setText(fKeywordTitle + QStringLiteral(": \"") + name + u'"');
}

void TfrmChoosePattern::ShowPattern(const Pattern_Rec &Pattern, int Index)
{
    // Index 1 selects the upper image; every other value, not just 2, selects the lower one.
    QLabel *target = Index == 1 ? m_imgDBPattern : m_imgQDPattern;
    QImage image(target->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the fill is needed both as the background and as the
    // blank preview left when drawing throws.
    image.fill(Qt::white);
    try {
        PainterCanvas canvas(image);
        DrawPattern(canvas, Pattern, 0, 0, image.width(), image.height(), true, true);
    } catch (const Exception &) {
        // Without a pattern library the preview stays blank; the buttons still choose.
    }
    // The canvas has gone out of scope by now, so painting on the image has ended before it is
    // copied into the pixmap.
    target->setPixmap(QPixmap::fromImage(image));
}

void TfrmChoosePattern::showEvent(QShowEvent *event)
{
    for (QLabel *image : {m_imgDBPattern, m_imgQDPattern})
        image->setAutoFillBackground(true);
    // Taken from the form's font each time, so showing the shared window again
    // does not grow the title further.
    QFont title = font();
    // Two points above the form's font: a form at 9 points gives a title of 11 on every showing.
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() + 2);
    m_pnlTitle->setFont(title);
    QFont keyword = font();
    keyword.setBold(true);
    keyword.setItalic(true);
    m_pnlKeyword->setFont(keyword);
    QDialog::showEvent(event);
}

namespace {

// The type tables' questions answered through the shared window.
class TChoosePatternFormChooser : public TPatternChooser {
public:
    // Blocks until the window closes. forAll is written on every outcome, cancelling included, so
    // the caller has to look at the returned choice as well.
    TPatternChoice Choose(const TPatternChoiceRequest &request, bool &forAll) override
    {
        if (!m_form)
            m_form = std::make_unique<TfrmChoosePattern>();
        TfrmChoosePattern &form = *m_form;
        // Hides the panel with the Cancel button, leaving the two pattern buttons as the ones that
        // answer.
        form.pnlButton()->hide();
        form.SetCaption(request.Caption);
        form.btnUseQD()->setText(request.QuendalButton);
        // The window is shared, so a tick from the previous question would otherwise carry over
        // into this one.
        form.cbForAll()->setChecked(false);
        form.SetKeywordName(request.KeywordName);
        form.ShowPattern(request.DatabasePattern, 1);
        form.ShowPattern(request.QuendalPattern, 2);
        const int result = RunPickerDialog(form);
        forAll = form.cbForAll()->isChecked();
        if (result == mrOk)
            return TPatternChoice::UseDatabase;
        if (result == mrYes)
            return TPatternChoice::UseQuendal;
        // Any result other than the two buttons' codes counts as cancelling, including the
        // rejected result QDialog gives when Escape closes it.
        return TPatternChoice::Cancel;
    }

    // Safe to call with no window made; the next Choose builds a fresh one.
    void FreeWindow() override { m_form.reset(); }

private:
    // The window is made without a parent, so this pointer is its only owner.
    std::unique_ptr<TfrmChoosePattern> m_form;
};

}  // namespace

void RegisterChoosePatternForm()
{
    // Only the chooser is made here and its ownership passed on; the window waits for the first
    // Choose.
    SetPatternChooser(std::make_unique<TChoosePatternFormChooser>());
}
