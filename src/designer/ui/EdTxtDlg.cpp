/*
 * Runs the setup dialog of an edit text item, adding name, group and default text to the controls
 * that TTextItemDlg shares with other text dialogs. The constructor builds the boxes and then
 * loads the item. Edits stay in the widgets until SaveItem writes them, after Validate has looked
 * at the name. CheckGroup adds a newly typed group to the list, both when the list is about to
 * open and during validation.
 */
#include "designer/ui/EdTxtDlg.h"

#include "design/ldHeaderTextObjs.h"
#include "designer/ui/DialogControls.h"
#include "platform/UiServices.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace {

// The group list edited text goes under when an older data file is read in.
const QString ReservedGroup = QStringLiteral("E-TEXT");

// A combo box that tells before its list drops down.
class TDropCheckedCombo : public QComboBox {
public:
    TDropCheckedCombo(QWidget *parent, std::function<void()> beforeDrop)
        : QComboBox(parent), m_beforeDrop(std::move(beforeDrop))
    {
    }
    void showPopup() override
    {
        // The callback runs before the base class opens the list, so a group it adds is already
        // visible in the list that drops down.
        m_beforeDrop();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforeDrop;
};

// Trims a combo box's text when it is left, keeping the caret where it was.
void TrimWhenLeft(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    // editingFinished comes on Enter as well as on loss of focus. Setting the text doesn't emit it
    // again, so this can't loop.
    QObject::connect(edit, &QLineEdit::editingFinished, combo, [edit] {
        const QString trimmed = edit->text().trimmed();
        if (trimmed == edit->text())
            return;
        // setText moves the caret to the end, so its position is saved first. With "Well  " and
        // the caret at 6, the trimmed text has 4 characters and the caret lands at 4.
        const int caret = edit->cursorPosition();
        edit->setText(trimmed);
        edit->setCursorPosition(std::min(caret, int(trimmed.size())));
    });
}

}  // namespace

TEdTxtDlg::TEdTxtDlg(TldEditText &item)
    : TTextItemDlg(item, QStringLiteral("Edit Text Setup"), QStringLiteral("log_designer_header_footer_edit_text"),
                   QStringLiteral("FontBtn"), QStringLiteral("FontColorBtn"), 90)
{
    setObjectName(QStringLiteral("EdTxtDlg"));
    auto *entity = new QGroupBox(QStringLiteral("Entity"), this);
    auto *form = new QFormLayout(entity);
    NameEd = MakeNameCombo(entity, QStringLiteral("NameEd"), 60);
    // Built by hand because MakeNameCombo returns a plain QComboBox, which has no hook before the
    // list opens. The settings below match that helper's.
    GroupCmb = new TDropCheckedCombo(entity, [this] { CheckGroup(); });
    GroupCmb->setObjectName(QStringLiteral("GroupCmb"));
    GroupCmb->setEditable(true);
    GroupCmb->setInsertPolicy(QComboBox::NoInsert);
    GroupCmb->lineEdit()->setMaxLength(60);
    DefaultEd = new QLineEdit(entity);
    DefaultEd->setObjectName(QStringLiteral("DefaultEd"));
    DefaultEd->setMaxLength(60);
    form->addRow(QStringLiteral("Entity Name"), NameEd);
    form->addRow(QStringLiteral("Group"), GroupCmb);
    form->addRow(QStringLiteral("Default Text"), DefaultEd);
    Body()->addWidget(entity);
    Body()->addWidget(SharedControls());
    TrimWhenLeft(NameEd);
    TrimWhenLeft(GroupCmb);

    // Must come last, since it fills the widgets created above. During construction the call
    // reaches this class's own LoadItem.
    LoadItem();
}

void TEdTxtDlg::CheckGroup()
{
    const QString group = GroupCmb->currentText();
    // MatchFixedString ignores case, so typing "logs" when "Logs" is listed adds no second entry.
    if (group.isEmpty() || GroupCmb->findText(group, Qt::MatchFixedString) >= 0)
        return;
    if (group.compare(ReservedGroup, Qt::CaseInsensitive) == 0) {
        uiServices().message(MessageKind::Warning, QString(),
                             QStringLiteral("E-TEXT is reserved for use by Quendal.\r\nChoose another group name."));
        return;
    }
    GroupCmb->addItem(group);
    GroupCmb->setCurrentText(group);
}

void TEdTxtDlg::LoadItem()
{
    TldEditText &item = static_cast<TldEditText &>(Text());
    DefaultEd->setText(item.Text);
    LoadShared();
    // The list is cleared and refilled before the item's name is set, because the first entry
    // added to an empty combo box becomes current. Only names from open data pages are offered
    // here.
    NameEd->clear();
    AddMissingStrings(GetDataNames(qdText), NameEd);
    NameEd->setCurrentText(item.EntName);
    LoadGroupCombo(*GroupCmb, item, qdText, item.Group);
}

bool TEdTxtDlg::Validate()
{
    // Repeated here because a group may have been typed without ever opening the list.
    CheckGroup();
    // Leaving the box trims it, so a name of blanks is as blank as an empty one.
    if (NameEd->currentText().trimmed().isEmpty())
        return Refuse(NameEd, QStringLiteral("The Entity Name can't be blank."));
    return true;
}

void TEdTxtDlg::SaveItem()
{
    TldStaticText &item = Text();
    // The default text is stored as typed, blanks included. Name and group are trimmed again, so
    // saving doesn't depend on the boxes having lost focus.
    item.Text = DefaultEd->text();
    item.EntName = NameEd->currentText().trimmed();
    item.Group = GroupCmb->currentText().trimmed();
    SaveShared();
}

bool ShowEdTxtDlg(TldEditText &item)
{
    TEdTxtDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}
