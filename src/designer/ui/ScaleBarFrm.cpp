/*
 * Edits a log's scale bar on three tab pages: main settings, labels and tick marks. The
 * constructor builds the pages, connects the switches to UpdateEnabling and calls LoadItem last,
 * since both work on controls the Build methods create. On Apply, Validate checks the controls and
 * SaveItem writes them into Data, the item itself. The bar's position and the tick lengths are
 * pixels in the item and lengths in the dialog, with FromPixels and ToPixels converting between
 * them. Font changes collect in LabelFont and reach the item only in SaveItem.
 */
#include "designer/ui/ScaleBarFrm.h"

#include "design/ldBodyLines.h"
#include "designer/ui/DialogControls.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"
#include "resources/ui/HXColorButton.h"
#include "shell/HXStrings.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The button group makes the choice exclusive, so each independent choice needs a group of its
// own. The object name lets the button be found by name.
QRadioButton *Radio(QWidget *parent, QButtonGroup *group, const QString &caption, const QString &name)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    group->addButton(button);
    return button;
}

QCheckBox *Check(QWidget *parent, const QString &caption, const char *name)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLineEdit *NumberText(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The value with at most that many decimals, trailing zeroes dropped, in the
// user's number format.
void ShowNumber(QLineEdit *edit, double value, int decimals)
{
    const TFormatSettings &format = LocalFormatSettings();
    QString text = FloatToStrF(value, TFloatFormat::ffFixed, 15, decimals, format);
    if (text.contains(format.DecimalSeparator)) {
        // Zeroes are cut only when there is a decimal separator, so 100 shown without decimals
        // keeps its own. With two decimals "2.50" becomes "2.5", and "3.00" becomes "3." and then
        // "3".
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(format.DecimalSeparator))
            text.chop(1);
    }
    edit->setText(text);
}

// Reads in the same user format ShowNumber writes, so a shown number can be read back. False means
// the text is not a number.
bool ReadNumber(const QLineEdit *edit, double &value)
{
    return TryStrToFloat(edit->text().trimmed(), value, LocalFormatSettings());
}

// Unreadable text counts as 0. Validate has refused such tick increments before SaveItem gets
// here, but it does not check the custom factor while that edit is disabled.
double NumberOf(const QLineEdit *edit)
{
    double value = 0;
    return ReadNumber(edit, value) ? value : 0.0;
}

}  // namespace

// Counts the characters behind the user's decimal separator: with a point, "0.25" gives 4 - 1 - 1
// = 2, while "5" and "5." give 0. Trailing zeroes count, so "0.50" gives 2.
int DecimalsTyped(const QString &text)
{
    const int separator = text.indexOf(LocalFormatSettings().DecimalSeparator);
    return separator < 0 ? 0 : int(text.size()) - separator - 1;
}

TScaleBarFrm::TScaleBarFrm(TldScalebar &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Scale Bar Options"), QStringLiteral("log_designer_body_scalebar"), parent),
      Data(item)
{
    setObjectName(QStringLiteral("ScaleBarFrm"));
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("PageControl"));
    Body()->addWidget(Pages);
    BuildMainPage();
    BuildLabelsPage();
    BuildTickPage();

    // These are the buttons whose state decides what else is enabled. Switching between two radio
    // buttons toggles both and runs UpdateEnabling twice, which does no harm because it works from
    // the current states alone. The casts give the list a single element type.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(DepthRb), static_cast<QAbstractButton *>(ElevationRb),
                               static_cast<QAbstractButton *>(SurveyRb), static_cast<QAbstractButton *>(ConvertCb),
                               static_cast<QAbstractButton *>(Ft2MRb), static_cast<QAbstractButton *>(M2FtRb),
                               static_cast<QAbstractButton *>(CustomRb), static_cast<QAbstractButton *>(PlotLabelsCb)})
        connect(b, &QAbstractButton::toggled, this, &TScaleBarFrm::UpdateEnabling);
    connect(FontBtn, &QPushButton::clicked, this, &TScaleBarFrm::PickLabelFont);
    // Keeps LabelFont in step with the colour button, so SaveItem has only LabelFont to store.
    connect(ColorBtn, &ThxColorButton::OnChange, this, [this] { LabelFont.Color = ColorBtn->Color(); });
    // Must stay last: loading needs every page's controls, and the toggles it causes already reach
    // UpdateEnabling.
    LoadItem();
}

