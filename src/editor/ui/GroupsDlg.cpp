/*
 * Lets the user sort names into groups, with one group shown on each side and its members listed
 * below. The groups live in m_edit, while list rows only point to their entries, so moving rows
 * changes nothing but the lists at first. StoreLists writes the rows back to m_edit. The name and
 * group operations call it before they change m_edit, and RefreshLists then redraws both sides
 * from the new state. Accepting the dialog stores once more, so that the last moves are kept.
 */
#include "editor/ui/GroupsDlg.h"

#include "data/ClassDefs.h"
#include "editor/ui/EntNameDlg.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HelpTopic.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/Font_Crud.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The leading space lets the text be joined to a verb, as in "Add" + " a Column".
const QString kColumnRef = QStringLiteral(" a Column");

void Warn(const QString &caption, const QString &text)
{
    uiServices().message(MessageKind::Warning, caption, text, DialogButton::OK);
}

// True for OK alone, so any other answer leaves things as they are.
bool WarnOkCancel(const QString &caption, const QString &text)
{
    return uiServices().message(MessageKind::Warning, caption, text, DialogButton::OK | DialogButton::Cancel) == mrOk;
}

// The selected rows of a list in row order.
QList<QListWidgetItem *> SelectedInRowOrder(const QListWidget *list)
{
    // The rows are walked because selectedItems() does not promise row order, and moved names
    // should keep theirs.
    QList<QListWidgetItem *> items;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected())
            items << list->item(row);
    return items;
}

}  // namespace

// ---------------------------------------------------------------------------

