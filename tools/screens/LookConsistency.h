#pragma once
// Checks that a dialog looks like its siblings: OK, Cancel, Close, Help and a
// wizard's steps in one button box at the bottom in the desktop's order, as
// plain captioned buttons; "OK" spelled so, length units named as the units
// setting names them, one point size for the dialog's texts. Every window
// writes its captions alike (one blank between words, none before a colon, no
// quotation marks around a caption), shows dates in the user's one format and
// keeps its grids in the desktop's colours.

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// Each way window differs from the other dialogs, one line each; empty when
// it agrees or is no dialog.
// inches: the units setting the window was built under.
QStringList FindInconsistencies(QWidget &window, bool inches);

// Compares the windows of a run with one another: the font of each dialog,
// the fonts of each wizard's header and the side of its Help button. Each
// window that differs from most of its siblings in one of them is a finding.
class TSiblingLook {
public:
    // Notes what window shows; call while it is shown and laid out.
    void Record(QWidget &window, const QString &name);
    // One line per window that differs from most of its siblings.
    QStringList Findings() const;

private:
    struct Trait {
        QString aspect;  // what is compared, e.g. "dialog font"
        QString value;
        QString window;
    };
    std::vector<Trait> m_traits;
};