void TScaleBarFrm::BuildMainPage()
{
    auto *page = new QWidget(Pages);
    auto *grid = new QGridLayout(page);

    auto *location = new QGroupBox(QStringLiteral("&Location"), page);
    auto *locationForm = new QFormLayout(location);
    // A body item may stand at most one and a half page widths to the right.
    const double limit = Data.Controller ? Data.Controller->RightGutter() * 1.5 : 1000.0;
    // With a right gutter of 8 the limit is 12. Without a controller there is no page width to go
    // by, and 1000 is used.
    PositionIe = MakeNumberEdit(location, QStringLiteral("PositionIe"), 3, 0.0, limit);
    PositionIe->setSingleStep(0.1);
    // The position is a length: its unit stands beside it, as beside every length of the dialogs.
    locationForm->addRow(LengthCaption(Data, QStringLiteral("Bar position")), PositionIe);
    grid->addWidget(location, 0, 0);

    auto *style = new QGroupBox(QStringLiteral("Style"), page);
    auto *styleBox = new QVBoxLayout(style);
    // One group for all three styles, so that exactly one of Depth, Elevation and Survey Based
    // applies.
    auto *styleGroup = new QButtonGroup(style);
    DepthRb = Radio(style, styleGroup, QStringLiteral("Depth"), QStringLiteral("DepthRb"));
    ElevationRb = Radio(style, styleGroup, QStringLiteral("Elevation"), QStringLiteral("ElevationRb"));
    SurveyRb = Radio(style, styleGroup, QStringLiteral("&Survey Based"), QStringLiteral("SurveyRb"));
    SurveyTypeCmb = new QComboBox(style);
    SurveyTypeCmb->setObjectName(QStringLiteral("SurveyTypeCmb"));
    // The order is fixed by LoadItem and SaveItem, which go by index: 0 is sbSurvey, 1 is sbTVD
    // and 2 is sbTVDabs. A new entry or another order has to be changed in all three places.
    SurveyTypeCmb->addItems({QStringLiteral("Elevation"), QStringLiteral("Depth"), QStringLiteral("Absolute Depth")});
    auto *surveyRow = new QHBoxLayout;
    surveyRow->addWidget(SurveyRb);
    surveyRow->addWidget(SurveyTypeCmb, 1);
    styleBox->addWidget(DepthRb);
    styleBox->addWidget(ElevationRb);
    styleBox->addLayout(surveyRow);
    SurveyGb = new QGroupBox(style);
    SurveyGb->setObjectName(QStringLiteral("SurveyGb"));
    auto *surveyBox = new QVBoxLayout(SurveyGb);
    surveyBox->addWidget(new QLabel(QStringLiteral("Orientation data tab name:"), SurveyGb));
    NameEd = MakeNameCombo(SurveyGb, QStringLiteral("NameEd"));
    surveyBox->addWidget(NameEd);
    // A separate group, so choosing a dip direction does not clear the style chosen above.
    auto *dipGroup = new QButtonGroup(SurveyGb);
    VertDipRb = Radio(SurveyGb, dipGroup, QStringLiteral("Dip from vertical"), QStringLiteral("VertDipRb"));
    HorzDipRb = Radio(SurveyGb, dipGroup, QStringLiteral("Dip from horizontal"), QStringLiteral("HorzDipRb"));
    surveyBox->addWidget(VertDipRb);
    surveyBox->addWidget(HorzDipRb);
    styleBox->addWidget(SurveyGb);
    HideAxisCb = Check(style, QStringLiteral("Hide Axis Line"), "HideAxisCb");
    styleBox->addWidget(HideAxisCb);
    // Spans both rows of the right column, beside the location box and the conversions box.
    grid->addWidget(style, 0, 1, 2, 1);

    auto *conversions = new QGroupBox(QStringLiteral("Conversions"), page);
    auto *conversionsBox = new QVBoxLayout(conversions);
    ConvertCb = Check(conversions, QStringLiteral("Convert"), "ConvertCb");
    auto *conversionGroup = new QButtonGroup(conversions);
    Ft2MRb = Radio(conversions, conversionGroup, QStringLiteral("Feet to Meters"), QStringLiteral("Ft2MRb"));
    M2FtRb = Radio(conversions, conversionGroup, QStringLiteral("Meters to Feet"), QStringLiteral("M2FtRb"));
    CustomRb = Radio(conversions, conversionGroup, QStringLiteral("Custom"), QStringLiteral("CustomRb"));
    CustomEd = NumberText(conversions, "CustomEd");
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(CustomRb);
    customRow->addWidget(CustomEd, 1);
    conversionsBox->addWidget(ConvertCb);
    conversionsBox->addWidget(Ft2MRb);
    conversionsBox->addWidget(M2FtRb);
    conversionsBox->addLayout(customRow);
    conversionsBox->addStretch(1);
    grid->addWidget(conversions, 1, 0);
    Pages->addTab(page, QStringLiteral("Main"));
}

