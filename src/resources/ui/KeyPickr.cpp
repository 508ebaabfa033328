/*
 * Lists the keywords of a table, each with a swatch of its pattern, and hands the chosen one to
 * whoever opened the window. LoadPkrKeys fills the list and m_keys in the same order, so one row
 * number serves for both, in the row delegate as well as in CurrentPattern. Display opens the
 * window without blocking and reports through OnSelect, while SelectKeywordPattern runs a picker
 * of its own modally and lets OnSelect end it. The shared picker is made once and reused, and
 * Prepare can do its first load and paint ahead of time.
 */
#include "resources/ui/KeyPickr.h"

#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/PathTitle.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/Keydlg.h"
#include "shell/HelpTopic.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/CommandButtons.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RowHeight = 24;

// Draws a row: its text, and at the right end a swatch of the keyword's fill
// twice as wide as the row is high.
class TKeywordRowDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the picker's pointer, not to the table behind it: LoadPkrKeys replaces
    // the table, and the next paint has to find the new one.
    TKeywordRowDelegate(const std::unique_ptr<TKeyList> &keys, QObject *parent)
        : QStyledItemDelegate(parent), m_keys(keys)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the width follows the text and font; the fixed height gives the swatches one size
        // in all rows.
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class paints background, selection and text first, so that the swatch lies on
        // top of a long name.
        QStyledItemDelegate::paint(painter, option, index);
        const int row = index.row();
        if (row < 0 || row >= m_keys->Count())
            return;
        const TKeyPattern *entry = m_keys->Items(row);
        const QRect r = option.rect;
        try {
            PainterCanvas canvas(*painter);
            // The right and bottom edges of a QRect are inclusive, hence the + 1. A row 24 high
            // whose right() is 299 gets its swatch from x 252 up to 300, which is 48 wide.
            DrawPattern(canvas, entry->GetPatternRec(), r.right() + 1 - 2 * r.height(), r.top(), r.right() + 1,
                        r.bottom() + 1, entry->Border, true);
        } catch (const Exception &e) {
            // Without a pattern library the rows show their names only.
            ZardozStatus(e.Message());
        }
    }

private:
    const std::unique_ptr<TKeyList> &m_keys;
};

}  // namespace

