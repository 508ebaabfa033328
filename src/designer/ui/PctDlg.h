#pragma once
// "Header/Footer Graphic Setup": the edges of a title-page, header or footer
// picture, the picture itself (a raster file) and whether it is stretched.

#include "designer/ui/PropertyDialog.h"

#include <QImage>

class QCheckBox;
class QPushButton;
class TClickableImage;
class TPositionEdits;
class TldPicture;

class TPctDlg : public TPropertyDialog {
    Q_OBJECT
public:
    explicit TPctDlg(TldPicture &item, QWidget *parent = nullptr);

    TPositionEdits *Position = nullptr;
    TClickableImage *HEadImg = nullptr;
    QPushButton *SelectBTN = nullptr;
    QCheckBox *StretchCb = nullptr;

    // The open-picture chooser; a chosen file is loaded and applied at once.
    void Browse();

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    void ShowThumbnail();

    TldPicture &LD;
    QImage m_picture;
    double m_aspect = 0;
};

bool ShowPctDlg(TldPicture &item);
