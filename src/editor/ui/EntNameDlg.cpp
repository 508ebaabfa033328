/*
 * Asks for a name and, where groups are offered, a group. ExecuteEntName builds the dialog, Setup
 * fills the boxes and picks their look, the dialog runs, and the trimmed texts are copied back
 * only after OK. Text typed into the name box is added to its list by cbEdExit, which the event
 * filter and the boxes' activated signal call. The plain look of the name box is a style owned by
 * the dialog, so it must be taken off the box before it is destroyed.
 */
#include "editor/ui/EntNameDlg.h"

#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ui/Font_Crud.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kDefaultCaption = QStringLiteral("Entity Name");

// NoInsert keeps the combo box from adding typed text by itself; cbEdExit does that for the name
// box. The width follows a fixed length of 24 characters instead of the longest entry, and
// showEvent widens it when the current text needs more.
QComboBox *NameCombo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumContentsLength(24);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// The look of a name box with nothing to choose from: a plain edit field,
// its text across the whole box and no room kept for a drop-down arrow.
class PlainEditStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        if (control != CC_ComboBox)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const int frame = pixelMetric(PM_DefaultFrameWidth, option, widget);
        switch (part) {
        case SC_ComboBoxEditField:
            // The text gets the whole box less the frame: a box of 200 x 24 with a frame of 1
            // leaves 198 x 22.
            return option->rect.adjusted(frame, frame, -frame, -frame);
        case SC_ComboBoxArrow:
            return QRect();
        default:
            return QProxyStyle::subControlRect(control, option, part, widget);
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control != CC_ComboBox) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionFrame frame;
        // Only the part common to all style options is copied, such as rectangle, state and
        // palette; the line width belongs to the frame option and is set by itself.
        frame.QStyleOption::operator=(*option);
        frame.lineWidth = pixelMetric(PM_DefaultFrameWidth, option, widget);
        // The panel is all there is to draw, since the text is painted by the box's own line edit.
        drawPrimitive(PE_PanelLineEdit, &frame, painter, widget);
    }
};

// A labelled row of the dialog.
QWidget *LabelledRow(QWidget *parent, const char *name, QLabel *label, QComboBox *box)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 6, 8, 2);
    layout->setSpacing(2);
    // Label and box arrive without a parent; the panel becomes their owner and deletes them.
    label->setParent(panel);
    label->setBuddy(box);
    box->setParent(panel);
    layout->addWidget(label);
    layout->addWidget(box);
    return panel;
}

}  // namespace

TdlgEntName::TdlgEntName(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEntName"));
    setWindowTitle(kDefaultCaption);
    // Only a title is asked for, with no close button, so the dialog is left by its buttons or the
    // keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_lblGroup = new QLabel(QStringLiteral("Group Name:"));
    m_cbGroup = NameCombo(nullptr, "cbGroup");
    m_pnlGroup = LabelledRow(this, "pnlGroup", m_lblGroup, m_cbGroup);
    m_lblName = new QLabel(QStringLiteral("Entity Name:"));
    m_cbNameEd = NameCombo(nullptr, "cbNameEd");
    m_pnlName = LabelledRow(this, "pnlName", m_lblName, m_cbNameEd);

    m_pnlButton = new QWidget(this);
    m_pnlButton->setObjectName(QStringLiteral("pnlButton"));
    m_btnOk = new QPushButton(QStringLiteral("OK"), m_pnlButton);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), m_pnlButton);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QHBoxLayout(m_pnlButton);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->addStretch(1);
    buttons->addWidget(NewDialogButtonRow(nullptr, {{m_btnOk, QDialogButtonBox::AcceptRole},
                                                    {m_btnCancel, QDialogButtonBox::RejectRole}}));
    connect(m_btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pnlGroup);
    layout->addWidget(m_pnlName);
    layout->addWidget(m_pnlButton);
    layout->addStretch(1);
    // The dialog keeps to the size its contents ask for: it shrinks when the group row is hidden
    // and widens when showEvent raises the boxes' minimum widths.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Both the box and its inner line edit are watched, as either may receive the focus and key
    // events. The line edit exists because NameCombo made the box editable.
    for (QComboBox *box : {m_cbGroup, m_cbNameEd}) {
        connect(box, &QComboBox::activated, this, [this] { cbEdExit(); });
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
}

// Members are destroyed before the base class deletes the child widgets, so without this the name
// box would outlive the style it still points to.
TdlgEntName::~TdlgEntName()
{
    // The name box gives up the plain look before the dialog lets it go.
    m_cbNameEd->setStyle(nullptr);
}

