/*
 * Gives the item dialogs their common frame and ties each design kind to the dialog that edits it.
 * Apply drives a subclass through Validate and SaveItem, then refreshes the item's list and
 * repaints; the dialog stays open until Close. RegisterPropertyDialogs installs the factories, and
 * an installed opener builds a dialog, runs it through RunPropertyDialogFor and reports whether
 * anything was applied. The remaining functions place the dialog beside its item and handle focus,
 * group boxes and combo lists.
 */
#include "designer/ui/PropertyDialog.h"

#include "design/ldBaseObj.h"
#include "design/ldItemClasses.h"
#include "designer/ui/GenericItemDlg.h"
#include "designer/ui/ItemDialogs.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"
#include "platform/ui/PathTitle.h"
#include "shell/HelpTopic.h"
#include "shell/ZardozFrm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// The kinds that have a dialog of their own, kept with the design model's
// table in the application context.
struct DesignDialogKinds {
    // Indexed by the kind's number; RegisterPropertyDialogs gives the generic dialog to kinds
    // whose flag is still false.
    std::array<bool, DesignTypeCount> registered{};
};

DesignDialogKinds &DialogKinds()
{
    return AppContext::instance().service<DesignDialogKinds>();
}

// Brings every page that holds the control to the front, innermost last.
void ShowPageOf(QWidget *control)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page is recognized by a stack as
    // parent and a tab widget as grandparent. The walk climbs from the control through all its
    // parents, which covers nested tabs.
    for (QWidget *w = control; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

}  // namespace

TPropertyDialog::TPropertyDialog(TldBase &item, const QString &caption, const QString &helpTopic, QWidget *parent)
    : QDialog(parent), m_item(item), m_helpTopic(helpTopic)
{
    setWindowTitle(caption);
    WidenToTitle(*this);

    ApplyBtn = new QPushButton(QStringLiteral("&Apply"), this);
    ApplyBtn->setObjectName(QStringLiteral("ApplyBtn"));
    ApplyBtn->setToolTip(QStringLiteral("Save the current settings and continue."));
    // Enter applies the settings. Close and Help turn autoDefault off so that they do not become
    // the default button when they gain the focus.
    ApplyBtn->setDefault(true);
    ApplyBtn->setAutoDefault(true);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setToolTip(QStringLiteral("Close the dialog."));
    CloseBtn->setAutoDefault(false);
    HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("Help on these settings."));
    HelpBtn->setAutoDefault(false);

    // The desktop's own order and place for the buttons, as in every dialog.
    auto *strip = new QDialogButtonBox(this);
    strip->addButton(ApplyBtn, QDialogButtonBox::ApplyRole);
    strip->addButton(CloseBtn, QDialogButtonBox::RejectRole);
    strip->addButton(HelpBtn, QDialogButtonBox::HelpRole);

    m_body = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_body, 1);
    layout->addWidget(strip);

    connect(ApplyBtn, &QPushButton::clicked, this, [this] { Apply(); });
    // Close is the cancel button: Esc ends the dialog the same way.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TPropertyDialog::ShowHelp);
}

TPropertyDialog::~TPropertyDialog() = default;

bool TPropertyDialog::Apply()
{
    // A refusal leaves the item untouched. Once set, m_applied stays true, so a later refusal or
    // Close does not hide that the item was changed.
    if (!Validate())
        return false;
    SaveItem();
    m_applied = true;
    // Follows SaveItem so that the list and the repaint work from the new values. An item without
    // a controller is saved but not repainted.
    m_item.UpdateEntList();
    if (m_item.Controller)
        m_item.Controller->Repaint(m_item.Surface);
    return true;
}

void TPropertyDialog::ShowHelp()
{
    ShowHelpTopic(m_helpTopic);
}

bool TPropertyDialog::Refuse(QWidget *control, const QString &message)
{
    // The result is false on every path, so Validate can return this call directly. The page is
    // brought forward before the focus is set, because a control on a hidden tab could not take it
    // visibly. A null control gives the message alone.
    ZardozWarning(message);
    if (!control)
        return false;
    ShowPageOf(control);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        FocusEdit(edit);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        FocusCombo(combo);
    } else {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(control))
            spin->selectAll();
        control->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void TPropertyDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Placed on the first show only, when the dialog has its size; later shows keep the position
    // the user gave it.
    if (!m_positioned) {
        m_positioned = true;
        PositionDialog(m_item, *this);
    }
}

// ---------------------------------------------------------------------------