void TScaleBarFrm::BuildLabelsPage()
{
    auto *page = new QWidget(Pages);
    auto *box = new QVBoxLayout(page);
    PlotLabelsCb = Check(page, QStringLiteral("Plot Labels"), "PlotLabelsCb");
    box->addWidget(PlotLabelsCb);
    auto *row = new QHBoxLayout;

    AppearanceGb = new QGroupBox(QStringLiteral("Appearance"), page);
    AppearanceGb->setObjectName(QStringLiteral("AppearanceGb"));
    auto *appearance = new QVBoxLayout(AppearanceGb);
    auto *fontRow = new QHBoxLayout;
    FontBtn = new QPushButton(QStringLiteral("&Font"), AppearanceGb);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    ColorBtn = new ThxColorButton(AppearanceGb);
    ColorBtn->setObjectName(QStringLiteral("ColorBtn"));
    fontRow->addWidget(FontBtn);
    fontRow->addWidget(ColorBtn);
    fontRow->addStretch(1);
    appearance->addLayout(fontRow);
    auto *decimalsRow = new QHBoxLayout;
    decimalsRow->addWidget(new QLabel(QStringLiteral("Decimal Places"), AppearanceGb));
    DecimalsEd = new QSpinBox(AppearanceGb);
    DecimalsEd->setObjectName(QStringLiteral("DecimalsEd"));
    // The spin box also limits what LoadItem puts in: a stored value above 9 is shown as 9, and
    // the next Apply stores that.
    DecimalsEd->setRange(0, 9);
    decimalsRow->addWidget(DecimalsEd);
    decimalsRow->addStretch(1);
    appearance->addLayout(decimalsRow);
    auto *angle = new QGroupBox(QStringLiteral("Angle"), AppearanceGb);
    auto *angleBox = new QVBoxLayout(angle);
    auto *angleGroup = new QButtonGroup(angle);
    LblHorzRb = Radio(angle, angleGroup, QStringLiteral("Horizontal"), QStringLiteral("LblHorzRb"));
    LblUpRb = Radio(angle, angleGroup, QStringLiteral("Vertical - Up"), QStringLiteral("LblUpRb"));
    LblDownRb = Radio(angle, angleGroup, QStringLiteral("Vertical - Down"), QStringLiteral("LblDownRb"));
    angleBox->addWidget(LblHorzRb);
    angleBox->addWidget(LblUpRb);
    angleBox->addWidget(LblDownRb);
    appearance->addWidget(angle);
    row->addWidget(AppearanceGb);

    LabelPositionGb = new QGroupBox(QStringLiteral("Position "), page);
    LabelPositionGb->setObjectName(QStringLiteral("LabelPositionGb"));
    auto *position = new QVBoxLayout(LabelPositionGb);
    // Separate from the angle group, so label position and label angle are chosen independently.
    auto *positionGroup = new QButtonGroup(LabelPositionGb);
    LblPosLeftRb = Radio(LabelPositionGb, positionGroup, QStringLiteral("Left of bar"), QStringLiteral("LblPosLeftRb"));
    LblPosRightRb =
        Radio(LabelPositionGb, positionGroup, QStringLiteral("Right of bar"), QStringLiteral("LblPosRightRb"));
    LblPosBothRb = Radio(LabelPositionGb, positionGroup, QStringLiteral("Both"), QStringLiteral("LblPosBothRb"));
    AdjustCb =
        Check(LabelPositionGb, QStringLiteral("Adjust vertical position at top and bottom of page."), "AdjustCb");
    position->addWidget(LblPosLeftRb);
    position->addWidget(LblPosRightRb);
    position->addWidget(LblPosBothRb);
    position->addWidget(AdjustCb);
    position->addStretch(1);
    row->addWidget(LabelPositionGb);
    box->addLayout(row);
    box->addStretch(1);
    Pages->addTab(page, QStringLiteral("Labels"));
}

