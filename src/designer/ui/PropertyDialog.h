#pragma once
// What every design item's property dialog shares: the Apply / Close / Help
// strip, loading the item into the controls, validating (the first failure
// shows its message, brings its page to the front and focuses the control),
// writing back into the item on Apply (any number of times), the placement
// beside the item, and the table from design item kind to dialog.
//
// A dialog derives from TPropertyDialog, puts its controls into Body(),
// loads the item at the end of its constructor (LoadItem), checks the
// controls in Validate (calling Refuse for the first failure) and writes them
// back in SaveItem. The base repaints the item and refreshes its item-list
// row after every successful Apply. A test builds the dialog on an item,
// fills the controls, calls Apply (or clicks ApplyBtn) and reads the item:
// nothing needs exec().
//
// An item kind without a dialog of its own gets the generic one
// (GenericItemDlg), which edits the item's name and rectangle.

#include "design/ldTypes.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TldBase;

class TPropertyDialog : public QDialog {
    Q_OBJECT
public:
    TPropertyDialog(TldBase &item, const QString &caption, const QString &helpTopic, QWidget *parent = nullptr);
    ~TPropertyDialog() override;

    TldBase &Item() { return m_item; }
    const TldBase &Item() const { return m_item; }
    // True once an Apply succeeded.
    bool Applied() const { return m_applied; }
    // Validates and writes back (the Apply button); false after a refusal.
    bool Apply();
    // Opens the dialog's help topic (the Help button).
    void ShowHelp();
    const QString &HelpTopic() const { return m_helpTopic; }

    QPushButton *ApplyBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QPushButton *HelpBtn = nullptr;

protected:
    // Where the dialog's own controls go, above the button strip.
    QVBoxLayout *Body() const { return m_body; }
    virtual void LoadItem() = 0;
    // Returns false after Refuse() when a value is not acceptable.
    virtual bool Validate() = 0;
    virtual void SaveItem() = 0;
    // Shows the message as a warning, brings the control's page forward and
    // focuses it; always false.
    bool Refuse(QWidget *control, const QString &message);

    void showEvent(QShowEvent *event) override;

private:
    TldBase &m_item;
    QString m_helpTopic;
    QVBoxLayout *m_body = nullptr;
    bool m_applied = false;
    bool m_positioned = false;
};

// Where a dialog goes beside an item (all in screen pixels): half an inch to
// the right of the item when it fits on the screen, else half an inch to its
// left when that fits, else at designed; the top centres the dialog
// vertically on the screen.
QPoint DialogPlacement(int itemLeft, int itemWidth, QSize dialog, QSize screen, int ppi, QPoint designed);
// Places a property dialog half an inch beside its item, vertically centred:
// the item's left edge is taken as a point of the window the dialog was
// opened from.
void PositionDialog(const TldBase &item, QWidget &dialog);
// Selects all text of the edit (combo box) and gives it the focus.
void FocusEdit(QLineEdit *edit);
void FocusCombo(QComboBox *combo);
// The caption turns black when enabled and grey when not; then the box's Enabled.
void EnableGroupBox(QGroupBox *box, bool enabled);
// Appends to target every string of source, in order, that target does not
// hold yet (found as the combo box finds text: case ignored).
void AddMissingStrings(const QStringList &source, QComboBox *target);

// Shows the dialog modally over the active window; true when an Apply succeeded.
bool RunPropertyDialogFor(TPropertyDialog &dialog);
// The dialog of a kind (the entry routine): registered into the design model's table.
using TPropertyDialogFactory = std::function<std::unique_ptr<TPropertyDialog>(TldBase &item)>;
void RegisterDesignDialog(DesignType kind, TPropertyDialogFactory factory);
// Registers every item dialog, and the generic dialog for every kind
// without one (start-up).
void RegisterPropertyDialogs();
