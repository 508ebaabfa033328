#pragma once
// Finds the texts of a shown window that are cut off: labels, buttons, check
// and radio boxes, group-box titles, tab texts, header sections and the
// window title. Data cells of grids are not looked at.

#include <QString>

#include <vector>

class QWidget;

struct UnfitText {
    QString widget;  // class and object name, or the path to the widget
    QString text;    // the text as the program set it
    int needed = 0;  // pixels the text needs
    int shown = 0;   // pixels it has
};

// Every text of window and its visible children that does not fit. A label
// that wraps on purpose is measured with its wrapping; a text the program
// elided itself fits what it was elided to.
std::vector<UnfitText> FindUnfitTexts(QWidget &window);

// One line for a report: "<window>: QLabel 'name' "text" needs 120 px, has 90".
QString DescribeUnfitText(const QString &window, const UnfitText &unfit);
