#pragma once
// The names and groups editor: two groups side by side, their members moved
// between them, reordered, added, renamed, deleted and recased, and groups
// added, renamed and deleted. Nothing is applied while it is open: the
// members and their pending changes live in a TNameGroups that the caller
// reads after OK. Each list row stands for its member's entry, so every
// operation acts on the member the user picked, whatever its name.

#include "data/DataDefs.h"
#include "editor/GroupChanges.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QStringList>

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;

// A member list: drops from either member list land here (see TdlgGroups::DropMembers).
class TMemberList : public QListWidget {
    Q_OBJECT
public:
    explicit TMemberList(QWidget *parent = nullptr);
    std::function<void(QListWidget *source, QPoint at)> OnDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

// A group drop-down that says when it is about to drop down.
class TGroupCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown;
    void showPopup() override;
};

// The name question (the name dialog unless replaced): name and group in and
// out, the names offered (null: a plain edit), the groups offered (null: no
// group field), the label and the caption. False on Cancel.
using TGroupNameAsk = std::function<bool(QString &name, QString &group, const QStringList *names,
                                         const QStringList *groups, const QString &label, const QString &caption)>;

class TdlgGroups : public QDialog {
    Q_OBJECT
public:
    enum TSide { sdSrc, sdDst };

    explicit TdlgGroups(QWidget *parent = nullptr);
    ~TdlgGroups() override;

    // The caption and the member nouns of the kind.
    void SetDataType(TQDData kind);
    // Takes the groups (one eaNone entry per member) and shows the group at
    // active on the left (the first when negative), the first other on the right.
    void Initialize(const std::vector<TGroupNames> &groups, int active);

    const TNameGroups &Result() const { return m_edit; }
    const TChanges &Changes() const { return m_edit.Changes; }
    int ActiveGrp() const { return m_activeGrp; }
    const QString &cRef() const { return m_cRef; }
    const QString &aRef() const { return m_aRef; }

    // ---- member lists and groups ------------------------------------------------
    void StoreLists();
    void RefreshLists(const QString &preferRight = QString());
    void UpdateMoveButtons();
    // A drop-down is about to open / a group was chosen on that side.
    void GroupDropDown(TSide side);
    void GroupChosen(TSide side);
    void Include() { MoveSelected(m_lstSrc, m_lstDst); }
    void IncludeAll() { MoveAll(m_lstSrc, m_lstDst); }
    void Exclude() { MoveSelected(m_lstDst, m_lstSrc); }
    void ExcludeAll() { MoveAll(m_lstDst, m_lstSrc); }
    // A drop of members from source at a point of target's viewport.
    void DropMembers(QListWidget *source, QListWidget *target, QPoint at);

    // ---- name and group operations ------------------------------------------------
    void AddName();
    void RenameName();
    void DeleteName();
    void ChangeCase(TCaseChange change);
    void AddGroup();
    void RenameGroup();
    void DeleteGroup();
    // OK: the visible lists are stored first.
    void accept() override;

    TGroupNameAsk AskName;

    // ---- controls --------------------------------------------------------------------
    QComboBox *cbSrc() const { return m_cbSrc; }
    QComboBox *cbDst() const { return m_cbDst; }
    QListWidget *lstSrc() const { return m_lstSrc; }
    QListWidget *lstDst() const { return m_lstDst; }
    QPushButton *btnInclude() const { return m_btnInclude; }
    QPushButton *btnIncAll() const { return m_btnIncAll; }
    QPushButton *btnExclude() const { return m_btnExclude; }
    QPushButton *btnExcAll() const { return m_btnExcAll; }
    QPushButton *btnOk() const { return m_btnOk; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QMenuBar *MenuBar() const { return m_menuBar; }
    QMenu *NamesMenu() const { return m_mnuNames; }
    QMenu *MemberPopup() const { return m_memberPopup; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildControls();
    void BuildMenus();
    QAction *AddMenuAction(const QString &caption, std::function<void()> run);
    void ShowMembers(QListWidget *list, int group);
    void MoveSelected(QListWidget *from, QListWidget *to);
    void MoveAll(QListWidget *from, QListWidget *to);
    void MoveItemsToEnd(const QList<QListWidgetItem *> &items, QListWidget *to);
    QListWidget *FocusedList() const;
    QComboBox *FocusedCombo() const;
    QStringList GroupNames() const;
    // The entry a row stands for.
    static TItemInfo *EntryOf(const QListWidgetItem *item);
    // The first selected row's entry of the focused member list.
    TItemInfo *FocusedEntry(QListWidget *list) const;
    // The member of that name: preferred when it has it, else the first member
    // of the groups that has (letter case ignored).
    TItemInfo *MemberNamed(const QString &name, TItemInfo *preferred) const;
    // Tells the user why the name is refused; false when it is.
    bool NameAccepted(const QString &name, const TItemInfo *self);
    QString NameLabel() const { return m_cRef + QStringLiteral(" Name"); }

    TNameGroups m_edit;
    TQDData m_kind = qdBase;
    QString m_cRef = QStringLiteral("Column");
    QString m_aRef = QStringLiteral(" a Column");
    int m_activeGrp = -1;
    int m_iSrc = -1;
    int m_iDst = -1;

    TGroupCombo *m_cbSrc = nullptr;
    TGroupCombo *m_cbDst = nullptr;
    TMemberList *m_lstSrc = nullptr;
    TMemberList *m_lstDst = nullptr;
    QPushButton *m_btnInclude = nullptr;
    QPushButton *m_btnIncAll = nullptr;
    QPushButton *m_btnExclude = nullptr;
    QPushButton *m_btnExcAll = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QMenu *m_mnuNames = nullptr;
    QMenu *m_memberPopup = nullptr;
    QMenu *m_groupPopup = nullptr;
    std::vector<QAction *> m_nameActions;  // their captions follow the member noun
};
