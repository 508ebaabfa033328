/*
 * Edits the ordered column names of a percentage table as pending changes. Clicks, menu actions,
 * the Delete key and drops all end in methods of the form that alter Changes, then reset the list
 * model, which reads its texts straight from Changes. List rows leave out deleted entries, so a
 * row number has to go through ItemIndexOfLbIndex before it indexes Changes. A model reset drops
 * the selection, so the steps that should keep a row selected select it again afterwards. The
 * keyword picker reports back through its OnSelect callback, which adding and replacing set
 * differently.
 */
#include "editor/ui/PatPercFrm.h"

#include "resources/ui/KeyPickr.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/Font_Crud.h"

#include <QAbstractListModel>
#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

// Rows are the entries of the changes that are not deleted; the model holds
// no texts of its own, only asks the changes.
class TPercentListModel : public QAbstractListModel {
public:
    // Keeps a reference, not a copy: edits to Changes are visible at once to data(), but the view
    // learns of them only through Reset().
    TPercentListModel(const TChanges &changes, QObject *parent) : QAbstractListModel(parent), m_changes(changes) {}
    // A valid parent means the children of a row; a flat list has none.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_changes.VisibleCount(); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        // With entries A, B (deleted) and C, row 1 is C, entry 2; indexing the changes by the row
        // itself would show B.
        const int entry = m_changes.ItemIndexOfLbIndex(index.row());
        return entry < 0 ? QVariant() : QVariant(m_changes[size_t(entry)]->CurrName());
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Rows can be dragged but are not marked as drop targets, which is why the list view
        // decides about drops in its own event handlers.
        return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
    }
    // Announces a full reset instead of single row changes. Views then discard their selection and
    // current row, so callers must remember a row number beforehand if they need it.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const TChanges &m_changes;
};

// ---------------------------------------------------------------------------

