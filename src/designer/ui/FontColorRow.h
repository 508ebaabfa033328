#pragma once
// The "&Font" button of a text-printing column's dialog with the colour
// button beside it, both working on one copy of the column's font: the font
// dialog chooses face, size and styles, the colour button the colour.

#include "platform/Canvas.h"

#include <QWidget>

class QPushButton;
class ThxColorButton;

class TFontColorRow : public QWidget {
    Q_OBJECT
public:
    // fontButtonName names the font button for tests ("Button1", "FontBtn").
    TFontColorRow(const QString &fontButtonName, QWidget *parent);

    // The working copy of the font.
    const TFont &Font() const { return m_font; }
    void SetFont(const TFont &font);

    QPushButton *FontBtn = nullptr;
    ThxColorButton *FontColorBtn = nullptr;

signals:
    // The working font changed (its face, size, styles or colour).
    void Changed();

private:
    void PickFont();

    TFont m_font;
};
