/*
 * Copies a fracture column's settings into controls and, on saving, back again. The angle is
 * converted on the way: the item holds the projected azimuth while the dialog shows the view
 * direction, and two opposite helpers translate between them. The width and radius switches decide
 * which number edits are enabled and which ranges Validate checks, whereas SaveItem stores the
 * ranges whether they are in use or not. LoadItem runs at the end of the constructor and refreshes
 * the enabling itself.
 */
#include "designer/ui/fFractureDlg.h"

#include "design/ldStructureColumns.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"
#include "shell/HXMath.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace {

// QDoubleSpinBox rounds what it is given to its number of decimals, so an aperture or radius bound
// is shown, and then saved, to nine places.
constexpr int RangeDecimals = 9;
// Used with both signs, so negative bounds can be entered. A value beyond the limit is clamped to
// it by the spin box.
constexpr double RangeLimit = 1e12;

// NormalizeAngle changes its argument in place, so the angle is wrapped first and rounded to whole
// degrees afterwards.
int WrappedDegrees(double angle)
{
    NormalizeAngle(angle);
    return int(std::lround(angle));
}

}  // namespace

int ViewDirectionOf(int projectedAzi)
{
    // An azimuth of 30 gives -60, which wraps to 300; an azimuth of 120 gives 30 and needs no
    // wrap.
    return WrappedDegrees(projectedAzi - 90.0);
}

int ProjectedAziOf(int viewDirection)
{
    // Undoes ViewDirectionOf: 300 gives 390, which wraps back to 30. The edit accepts both 0 and
    // 360, and both end as azimuth 90, since 450 wraps to 90.
    return WrappedDegrees(viewDirection + 90.0);
}