TPercentList::TPercentList(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

void TPercentList::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPercentList::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class is not asked: the drag is accepted only while a row of this same list lies
    // under the pointer.
    if (event->source() == this && indexAt(event->position().toPoint()).isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPercentList::dropEvent(QDropEvent *event)
{
    // With single selection the row being dragged is also the current one, so currentIndex()
    // identifies it and the mime data need not be read.
    if (event->source() != this || !OnDrop || !currentIndex().isValid()) {
        event->ignore();
        return;
    }
    OnDrop(currentIndex().row(), event->position().toPoint());
    // The entries are moved already; nothing is to be removed at the source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TPercentList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && OnDeleteKey) {
        OnDeleteKey();
        return;
    }
    QListView::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

TPatPercFrm::TPatPercFrm(QWidget *parent) : QDialog(parent)
{
    // The order matters: the menus attach to the list and layout made by BuildControls, and
    // CreatePicker enables or disables actions and buttons that both have made.
    setObjectName(QStringLiteral("PatPercFrm"));
    setWindowTitle(QStringLiteral("Pattern Percentage Editor"));
    BuildControls();
    BuildMenus();
    NormalizeFormFonts(this);
    CreatePicker();
}

TPatPercFrm::~TPatPercFrm() = default;

void TPatPercFrm::BuildControls()
{
    m_model = new TPercentListModel(Changes, this);
    m_list = new TPercentList(this);
    m_list->setObjectName(QStringLiteral("lbPercent"));
    m_list->setModel(m_model);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list knows nothing of Changes; these two callbacks hand its drops and its Delete key to
    // the form, so the key asks the same question as the button.
    m_list->OnDrop = [this](int dragged, QPoint at) { DropRow(dragged, at); };
    m_list->OnDeleteKey = [this] { DeleteClick(); };

    auto *hint = new QLabel(QStringLiteral("Drag items to change the order."), this);
    hint->setFrameShape(QFrame::Panel);
    hint->setFrameShadow(QFrame::Sunken);
    hint->setAlignment(Qt::AlignCenter);

    m_btnAdd = CommandButton(this, "btnAdd", QStringLiteral("Add"));
    m_btnDelete = CommandButton(this, "btnDelete", QStringLiteral("Delete"));
    m_btnOk = CommandButton(this, "btnOk", QStringLiteral("OK"));
    m_btnOk->setDefault(true);
    m_btnCancel = CommandButton(this, "btnCancel", QStringLiteral("Cancel"));
    m_btnHelp = CommandButton(this, "btnHelp", QStringLiteral("&Help"));
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
    connect(m_btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnHelp, &QPushButton::clicked, this,
            [] { ShowHelpTopic(QStringLiteral("data_editor_edit_percentage")); });

    auto *side = new QVBoxLayout;
    for (QPushButton *b : {m_btnAdd, m_btnDelete})
        side->addWidget(b);
    side->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(hint);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(side);
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(columns, 1);
    outer->addWidget(NewDialogButtonRow(this, {{m_btnOk, QDialogButtonBox::AcceptRole},
                                               {m_btnCancel, QDialogButtonBox::RejectRole},
                                               {m_btnHelp, QDialogButtonBox::HelpRole}}));
    resize(340, 360);
}

void TPatPercFrm::BuildMenus()
{
    // The lambda between signal and method swallows the checked flag that triggered() carries, so
    // plain methods without parameters can be used.
    auto action = [this](const QString &caption, void (TPatPercFrm::*run)()) {
        auto *a = new QAction(caption, this);
        connect(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        return a;
    };
    m_actAdd = action(QStringLiteral("Add a Column"), &TPatPercFrm::AddClick);
    m_actDelete = action(QStringLiteral("Delete a Column"), &TPatPercFrm::DeleteClick);
    m_actReplace = action(QStringLiteral("Replace a Column Name"), &TPatPercFrm::ReplaceClick);
    m_menuBar = new QMenuBar(this);
    m_menuBar->addMenu(QStringLiteral("Columns"))->addActions({m_actAdd, m_actDelete, m_actReplace});
    layout()->setMenuBar(m_menuBar);
    m_popup = new QMenu(this);
    // The same action objects serve the menu bar and the popup, so enabling or disabling one takes
    // effect in both.
    m_popup->addActions({m_actAdd, m_actDelete, m_actReplace});
    // The point arrives in viewport coordinates, as the list is a scroll area, hence the mapping
    // through the viewport and not through the list.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { m_popup->popup(m_list->viewport()->mapToGlobal(at)); });
}

void TPatPercFrm::CreatePicker()
{
    // A picker that throws while being built must not take the editor down with it; the null
    // pointer is what AddClick, ReplaceClick and ReplaceKeyword test for.
    try {
        m_picker = new TfrmKeySelect(this);
    } catch (const std::exception &) {
        m_picker = nullptr;
    }
    // Without a picker no keyword can be chosen; deleting and reordering still work.
    const bool picking = m_picker != nullptr;
    m_actAdd->setEnabled(picking);
    m_btnAdd->setEnabled(picking);
    m_actReplace->setEnabled(picking);
}

void TPatPercFrm::showEvent(QShowEvent *event)
{
    // Centres the dialog over the parent's top-level window on each show. At 340 by 360 its own
    // centre is (169, 179), so over a window centred at (800, 500) the top left corner goes to
    // (631, 321). Without a parent the position is left alone.
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TPatPercFrm::SetCount()
{
    m_model->Reset();
}

QString TPatPercFrm::RowText(int row) const
{
    return m_model->data(m_model->index(row), Qt::DisplayRole).toString();
}

int TPatPercFrm::SelectedRow() const
{
    // Asks for the selection, not the current index, since the view can have a current row that is
    // not selected. The result is -1 when nothing is selected, as after a model reset.
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TPatPercFrm::SelectRow(int row)
{
    m_list->setCurrentIndex(m_model->index(row));
}

bool TPatPercFrm::NameFree(const QString &keyword)
{
    if (Changes.IndexOfName(keyword) < 0)
        return true;
    uiServices().message(MessageKind::Warning, QStringLiteral("Duplicate Warning"),
                         Format(QStringLiteral("The %s \"%s\" is already used."), {cRef(), keyword}));
    return false;
}

void TPatPercFrm::AddClick()
{
    if (!m_picker)
        return;
    // Set on every click because ReplaceClick clears the callback when it ends. It stays in place
    // here, so each further pick in the open picker adds another name.
    m_picker->OnSelect = [this](const QString &keyword) { AddKeyword(keyword); };
    m_picker->Display(QString());
}

void TPatPercFrm::AddKeyword(const QString &keyword)
{
    if (!NameFree(keyword))
        return;
    Changes.Add(keyword, eaAdd);
    SetCount();
}

void TPatPercFrm::ReplaceClick()
{
    if (!m_picker)
        return;
    m_picker->OnSelect = [this](const QString &keyword) { ReplaceKeyword(keyword); };
    // The picker may still be open from adding; it is hidden first so that it can come up again as
    // a modal window.
    m_picker->hide();
    // The table is loaded here too: the picker may not have been shown yet.
    m_picker->LoadPkrKeys(DNA().QdKeyWords());
    QListWidget *keywords = m_picker->lbKeywords();
    keywords->clearSelection();
    // Preselects the row's present keyword. MatchFixedString compares the whole text without
    // regard to case, so a difference in capitals still finds it.
    const QList<QListWidgetItem *> found = keywords->findItems(RowText(SelectedRow()), Qt::MatchFixedString);
    if (SelectedRow() >= 0 && !found.isEmpty()) {
        keywords->setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
    m_picker->ShowModal();
    // Cleared on every way out, including cancel, so that a later pick cannot rename a row by
    // accident.
    m_picker->OnSelect = nullptr;
}

void TPatPercFrm::ReplaceKeyword(const QString &keyword)
{
    // The row is read at the moment of the pick, not when the picker opened. A missing selection
    // or a name already in use returns early and leaves the picker open for another try.
    const int row = SelectedRow();
    if (row < 0) {
        uiServices().message(MessageKind::Custom, QString(), QStringLiteral("Nothing selected..."));
        return;
    }
    if (!NameFree(keyword))
        return;
    Changes[size_t(Changes.ItemIndexOfLbIndex(row))]->Rename(keyword);
    if (m_picker) {
        m_picker->OnSelect = nullptr;
        m_picker->accept();
    }
    // Renaming neither adds nor removes a row, so the number saved before the reset still points
    // at the renamed entry.
    SetCount();
    SelectRow(row);
}

void TPatPercFrm::DeleteClick()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    // Doubles as the wording of the question; anything but OK leaves Changes untouched.
    const QString text = RowText(row);
    if (uiServices().message(MessageKind::Confirmation, QStringLiteral("Confirm Deletion"),
                             Format(QStringLiteral("Delete the %s \"%s\"?"), {cRef(), text}),
                             DialogButton::OK | DialogButton::Cancel) != mrOk)
        return;
    Changes.Delete(*Changes[size_t(Changes.ItemIndexOfLbIndex(row))]);
    SetCount();
}

void TPatPercFrm::DropRow(int draggedRow, QPoint at)
{
    // Moves one entry inside Changes by taking it out and putting it back at the target's index.
    // Row numbers outside the visible range are ignored.
    const int rows = Changes.VisibleCount();
    if (draggedRow < 0 || draggedRow >= rows)
        return;
    const QModelIndex under = m_list->indexAt(at);
    const int dropRow = under.isValid() ? under.row() : rows - 1;
    // Both indexes are taken before the erase, and the target is deliberately not corrected for
    // the gap. In A B C D, dragging row 0 onto row 2 leaves B C D, and inserting at 2 gives B C A
    // D; dragging row 3 onto row 1 gives A D B C. Either way the entry ends up at the row it was
    // dropped on. The insertion stays in bounds, since an index valid before the erase is at most
    // the end after it.
    const int from = Changes.ItemIndexOfLbIndex(draggedRow);
    const int to = Changes.ItemIndexOfLbIndex(dropRow);
    auto entry = std::move(Changes[size_t(from)]);
    Changes.erase(Changes.begin() + from);
    Changes.insert(Changes.begin() + to, std::move(entry));
    SetCount();
    SelectRow(dropRow);
}