void TdlgEntName::Setup(const QString &name, const QString &group, const QStringList *nameList,
                        const QStringList *groupList, const QString &label, const QString &caption)
{
    // The caption counts only together with a label; with an empty label both keep their earlier
    // texts.
    if (!label.isEmpty()) {
        setWindowTitle(caption);
        m_lblName->setText(label + u':');
    }

    m_cbNameEd->clear();
    if (groupList) {
        m_cbGroup->clear();
        QStringList groups = *groupList;
        // A current group that is not among those offered is added at the end, so that it can be
        // selected.
        if (!group.isEmpty() && !groups.contains(group))
            groups << group;
        m_cbGroup->addItems(groups);
        // Filling an empty combo box selects its first entry, so no group has to be set
        // explicitly, by index -1 and a blank text.
        m_cbGroup->setCurrentIndex(group.isEmpty() ? -1 : int(groups.indexOf(group)));
        if (group.isEmpty())
            m_cbGroup->setEditText(QString());
        m_pnlGroup->show();
    } else {
        m_pnlGroup->hide();
    }

    QStringList names = nameList && !nameList->isEmpty() ? *nameList : QStringList{name};
    // A plain edit when there is nothing to choose from.
    const bool plain = !nameList || nameList->isEmpty();
    // The style is changed only when the look differs from the present one. The box lets go of the
    // old style first, because reset deletes it.
    if (plain != (m_plainStyle != nullptr)) {
        // The box does not own the style it is given: the dialog keeps it.
        m_cbNameEd->setStyle(nullptr);
        m_plainStyle.reset(plain ? new PlainEditStyle : nullptr);
        m_cbNameEd->setStyle(m_plainStyle.get());
    }
    if (!name.isEmpty() && !names.contains(name))
        names << name;
    m_cbNameEd->addItems(names);
    const qsizetype chosen = names.indexOf(name);
    // A name missing from the list was added above, so it is found: "Depth" with Gamma and Caliper
    // offered becomes index 2. An empty name that is not in the list falls back to the first
    // entry.
    m_cbNameEd->setCurrentIndex(chosen >= 0 ? int(chosen) : 0);
    adjustSize();
}

QString TdlgEntName::Name() const
{
    return m_cbNameEd->currentText().trimmed();
}

QString TdlgEntName::Group() const
{
    return m_cbGroup->currentText().trimmed();
}

// Name is already trimmed, so a name of blanks counts as empty. On a refusal the dialog stays open
// with the text selected for retyping.
void TdlgEntName::btnOkClick()
{
    const QString name = Name();
    QString problem;
    if (name.isEmpty())
        problem = Format(QStringLiteral("The %s cannot be blank."), {m_lblName->text()});
    else if (name.contains(u':'))
        problem = Format(QStringLiteral("The %s cannot have a colon in it."), {m_lblName->text()});
    if (problem.isEmpty()) {
        accept();
        return;
    }
    uiServices().message(MessageKind::Warning, QString(), problem, DialogButton::OK);
    m_cbNameEd->lineEdit()->selectAll();
    m_cbNameEd->setFocus();
}

void TdlgEntName::cbEdExit()
{
    const QString text = m_cbNameEd->currentText();
    // The case flag is needed because a fixed string match ignores case by default: "gamma" would
    // otherwise be taken for "Gamma" and not join the list.
    if (m_cbNameEd->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        m_cbNameEd->addItem(text);
        m_cbNameEd->setCurrentIndex(m_cbNameEd->count() - 1);
    }
}

bool TdlgEntName::eventFilter(QObject *watched, QEvent *event)
{
    // The typed text is stored before the focus leaves or the Down key moves to another entry and
    // replaces it. The event itself is passed on, not swallowed.
    if (event->type() == QEvent::FocusOut)
        cbEdExit();
    else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down)
        cbEdExit();
    return QDialog::eventFilter(watched, event);
}

void TdlgEntName::showEvent(QShowEvent *event)
{
    // Comes first, because the widths below are measured with the boxes' fonts.
    NormalizeFormFonts(this);
    // Long names widen the dialog so they can be read whole.
    int grow = 0;
    // The 60 leaves room around the text. A text of 300 pixels in a box of 200 gives 160, and both
    // boxes grow by the larger need; zero or less changes nothing.
    for (const QComboBox *box : {m_cbGroup, m_cbNameEd})
        grow = std::max(grow, box->fontMetrics().horizontalAdvance(box->currentText()) - box->width() + 60);
    if (grow > 0) {
        m_cbNameEd->setMinimumWidth(m_cbNameEd->width() + grow);
        m_cbGroup->setMinimumWidth(m_cbGroup->width() + grow);
    }
    QDialog::showEvent(event);
    m_cbNameEd->lineEdit()->selectAll();
    m_cbNameEd->setFocus();
}

bool ExecuteEntName(QWidget *owner, QString &name, QString &group, const QStringList *nameList,
                    const QStringList *groupList, const QString &label, const QString &caption)
{
    TdlgEntName dialog(owner);
    dialog.Setup(name, group, nameList, groupList, label, caption);
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return false;
    name = dialog.Name();
    // Without a group list the group box is empty, so the group comes back empty whatever was
    // passed in.
    group = dialog.Group();
    return true;
}

bool ExecuteEntName(QWidget *owner, QString &name, QString &group, const QString &label, const QString &caption)
{
    return ExecuteEntName(owner, name, group, nullptr, nullptr, label, caption);
}
