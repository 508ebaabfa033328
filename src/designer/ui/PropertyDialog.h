#pragma once
// What every design item's property dialog shares: the Apply / Close / Help
// strip, loading the item into the controls, validating (the first failure
// shows its message, brings its page to the front and focuses the control),
// writing back into the item on Apply (any number of times), the placement
// beside the item, and the table from design item kind to dialog.
//
// An item kind without a dialog of its own gets the generic one, which edits
// the item's name and rectangle.

#include "design/ldTypes.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
#include <QStringList>
class TldBase;

class TPropertyDialog : public QDialog {
    Q_OBJECT
public:
    TPropertyDialog(TldBase &item, const QString &caption, const QString &helpTopic, QWidget *parent = nullptr);
    ~TPropertyDialog() override;

    TldBase &Item() { return m_item; }
    // True once an Apply succeeded.
    bool Applied() const { return m_applied; }
    // Validates and writes back (the Apply button); false after a refusal.
    bool Apply();

protected:
    virtual void LoadItem() = 0;
    // Returns false after Refuse() when a value is not acceptable.
    virtual bool Validate() = 0;
    virtual void SaveItem() = 0;
    // Shows the message as a warning, brings the control's page forward and focuses it.
    bool Refuse(QWidget *control, const QString &message);

private:
    TldBase &m_item;
    bool m_applied = false;
};

// Places a property dialog half an inch beside its item, vertically centred.
void PositionDialog(const TldBase &item, QWidget &dialog);
void FocusEdit(QLineEdit *edit);
void FocusCombo(QComboBox *combo);
void EnableGroupBox(QGroupBox *box, bool enabled);
// Appends to target every string of source that target lacks (case ignored).
void AddMissingStrings(const QStringList &source, QComboBox *target);

// Runs a dialog made by the factory modally; true when an Apply succeeded.
bool RunPropertyDialogFor(TPropertyDialog &dialog);
// The dialog of a kind (the entry routine): registered into the design model's table.
using TPropertyDialogFactory = std::function<std::unique_ptr<TPropertyDialog>(TldBase &item)>;
void RegisterDesignDialog(DesignType kind, TPropertyDialogFactory factory);
// Registers the generic dialog for every kind without one (start-up).
void RegisterPropertyDialogs();
