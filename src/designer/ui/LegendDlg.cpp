/*
 * Edits one value legend through a two-page tab dialog. The constructor builds the controls, wires
 * them to three working fonts and ends by loading the item. From then on the controls and working
 * fonts hold the edits, and the legend itself changes in SaveItem, which copies everything back.
 * Font and colour buttons act in pairs on a shared working font, so either one can change the
 * colour. Validate holds the checks on the column name and the edges that SaveItem itself does not
 * repeat.
 */
#include "designer/ui/LegendDlg.h"

#include "design/ldLegends.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The kinds of column a value legend can name.
constexpr TDesignTypes LegendKinds{ldCurve, ldHistogram, ldCrossFill};

QLineEdit *TitleEdit(QWidget *parent, const char *name)
{
    // The parent given here is provisional for edits that go through titleGroup, which moves them
    // into a group box.
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(60);
    return edit;
}

QPushButton *FontButton(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(QStringLiteral("Font"), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

}  // namespace

TLegendDlg::TLegendDlg(TldLegend &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Legend"),
                      QStringLiteral("log_designer_header_footer_legends"), parent),
      LD(item)
{
    // LD is a reference to the caller's item, not a copy, so the item must outlive the dialog.
    setObjectName(QStringLiteral("LegendDlg"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Body()->addWidget(Pages);

    // "Main": the column, the edges and the options.
    auto *main = new QWidget(Pages);
    auto *mainGrid = new QGridLayout(main);
    auto *column = new QGroupBox(QStringLiteral("Curve/Bargraph"), main);
    auto *columnBox = new QVBoxLayout(column);
    CrvHistCmb = MakeNameCombo(column, QStringLiteral("CrvHistCmb"));
    LinkCb = new QCheckBox(QStringLiteral("Link Location"), column);
    LinkCb->setObjectName(QStringLiteral("LinkCb"));
    columnBox->addWidget(CrvHistCmb);
    columnBox->addWidget(LinkCb);
    mainGrid->addWidget(column, 0, 0);
    Position = new TPositionEdits(item, TPositionEdits::AllFour, main);
    mainGrid->addWidget(Position, 1, 0);
    auto *options = new QGroupBox(QStringLiteral("&Options"), main);
    auto *optionsBox = new QVBoxLayout(options);
    OutlineCb = new QCheckBox(QStringLiteral("Outline"), options);
    OutlineCb->setObjectName(QStringLiteral("OutlineCb"));
    auto *fillRow = new QHBoxLayout;
    FillCb = new QCheckBox(QStringLiteral("&Fill"), options);
    FillCb->setObjectName(QStringLiteral("FillCb"));
    FillColorBtn = MakeColorButton(options, "FillColorBtn");
    fillRow->addWidget(FillCb);
    fillRow->addWidget(FillColorBtn);
    fillRow->addStretch(1);
    GraphicCb = new QCheckBox(QStringLiteral("Plot Graphic"), options);
    GraphicCb->setObjectName(QStringLiteral("GraphicCb"));
    optionsBox->addWidget(OutlineCb);
    optionsBox->addLayout(fillRow);
    optionsBox->addWidget(GraphicCb);
    optionsBox->addStretch(1);
    // The options box spans both rows of the grid, standing beside the column and position boxes.
    mainGrid->addWidget(options, 0, 1, 2, 1);
    Pages->addTab(main, QStringLiteral("Main"));

    // "Titles": each title with its font and colour.
    auto *titles = new QWidget(Pages);
    auto *titlesBox = new QVBoxLayout(titles);
    // Builds one captioned row on the Titles page. The first widget is a plain QWidget because it
    // is a line edit for the two titles but a holder with label and spin box for the minimum and
    // maximum texts.
    auto titleGroup = [titles, titlesBox](const QString &caption, QWidget *first, QPushButton *font,
                                          ThxColorButton *color) {
        auto *group = new QGroupBox(caption, titles);
        auto *row = new QHBoxLayout(group);
        // The casts give the braced list a single element type, without which the loop would not
        // compile. Setting the parent hands ownership of each widget to its group box.
        for (QWidget *w : {first, static_cast<QWidget *>(font), static_cast<QWidget *>(color)}) {
            w->setParent(group);
            row->addWidget(w);
        }
        titlesBox->addWidget(group);
    };
    PrimeEd = TitleEdit(titles, "PrimeEd");
    PrimeFontBtn = FontButton(titles, "PrimeFontBtn");
    PrimeColorBtn = MakeColorButton(titles, "PrimeColorBtn");
    titleGroup(QStringLiteral("Primary Title"), PrimeEd, PrimeFontBtn, PrimeColorBtn);
    SecondEd = TitleEdit(titles, "SecondEd");
    SecondFontBtn = FontButton(titles, "SecondFontBtn");
    SecondColorBtn = MakeColorButton(titles, "SecondColorBtn");
    titleGroup(QStringLiteral("Secondary Title"), SecondEd, SecondFontBtn, SecondColorBtn);
    auto *decimals = new QWidget(titles);
    auto *decimalsRow = new QHBoxLayout(decimals);
    decimalsRow->setContentsMargins(0, 0, 0, 0);
    decimalsRow->addWidget(new QLabel(QStringLiteral("Decimal Places"), decimals));
    DecPlacesEd = new QSpinBox(decimals);
    DecPlacesEd->setObjectName(QStringLiteral("DecPlacesEd"));
    // The range limits what LoadItem can show: a stored count above 9 would appear, and be saved,
    // as 9.
    DecPlacesEd->setRange(0, 9);
    decimalsRow->addWidget(DecPlacesEd);
    decimalsRow->addStretch(1);
    MinMaxFontBtn = FontButton(titles, "MinMaxFontBtn");
    MinMaxColorBtn = MakeColorButton(titles, "MinMaxColorBtn");
    titleGroup(QStringLiteral("Min/Max Titles"), decimals, MinMaxFontBtn, MinMaxColorBtn);
    titlesBox->addStretch(1);
    Pages->addTab(titles, QStringLiteral("Titles"));

    // Ties a font button and a colour button to the working font they share, so one loop can wire
    // all three titles.
    struct TTitle {
        QPushButton *font;
        ThxColorButton *color;
        TFont *working;
    };
    for (const TTitle &t : {TTitle{PrimeFontBtn, PrimeColorBtn, &Font1}, TTitle{SecondFontBtn, SecondColorBtn, &Font2},
                            TTitle{MinMaxFontBtn, MinMaxColorBtn, &FontMM}}) {
        // The lambda copies t, because the loop's list is gone by the time a button is clicked.
        // The pointers inside the copy stay good, since they lead to members and child widgets of
        // the dialog.
        connect(t.font, &QPushButton::clicked, this, [this, t] { PickTitleFont(*t.working, t.color); });
        // A colour picked on the button goes straight into the working font, and that font is what
        // SaveItem stores.
        connect(t.color, &ThxColorButton::OnChange, this, [t] { t.working->Color = t.color->Color(); });
    }
    // Leaving the column box names an untitled legend after its column.
    CrvHistCmb->installEventFilter(this);
    // An editable combo box keeps its text in a separate line edit, and either object may receive
    // the focus event, so both are watched. A combo box that is not editable has no line edit.
    if (CrvHistCmb->lineEdit())
        CrvHistCmb->lineEdit()->installEventFilter(this);
    // Loading comes last because it writes to controls on both pages.
    LoadItem();
}

// Fills the primary title from the column box when focus leaves it, but only while the title is
// empty, so typed text is never overwritten. The event is then passed on to the base class, so the
// combo box still handles its own loss of focus.
bool TLegendDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == CrvHistCmb || watched == CrvHistCmb->lineEdit()) &&
        PrimeEd->text().isEmpty())
        PrimeEd->setText(CrvHistCmb->currentText());
    return TPropertyDialog::eventFilter(watched, event);
}