// Makes one set of tick controls, used for both the major and the minor ticks. The two stems build
// the object names: "Major" and "Maj" give MajorInc, MajorTickSize, MajRightRb and so on. The
// widgets belong to their Qt parents, and the returned struct only points to them.
TScaleBarFrm::TTickControls TScaleBarFrm::BuildTicks(QWidget *page, const QString &caption, const char *stem,
                                                     const char *styleStem)
{
    const QString s = QString::fromLatin1(stem);
    const QString st = QString::fromLatin1(styleStem);
    TTickControls t;
    auto *group = new QGroupBox(caption, page);
    auto *row = new QHBoxLayout(group);
    auto *form = new QFormLayout;
    t.Inc = NumberText(group, (s + QStringLiteral("Inc")).toLatin1().constData());
    t.TickSize = MakeNumberEdit(group, s + QStringLiteral("TickSize"), 2, -1000.0, 1000.0);
    t.TickSize->setSingleStep(0.01);
    t.Inc->setMaximumWidth(120);
    t.TickSize->setMaximumWidth(120);
    form->addRow(QStringLiteral("Increment"), t.Inc);
    // Ticks are as long as the design window measures, in its unit.
    const bool inches = Data.Controller ? Data.Controller->ConvF() == 1.0 : DNA().Inches;
    form->addRow(QStringLiteral("Tick Size (%1)").arg(LengthUnitText(inches)), t.TickSize);
    row->addLayout(form);
    row->addStretch(1);
    auto *style = new QGroupBox(QStringLiteral("Style"), group);
    auto *styleBox = new QVBoxLayout(style);
    // Made anew on each call, so the major and the minor ticks keep separate side choices.
    auto *styleGroup = new QButtonGroup(style);
    t.RightRb = Radio(style, styleGroup, QStringLiteral("&Right"), st + QStringLiteral("RightRb"));
    t.BothRb = Radio(style, styleGroup, QStringLiteral("&Both"), st + QStringLiteral("BothRb"));
    t.LeftRb = Radio(style, styleGroup, QStringLiteral("&Left"), st + QStringLiteral("LeftRb"));
    styleBox->addWidget(t.RightRb);
    styleBox->addWidget(t.BothRb);
    styleBox->addWidget(t.LeftRb);
    row->addWidget(style);
    // The page must already have its layout here, since the group is added through it.
    page->layout()->addWidget(group);
    return t;
}

