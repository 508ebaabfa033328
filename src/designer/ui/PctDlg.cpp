/*
 * Edits a picture item through working copies: LoadItem fills m_picture and m_aspect from the
 * item, Browse replaces them from a file, and SaveItem writes them back together with the edges
 * and the stretch choice. Saving goes through the base class's Apply, which calls Validate first;
 * Browse calls it too, so a chosen picture does not wait for the button.
 */
#include "designer/ui/PctDlg.h"

#include "design/ldHeaderObjs.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/HdrRectDlg.h"
#include "platform/UiServices.h"
#include "resources/EnRasterTools.h"
#include "resources/ui/LineTypeDialog.h"
#include "shell/ZardozFrm.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {
// Descriptions and patterns alternate between bars, with semicolons between the patterns of one
// entry; a new type also belongs in the first entry, which lists the raster types together.
const QString PictureFilter = QStringLiteral(
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*");
}

TPctDlg::TPctDlg(TldPicture &item, QWidget *parent)
    : TPropertyDialog(item, QStringLiteral("Header/Footer Graphic Setup"),
                      QStringLiteral("log_designer_header_footer_pictures"), parent),
      LD(item)
{
    setObjectName(QStringLiteral("PctDlg"));
    auto *row = new QHBoxLayout;
    Position = new TPositionEdits(item, TPositionEdits::AllFour, this);
    row->addWidget(Position);
    auto *right = new QVBoxLayout;
    HEadImg = new TClickableImage(this);
    HEadImg->setObjectName(QStringLiteral("HEadImg"));
    HEadImg->setFixedSize(120, 90);
    HEadImg->setFrameStyle(QFrame::Box | QFrame::Plain);
    HEadImg->setAlignment(Qt::AlignCenter);
    HEadImg->setCursor(Qt::PointingHandCursor);
    right->addWidget(HEadImg);
    SelectBTN = new QPushButton(QStringLiteral("&Browse for Image"), this);
    SelectBTN->setObjectName(QStringLiteral("SelectBTN"));
    right->addWidget(SelectBTN);
    StretchCb = new QCheckBox(QStringLiteral("&Stretch To &Fit"), this);
    StretchCb->setObjectName(QStringLiteral("StretchCb"));
    right->addWidget(StretchCb);
    right->addStretch(1);
    row->addLayout(right);
    Body()->addLayout(row);

    connect(HEadImg, &TClickableImage::clicked, this, &TPctDlg::Browse);
    connect(SelectBTN, &QPushButton::clicked, this, &TPctDlg::Browse);
    // Comes last because it fills the controls created above.
    LoadItem();
}

void TPctDlg::LoadItem()
{
    Position->Load();
    StretchCb->setChecked(LD.Stretch);
    m_picture = LD.Picture;
    m_aspect = LD.WHAspectRatio;
    ShowThumbnail();
}

void TPctDlg::ShowThumbnail()
{
    // Clears the label as well, so the thumbnail of an earlier picture does not linger after a
    // failed load.
    if (m_picture.isNull()) {
        HEadImg->setPixmap({});
        return;
    }
    HEadImg->setPixmap(QPixmap::fromImage(
        m_picture.scaled(HEadImg->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TPctDlg::Browse()
{
    FileRequest request;
    request.title = QStringLiteral("Open");
    request.filter = PictureFilter;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    // The old picture goes whatever the new file holds; a file that cannot be
    // loaded leaves no picture and the proportions as they were.
    m_picture = LoadGraphicFromFile(answer.path);
    // Width over height: 400 x 200 pixels give 2.0. The height test guards the division.
    if (!m_picture.isNull() && m_picture.height() > 0)
        m_aspect = double(m_picture.width()) / m_picture.height();
    ShowThumbnail();
    // When Validate refuses, for instance because of the edges, the new picture stays in m_picture
    // and is saved by the next Apply that succeeds.
    Apply();
}

bool TPctDlg::Validate()
{
    // Edges are checked before the picture. A refusal names the control at fault, and Refuse shows
    // the message, moves the focus there and returns false.
    const TEdgeRefusal refusal = CheckHeaderBoxEdges(*Position);
    if (refusal.control)
        return Refuse(refusal.control, refusal.message);
    if (m_picture.isNull() &&
        !ZardozConfirm(QStringLiteral("No Picture has been selected.\r\n\r\nDo you want to select a picture?")))
        return false;
    return true;
}

void TPctDlg::SaveItem()
{
    LD.Picture = m_picture;
    LD.WHAspectRatio = m_aspect;
    LD.Stretch = StretchCb->isChecked();
    // Has to precede the height calculation, which reads the edges from LD.Location. With a width
    // of 3000 and a ratio of 1.5, Bottom becomes Top + 2000, replacing the bottom edge that was
    // entered.
    Position->Save();
    // Without stretching the box keeps the picture's shape: its height follows
    // from its width.
    if (!LD.Stretch && !LD.Picture.isNull() && LD.WHAspectRatio > 0)
        LD.Location.Bottom =
            LD.Location.Top + int(std::lround((LD.Location.Right - LD.Location.Left) / LD.WHAspectRatio));
}

// True once any Apply succeeded, including the one made by Browse, even though the dialog is then
// ended with Close.
bool ShowPctDlg(TldPicture &item)
{
    TPctDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