void TLegendDlg::PickTitleFont(TFont &font, ThxColorButton *color)
{
    // The button's colour goes in first so that the font dialog opens with the colour now shown.
    // The button follows the font back only when the dialog was accepted.
    font.Color = color->Color();
    if (PickFont(font, this))
        color->SetColor(font.Color);
}

void TLegendDlg::LoadItem()
{
    Position->Load();
    PrimeEd->setText(LD.Title1);
    SecondEd->setText(LD.Title2);
    // The fonts are copied rather than referenced, so picking a font does not alter the legend
    // before SaveItem runs.
    Font1 = LD.Font1;
    Font2 = LD.Font2;
    FontMM = LD.FontMM;
    PrimeColorBtn->SetColor(Font1.Color);
    SecondColorBtn->SetColor(Font2.Color);
    MinMaxColorBtn->SetColor(FontMM.Color);
    DecPlacesEd->setValue(LD.Decimals);
    GraphicCb->setChecked(LD.Graphic);
    // LegendKinds restricts the names on offer to columns a value legend can describe.
    LoadNameCombo(*CrvHistCmb, LD, LegendKinds, LD.EntName);
    OutlineCb->setChecked(LD.Border);
    FillCb->setChecked(LD.FillBG);
    FillColorBtn->SetColor(LD.Background);
    LinkCb->setChecked(LD.Linked);
    Pages->setCurrentIndex(0);
}

bool TLegendDlg::Validate()
{
    // MatchFixedString compares the whole text without regard to case, so "gamma" matches an entry
    // "Gamma", while "gam" is refused.
    if (CrvHistCmb->findText(CrvHistCmb->currentText(), Qt::MatchFixedString) < 0)
        return Refuse(CrvHistCmb,
                      QStringLiteral("The legend must be linked to an existing Curve or Histogram column."));
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    // Equal edges are refused too: a top and bottom both at 1.5 would leave the legend no height.
    if (Position->TopIe->value() >= Position->BottomIe->value())
        return Refuse(Position->TopIe,
                      QStringLiteral("The top edge value cannot be greater than the bottom edge value."));
    return true;
}

void TLegendDlg::SaveItem()
{
    Position->Save();
    LD.Title1 = PrimeEd->text();
    LD.Font1 = Font1;
    // Of the three fonts, only the primary title's is remembered as the default.
    RememberDefaultFont(Font1);
    LD.Title2 = SecondEd->text();
    LD.Font2 = Font2;
    LD.Decimals = DecPlacesEd->value();
    LD.FontMM = FontMM;
    LD.Graphic = GraphicCb->isChecked();
    LD.EntName = CrvHistCmb->currentText().trimmed();
    LD.Border = OutlineCb->isChecked();
    LD.FillBG = FillCb->isChecked();
    LD.Background = FillColorBtn->Color();
    LD.Linked = LinkCb->isChecked();
}

bool ShowLegendDlg(TldLegend &item)
{
    // The dialog lives on the stack for the length of the call, and the result tells the caller
    // how the run ended.
    TLegendDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