void TScaleBarFrm::BuildTickPage()
{
    auto *page = new QWidget(Pages);
    // Created before the BuildTicks calls, which look the layout up from the page.
    auto *box = new QVBoxLayout(page);
    Major = BuildTicks(page, QStringLiteral("Major Tick Marks"), "Major", "Maj");
    Minor = BuildTicks(page, QStringLiteral("Minor Tick Marks"), "Minor", "Min");
    box->addStretch(1);
    Pages->addTab(page, QStringLiteral("Tick Marks"));
}

// ConvF is the number of length units in an inch: 1 for inches, 2.54 for centimetres. At 96 pixels
// per inch, 5.08 cm becomes 5.08 / 2.54 * 96 = 192 pixels. Without a controller the program-wide
// unit setting decides.
double TScaleBarFrm::ToPixels(double length) const
{
    const double convF = Data.Controller ? Data.Controller->ConvF() : (DNA().Inches ? 1.0 : 2.54);
    return length / convF * ScreenMetrics::screenPpi();
}

// The reverse of ToPixels, and both must pick the unit in the same way or a value would change
// between loading and saving: 192 pixels at 96 per inch are 192 / 96 * 2.54 = 5.08 cm.
double TScaleBarFrm::FromPixels(double pixels) const
{
    const double convF = Data.Controller ? Data.Controller->ConvF() : (DNA().Inches ? 1.0 : 2.54);
    return pixels / ScreenMetrics::screenPpi() * convF;
}

// Works out every dependent state afresh from the buttons, so it can be called at any time and in
// any order of clicks. It changes no value: a disabled control keeps its content.
void TScaleBarFrm::UpdateEnabling()
{
    const bool survey = SurveyRb->isChecked();
    EnableGroupBox(SurveyGb, survey);
    SurveyTypeCmb->setEnabled(survey);
    ConvertCb->setEnabled(!survey);
    // Read after ConvertCb has been enabled or disabled above. With the survey style the
    // conversion choices are therefore off even while Convert is still checked, and they come back
    // with the Depth or Elevation style.
    const bool converting = ConvertCb->isEnabled() && ConvertCb->isChecked();
    Ft2MRb->setEnabled(converting);
    M2FtRb->setEnabled(converting);
    CustomRb->setEnabled(converting);
    // The factor can be typed only when converting with Custom; Validate relies on this state to
    // decide whether to check it.
    CustomEd->setEnabled(converting && CustomRb->isChecked());
    AppearanceGb->setEnabled(PlotLabelsCb->isChecked());
    LabelPositionGb->setEnabled(PlotLabelsCb->isChecked());
}

void TScaleBarFrm::PickLabelFont()
{
    // The font choice starts from the colour the button shows.
    LabelFont.Color = ColorBtn->Color();
    // The button takes over the colour only when PickFont reports true.
    if (PickFont(LabelFont, this))
        ColorBtn->SetColor(LabelFont.Color);
}

void TScaleBarFrm::LoadTicks(const TTickControls &ticks, double increment, double left, double right)
{
    ShowNumber(ticks.Inc, increment, 2);
    const double l = FromPixels(left);
    const double r = FromPixels(right);
    // The side is read from the signs: left of the bar is negative, right is positive. -24 and 24
    // mean both sides, -24 and 0 the left, 0 and 24 the right. Two zeroes also end up as Right,
    // with size 0.
    const bool both = l < 0 && r > 0;
    (both ? ticks.BothRb : l < 0 ? ticks.LeftRb : ticks.RightRb)->setChecked(true);
    // The distance between the two ends is the whole tick, so a tick on both sides is halved to
    // get the length per side: -24 and 24 are 48 pixels apart and show as the length of 24.
    const double size = std::fabs(r - l);
    ticks.TickSize->setValue(both ? size / 2 : size);
}

