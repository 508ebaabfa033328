#pragma once
// Finds the texts of a shown window that are cut off: labels, buttons, check
// and radio boxes, group-box titles, tab texts, header sections, the cells of
// trees, lists and grids, the choice a combo box shows, line edits scrolled
// so that their start is hidden, and the window title.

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
// that wraps on purpose is measured with its wrapping; a label showing an
// ellipsis where text was left out is cut, whoever elided it.
std::vector<UnfitText> FindUnfitTexts(QWidget &window);

// One line for a report: "<window>: QLabel 'name' "text" needs 120 px, has 90".
QString DescribeUnfitText(const QString &window, const UnfitText &unfit);
