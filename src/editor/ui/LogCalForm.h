#pragma once
// The raster log calibrator: the user clicks the picture rows of a known upper
// and lower depth, types the depths and chooses how the picture is clipped.
// The steps and the arithmetic are TLogCalibration's; this window shows the
// picture, turns clicks and keys into picture rows and asks for the depths.

#include "editor/LogCalibration.h"
#include "platform/UiServices.h"

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;
class TLogCalImage;

// True when the calibration was accepted; the four values are then the result.
bool ShowLogCalForm(const QString &fileName, double &Upper, double &Lower, int &HeaderPixels, int &FooterPixels,
                    int scrollIncrement, int sizeIncrement);

// The depth prompt beside the clicked row: a depth field, or with IsClip only
// the words "Clip Point". True on OK, with the typed depth in Depth.
bool ShowGetStubForm(int left, int top, bool IsClip, double &Depth);

// How the user wants the calibrated picture clipped; "Clip Based on
// Calibration Points" when the question cannot be asked.
TClipStyle AskClipStyle();
// The question AskClipStyle asks; its command ids are ClipStyleCommand(style).
MessageRequest ClipStyleRequest();
constexpr ModalResult ClipStyleCommand(TClipStyle style)
{
    return 100 + int(style);
}

class TGetStubForm : public QDialog {
    Q_OBJECT
public:
    TGetStubForm(bool IsClip, double Depth, QWidget *parent = nullptr);
    ~TGetStubForm() override;

    // The typed depth; valid after OK.
    double Depth() const { return m_depth; }
    QLabel *lblDepth() const { return m_label; }
    QLineEdit *edtDepth() const { return m_edit; }

    // OK takes a depth only when the field reads as a number.
    void accept() override;

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    bool m_isClip = false;
    double m_depth = 0;
};

class TLogCalForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogCalForm(QWidget *parent = nullptr);
    ~TLogCalForm() override;

    // Loads the picture and fits it to the work space's width. False, after an
    // error notice, when the file gives no picture.
    bool load_bitmap(const QString &fileName);
    // The caller's calibration (equal pixel rows: none yet).
    void StartCalibration(double upper, double lower, int headerPixels, int footerPixels);
    void SetScrollIncrement(int increment);
    void SetSizeIncrement(int increment);

    // One step at a picture row; promptTop is the screen y for the depth prompt.
    void Step(int row, int promptTop);
    // A click on the picture at a point of Image.
    void ImgMouseDown(QPoint at);
    // "Image Size (%):" changed: the picture is redrawn at value / 100.
    void SizeChange(int value);

    const TLogCalibration &Calibration() const { return m_cal; }
    bool ok() const { return m_cal.Done(); }
    double ZoomFactor() const { return m_scale; }
    const QImage &Picture() const { return m_dib; }

    QLabel *Prompt() const { return m_prompt; }
    QScrollArea *WorkSpace() const { return m_workSpace; }
    QWidget *Image() const;
    QSpinBox *Size() const { return m_size; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // True when the key was one of the calibrator's own.
    bool HandleKey(int key);
    // The zoom at which the picture fills the work space's width.
    double FittingScale();
    void UpdatePrompt();

    TLogCalibration m_cal;
    QImage m_dib;
    double m_scale = 1;
    int m_scrollIncrements = 16;

    QLabel *m_prompt = nullptr;
    QScrollArea *m_workSpace = nullptr;
    TLogCalImage *m_image = nullptr;
    QSpinBox *m_size = nullptr;
};