// The counterpart of LoadTicks: 0.25 inch at 96 pixels per inch is 24 pixels, stored as 0 and 24
// for Right, -24 and 0 for Left, -24 and 24 for Both.
void TScaleBarFrm::SaveTicks(const TTickControls &ticks, double &increment, double &left, double &right) const
{
    increment = NumberOf(ticks.Inc);
    const double s = ToPixels(ticks.TickSize->value());
    left = ticks.RightRb->isChecked() ? 0.0 : -s;
    right = ticks.LeftRb->isChecked() ? 0.0 : s;
}

void TScaleBarFrm::LoadItem()
{
    PositionIe->setValue(FromPixels(Data.Xpos));
    switch (Data.ScaleStyle) {
    case sbDepth:
        DepthRb->setChecked(true);
        break;
    case sbElevation:
        ElevationRb->setChecked(true);
        break;
    // The remaining styles are all survey based and differ only in the entry of the combo box; a
    // style that is neither sbSurvey nor sbTVD selects the third.
    default:
        SurveyRb->setChecked(true);
        SurveyTypeCmb->setCurrentIndex(Data.ScaleStyle == sbSurvey ? 0 : Data.ScaleStyle == sbTVD ? 1 : 2);
        break;
    }
    // The list is refilled before the name is set, because adding the first entries to an empty
    // combo box can select one of them.
    NameEd->clear();
    NameEd->addItems(GetDataNames(qdOrientation));
    NameEd->setCurrentText(Data.EntName);
    (Data.VertDip ? VertDipRb : HorzDipRb)->setChecked(true);
    ConvertCb->setChecked(Data.Convert);
    // Another index selects none (the dialog is loaded once, when nothing is selected yet).
    if (Data.ConvertIndex >= 1 && Data.ConvertIndex <= 3)
        (Data.ConvertIndex == 1 ? Ft2MRb : Data.ConvertIndex == 2 ? M2FtRb : CustomRb)->setChecked(true);
    // Six decimals, where the tick increments get two, because a conversion factor needs the finer
    // steps.
    ShowNumber(CustomEd, Data.CustomValue, 6);
    // From here on the dialog works on LabelFont, and closing without Apply leaves the item's font
    // alone.
    LabelFont = Data.Font;
    ColorBtn->SetColor(LabelFont.Color);
    DecimalsEd->setValue(Data.Decimals);
    (Data.LblAngle >= 1 ? LblUpRb : Data.LblAngle < 0 ? LblDownRb : LblHorzRb)->setChecked(true);
    PlotLabelsCb->setChecked(Data.PlotLabels);
    (Data.LblLocation == llLeft    ? LblPosLeftRb
     : Data.LblLocation == llRight ? LblPosRightRb
                                   : LblPosBothRb)
        ->setChecked(true);
    AdjustCb->setChecked(Data.LblAdjust);
    LoadTicks(Major, Data.MajTickInc, Data.MajTickLeft, Data.MajTickRight);
    LoadTicks(Minor, Data.MinTickInc, Data.MinTickLeft, Data.MinTickRight);
    HideAxisCb->setChecked(Data.HideAxis);
    Pages->setCurrentIndex(0);
    // Needed although the toggles are connected: setChecked sends no signal when the state does
    // not change, for example for a switch that starts and stays off.
    UpdateEnabling();
}

