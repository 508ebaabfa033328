#pragma once
// Two edits the compile dialogs share: a file name edit with a browse button,
// and an edit of a real number in the user's number format.

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "platform/UiServices.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QToolButton;

// The file filter of log designs, newest kind first.
inline const QString kDesignFileFilter =
    QStringLiteral("Log Design (*.LDFX8)|*.ldfx8|Log Design 7 (*.ldfx)|*.ldfx|Older Log Designs (*.ldf)|*.ldf");

// The header and footer choices of a page, in the order of their kinds.
const QStringList &HeaderChoices();  // "No Header", "Header 1", "Header 2"
const QStringList &FooterChoices();  // "No Footer", "Footer 1", "Footer 2"
// A named list of the items.
QComboBox *ChoiceCombo(QWidget *parent, const QString &name, const QStringList &items);
// Sets a path the program or a chooser gives: it shows from its start, where
// the folders tell where it is, as a line edit would otherwise scroll to its end.
inline void SetPathText(QLineEdit &edit, const QString &path)
{
    edit.setText(path);
    edit.setCursorPosition(0);
}
// A titled group of radio buttons, one per choice, with the ids 0, 1, ... in
// `group` and the names name0, name1, ...; `stretch` keeps them at the top.
QGroupBox *RadioGroup(QWidget *parent, const QString &name, const QString &title, const QStringList &choices,
                      QButtonGroup *&group, bool stretch = true);

// A file name typed or chosen through the file chooser of UiServices.
class TFileNameEdit : public QWidget {
    Q_OBJECT
public:
    TFileNameEdit(const QString &name, FileDialogMode mode, QWidget *parent = nullptr);

    QString text() const { return m_edit->text(); }
    // A path given by the program or the chooser shows from its start, where
    // the folders tell where it is; one being typed keeps its cursor.
    void setText(const QString &text)
    {
        if (text != m_edit->text())
            SetPathText(*m_edit, text);
    }
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_browse; }

    // "Description (*.x)|*.x|..." and the extension given to a bare name.
    QString Filter;
    QString DefaultExt;
    QString Title = QStringLiteral("Select");
    QString InitialDir;
    bool MustExist = false;
    // The filter shown first, counted from 1; the chooser leaves the one last used.
    int FilterIndex = 1;

    // Shows the chooser; a chosen file replaces the text.
    void Browse();

signals:
    void textChanged(const QString &text);

private:
    QLineEdit *m_edit;
    QToolButton *m_browse;
    FileDialogMode m_mode;
};

// A real number with up to Decimals decimals, shown and read in the user's
// format; text that is no number reads as 0.
class TFloatEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFloatEdit(const QString &name, int decimals = 9, QWidget *parent = nullptr);
    double Value() const;
    void SetValue(double value);

private:
    int m_decimals;
};
