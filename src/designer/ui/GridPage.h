#pragma once
// The grid page that the curve, bargraph, crossplot and tadpole dialogs
// share: the value grid (vertical lines across the column, in major
// divisions and minor divisions per major one) and the depth grid (lines at
// depth intervals), each with its pens, and "Grids On Top". The page edits
// working copies of the item's grids; the dialog copies them into the item
// on a valid Apply.
//
// With a logarithmic scale the value grid follows the decades: its division
// counts cannot be edited and both interval boxes are checked.

#include "resources/GridSettings.h"

#include <QFrame>
#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QSpinBox;
class TClickableImage;

// A line picture in a raised panel that sinks while the mouse is pressed on
// the picture, as a button does. The picture reports the click.
class TLinePanel : public QFrame {
    Q_OBJECT
public:
    // The picture is made here, named, and sized to the given pixels.
    TLinePanel(const QString &imageName, QSize pictureSize, QWidget *parent = nullptr);
    TClickableImage *Image() const { return m_image; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TClickableImage *m_image;
};

class TGridPage : public QWidget {
    Q_OBJECT
public:
    // valueDivisionMax: the upper bound of the two division edits.
    explicit TGridPage(int valueDivisionMax, QWidget *parent = nullptr);
    ~TGridPage() override;

    // Copies of the grids into the working grids and the controls.
    void Load(const THorzGrid &value, const TVertGrid &depth);
    // The enabling rules; logarithmic is the dialog's logarithm switch.
    void UpdateEnabling(bool logarithmic);
    // The controls into the working grids (the first step of an Apply, before
    // any check); the value grid's linear = not logarithmic.
    void SaveToWorking(bool logarithmic);
    // The first interval of a switched-on grid that the compiled column
    // cannot draw (a step of 0 or less); null when every interval is usable.
    QWidget *UnusableInterval(QString &message) const;

    // The four pen pictures from the working grids.
    void PaintPens();

    THorzGrid &ValueGrid() { return m_value; }
    TVertGrid &DepthGrid() { return m_depth; }

    QCheckBox *ValueGridCB = nullptr;
    QCheckBox *MajValueCb = nullptr;
    QCheckBox *MinValueCb = nullptr;
    QGroupBox *MajValueGb = nullptr;
    QGroupBox *MinValueGb = nullptr;
    QSpinBox *MajValueEd = nullptr;
    QSpinBox *MinValueEd = nullptr;
    TClickableImage *MajValueImg = nullptr;
    TClickableImage *MinValueImg = nullptr;

    QCheckBox *DepthGridCb = nullptr;
    QGroupBox *DepthGb = nullptr;
    QCheckBox *MajDepthCb = nullptr;
    QCheckBox *MinDepthCb = nullptr;
    QGroupBox *MajDepthGb = nullptr;
    QGroupBox *MinDepthGb = nullptr;
    QDoubleSpinBox *MajDepthEd = nullptr;
    QDoubleSpinBox *MinDepthEd = nullptr;
    TClickableImage *MajDepthImg = nullptr;
    TClickableImage *MinDepthImg = nullptr;

    QCheckBox *GridOnTopCb = nullptr;

signals:
    // A grid or interval box was clicked: the dialog runs its update routine.
    void Changed();

private:
    // Runs the line dialog on a pen of a working grid; the picture follows.
    void EditGridPen(TldPen &pen, TClickableImage *picture);

    THorzGrid m_value;
    TVertGrid m_depth;
};