TFractureFrm::TFractureFrm(TldFracture &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Fracture Options"), QStringLiteral("log_designer_body_fractures"), parent)
{
    setObjectName(QStringLiteral("FractureFrm"));
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    Body()->addLayout(columns);

    auto *nameForm = new QFormLayout;
    NameEd = new QLineEdit(this);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMaxLength(60);
    nameForm->addRow(QStringLiteral("&Name"), NameEd);
    left->addLayout(nameForm);
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    left->addWidget(Position);
    FrameCb = new QCheckBox(QStringLiteral("Frame Column"), this);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    left->addWidget(FrameCb);

    auto *color = new QGroupBox(QStringLiteral("Line Color"), this);
    color->setObjectName(QStringLiteral("LineColorGb"));
    auto *colorLayout = new QGridLayout(color);
    // Qt makes radio buttons with the same parent exclude each other. Giving each pair its own
    // group box as parent keeps the colour choice independent of the line width choice.
    FixedColorRb = new QRadioButton(QStringLiteral("Fixed"), color);
    FixedColorRb->setObjectName(QStringLiteral("FixedColorRb"));
    ColumnColorRb = new QRadioButton(QStringLiteral("Column Based"), color);
    ColumnColorRb->setObjectName(QStringLiteral("ColumnColorRb"));
    LineColorBtn = new ThxColorButton(color);
    LineColorBtn->setObjectName(QStringLiteral("LineColorBtn"));
    LineColorBtn->setMinimumSize(LineColorBtn->sizeHint());
    colorLayout->addWidget(FixedColorRb, 0, 0);
    colorLayout->addWidget(LineColorBtn, 0, 1);
    colorLayout->addWidget(ColumnColorRb, 1, 0, 1, 2);
    colorLayout->setColumnStretch(2, 1);
    left->addWidget(color);

    auto *projection = new QGroupBox(QStringLiteral("Projection"), this);
    projection->setObjectName(QStringLiteral("ProjectionGb"));
    auto *projectionForm = new QFormLayout(projection);
    ProjectedAziEd = new QSpinBox(projection);
    ProjectedAziEd->setObjectName(QStringLiteral("ProjectedAziEd"));
    ProjectedAziEd->setRange(0, 360);
    projectionForm->addRow(QStringLiteral("View Direction (degrees)"), ProjectedAziEd);
    left->addWidget(projection);
    left->addStretch(1);

    auto *width = new QGroupBox(QStringLiteral("Line Width"), this);
    width->setObjectName(QStringLiteral("LineWidthGb"));
    auto *widthLayout = new QGridLayout(width);
    FixedLineWidthRb = new QRadioButton(QStringLiteral("Fixed"), width);
    FixedLineWidthRb->setObjectName(QStringLiteral("FixedLineWidthRb"));
    LineWidthEd = new QSpinBox(width);
    LineWidthEd->setObjectName(QStringLiteral("LineWidthEd"));
    // QSpinBox clamps to this range, so an item with a fixed width of 12 is shown as 9, and saving
    // then stores 9.
    LineWidthEd->setRange(1, 9);
    ApertureRb = new QRadioButton(QStringLiteral("Aperture Based"), width);
    ApertureRb->setObjectName(QStringLiteral("ApertureRb"));
    MinApertureEd = MakeNumberEdit(width, QStringLiteral("MinApertureEd"), RangeDecimals, -RangeLimit, RangeLimit);
    MaxApertureEd = MakeNumberEdit(width, QStringLiteral("MaxApertureEd"), RangeDecimals, -RangeLimit, RangeLimit);
    widthLayout->addWidget(FixedLineWidthRb, 0, 0);
    widthLayout->addWidget(LineWidthEd, 0, 1);
    widthLayout->addWidget(ApertureRb, 1, 0, 1, 2);
    widthLayout->addWidget(new QLabel(QStringLiteral("Minimum Aperture"), width), 2, 0);
    widthLayout->addWidget(MinApertureEd, 2, 1);
    widthLayout->addWidget(new QLabel(QStringLiteral("Maximum Aperture"), width), 3, 0);
    widthLayout->addWidget(MaxApertureEd, 3, 1);
    right->addWidget(width);

    auto *length = new QGroupBox(QStringLiteral("Line Length"), this);
    length->setObjectName(QStringLiteral("LineLengthGb"));
    auto *lengthLayout = new QGridLayout(length);
    RadiusCb = new QCheckBox(QStringLiteral("Radius Based"), length);
    RadiusCb->setObjectName(QStringLiteral("RadiusCb"));
    MinRadiusEd = MakeNumberEdit(length, QStringLiteral("MinRadiusEd"), RangeDecimals, -RangeLimit, RangeLimit);
    MaxRadiusEd = MakeNumberEdit(length, QStringLiteral("MaxRadiusEd"), RangeDecimals, -RangeLimit, RangeLimit);
    lengthLayout->addWidget(RadiusCb, 0, 0, 1, 2);
    lengthLayout->addWidget(new QLabel(QStringLiteral("Minimum Radius"), length), 1, 0);
    lengthLayout->addWidget(MinRadiusEd, 1, 1);
    lengthLayout->addWidget(new QLabel(QStringLiteral("Maximum Radius"), length), 2, 0);
    lengthLayout->addWidget(MaxRadiusEd, 2, 1);
    right->addWidget(length);
    right->addStretch(1);

    // The casts give the list a single element type, which the loop needs because radio buttons
    // and check boxes are different classes. Both radio buttons are connected, since only the one
    // the user presses sends clicked; the one it switches off does not.
    for (QAbstractButton *button :
         {static_cast<QAbstractButton *>(FixedLineWidthRb), static_cast<QAbstractButton *>(ApertureRb),
          static_cast<QAbstractButton *>(RadiusCb)})
        connect(button, &QAbstractButton::clicked, this, &TFractureFrm::FixedLineWidthRbClick);

    // Comes after the last control and the connections, because LoadItem writes to the controls
    // and the enabling depends on them.
    LoadItem();
}

TFractureFrm::~TFractureFrm() = default;

TldFracture &TFractureFrm::Fracture()
{
    // Valid because the constructor accepts only a TldFracture and passes it on to the base class.
    return static_cast<TldFracture &>(Item());
}

// Derives the enabling from the present state of the switches instead of flipping it, so it can be
// called at any time and as often as needed. A disabled edit keeps its number.
void TFractureFrm::FixedLineWidthRbClick()
{
    LineWidthEd->setEnabled(FixedLineWidthRb->isChecked());
    MinApertureEd->setEnabled(ApertureRb->isChecked());
    MaxApertureEd->setEnabled(ApertureRb->isChecked());
    MinRadiusEd->setEnabled(RadiusCb->isChecked());
    MaxRadiusEd->setEnabled(RadiusCb->isChecked());
}

void TFractureFrm::LoadItem()
{
    const TldFracture &item = Fracture();
    // A longer name from a file is shown and kept whole.
    NameEd->setMaxLength(std::max(60, int(item.EntName.size())));
    // The limit must be raised before this call, because QLineEdit cuts text at its maximum
    // length. A name of 75 characters lifts the limit to 75; a short name leaves it at 60.
    NameEd->setText(item.EntName);
    Position->Load();
    FrameCb->setChecked(item.Border);
    (item.ColumnColor ? ColumnColorRb : FixedColorRb)->setChecked(true);
    LineColorBtn->SetColor(item.Foreground);
    ProjectedAziEd->setValue(ViewDirectionOf(item.ProjectedAzi));
    (item.ScaleAperture ? ApertureRb : FixedLineWidthRb)->setChecked(true);
    RadiusCb->setChecked(item.ScaleRadius);
    LineWidthEd->setValue(item.FixedWidth);
    MinApertureEd->setValue(item.MinAperture);
    MaxApertureEd->setValue(item.MaxAperture);
    MinRadiusEd->setValue(item.MinRadius);
    MaxRadiusEd->setValue(item.MaxRadius);
    // Setting a button from code sends no clicked signal, so the edits would keep their old
    // enabling without this call.
    FixedLineWidthRbClick();
}

// A range is checked only while its switch is on. An unused range may therefore be saved reversed,
// and it has to pass once the user turns its switch on.
bool TFractureFrm::Validate()
{
    // The width and length are shares of these ranges, so they need a width.
    if (ApertureRb->isChecked() && !(MaxApertureEd->value() > MinApertureEd->value()))
        return Refuse(MaxApertureEd, QStringLiteral("The maximum aperture must be greater than the minimum aperture."));
    // Equal bounds are refused as well: 5 to 5 fails, 5 to 5.1 passes.
    if (RadiusCb->isChecked() && !(MaxRadiusEd->value() > MinRadiusEd->value()))
        return Refuse(MaxRadiusEd, QStringLiteral("The maximum radius must be greater than the minimum radius."));
    return true;
}

void TFractureFrm::SaveItem()
{
    TldFracture &item = Fracture();
    Position->Save();
    // The edit itself keeps the text as typed; surrounding spaces are dropped here.
    item.EntName = NameEd->text().trimmed();
    item.Border = FrameCb->isChecked();
    item.ColumnColor = ColumnColorRb->isChecked();
    item.Foreground = LineColorBtn->Color();
    // Converts back from the shown view direction. Storing the edit's number directly would turn
    // the section by 90 degrees with each load and save.
    item.ProjectedAzi = ProjectedAziOf(ProjectedAziEd->value());
    item.ScaleAperture = ApertureRb->isChecked();
    item.FixedWidth = LineWidthEd->value();
    item.MinAperture = MinApertureEd->value();
    item.MaxAperture = MaxApertureEd->value();
    item.ScaleRadius = RadiusCb->isChecked();
    item.MinRadius = MinRadiusEd->value();
    item.MaxRadius = MaxRadiusEd->value();
}

bool ShowFractureFrm(TldFracture &item)
{
    TFractureFrm dialog(item);
    return RunPropertyDialogFor(dialog);
}
