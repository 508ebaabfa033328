#pragma once
// The small picker of a fill: one of the eight brush styles (solid, clear and
// the six hatches) in a colour, and the routine that paints a fill sample as
// the crossplot column draws its fills.

#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/PenStyle.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QListWidget;
class QPushButton;
class ThxColorButton;

// Paints a fill sample over the rectangle: white first, then the rectangle
// filled in the style (clear fills white) and outlined in the colour (black
// for white, so a white fill still shows its edge).
void DrawFillStyleSample(Canvas &canvas, const TRect &rect, TColor color, TBrushStyle style);
// A sample of that size as a picture.
QImage FillStyleSampleImage(QSize size, TColor color, TBrushStyle style);
// Shows the sample over the whole picture of the label.
void DrawFillStyleImage(QLabel &image, TColor color, TBrushStyle style);

// "Fill Style + Color": a list of the eight brush styles drawn in the chosen
// colour and the colour button.
class TFillStyleFrm : public QDialog {
    Q_OBJECT
public:
    explicit TFillStyleFrm(QWidget *parent = nullptr);
    ~TFillStyleFrm() override;

    // The choice into the controls (an unknown style selects nothing).
    void Load(TColor color, TBrushStyle style);
    TColor Color() const;
    // The selected style; -1 when none is selected.
    int StyleIndex() const;

    ThxColorButton *ColorBtn = nullptr;
    QListWidget *PatternList = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitItemHeight();
};

// Runs the picker on the fill; on OK the colour and style take the choice
// and the result is true.
bool ShowFillStyleFrm(TColor &color, TBrushStyle &style, QWidget *parent = nullptr);
