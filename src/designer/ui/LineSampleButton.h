#pragma once
// The line sample of the line-like item dialogs: an image of the working line
// on a panel that looks pressed while the mouse button is down on it; a click
// runs the line dialog on the working line and repaints the sample on OK.

#include "resources/ui/LineTypeDialog.h"
#include "resources/XmlHelpers.h"
#include "shell/TypeDefs.h"

#include <QFrame>

class TLineSampleButton : public QFrame {
    Q_OBJECT
public:
    // showWavy offers the line dialog's wavy-line box.
    TLineSampleButton(bool showWavy, QWidget *parent);

    TClickableImage *LineImg = nullptr;

    const LType &Line() const { return m_line; }
    void SetLine(const LType &line);
    // The pen into the working line; its wave only where the wavy box is offered.
    void LoadPen(const TldPen &pen);
    // Style, width and colour into the pen, and the wave where the wavy box is
    // offered (elsewhere the pen keeps its own).
    void SavePen(TldPen &pen) const;
    // The line dialog on the working line (a click does this); true on OK.
    bool Edit();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Paint();

    LType m_line;
    bool m_showWavy;
};