// An empty table exists before the body runs, because the delegate binds to m_keys and reads it
// without a null check.
TfrmKeySelect::TfrmKeySelect(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_keys(std::make_unique<TKeyList>())
{
    // As narrow as its buttons allow; the layout keeps every caption whole.
    setMinimumHeight(260);
    setSizeGripEnabled(true);

    m_list = new QListWidget(this);
    m_list->setItemDelegate(new TKeywordRowDelegate(m_keys, m_list));
    // Lets the view lay out rows without measuring each one, which fits the delegate's fixed row
    // height.
    m_list->setUniformItemSizes(true);
    m_list->setToolTip(QStringLiteral("Double click or press Select"));
    QFont font = m_list->font();
    font.setPixelSize(14);
    m_list->setFont(font);

    m_keyEdit = HintedButton(QStringLiteral("Edit Keywords"), QStringLiteral("Open the keyword manager"), this);
    m_select = HintedButton(QStringLiteral("&Select"), QString(), this);
    m_select->setDefault(true);
    m_close = HintedButton(QStringLiteral("&Close"), QString(), this);
    m_help = HintedButton(QStringLiteral("&Help"), QString(), this);

    QDialogButtonBox *buttons = NewDialogButtonRow(this, {{m_keyEdit, QDialogButtonBox::ActionRole},
                                                          {m_select, QDialogButtonBox::AcceptRole},
                                                          {m_close, QDialogButtonBox::RejectRole},
                                                          {m_help, QDialogButtonBox::HelpRole}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    resize(334, 360);
    NormalizeFormFonts(this);

    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { SelectClick(); });
    // Select runs SelectClick and not accept(): whether a choice closes the window is up to the
    // caller's OnSelect.
    connect(m_select, &QPushButton::clicked, this, &TfrmKeySelect::SelectClick);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, &TfrmKeySelect::HelpClick);
    connect(m_keyEdit, &QPushButton::clicked, this, &TfrmKeySelect::KeyEditClick);
}

TfrmKeySelect::~TfrmKeySelect() = default;

bool TfrmKeySelect::LoadPkrKeys(const QString &fn)
{
    // Loaded aside, so that a failure leaves the list and its table as they were.
    auto keys = std::make_unique<TKeyList>();
    // A bad file shows up either as a false result or as an Exception. Both become false here, and
    // the caller decides whether to tell the user; Prepare stays quiet.
    try {
        if (!keys->LoadKeysFromFile(fn))
            return false;
    } catch (const Exception &) {
        return false;
    }
    QStringList names;
    keys->AssignNamesToList(names);
    // Clearing the list also drops the selection, so a caller that wants it back has to call
    // SelectName afterwards.
    m_list->clear();
    m_keys = std::move(keys);
    m_list->addItems(names);
    return true;
}

void TfrmKeySelect::Display(const QString &keyword, const QRect &cell)
{
    const QString path = DNA().QdKeyWords();
    if (!LoadPkrKeys(path)) {
        ZardozError(QStringLiteral("Failed to load key word file: ") + path, 0);
        return;
    }
    SetTitleWithPath(*this, QStringLiteral("Keyword Selector"), path);
    // Shown before it is placed, because frameGeometry() takes in the title bar and borders only
    // once the window has been shown.
    show();
    if (cell.isValid())
        PlaceBeside(cell);
    else
        KeepOnDesktop();
    // Comes after the load, which emptied the list, and after the window has its size, so that
    // scrolling to the row works.
    SelectName(keyword);
    // Keys (Esc, arrows, Enter) go to the picker the user sees.
    activateWindow();
    m_list->setFocus();
}

int TfrmKeySelect::ShowModal()
{
    return RunPickerDialog(*this);
}

QString TfrmKeySelect::SelectedKeyword() const
{
    // A list can have a current row that is not selected, for example after taking the focus, so
    // being current is not enough to count as chosen.
    const QListWidgetItem *item = m_list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

TPatLegend TfrmKeySelect::CurrentPattern() const
{
    TPatLegend legend;
    // Going through SelectedKeyword keeps a row that is merely current from being taken for a
    // choice; -1 then leads to the default legend.
    const int row = SelectedKeyword().isEmpty() ? -1 : m_list->currentRow();
    if (row < 0 || row >= m_keys->Count())
        return legend;
    const TKeyPattern *entry = m_keys->Items(row);
    legend.Border = entry->Border;
    legend.PatRec = entry->GetPatternRec();
    legend.Caption = entry->Name;
    return legend;
}

void TfrmKeySelect::SelectClick()
{
    const QString keyword = SelectedKeyword();
    if (keyword.isEmpty()) {
        uiServices().message(MessageKind::Warning, QString(), QStringLiteral("No keyword has been selected."));
        return;
    }
    if (OnSelect)
        OnSelect(keyword);
}

void TfrmKeySelect::HelpClick()
{
    ShowHelpTopic(QStringLiteral("data_editor_lith_selector"));
}

void TfrmKeySelect::KeyEditClick()
{
    // Path, row and keyword are noted before the manager opens, since the settings' path can
    // change while it runs.
    const QString path = DNA().QdKeyWords();
    const int row = SelectedKeyword().isEmpty() ? -1 : m_list->currentRow();
    const QString keyword = SelectedKeyword();
    bool accepted = false;
    {
        TKeyEditDlg manager(this);
        // Setting the text runs the manager's own search. The row is then set directly, because
        // the search need not land on the entry selected here.
        manager.edtSearch()->setText(keyword);
        if (row >= 0 && row < manager.lbKeywords()->model()->rowCount())
            manager.lbKeywords()->setCurrentIndex(manager.lbKeywords()->model()->index(row, 0));
        // The manager's Help takes the place of its Cancel.
        manager.btnCancel()->hide();
        manager.LoadKey();
        accepted = RunPickerDialog(manager) == QDialog::Accepted;
    }
    // Opening or saving another file in the manager changes the settings' path even when the
    // manager is then closed without OK, so the path is compared as well as the result.
    if (accepted || CompareText(DNA().QdKeyWords(), path) != 0)
        LoadPkrKeys(DNA().QdKeyWords());
    SelectName(keyword);
    m_list->viewport()->update();
}

void TfrmKeySelect::SelectName(const QString &keyword)
{
    // Cleared first, so that an empty or unknown keyword leaves no row selected instead of the
    // previous one. Among equal names the first wins.
    m_list->clearSelection();
    m_list->setCurrentRow(-1);
    if (keyword.isEmpty())
        return;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->text() == keyword) {
            m_list->setCurrentRow(i);
            m_list->scrollToItem(m_list->item(i));
            return;
        }
}

void TfrmKeySelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    KeepOnDesktop();
    m_list->setFocus();
}