TMemberList::TMemberList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// Takes drags that come from a member list; the source is null when a drag starts in another
// application.
void TMemberList::dragEnterEvent(QDragEnterEvent *event)
{
    if (qobject_cast<TMemberList *>(event->source()) && isEnabled())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMemberList::dragMoveEvent(QDragMoveEvent *event)
{
    if (qobject_cast<TMemberList *>(event->source()) && isEnabled())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMemberList::dropEvent(QDropEvent *event)
{
    auto *source = qobject_cast<TMemberList *>(event->source());
    if (!source || !OnDrop) {
        event->ignore();
        return;
    }
    OnDrop(source, event->position().toPoint());
    // The rows are moved already: the source must not remove them again.
    event->setDropAction(Qt::CopyAction);
    // Plain accept() keeps the drop action set above, whereas acceptProposedAction() would put the
    // proposed one back.
    event->accept();
}

void TGroupCombo::showPopup()
{
    // Called before the popup opens, while the combo still has the old group as its current one.
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

// ---------------------------------------------------------------------------

TdlgGroups::TdlgGroups(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgGroups"));
    setWindowTitle(QStringLiteral("Choices Dialog"));
    // The controls come first: BuildMenus hangs the menu bar on the layout that BuildControls
    // creates.
    BuildControls();
    BuildMenus();
    // The name, group and caption prompts go through this function. It returns false on cancel and
    // hands the answers back in name and group; a null list means that there are no choices to
    // offer.
    AskName = [this](QString &name, QString &group, const QStringList *names, const QStringList *groups,
                     const QString &label, const QString &caption) {
        return ExecuteEntName(this, name, group, names, groups, label, caption);
    };
    NormalizeFormFonts(this);
}

TdlgGroups::~TdlgGroups() = default;

void TdlgGroups::BuildControls()
{
    // Builds one side and sets the combo and list members through the reference parameters, so
    // both sides get the same layout.
    auto side = [this](TGroupCombo *&combo, TMemberList *&list, const char *comboName, const char *listName) {
        combo = new TGroupCombo(this);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setContextMenuPolicy(Qt::CustomContextMenu);
        list = new TMemberList(this);
        list->setObjectName(QString::fromLatin1(listName));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        auto *box = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Group:"), this));
        top->addWidget(combo, 1);
        box->addLayout(top);
        box->addWidget(list, 1);
        return box;
    };
    QVBoxLayout *left = side(m_cbSrc, m_lstSrc, "cbSrc", "lstSrc");
    QVBoxLayout *right = side(m_cbDst, m_lstDst, "cbDst", "lstDst");

    auto button = [this](const QString &caption, const char *name, std::function<void()> run) {
        QPushButton *b = CommandButton(this, name, caption);
        connect(b, &QPushButton::clicked, this, [run = std::move(run)] { run(); });
        return b;
    };
    m_btnInclude = button(QStringLiteral(">"), "btnInclude", [this] { Include(); });
    m_btnIncAll = button(QStringLiteral(">>"), "btnIncAll", [this] { IncludeAll(); });
    m_btnExclude = button(QStringLiteral("<"), "btnExclude", [this] { Exclude(); });
    m_btnExcAll = button(QStringLiteral("<<"), "btnExcAll", [this] { ExcludeAll(); });
    auto *moves = new QVBoxLayout;
    moves->addStretch(1);
    for (QPushButton *b : {m_btnInclude, m_btnIncAll, m_btnExclude, m_btnExcAll}) {
        b->setFixedWidth(40);
        moves->addWidget(b);
    }
    moves->addStretch(1);

    m_btnOk = button(QStringLiteral("OK"), "btnOk", [this] { accept(); });
    m_btnOk->setDefault(true);
    m_btnCancel = button(QStringLiteral("Cancel"), "btnCancel", [this] { reject(); });
    m_btnHelp = button(QStringLiteral("&Help"), "btnHelp", [] { ShowHelpTopic(QStringLiteral("data_editor_groups")); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(NewDialogButtonRow(nullptr, {{m_btnOk, QDialogButtonBox::AcceptRole},
                                                    {m_btnCancel, QDialogButtonBox::RejectRole},
                                                    {m_btnHelp, QDialogButtonBox::HelpRole}}));

    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(moves);
    lists->addLayout(right, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(lists, 1);
    outer->addLayout(buttons);
    resize(520, 380);

    // Wires both sides alike. The handlers capture the side, combo and list by value, because
    // these variables end with each turn of the loop.
    for (TSide s : {sdSrc, sdDst}) {
        TGroupCombo *combo = s == sdSrc ? m_cbSrc : m_cbDst;
        TMemberList *list = s == sdSrc ? m_lstSrc : m_lstDst;
        combo->OnDropDown = [this, s] { GroupDropDown(s); };
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // RefreshLists and the step back in GroupChosen don't call the handler again.
        connect(combo, &QComboBox::activated, this, [this, s] { GroupChosen(s); });
        list->OnDrop = [this, list](QListWidget *source, QPoint at) { DropMembers(source, list, at); };
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem *item) {
            QListWidget *other = list == m_lstSrc ? m_lstDst : m_lstSrc;
            // The right list is disabled while there are fewer than two groups, and a double-click
            // then moves nothing.
            if (other->isEnabled())
                MoveItemsToEnd({item}, other);
            UpdateMoveButtons();
        });
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](QPoint at) {
            // The menu's actions find their list through the dialog's focus widget, so the focus
            // must be set before the popup opens.
            list->setFocus();
            m_memberPopup->popup(list->viewport()->mapToGlobal(at));
        });
        connect(combo, &QWidget::customContextMenuRequested, this, [this, combo](QPoint at) {
            // RenameGroup and DeleteGroup take the focused combo's group, so the focus has to
            // follow the right click.
            combo->setFocus();
            m_groupPopup->popup(combo->mapToGlobal(at));
        });
    }
}

QAction *TdlgGroups::AddMenuAction(const QString &caption, std::function<void()> run)
{
    auto *action = new QAction(caption, this);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void TdlgGroups::BuildMenus()
{
    QAction *addName = AddMenuAction(QStringLiteral("Add a Column"), [this] { AddName(); });
    QAction *deleteName = AddMenuAction(QStringLiteral("Delete a Column"), [this] { DeleteName(); });
    QAction *renameName = AddMenuAction(QStringLiteral("Rename a Column"), [this] { RenameName(); });
    // Kept so that SetDataType can reword the three captions.
    m_nameActions = {addName, deleteName, renameName};
    QAction *addGroup = AddMenuAction(QStringLiteral("Add a Group"), [this] { AddGroup(); });
    QAction *deleteGroup = AddMenuAction(QStringLiteral("Delete a Group"), [this] { DeleteGroup(); });
    QAction *renameGroup = AddMenuAction(QStringLiteral("Rename a Group"), [this] { RenameGroup(); });

    m_menuBar = new QMenuBar(this);
    m_mnuNames = m_menuBar->addMenu(QStringLiteral("Columns"));
    m_mnuNames->addActions({addName, deleteName, renameName});
    QMenu *groups = m_menuBar->addMenu(QStringLiteral("Groups"));
    groups->addActions({addGroup, deleteGroup, renameGroup});
    layout()->setMenuBar(m_menuBar);

    m_memberPopup = new QMenu(this);
    // These are the same action objects as in the menu bar, so a changed caption shows in both
    // places.
    m_memberPopup->addActions({addName, deleteName, renameName});
    m_memberPopup->addSeparator();
    QMenu *cases = m_memberPopup->addMenu(QStringLiteral("Change Case of Columns"));
    cases->addAction(AddMenuAction(QStringLiteral("Upper Case"), [this] { ChangeCase(TCaseChange::Upper); }));
    cases->addAction(AddMenuAction(QStringLiteral("Lower Case"), [this] { ChangeCase(TCaseChange::Lower); }));
    cases->addAction(AddMenuAction(QStringLiteral("Title Case"), [this] { ChangeCase(TCaseChange::Title); }));

    m_groupPopup = new QMenu(this);
    m_groupPopup->addActions({addGroup, deleteGroup, renameGroup});
}

void TdlgGroups::SetDataType(TQDData kind)
{
    m_kind = kind;
    const bool entities = EntityDataTypes.Contains(kind);
    setWindowTitle(DataTypeName(kind) +
                   (entities ? QStringLiteral(" - Names/Groups") : QStringLiteral(" - Columns/Groups")));
    // The captions still contain the old phrase, so it is saved for the replacement below before
    // m_aRef changes. With " a Column" as the old phrase and a note kind, "Add a Column" becomes
    // "Add an Edit Note".
    const QString before = m_aRef;
    if (entities) {
        m_cRef = kind == qdNote ? QStringLiteral("Edit Note") : QStringLiteral("Edit Text");
        m_aRef = kind == qdNote ? QStringLiteral(" an Edit Note") : QStringLiteral(" an Edit Text");
        m_mnuNames->setTitle(QStringLiteral("Names"));
    } else {
        m_cRef = QStringLiteral("Column");
        m_aRef = kColumnRef;
        m_mnuNames->setTitle(QStringLiteral("Columns"));
    }
    for (QAction *action : m_nameActions)
        action->setText(action->text().replace(before, m_aRef));
}

void TdlgGroups::Initialize(const std::vector<TGroupNames> &groups, int active)
{
    m_edit.Initialize(groups);
    const int count = int(m_edit.Groups.size());
    // An index outside the groups, such as -1 for a caption that was not found, selects the first
    // group.
    m_activeGrp = active < 0 || active >= count ? 0 : active;
    m_cbSrc->clear();
    m_cbDst->clear();
    m_cbSrc->addItems(GroupNames());
    m_cbDst->addItems(GroupNames());
    m_cbSrc->setCurrentIndex(count > 0 ? m_activeGrp : -1);
    // The right side must show another group than the left: group 1 when the left shows 0,
    // otherwise group 0. With a single group it stays empty.
    m_cbDst->setCurrentIndex(count > 1 ? (m_activeGrp == 0 ? 1 : 0) : -1);
    ShowMembers(m_lstSrc, m_cbSrc->currentIndex());
    ShowMembers(m_lstDst, m_cbDst->currentIndex());
    UpdateMoveButtons();
}

void TdlgGroups::showEvent(QShowEvent *event)
{
    UpdateMoveButtons();
    QDialog::showEvent(event);
}

QStringList TdlgGroups::GroupNames() const
{
    QStringList names;
    for (const TNameGroup &group : m_edit.Groups)
        names << group.Name;
    return names;
}

// Reads back the pointer that ShowMembers put into the row. The row does not own the entry, so
// rows must be rebuilt once their entry is deleted. A null item gives null.
TItemInfo *TdlgGroups::EntryOf(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<TItemInfo *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

// An index outside the groups, such as the -1 of an empty combo, just leaves the list empty.
void TdlgGroups::ShowMembers(QListWidget *list, int group)
{
    list->clear();
    if (group < 0 || group >= int(m_edit.Groups.size()))
        return;
    for (TItemInfo *entry : m_edit.Groups[size_t(group)].Members) {
        // Passing the list to the constructor appends the row and makes the list its owner.
        auto *item = new QListWidgetItem(entry->CurrName(), list);
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    }
}

// ---------------------------------------------------------------------------
// Member lists and groups
// ---------------------------------------------------------------------------

void TdlgGroups::StoreLists()
{
    // Replaces a group's members with the entries of the rows, in row order. Both sides have to be
    // stored together: an entry moved across is dropped from one group by the first call and added
    // to the other by the second. Groups not on show are left alone.
    auto store = [this](const QListWidget *list, int group) {
        if (group < 0 || group >= int(m_edit.Groups.size()))
            return;
        std::vector<TItemInfo *> &members = m_edit.Groups[size_t(group)].Members;
        members.clear();
        for (int row = 0; row < list->count(); ++row)
            members.push_back(EntryOf(list->item(row)));
    };
    store(m_lstSrc, m_cbSrc->currentIndex());
    // The right side is skipped when it is disabled or names the left side's group, since a second
    // store would overwrite the first.
    if (m_cbDst->isEnabled() && m_cbDst->currentIndex() != m_cbSrc->currentIndex())
        store(m_lstDst, m_cbDst->currentIndex());
}

// Redraws both sides after m_edit has changed. Rows not stored before this call are lost, because
// the lists are filled again from m_edit. The group named by preferRight is shown on the right if
// it exists and is not already on the left.
void TdlgGroups::RefreshLists(const QString &preferRight)
{
    const int count = int(m_edit.Groups.size());
    // Read before the combos are cleared, which resets their index to -1.
    int src = m_cbSrc->currentIndex();
    int dst = m_cbDst->currentIndex();
    m_cbSrc->clear();
    m_cbDst->clear();
    m_cbSrc->addItems(GroupNames());
    m_cbDst->addItems(GroupNames());
    // If the last of three groups was shown on the left and is deleted, src is 2 with a count of
    // 2, and the left side goes back to the first group.
    if (src < 0 || src >= count)
        src = count > 0 ? 0 : -1;
    if (!preferRight.isEmpty() && m_edit.FindGroup(preferRight) >= 0)
        dst = m_edit.FindGroup(preferRight);
    if (dst >= count)
        dst = -1;
    m_cbSrc->setCurrentIndex(src);
    ShowMembers(m_lstSrc, src);
    // Keeps the sides on different groups. If src is 0 and the preferred group is also 0, dst
    // becomes 1, so the preferred group stays visible on the left.
    if (count >= 2 && (dst < 0 || dst == src))
        dst = src == 0 ? 1 : 0;
    // With one group or none the right side has nothing to show; the very first group added
    // therefore appears on the left.
    if (count < 2)
        dst = -1;
    m_cbDst->setCurrentIndex(dst);
    ShowMembers(m_lstDst, dst);
    UpdateMoveButtons();
}

void TdlgGroups::UpdateMoveButtons()
{
    // Moving needs two groups. StoreLists, GroupChosen and DropMembers read the enabled state set
    // here, so it must be updated whenever the number of groups changes.
    const bool two = m_edit.Groups.size() >= 2;
    m_cbDst->setEnabled(two);
    m_lstDst->setEnabled(two);
    m_btnInclude->setEnabled(two && m_lstSrc->count() > 0);
    m_btnIncAll->setEnabled(two && m_lstSrc->count() > 0);
    m_btnExclude->setEnabled(two && m_lstDst->count() > 0);
    m_btnExcAll->setEnabled(two && m_lstDst->count() > 0);
}

// Stores the rows while the combos still name the groups they belong to; after the choice the
// index would point to another group. The old index is kept so that GroupChosen can go back to it.
void TdlgGroups::GroupDropDown(TSide side)
{
    StoreLists();
    (side == sdSrc ? m_iSrc : m_iDst) = (side == sdSrc ? m_cbSrc : m_cbDst)->currentIndex();
}

void TdlgGroups::GroupChosen(TSide side)
{
    QComboBox *changed = side == sdSrc ? m_cbSrc : m_cbDst;
    QComboBox *other = side == sdSrc ? m_cbDst : m_cbSrc;
    // One group must not be shown on both sides, as its members would then have rows in two lists.
    // The choice is undone with a beep, and the lists stay as they were.
    if (other->isEnabled() && SameText(changed->currentText(), other->currentText())) {
        changed->setCurrentIndex(side == sdSrc ? m_iSrc : m_iDst);
        QApplication::beep();
        return;
    }
    ShowMembers(side == sdSrc ? m_lstSrc : m_lstDst, changed->currentIndex());
    UpdateMoveButtons();
}

// takeItem hands the row to the caller and addItem gives it to the new list, so the row keeps its
// entry pointer and is never without an owner for long. The rows arrive in the order of items.
void TdlgGroups::MoveItemsToEnd(const QList<QListWidgetItem *> &items, QListWidget *to)
{
    for (QListWidgetItem *item : items) {
        QListWidget *from = item->listWidget();
        to->addItem(from->takeItem(from->row(item)));
    }
}

void TdlgGroups::MoveSelected(QListWidget *from, QListWidget *to)
{
    const QList<QListWidgetItem *> moved = SelectedInRowOrder(from);
    // Taken before the move, while the row numbers still hold.
    const int first = moved.isEmpty() ? 0 : from->row(moved.first());
    MoveItemsToEnd(moved, to);
    to->clearSelection();
    from->setFocus();
    from->clearSelection();
    if (from->count() > 0) {
        // Selects the row that moved up into the gap, so that the button can be pressed again.
        // With rows 3 and 4 of five moved, three are left and min(3, 2) selects row 2, the new
        // last one.
        const int row = std::min(first, from->count() - 1);
        from->setCurrentRow(row);
        from->item(row)->setSelected(true);
    }
    UpdateMoveButtons();
}

void TdlgGroups::MoveAll(QListWidget *from, QListWidget *to)
{
    // Everything leaves the source, so MoveSelected finds it empty and selects nothing there.
    from->selectAll();
    MoveSelected(from, to);
}

void TdlgGroups::DropMembers(QListWidget *source, QListWidget *target, QPoint at)
{
    if (!target->isEnabled())
        return;
    if (source != target) {
        // Between lists the drop point does not matter: the rows are added at the end, as with the
        // buttons.
        MoveItemsToEnd(SelectedInRowOrder(source), target);
    } else {
        // Within one list the current row alone changes its place.
        QListWidgetItem *dragged = source->currentItem();
        if (!dragged)
            return;
        const QListWidgetItem *under = target->itemAt(at);
        // The target row is worked out before the dragged row is taken out. In A B C D, dropping A
        // on C gives 2 and the order B C A D; dropping D on B gives 1 and A D B C. Below the last
        // row it is 3, the end of the three rows left.
        const int to = under ? target->row(under) : target->count() - 1;
        QListWidgetItem *item = target->takeItem(target->row(dragged));
        target->insertItem(to, item);
        target->setCurrentItem(item);
    }
    UpdateMoveButtons();
}

// ---------------------------------------------------------------------------
// Name operations
// ---------------------------------------------------------------------------

QListWidget *TdlgGroups::FocusedList() const
{
    // The dialog's own focusWidget() remembers the child last given the focus, so the list is
    // still found while a menu is open.
    QWidget *focused = focusWidget();
    if (focused == m_lstSrc || focused == m_lstDst)
        return static_cast<QListWidget *>(focused);
    return nullptr;
}

QComboBox *TdlgGroups::FocusedCombo() const
{
    QWidget *focused = focusWidget();
    if (focused == m_cbSrc || focused == m_cbDst)
        return static_cast<QComboBox *>(focused);
    return nullptr;
}

TItemInfo *TdlgGroups::FocusedEntry(QListWidget *list) const
{
    // With several rows selected the topmost one counts; without a list or a selection the result
    // is null.
    const QList<QListWidgetItem *> selected = list ? SelectedInRowOrder(list) : QList<QListWidgetItem *>();
    return selected.isEmpty() ? nullptr : EntryOf(selected.first());
}

// The preferred entry, normally the selected one, wins if its name still matches; otherwise the
// first match over the groups is taken. The comparison ignores case, and an unknown name gives
// null.
TItemInfo *TdlgGroups::MemberNamed(const QString &name, TItemInfo *preferred) const
{
    if (preferred && SameText(preferred->CurrName(), name))
        return preferred;
    for (const TNameGroup &group : m_edit.Groups)
        for (TItemInfo *entry : group.Members)
            if (SameText(entry->CurrName(), name))
                return entry;
    return nullptr;
}

// Checks a name and tells the user why it was refused. self is the entry being renamed and is null
// for a new name.
bool TdlgGroups::NameAccepted(const QString &name, const TItemInfo *self)
{
    switch (m_edit.CheckName(name, self)) {
    case TNameCheck::Reserved:
        Warn(QStringLiteral("Warning"), Format(QStringLiteral("\"%s\" is reserved."), {name}));
        return false;
    case TNameCheck::Duplicate:
        Warn(QStringLiteral("Duplicate Warning"),
             Format(QStringLiteral("The %s \"%s\" is already in use."), {m_cRef, name}));
        return false;
    case TNameCheck::None:
        break;
    }
    return true;
}

void TdlgGroups::AddName()
{
    StoreLists();
    // The new name is offered the right group when the right list has the focus, and the left
    // group in all other cases.
    const QComboBox *side = FocusedList() == m_lstDst ? m_cbDst : m_cbSrc;
    const QString preset = side->currentText();
    const QStringList groups = GroupNames();
    QString name;
    QString group = preset;
    if (!AskName(name, group, nullptr, &groups, NameLabel(), QStringLiteral("Add") + m_aRef))
        return;
    if (!NameAccepted(name, nullptr))
        return;
    // A group field left empty falls back to the group that was offered.
    if (group.isEmpty())
        group = preset;
    m_edit.AddName(name, group);
    RefreshLists(group);
}

void TdlgGroups::RenameName()
{
    StoreLists();
    QListWidget *list = FocusedList();
    TItemInfo *entry = FocusedEntry(list);
    if (list && !entry)
        return;
    QString name = entry ? entry->CurrName() : QString();
    QString group;
    if (!AskName(name, group, nullptr, nullptr, NameLabel(), QStringLiteral("Rename") + m_aRef))
        return;
    if (!NameAccepted(name, entry) || !entry)
        return;
    entry->Rename(name);
    // The rows show the text they were filled with, so a new name appears only after they are
    // rebuilt.
    RefreshLists();
}

void TdlgGroups::DeleteName()
{
    StoreLists();
    QListWidget *list = FocusedList();
    TItemInfo *selected = FocusedEntry(list);
    if (list && !selected)
        return;
    // Offers the members of all groups, so a name can be deleted even if its group is not on show.
    QStringList names;
    for (const TNameGroup &group : m_edit.Groups)
        names << group.MemberNames();
    QString name = selected ? selected->CurrName() : QString();
    QString group;
    if (!AskName(name, group, &names, nullptr, NameLabel(), QStringLiteral("Delete") + m_aRef))
        return;
    if (!WarnOkCancel(QStringLiteral("Deletion Warning"),
                      Format(QStringLiteral("Delete the %s \"%s\"?"), {m_cRef, name})))
        return;
    // The name may have been changed in the prompt, so the entry is looked up again; the selected
    // one is used only if it still fits.
    if (TItemInfo *entry = MemberNamed(name, selected))
        m_edit.DeleteMember(*entry);
    // The rows hold bare pointers to entries and must be rebuilt right after a deletion.
    RefreshLists();
}

void TdlgGroups::ChangeCase(TCaseChange change)
{
    QListWidget *list = FocusedList();
    if (!list)
        return;
    // Storing only reads the rows, so the selection is still there for the loop below.
    StoreLists();
    for (QListWidgetItem *item : SelectedInRowOrder(list))
        if (TItemInfo *entry = EntryOf(item))
            TNameGroups::ChangeCase(*entry, change);
    RefreshLists();
}

// ---------------------------------------------------------------------------
// Group operations
// ---------------------------------------------------------------------------

void TdlgGroups::AddGroup()
{
    StoreLists();
    QString name;
    QString group;
    if (!AskName(name, group, nullptr, nullptr, QStringLiteral("Group Name"), QStringLiteral("Add a Group")))
        return;
    // False means that the name is taken; m_edit is then unchanged as far as the lists go, and no
    // refresh is needed.
    if (!m_edit.AddGroup(name)) {
        Warn(QStringLiteral("Duplicate Warning"), Format(QStringLiteral("The Group \"%s\" already exists."), {name}));
        return;
    }
    RefreshLists(name);
}

void TdlgGroups::RenameGroup()
{
    StoreLists();
    const QComboBox *combo = FocusedCombo();
    // Without a focused combo the left group is renamed. The index is -1 when there are no groups.
    const int index = (combo ? combo : m_cbSrc)->currentIndex();
    if (index < 0)
        return;
    const QString old = m_edit.Groups[size_t(index)].Name;
    QString name = old;
    QString group;
    // The comparison respects case, so a change from "sand" to "Sand" still goes on to
    // RenameGroup.
    if (!AskName(name, group, nullptr, nullptr, QStringLiteral("New Name"), QStringLiteral("Rename a Group")) ||
        name == old)
        return;
    if (!m_edit.RenameGroup(index, name)) {
        uiServices().message(MessageKind::Custom, QString(),
                             Format(QStringLiteral("The group '%s' aready exists."), {name}));
        return;
    }
    RefreshLists();
}

void TdlgGroups::DeleteGroup()
{
    StoreLists();
    const QComboBox *combo = FocusedCombo();
    const QStringList groups = GroupNames();
    // Without a focused combo the right group is offered here, unlike in RenameGroup. The prompt
    // lists all groups, so the answer is looked up by name afterwards.
    QString name = (combo ? combo : m_cbDst)->currentText();
    QString unused;
    if (!AskName(name, unused, &groups, nullptr, QStringLiteral("Group Name"), QStringLiteral("Delete a Group")))
        return;
    const int index = m_edit.FindGroup(name);
    if (index < 0)
        return;
    // The count includes moves just made, because the lists were stored at the start.
    const int members = int(m_edit.Groups[size_t(index)].Members.size());
    const QString question =
        members == 1
            ? Format(QStringLiteral("The Group \"%s\" contains 1 %s!  Are you sure you want to delete the %s also?"),
                     {name, m_cRef, m_cRef})
            : Format(QStringLiteral("The Group \"%s\" contains %d %ss! Are you sure you want to delete all of them?"),
                     {name, members, m_cRef});
    // An empty group is deleted without a question.
    if (members > 0 && !WarnOkCancel(QStringLiteral("Deletion Warning"), question))
        return;
    m_edit.DeleteGroup(index);
    // The combos still hold the old indexes, which may now be past the end or name another group;
    // RefreshLists brings them back into range.
    RefreshLists();
}

void TdlgGroups::accept()
{
    // Must come before the dialog closes, since the caller reads the result afterwards. Cancel
    // skips it, so rows moved since the last store do not reach m_edit.
    StoreLists();
    QDialog::accept();
}
