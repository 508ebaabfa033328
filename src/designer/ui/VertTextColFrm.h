#pragma once
// "Vertical Text Column Setup": the property dialog of a vertical text
// column, which prints each interval's text turned a quarter turn with
// arrows or bars to the interval's ends: the common text column settings
// plus the background colour, the reading direction, the arrows and their
// end style, with a preview of the column.

#include "designer/ui/TextColumnDlgBase.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class ThxColorButton;
class TldVerticalText;

class TVertTextColFrm : public TTextColumnDlgBase {
    Q_OBJECT
public:
    explicit TVertTextColFrm(TldVerticalText &item, QWidget *parent = nullptr);

    ThxColorButton *BGColorBtn = nullptr;
    QRadioButton *TextDownRb = nullptr;
    QRadioButton *TextUpRb = nullptr;
    QCheckBox *PlotArrowsCb = nullptr;
    QComboBox *ArrowStyleCmb = nullptr;
    QWidget *PB = nullptr;  // the preview

    // The preview as it stands, into the rectangle of the canvas.
    void PaintPreview(Canvas &canvas, const TRect &rect) const;

protected:
    void LoadItem() override;
    bool Validate() override;
    void SaveItem() override;

private:
    TldVerticalText &Column();
    // The end style shown; a style the list does not offer stays as it is.
    TArrowStyle ShownArrowStyle() const;
    void OptionsChanged();
};

bool ShowVertTextColFrm(TldVerticalText &item);
