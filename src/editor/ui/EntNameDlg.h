#pragma once
// The small name dialog of the data editor ("Entity Name"): a name, chosen
// from a list or typed, and optionally a group. Every naming command of the
// editor asks through ExecuteEntName.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QStyle;

class TdlgEntName : public QDialog {
    Q_OBJECT
public:
    explicit TdlgEntName(QWidget *parent = nullptr);
    ~TdlgEntName() override;

    // Fills the boxes: the names offered (none: the name box is a plain edit
    // holding name), the groups offered (null: no group box). A label gives
    // the dialog the caption and the name box the label "<label>:".
    void Setup(const QString &name, const QString &group, const QStringList *nameList, const QStringList *groupList,
               const QString &label, const QString &caption);
    // The trimmed texts.
    QString Name() const;
    QString Group() const;

    // OK: refused (with a message) for an empty name or one with a colon.
    void btnOkClick();
    // A name typed into the name box joins its list.
    void cbEdExit();

    QWidget *GroupPanel() const { return m_pnlGroup; }
    QLabel *NameLabel() const { return m_lblName; }
    QComboBox *NameBox() const { return m_cbNameEd; }
    QComboBox *GroupBox() const { return m_cbGroup; }
    QPushButton *OkButton() const { return m_btnOk; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_pnlGroup = nullptr;
    QWidget *m_pnlName = nullptr;
    QWidget *m_pnlButton = nullptr;
    QLabel *m_lblGroup = nullptr;
    QLabel *m_lblName = nullptr;
    QComboBox *m_cbGroup = nullptr;
    QComboBox *m_cbNameEd = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    // The plain edit look of the name box while it offers no names.
    std::unique_ptr<QStyle> m_plainStyle;
};

// Shows the dialog modally (through RunPickerDialog); true on OK with the trimmed name and group.
// Without lists there is no group box and the name box is a plain edit.
bool ExecuteEntName(QWidget *owner, QString &name, QString &group, const QStringList *nameList,
                    const QStringList *groupList, const QString &label, const QString &caption);
bool ExecuteEntName(QWidget *owner, QString &name, QString &group, const QString &label, const QString &caption);