// Stops at the first failure and writes nothing, so a refused Apply leaves the whole item
// unchanged. Refuse brings the page of the failing control to the front.
bool TScaleBarFrm::Validate()
{
    if (SurveyRb->isChecked() && NameEd->currentText().isEmpty())
        return Refuse(NameEd,
                      QStringLiteral("If the Survey Elevation style is selected then entity name can't be blank."));
    // Labels stand at the major increment, so they need at least its decimals: "0.25" asks for 2,
    // and a setting of 1 is refused. The text is trimmed first because a trailing blank would
    // count as a decimal.
    const int needed = DecimalsTyped(Major.Inc->text().trimmed());
    if (DecimalsEd->value() < needed)
        return Refuse(
            DecimalsEd,
            QStringLiteral("The major tick and label interval requires at least %1 decimal places.").arg(needed));
    // The compiled bar steps through the depths by these increments and
    // divides the labels by the custom factor.
    struct TPositive {
        QLineEdit *edit;
        const char *message;
    };
    for (const TPositive &p : {TPositive{Major.Inc, "The major tick increment must be a number greater than 0."},
                               TPositive{Minor.Inc, "The minor tick increment must be a number greater than 0."}}) {
        double value = 0;
        // The negated comparison refuses NaN together with 0 and negative numbers. The message
        // belongs to the edit being checked, so the focus goes to the right one of the two.
        if (!ReadNumber(p.edit, value) || !(value > 0))
            return Refuse(p.edit, QString::fromLatin1(p.message));
    }
    // A factor that is not in use is left unchecked, so it cannot block Apply. A negative factor
    // is accepted, only 0 is refused.
    if (CustomEd->isEnabled()) {
        double value = 0;
        if (!ReadNumber(CustomEd, value) || value == 0)
            return Refuse(CustomEd, QStringLiteral("The custom conversion factor must be a number other than 0."));
    }
    return true;
}

void TScaleBarFrm::SaveItem()
{
    // Whole pixels only: 1.005 inches at 96 pixels per inch is 96.48 and is stored as 96, which
    // shows as 1 when the dialog is opened again.
    Data.Xpos = int(std::lround(ToPixels(PositionIe->value())));
    if (ElevationRb->isChecked())
        Data.ScaleStyle = sbElevation;
    else if (DepthRb->isChecked())
        Data.ScaleStyle = sbDepth;
    else
        Data.ScaleStyle = SurveyTypeCmb->currentIndex() == 0   ? sbSurvey
                          : SurveyTypeCmb->currentIndex() == 1 ? sbTVD
                                                               : sbTVDabs;
    Data.EntName = NameEd->currentText().trimmed();
    Data.VertDip = VertDipRb->isChecked();
    Data.Convert = ConvertCb->isChecked();
    // The same numbers LoadItem reads: 1 for feet to meters, 2 for meters to feet, 3 for custom.
    Data.ConvertIndex = Ft2MRb->isChecked() ? 1 : M2FtRb->isChecked() ? 2 : 3;
    Data.CustomValue = NumberOf(CustomEd);
    Data.Font = LabelFont;
    RememberDefaultFont(Data.Font);
    Data.Decimals = DecimalsEd->value();
    Data.PlotLabels = PlotLabelsCb->isChecked();
    // Stored in degrees as 90, -90 or 0. LoadItem goes by ranges instead, so any angle of 1 or
    // more shows as Up, any negative one as Down, and saving turns it into one of these three.
    Data.LblAngle = LblUpRb->isChecked() ? 90 : LblDownRb->isChecked() ? -90 : 0;
    Data.LblLocation = LblPosLeftRb->isChecked() ? llLeft : LblPosRightRb->isChecked() ? llRight : llBoth;
    Data.LblAdjust = AdjustCb->isChecked();
    // The increments have passed Validate by now, so the fallback to 0 for unreadable text does
    // not come into play here.
    SaveTicks(Major, Data.MajTickInc, Data.MajTickLeft, Data.MajTickRight);
    SaveTicks(Minor, Data.MinTickInc, Data.MinTickLeft, Data.MinTickRight);
    Data.HideAxis = HideAxisCb->isChecked();
    // The bar's place is its x position alone, so the rectangle has no width and no height. It
    // uses the new Xpos and has to come after that is set.
    Data.SetPosition(TRect{Data.Xpos, 0, Data.Xpos, 0});
}

bool ShowScaleBarFrm(TldScalebar &item)
{
    TScaleBarFrm dialog(item);
    // Each successful Apply has already written into the item, so the caller has nothing to copy
    // back and the dialog can go out of scope here.
    return RunPropertyDialogFor(dialog);
}