QPoint DialogPlacement(int itemLeft, int itemWidth, QSize dialog, QSize screen, int ppi, QPoint designed)
{
    // The gap is half an inch. With ppi 96, a 400 x 500 dialog on a 1920 x 1080 screen and an item
    // at 100, 300 wide, the right side fits: left is 100 + 300 + 48 = 448, top 290. With the item
    // at 1500 the right side would need 2248, so the dialog goes left, to 1500 - 400 - 48 = 1052.
    // If neither side fits, the designed x stays.
    const int g = ppi / 2;
    const int top = (screen.height() - dialog.height()) / 2;
    int left = designed.x();
    if (itemLeft + itemWidth + g + dialog.width() < screen.width())
        left = itemLeft + itemWidth + g;
    else if (itemLeft - dialog.width() - g > 0)
        left = itemLeft - dialog.width() - g;
    return {left, top};
}

void PositionDialog(const TldBase &item, QWidget &dialog)
{
    const TRect bounds = item.GetScreenBounds();
    QWidget *opener = dialog.parentWidget() ? dialog.parentWidget()->window() : QApplication::activeWindow();
    // A parentless dialog may itself be the active window, and mapping through it would measure
    // the item from the dialog's own position.
    if (opener == &dialog)
        opener = nullptr;
    // Only x is mapped to the screen, since DialogPlacement centers the dialog vertically without
    // regard to the item.
    const int x = opener ? opener->mapToGlobal(QPoint(bounds.Left, 0)).x() : bounds.Left;
    QScreen *screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    dialog.move(DialogPlacement(x, bounds.Width(), dialog.size(), screen->geometry().size(), ScreenMetrics::screenPpi(),
                                dialog.pos()));
}

void FocusEdit(QLineEdit *edit)
{
    if (!edit)
        return;
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

void FocusCombo(QComboBox *combo)
{
    if (!combo)
        return;
    // A combo box that is not editable has no line edit and just takes the focus.
    if (QLineEdit *edit = combo->lineEdit())
        edit->selectAll();
    combo->setFocus(Qt::OtherFocusReason);
}

void EnableGroupBox(QGroupBox *box, bool enabled)
{
    if (!box)
        return;
    QPalette palette = box->palette();
    // This setColor sets the color for the enabled and disabled states alike, so the title would
    // not gray by itself and both directions need their color set here.
    palette.setColor(QPalette::WindowText, ToQColor(enabled ? clBlack : clGrayText));
    box->setPalette(palette);
    box->setEnabled(enabled);
}

void AddMissingStrings(const QStringList &source, QComboBox *target)
{
    if (!target)
        return;
    for (const QString &text : source) {
        // MatchFixedString ignores case, so "gr" is not added beside "GR". Items just added are
        // searched too, which drops repeats within the source.
        if (target->findText(text, Qt::MatchFixedString) < 0)
            target->addItem(text);
    }
}

bool RunPropertyDialogFor(TPropertyDialog &dialog)
{
    if (!dialog.parentWidget()) {
        // The window flags are passed along because setParent without them would turn the dialog
        // into a child widget embedded in the owner.
        if (QWidget *owner = QApplication::activeWindow())
            dialog.setParent(owner, dialog.windowFlags());
    }
    dialog.exec();
    // The result of exec would not do: Close rejects the dialog even after a successful Apply.
    return dialog.Applied();
}

void RegisterDesignDialog(DesignType kind, TPropertyDialogFactory factory)
{
    if (int(kind) < 0 || int(kind) >= DesignTypeCount)
        return;
    // Read before the factory is moved into the opener below. An empty factory clears both the
    // flag and the installed opener.
    DialogKinds().registered[size_t(kind)] = bool(factory);
    if (!factory) {
        SetPropertyDialog(kind, {});
        return;
    }
    // The opener owns the factory and builds a new dialog for each call, destroyed when the call
    // ends. A factory that returns null counts as nothing applied.
    SetPropertyDialog(kind, [factory = std::move(factory)](TldBase &item) {
        const std::unique_ptr<TPropertyDialog> dialog = factory(item);
        return dialog && RunPropertyDialogFor(*dialog);
    });
}

void RegisterPropertyDialogs()
{
    for (void (*group)() :
         {&RegisterCurveDialogs, &RegisterBargraphDialogs, &RegisterCrossplotTadpoleDialogs, &RegisterLithologyDialogs,
          &RegisterSymbolWellTextDialogs, &RegisterHeaderTextLegendDialogs, &RegisterHeaderGraphicLineDialogs})
        group();
    for (int kind = 0; kind < DesignTypeCount; ++kind) {
        // Kinds already flagged through RegisterDesignDialog keep their own dialog. The call sets
        // the flag for the generic one as well.
        if (!DialogKinds().registered[size_t(kind)])
            RegisterDesignDialog(DesignType(kind), &MakeGenericItemDlg);
    }
}