void TfrmKeySelect::PlaceBeside(const QRect &cell)
{
    // The screen under the middle of the cell decides; a cell that lies on no screen falls back to
    // the window's own screen, then to the primary one.
    const QScreen *screen = QGuiApplication::screenAt(cell.center());
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect();
    const QSize size = frameGeometry().size();
    // The frame's top left relative to the window's own position.
    const QPoint frameOffset = pos() - frameGeometry().topLeft();
    const QPoint candidates[] = {
        {cell.right() + 1, cell.top()},             // right of the cell
        {cell.left() - size.width(), cell.top()},   // left of it
        {cell.left(), cell.bottom() + 1},           // below it
        {cell.left(), cell.top() - size.height()},  // above it
    };
    // Right of the cell remains the choice when no side fits. A cell with left 100 and width 50
    // has right() 149, so the window would start at x 150.
    QPoint best = candidates[0];
    for (const QPoint &at : candidates) {
        QRect frame(at, size);
        if (desk.isValid()) {
            // Slid along the cell's side into the work area; a side that
            // then covers the cell does not fit.
            frame.moveLeft(
                std::clamp(frame.left(), desk.left(), std::max(desk.left(), desk.right() - size.width() + 1)));
            // std::clamp needs an upper bound not below the lower one, which std::max ensures for
            // a window larger than the work area; the contains() test then rejects that place. In
            // a work area from 0 to 1079 a window 360 high can start at 720 at the lowest.
            frame.moveTop(std::clamp(frame.top(), desk.top(), std::max(desk.top(), desk.bottom() - size.height() + 1)));
            if (frame.intersects(cell) || !desk.contains(frame))
                continue;
        }
        best = frame.topLeft();
        break;
    }
    move(best + frameOffset);
}

void TfrmKeySelect::KeepOnDesktop()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desk = screen->availableGeometry();
    const QRect frame = frameGeometry();
    // Each axis is corrected on its own. With a work area from 0 to 1919 and a window 334 wide
    // that ends at 2000, the left edge moves to 1919 - 334 + 1 = 1586.
    QPoint to = frame.topLeft();
    if (frame.left() < desk.left())
        to.setX(desk.left());
    else if (frame.right() > desk.right())
        to.setX(desk.right() - frame.width() + 1);
    if (frame.top() < desk.top())
        to.setY(desk.top());
    else if (frame.bottom() > desk.bottom())
        to.setY(desk.bottom() - frame.height() + 1);
    if (to != frame.topLeft())
        move(to);
}

namespace {

// Gives out the pointer itself, so that SharedKeywordPicker can fill it and
// HideSharedKeywordPicker can look at it without making a picker.
TfrmKeySelect *&SharedPicker()
{
    static TfrmKeySelect *picker = nullptr;
    return picker;
}

}  // namespace

TfrmKeySelect &SharedKeywordPicker()
{
    // Lives until the program ends, as the grids expect.
    TfrmKeySelect *&picker = SharedPicker();
    if (!picker)
        picker = new TfrmKeySelect;
    return *picker;
}

void TfrmKeySelect::Prepare()
{
    if (!LoadPkrKeys(DNA().QdKeyWords()))
        return;
    // create() makes the native window without showing it. Styling and layout normally wait for
    // the first show, so they are forced here to have the paint below use the real geometry.
    create();
    ensurePolished();
    if (layout())
        layout()->activate();
    // One paint loads the pattern library and the swatches' fonts.
    QImage scratch(size(), QImage::Format_RGB32);
    render(&scratch);
}

void PrepareSharedKeywordPicker()
{
    // Only libraries that are there: a missing one is asked for when the
    // user opens the picker, never while nobody waits for a question.
    const TDNA &settings = DNA();
    if (!QFileInfo(settings.StoredQdKeyWords()).isFile() || !QFileInfo(settings.StoredQdPatterns()).isFile())
        return;
    TfrmKeySelect &picker = SharedKeywordPicker();
    // A picker in use is left alone: Prepare reloads the table, which would drop the user's
    // selection.
    if (!picker.isVisible())
        picker.Prepare();
}

bool HideSharedKeywordPicker()
{
    TfrmKeySelect *picker = SharedPicker();
    if (!picker || !picker->isVisible())
        return false;
    picker->hide();
    return true;
}

bool SelectKeywordPattern(TPatLegend &legend, QWidget *parent)
{
    TfrmKeySelect picker(parent);
    const QString path = DNA().QdKeyWords();
    if (!picker.LoadPkrKeys(path)) {
        ZardozError(QStringLiteral("Failed to load key word file: ") + path, 0);
        return false;
    }
    SetTitleWithPath(picker, QStringLiteral("Keyword Selector"), path);
    // SelectClick calls this only with a keyword selected, and accepting keeps the list as it is,
    // so CurrentPattern can still read the choice below.
    picker.OnSelect = [&picker](const QString &) { picker.accept(); };
    if (picker.ShowModal() != QDialog::Accepted)
        return false;
    legend = picker.CurrentPattern();
    return !legend.Caption.isEmpty();
}
