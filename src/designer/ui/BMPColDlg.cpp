/*
 * Lets the user edit one bitmap column. The constructor builds the controls and fills them from
 * the item; LoadItem and SaveItem copy the same values in opposite directions, so a new setting
 * needs a line in both. The check boxes, radio buttons, name and colour reach the item only in
 * SaveItem. Validate tests the name and edges, and UpdateEnabling keeps dependent controls in step
 * with the choices that govern them.
 */
#include "designer/ui/BMPColDlg.h"

#include "design/ldFillColumns.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/HXColorButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Joining the group makes a pair exclusive: checking one button unchecks the other. SaveItem
// relies on this when it reads only one button of each pair.
QRadioButton *Radio(QWidget *parent, QButtonGroup *group, const QString &caption, const char *name)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button);
    return button;
}

}  // namespace

TBMPColDlg::TBMPColDlg(TldRasterColumn &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Bitmap Column Setup"), QStringLiteral("log_designer_body_image"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("BMPColDlg"));
    auto *grid = new QGridLayout;
    auto *name = new QGroupBox(QStringLiteral("&Name"), this);
    auto *nameBox = new QVBoxLayout(name);
    NameEd = new QLineEdit(name);
    NameEd->setObjectName(QStringLiteral("NameEd"));
    NameEd->setMaxLength(60);
    // Routes the edit's events through eventFilter, which trims the name when the focus leaves.
    NameEd->installEventFilter(this);
    nameBox->addWidget(NameEd);
    grid->addWidget(name, 0, 0);
    Position = new TPositionEdits(item, TPositionEdits::LeftRight, this);
    Position->LeftIe->setObjectName(QStringLiteral("LeftEd"));
    Position->RightIe->setObjectName(QStringLiteral("RightEd"));
    grid->addWidget(Position, 1, 0);

    auto *insert = new QGroupBox(QStringLiteral("Insert Picture as"), this);
    auto *insertBox = new QVBoxLayout(insert);
    auto *insertGroup = new QButtonGroup(insert);
    ImbedRb = Radio(insert, insertGroup, QStringLiteral("Embed in Output Log (QDT8)"), "ImbedRb");
    LinkedRb = Radio(insert, insertGroup, QStringLiteral("Link to file"), "LinkedRb");
    insertBox->addWidget(ImbedRb);
    insertBox->addWidget(LinkedRb);
    grid->addWidget(insert, 0, 1);

    auto *fit = new QGroupBox(this);
    auto *fitBox = new QVBoxLayout(fit);
    auto *fitGroup = new QButtonGroup(fit);
    StretchRb = Radio(fit, fitGroup, QStringLiteral("&Stretch bitmaps to fit"), "StretchRb");
    AspectRatioRb = Radio(fit, fitGroup, QStringLiteral("Keep aspect ratio"), "AspectRatioRb");
    ClipCb = new QCheckBox(QStringLiteral("Clip to column"), fit);
    ClipCb->setObjectName(QStringLiteral("ClipCb"));
    auto *clipRow = new QHBoxLayout;
    // Indents the box under Keep aspect ratio, the choice that enables it.
    clipRow->addSpacing(20);
    clipRow->addWidget(ClipCb);
    fitBox->addWidget(StretchRb);
    fitBox->addWidget(AspectRatioRb);
    fitBox->addLayout(clipRow);
    grid->addWidget(fit, 1, 1);
    Body()->addLayout(grid);

    auto *frames = new QHBoxLayout;
    BorderCB = new QCheckBox(QStringLiteral("&Border around images"), this);
    BorderCB->setObjectName(QStringLiteral("BorderCB"));
    BorderColorBtn = new ThxColorButton(this);
    BorderColorBtn->setObjectName(QStringLiteral("BorderColorBtn"));
    FrameCb = new QCheckBox(QStringLiteral("&Frame around column"), this);
    FrameCb->setObjectName(QStringLiteral("FrameCb"));
    frames->addWidget(BorderCB);
    frames->addWidget(BorderColorBtn);
    frames->addSpacing(16);
    frames->addWidget(FrameCb);
    frames->addStretch(1);
    Body()->addLayout(frames);
    Body()->addStretch(1);

    // Listening to StretchRb covers the pair, since picking AspectRatioRb unchecks it and so
    // toggles it as well.
    connect(StretchRb, &QRadioButton::toggled, this, &TBMPColDlg::UpdateEnabling);
    connect(BorderCB, &QCheckBox::toggled, this, &TBMPColDlg::UpdateEnabling);
    // Must come after the controls are made, because it writes to them. The base constructor could
    // not do this, as neither the controls nor LD are set up at that point.
    LoadItem();
}

void TBMPColDlg::UpdateEnabling()
{
    // Disabling the box keeps its check, so the clip choice survives a switch to stretching and is
    // still saved.
    ClipCb->setEnabled(AspectRatioRb->isChecked());
    BorderColorBtn->setEnabled(BorderCB->isChecked());
}

bool TBMPColDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == NameEd && event->type() == QEvent::FocusOut)
        NameEd->setText(NameEd->text().trimmed());
    // The event is handed on after the trimming, not consumed here.
    return TPropertyDialog::eventFilter(watched, event);
}

void TBMPColDlg::LoadItem()
{
    Position->Load();
    NameEd->setText(LD.EntName);
    (LD.Imbed ? ImbedRb : LinkedRb)->setChecked(true);
    ClipCb->setChecked(LD.ClipWidth);
    (LD.Stretch ? StretchRb : AspectRatioRb)->setChecked(true);
    // The names cross: BorderCB, the border around images, is held in LD.Frame, and FrameCb, the
    // frame around the column, in LD.Border. SaveItem uses the same pairing; changing only one
    // side would swap the two settings.
    BorderCB->setChecked(LD.Frame);
    BorderColorBtn->SetColor(LD.Foreground);
    FrameCb->setChecked(LD.Border);
    // Needed although the signals are connected: both radio buttons start unchecked, so checking
    // AspectRatioRb does not toggle StretchRb, and a check box already in the wanted state sends
    // no signal.
    UpdateEnabling();
}

bool TBMPColDlg::Validate()
{
    // Apply through the Enter key leaves the name edit without trimming it.
    if (NameEd->text().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    // Comes after the name test, so a blank name is reported before the edges are looked at.
    if (!Position->LeftBeforeRight())
        return Refuse(Position->LeftIe,
                      QStringLiteral("The left edge value cannot be greater than the right edge value."));
    return true;
}

void TBMPColDlg::SaveItem()
{
    Position->Save();
    LD.EntName = NameEd->text();
    LD.Imbed = ImbedRb->isChecked();
    LD.ClipWidth = ClipCb->isChecked();
    LD.Stretch = StretchRb->isChecked();
    LD.Frame = BorderCB->isChecked();
    LD.Foreground = BorderColorBtn->Color();
    LD.Border = FrameCb->isChecked();
}

bool ShowBMPColDlg(TldRasterColumn &item)
{
    // The dialog holds a reference to the item, not a copy, so the item must stay alive until the
    // dialog has closed.
    TBMPColDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
