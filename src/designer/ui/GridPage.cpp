/*
 * Edits a value grid and a depth grid on working copies, with no access to the item itself. Load
 * fills the copies and the controls, and UpdateEnabling then sets what can be used. On an Apply,
 * SaveToWorking must run before UnusableInterval, which reads the linear flag it sets. Check boxes
 * and numbers reach the copies only in SaveToWorking, while a pen is edited directly in its copy.
 * An interval of 0 stands for a switched-off interval in both directions.
 */
#include "designer/ui/GridPage.h"

#include "designer/ui/DialogControls.h"
#include "designer/ui/PropertyDialog.h"
#include "resources/ui/LineTypeDialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

constexpr QSize PenPictureSize(96, 20);
constexpr double DepthIntervalMax = 999999.99;

QCheckBox *MakeCheck(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QGroupBox *MakeGroup(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QSpinBox *MakeDivisionEdit(QWidget *parent, const char *name, int maximum)
{
    auto *edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The range starts at 0 because Load has to show a switched-off interval, which is stored as
    // 0. A 0 in a checked interval is caught later by UnusableInterval.
    edit->setRange(0, maximum);
    return edit;
}

// An interval group: its step edit and the picture of its pen.
TClickableImage *FillInterval(QGroupBox *group, const QString &stepCaption, QWidget *stepEdit, const char *imageName)
{
    auto *form = new QFormLayout(group);
    form->addRow(stepCaption, stepEdit);
    // The panel is a child of the group, so disabling the group disables the picture with it.
    auto *panel = new TLinePanel(QString::fromLatin1(imageName), PenPictureSize, group);
    form->addRow(QStringLiteral("Style + Color"), panel);
    return panel->Image();
}

}  // namespace

TLinePanel::TLinePanel(const QString &imageName, QSize pictureSize, QWidget *parent)
    : QFrame(parent), m_image(new TClickableImage(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    m_image->setObjectName(imageName);
    m_image->setFixedSize(pictureSize);
    m_image->setCursor(Qt::PointingHandCursor);
    // Mouse events go to the picture and not to the frame around it, so the frame has to watch the
    // picture to know when to sink.
    m_image->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_image);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool TLinePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_image) {
        if (event->type() == QEvent::MouseButtonPress)
            setFrameShadow(QFrame::Sunken);
        else if (event->type() == QEvent::MouseButtonRelease)
            setFrameShadow(QFrame::Raised);
    }
    // The event is only observed: the base filter returns false, so the picture still receives it
    // and can report its click.
    return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TGridPage::TGridPage(int valueDivisionMax, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GridPage"));

    // The value grid: vertical lines in divisions across the column.
    ValueGridCB = MakeCheck(this, "ValueGridCB", QStringLiteral("&Plot Value Grid"));
    MajValueCb = MakeCheck(this, "MajValueCb", QStringLiteral("Major Interval"));
    MajValueGb = MakeGroup(this, "MajValueGb");
    MajValueEd = MakeDivisionEdit(MajValueGb, "MajValueEd", valueDivisionMax);
    MajValueImg = FillInterval(MajValueGb, QStringLiteral("Divisions"), MajValueEd, "MajValueImg");
    MinValueCb = MakeCheck(this, "MinValueCb", QStringLiteral("Minor Intervals"));
    MinValueGb = MakeGroup(this, "MinValueGb", QStringLiteral("Minor Intervals Within Major Interval"));
    MinValueEd = MakeDivisionEdit(MinValueGb, "MinValueEd", valueDivisionMax);
    MinValueImg = FillInterval(MinValueGb, QStringLiteral("Divisions"), MinValueEd, "MinValueImg");

    auto *valueColumn = new QVBoxLayout;
    valueColumn->addWidget(ValueGridCB);
    valueColumn->addWidget(MajValueCb);
    valueColumn->addWidget(MajValueGb);
    valueColumn->addWidget(MinValueCb);
    valueColumn->addWidget(MinValueGb);
    valueColumn->addStretch(1);

    // The depth grid: horizontal lines at depth intervals.
    DepthGridCb = MakeCheck(this, "DepthGridCb", QStringLiteral("&Plot Depth Grid"));
    // The depth interval boxes lie inside this group, so the depth switch reaches them through it.
    // The value interval boxes stand directly on the page, which is why UpdateEnabling sets those
    // one by one.
    DepthGb = MakeGroup(this, "DepthGb");
    MajDepthCb = MakeCheck(DepthGb, "MajDepthCb", QStringLiteral("Major Interval"));
    MajDepthGb = MakeGroup(DepthGb, "MajDepthGb");
    MajDepthEd = MakeNumberEdit(MajDepthGb, QStringLiteral("MajDepthEd"), 2, 0.0, DepthIntervalMax);
    MajDepthImg = FillInterval(MajDepthGb, QStringLiteral("Depth Units"), MajDepthEd, "MajDepthImg");
    MinDepthCb = MakeCheck(DepthGb, "MinDepthCb", QStringLiteral("Minor Intervals"));
    MinDepthGb = MakeGroup(DepthGb, "MinDepthGb", QStringLiteral("Minor Interval"));
    MinDepthEd = MakeNumberEdit(MinDepthGb, QStringLiteral("MinDepthEd"), 2, 0.0, DepthIntervalMax);
    MinDepthImg = FillInterval(MinDepthGb, QStringLiteral("Depth Units"), MinDepthEd, "MinDepthImg");

    auto *depthBox = new QVBoxLayout(DepthGb);
    depthBox->addWidget(MajDepthCb);
    depthBox->addWidget(MajDepthGb);
    depthBox->addWidget(MinDepthCb);
    depthBox->addWidget(MinDepthGb);
    auto *depthColumn = new QVBoxLayout;
    depthColumn->addWidget(DepthGridCb);
    depthColumn->addWidget(DepthGb);
    depthColumn->addStretch(1);

    // Neither Load nor SaveToWorking touches this box; its checked state is left to the owner of
    // the page.
    GridOnTopCb = MakeCheck(this, "GridOnTopCb", QStringLiteral("Grids On Top"));

    auto *columns = new QHBoxLayout;
    columns->addLayout(valueColumn, 1);
    columns->addLayout(depthColumn, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(GridOnTopCb);

    // The clicked signal comes from the user only, not from setChecked. Load and UpdateEnabling
    // can therefore set these boxes without raising Changed, and a slot that calls UpdateEnabling
    // does not start itself again.
    for (QCheckBox *box : {ValueGridCB, MajValueCb, MinValueCb, DepthGridCb, MajDepthCb, MinDepthCb})
        connect(box, &QCheckBox::clicked, this, &TGridPage::Changed);
    // Each picture is tied to the pen it shows. The pen is a member of a working grid that lives
    // as long as the page, so the reference handed on stays valid.
    connect(MajValueImg, &TClickableImage::clicked, this, [this] { EditGridPen(m_value.majPen, MajValueImg); });
    connect(MinValueImg, &TClickableImage::clicked, this, [this] { EditGridPen(m_value.minPen, MinValueImg); });
    connect(MajDepthImg, &TClickableImage::clicked, this, [this] { EditGridPen(m_depth.majPen, MajDepthImg); });
    connect(MinDepthImg, &TClickableImage::clicked, this, [this] { EditGridPen(m_depth.minPen, MinDepthImg); });
}

TGridPage::~TGridPage() = default;

// Setting the boxes here raises no Changed, so the enabled states do not follow by themselves:
// UpdateEnabling has to be called afterwards.
void TGridPage::Load(const THorzGrid &value, const TVertGrid &depth)
{
    m_value.CopyFrom(value);
    m_depth.CopyFrom(depth);

    ValueGridCB->setChecked(m_value.plotted);
    MajValueCb->setChecked(m_value.maj > 0);
    MajValueEd->setValue(m_value.maj);
    // The stored minor count covers the whole column, so with maj 5 and min 20 the edit shows 20 /
    // 5 = 4. Without a major interval there is nothing to divide by and the count is shown as it
    // is.
    MinValueCb->setChecked(m_value.min > 0);
    // The edit shows minor divisions per major interval.
    MinValueEd->setValue(m_value.maj < 1 ? m_value.min : m_value.min / m_value.maj);

    DepthGridCb->setChecked(m_depth.plotted);
    MajDepthCb->setChecked(m_depth.maj > 0);
    MajDepthEd->setValue(m_depth.maj);
    MinDepthCb->setChecked(m_depth.min > 0);
    MinDepthEd->setValue(m_depth.min);

    PaintPens();
}

// Public because ValueGrid and DepthGrid hand out the working grids: a pen changed through them
// does not show until this runs.
void TGridPage::PaintPens()
{
    DrawLineTypeImage(*MajValueImg, m_value.majPen.AsLine());
    DrawLineTypeImage(*MinValueImg, m_value.minPen.AsLine());
    DrawLineTypeImage(*MajDepthImg, m_depth.majPen.AsLine());
    DrawLineTypeImage(*MinDepthImg, m_depth.minPen.AsLine());
}

void TGridPage::UpdateEnabling(bool logarithmic)
{
    // A logarithmic value grid draws every decade and its 2..9 lines: both
    // intervals are on and their counts mean nothing.
    if (logarithmic) {
        // Checked before the states are read below, so that both intervals count as on. They stay
        // checked when the scale goes back to linear.
        MajValueCb->setChecked(true);
        MinValueCb->setChecked(true);
    }
    const bool value = ValueGridCB->isChecked();
    const bool major = value && MajValueCb->isChecked();
    const bool minor = value && MinValueCb->isChecked();
    MajValueCb->setEnabled(value && !logarithmic);
    MinValueCb->setEnabled(value && !logarithmic);
    // The pictures depend on the interval but not on the scale: the pens of a logarithmic grid can
    // still be chosen.
    MajValueImg->setEnabled(major);
    MinValueImg->setEnabled(minor);
    EnableGroupBox(MajValueGb, major);
    EnableGroupBox(MinValueGb, minor);
    // Set after the group calls, so the scale has the last word on the counts whatever those calls
    // did to the edits.
    MajValueEd->setEnabled(!logarithmic);
    MinValueEd->setEnabled(!logarithmic);

    const bool depth = DepthGridCb->isChecked();
    EnableGroupBox(DepthGb, depth);
    // An inner group needs both switches: a checked interval stays disabled while the depth grid
    // is off.
    EnableGroupBox(MajDepthGb, depth && MajDepthCb->isChecked());
    EnableGroupBox(MinDepthGb, depth && MinDepthCb->isChecked());

    GridOnTopCb->setEnabled(value || depth);
}

void TGridPage::SaveToWorking(bool logarithmic)
{
    // A grid with neither interval checked has no lines to draw, so it is stored as not plotted
    // even if its own box is checked.
    m_depth.plotted = DepthGridCb->isChecked() && (MajDepthCb->isChecked() || MinDepthCb->isChecked());
    // Storing 0 for an unchecked interval is what lets Load restore the box, since it checks the
    // box only for a value above 0. The number in the edit itself is left alone.
    m_depth.maj = MajDepthCb->isChecked() ? MajDepthEd->value() : 0.0;
    m_depth.min = MinDepthCb->isChecked() ? MinDepthEd->value() : 0.0;

    m_value.plotted = ValueGridCB->isChecked() && (MajValueCb->isChecked() || MinValueCb->isChecked());
    // Undoes the division in Load: 5 major divisions with 4 minor ones each are stored as maj 5
    // and min 20. The product is formed in 64 bits and capped at the largest int, so 100000 times
    // 100000 gives 2147483647 and not an overflow.
    m_value.maj = MajValueCb->isChecked() ? MajValueEd->value() : 0;
    // The grid counts minor divisions across the whole column.
    if (!MinValueCb->isChecked())
        m_value.min = 0;
    else if (MajValueEd->value() < 1)
        m_value.min = MinValueEd->value();
    else
        m_value.min =
            int(std::min<qint64>(qint64(MinValueEd->value()) * MajValueEd->value(), std::numeric_limits<int>::max()));
    m_value.linear = !logarithmic;
}

// Returns the edit at fault so that the caller can point the user to it. Checks run from value to
// depth and from major to minor, and the first failure ends them; message is written only in that
// case.
QWidget *TGridPage::UnusableInterval(QString &message) const
{
    // A logarithmic value grid follows the decades and ignores its counts,
    // which cannot be edited then.
    if (ValueGridCB->isChecked() && m_value.linear) {
        if (MajValueCb->isChecked() && MajValueEd->value() <= 0) {
            message = QStringLiteral("The number of major value grid divisions must be greater than 0.");
            return MajValueEd;
        }
        if (MinValueCb->isChecked() && MinValueEd->value() <= 0) {
            message = QStringLiteral("The number of minor value grid divisions must be greater than 0.");
            return MinValueEd;
        }
    }
    // Not tied to the scale: depth steps are checked for a logarithmic column as well.
    if (DepthGridCb->isChecked()) {
        if (MajDepthCb->isChecked() && MajDepthEd->value() <= 0) {
            message = QStringLiteral("The major depth grid interval must be greater than 0.");
            return MajDepthEd;
        }
        if (MinDepthCb->isChecked() && MinDepthEd->value() <= 0) {
            message = QStringLiteral("The minor depth grid interval must be greater than 0.");
            return MinDepthEd;
        }
    }
    return nullptr;
}

void TGridPage::EditGridPen(TldPen &pen, TClickableImage *picture)
{
    // The dialog gets the working pen itself, not a copy, so SaveToWorking has no pens to collect.
    EditPen(pen, picture, this);
}
