#pragma once
// The colour swatch button: shows its colour with a drop-down arrow and opens
// its own colour dialog when clicked.

#include "platform/Compat.h"

#include <QFrame>

#include <vector>

class QColorDialog;

class ThxColorButton : public QFrame {
    Q_OBJECT
public:
    explicit ThxColorButton(QWidget *parent = nullptr);
    ~ThxColorButton() override;

    TColor Color() const { return FColor; }
    // Nothing happens for the same colour; otherwise OnChange and a repaint.
    void SetColor(TColor value);
    TColor BackgroundColor() const { return FBackgroundColor; }
    void SetBackgroundColor(TColor value);
    // The dialog's custom colours.
    std::vector<TColor> CustomColors() const;

    QColorDialog &ColorDlg() { return *m_colorDlg; }

    // Runs the colour dialog on the current colour, as a click does.
    void Click();

    QSize sizeHint() const override;

signals:
    void OnChange();
    void OnBeforeDisplay();
    void OnAfterDisplay();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColorDialog *m_colorDlg;  // a child, so it opens over the button's window
    TColor FColor;
    TColor FBackgroundColor;
};
