#pragma once
// The line-type dialog ("Select Line Properties ..."): 25 framed samples, five
// styles by widths 1 to 5, a colour panel and an optional "Wavy Line" box; and
// the calls through which property dialogs run it and show a line.

#include "resources/LineType.h"

#include <QDialog>
#include <QLabel>

#include <array>

class QCheckBox;
class QPushButton;
struct TldPen;

// An image control that reports clicks: the samples and the colour panel.
class TClickableImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TLineTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TLineTypeDialog(QWidget *parent = nullptr);

    // Puts a choice into the controls and draws the samples.
    void Load(const TLineTypeChoice &choice);
    const TLineTypeChoice &Choice() const { return m_choice; }

    TClickableImage *Sample(TPenStyle style, int width) const;
    TClickableImage *ColorButton() const { return m_colorButton; }
    QCheckBox *WavyLineCb() const { return m_wavyLineCb; }
    QPushButton *OkButton() const { return m_okButton; }
    QPushButton *CancelButton() const { return m_cancelButton; }

    // Draws the 25 samples from the current choice.
    void Redraw();

private:
    void PickSample(TPenStyle style, int width);
    void PickLineColor();
    void ShowColor();

    TLineTypeChoice m_choice;
    std::array<std::array<TClickableImage *, LineSampleMaxWidth>, 5> m_samples{};
    TClickableImage *m_colorButton = nullptr;
    QCheckBox *m_wavyLineCb = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Runs the dialog on the line; true on OK, when the line takes the choice.
// Without showWavy the line comes back straight.
bool SelectLineType(LType &line, bool showWavy, QWidget *parent = nullptr);

// The line as a sample over the whole image (not selected, enabled).
void DrawLineTypeImage(QLabel &image, const LType &line);

// Edits a design pen (style, width, colour; its wave stays as it is) and, on
// OK, shows it in the sample image when one is given. True on OK.
bool EditPen(TldPen &pen, QLabel *sample, QWidget *parent = nullptr);
