#pragma once
// Compares windows that a user meets side by side: the wizards' rows of Help,
// Back, Next and Cancel and their heading fonts, the dialogs' font, the
// stripes of the data viewers' grids, the spelling of Min and Max, the kind
// of control that picks Low or High, a unit beside a field's name, and icons
// on the standard buttons. Each window is looked at while it is shown; the
// differences are listed once all have been seen.

#include <QColor>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class QWidget;

class TSiblingLook {
public:
    // dataViewers: the classes of the windows that show a data file's records
    // in a grid as they are (the AGS and dBASE viewers unless given).
    explicit TSiblingLook(QStringList dataViewers = {});

    // Notes what window (shown, laid out) has that its siblings must share.
    void Add(QWidget &window, const QString &name);
    // One line per difference: "<window>: <how it differs> (<sibling>: <theirs>)".
    QStringList Differences() const;

private:
    struct Facts {
        QString name;
        bool dialog = false;
        double fontPoints = 0;
        // Wizards only: the bottom row's captions left to right, the row's
        // buttons that carry an icon or a drop-down, and the heading's
        // caption and comment sizes against the dialog's.
        std::optional<QStringList> wizardRow;
        QStringList decoratedRowButtons;
        double captionStep = 0;
        double commentStep = 0;
        // Any window showing a wizard heading: the comment's size, which is
        // the dialogs' font wherever the heading stands.
        std::optional<double> headingComment;
        // Data viewers only: the background of the first data rows, top down.
        std::optional<std::vector<QColor>> gridRows;
        bool gridColoursOwn = false;
        // Captions: "Min"/"Max" written with or without a full stop,
        // the class of the buttons choosing Low or High, field names with
        // and without a length unit, and standard buttons showing an icon.
        std::map<QString, QString> rangeSpelling;  // "Min." or "Min" -> the caption
        std::map<QString, QString> lowHighKind;    // caption -> class
        std::map<QString, bool> unitByField;       // field name -> has a unit
        QStringList iconButtons;
    };

    QStringList m_dataViewers;
    std::vector<Facts> m_windows;
};
