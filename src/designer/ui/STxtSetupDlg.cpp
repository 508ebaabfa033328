/*
 * Lets the user edit one line of static text and insert two-character macro codes into it from a
 * list. The constructor adds the text box above the font and other controls shared through
 * TTextItemDlg, then LoadItem fills both; on Apply, Validate refuses an empty text and SaveItem
 * writes both back. An event filter trims the text whenever the edit loses the focus. The
 * registration routine at the end ties the text, note and legend item kinds to their dialogs.
 */
#include "designer/ui/STxtSetupDlg.h"

#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "designer/ui/EdTxtDlg.h"
#include "designer/ui/ItemDialogs.h"
#include "designer/ui/NoteSetupFrm.h"
#include "designer/ui/PatLegendFrm.h"
#include "designer/ui/SymbolLegendFrm.h"
#include "platform/UiServices.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Trims the edit's text when it loses the focus, keeping the caret where it was.
class TTrimOnLeave : public QObject {
public:
    // The edit becomes the QObject parent and deletes the filter with itself, so the creator need
    // not keep the pointer.
    TTrimOnLeave(QLineEdit *edit, std::function<void()> trim) : QObject(edit), m_trim(std::move(trim))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter runs before the edit handles the event, so the edit processes its focus loss
        // with the text already trimmed.
        if (event->type() == QEvent::FocusOut)
            m_trim();
        // The base returns false, so the event still reaches the edit. Swallowing it would leave
        // the edit acting as if it had the focus.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_trim;
};

}  // namespace

TSTxtSetupDlg::TSTxtSetupDlg(TldStaticText &item)
    : TTextItemDlg(item, QStringLiteral("Static Text Setup"), QStringLiteral("log_designer_header_footer_static_text"),
                   QStringLiteral("Button1"), QStringLiteral("ColorBtn"), 360)
{
    setObjectName(QStringLiteral("STxtSetupDlg"));
    // Button1 and ColorBtn are second names for buttons the base class has already made, not new
    // widgets.
    Button1 = FontBtn;
    ColorBtn = FontColorBtn;

    auto *textBox = new QGroupBox(QStringLiteral("Static Text"), this);
    auto *textLayout = new QVBoxLayout(textBox);
    StaticText = new QLineEdit(textBox);
    StaticText->setObjectName(QStringLiteral("StaticText"));
    StaticText->setMaxLength(120);
    textLayout->addWidget(StaticText);
    MacroLb = new QListWidget(textBox);
    MacroLb->setObjectName(QStringLiteral("MacroLb"));
    MacroLb->addItems(MacroEntries());
    // No entry starts as the current one, so AddMacro warns until the user picks one.
    MacroLb->setCurrentRow(-1);
    // Room for six rows plus the frame, the rest scrolls: 16-pixel rows and a 1-pixel frame give
    // 98. The entries must be in the list before this, as an empty list has no row to measure.
    MacroLb->setMaximumHeight(MacroLb->sizeHintForRow(0) * 6 + 2 * MacroLb->frameWidth());
    textLayout->addWidget(MacroLb);
    MacroBtn = new QPushButton(QStringLiteral("&Add Macro"), textBox);
    MacroBtn->setObjectName(QStringLiteral("MacroBtn"));
    auto *macroRow = new QHBoxLayout;
    macroRow->addStretch(1);
    macroRow->addWidget(MacroBtn);
    textLayout->addLayout(macroRow);
    Body()->addWidget(textBox);
    Body()->addWidget(SharedControls());

    // One click on an entry inserts it at once; the button inserts the selected entry again or one
    // chosen with the keyboard.
    connect(MacroLb, &QListWidget::itemClicked, this, [this] { AddMacro(); });
    connect(MacroBtn, &QPushButton::clicked, this, &TSTxtSetupDlg::AddMacro);
    new TTrimOnLeave(StaticText, [this] { TrimText(); });

    // Last, because loading writes into the controls made above.
    LoadItem();
}

// The first two characters of each entry are the code AddMacro inserts, so a new entry must start
// with its two-character code. The rest is only explanation for the user.
const QStringList &TSTxtSetupDlg::MacroEntries()
{
    static const QStringList entries{
        QStringLiteral("#p = Current page number."),
        QStringLiteral("#t = Total number of pages."),
        QStringLiteral("#x = Easting from Setup."),
        QStringLiteral("#y = Northing from Setup."),
        QStringLiteral("#z = Elevation from Setup"),
        QStringLiteral("#d = Today's date."),
        QStringLiteral("#k = Start Depth"),
        QStringLiteral("#e = End Depth"),
        QStringLiteral("#f  = Data source with path"),
        QStringLiteral("#n = Data source name"),
    };
    return entries;
}

void TSTxtSetupDlg::AddMacro()
{
    const QListWidgetItem *entry = MacroLb->currentItem();
    // An entry can be current without being selected, for example after Ctrl+click takes the
    // selection off, so both are tested.
    if (!entry || !entry->isSelected()) {
        uiServices().message(MessageKind::Warning, QString(), QStringLiteral("You must first select a macro item."));
        return;
    }
    // Nothing typed is replaced: a selection only marks where the code goes.
    const int caret = StaticText->cursorPosition();
    StaticText->deselect();
    QString text = StaticText->text();
    // With "Page:" and the caret at 5, choosing the first entry gives "Page:#p".
    text.insert(caret, entry->text().left(2));
    // Text beyond the edit's 120 characters is cut from the end, so a code inserted into a full
    // line pushes the last characters out.
    StaticText->setText(text.left(StaticText->maxLength()));
    StaticText->setFocus(Qt::OtherFocusReason);
    // The caret goes behind the whole text, so a second macro chosen straight after is appended at
    // the end.
    StaticText->setCursorPosition(StaticText->text().size());
}

void TSTxtSetupDlg::TrimText()
{
    const int caret = StaticText->cursorPosition();
    const QString trimmed = StaticText->text().trimmed();
    // Nothing to trim means no setText, which would clear the selection and the undo history.
    if (trimmed == StaticText->text())
        return;
    StaticText->setText(trimmed);
    // setText moves the caret to the end, so it is put back, but not beyond the shorter text: "
    // abc " with the caret at 5 becomes "abc" with the caret at 3.
    StaticText->setCursorPosition(std::min(caret, int(trimmed.size())));
}

void TSTxtSetupDlg::LoadItem()
{
    StaticText->setText(Text().Text);
    LoadShared();
}

bool TSTxtSetupDlg::Validate()
{
    // The result of Refuse is false, which keeps Apply from reaching SaveItem, so the item stays
    // as it was.
    if (StaticText->text().isEmpty())
        return Refuse(StaticText, QStringLiteral("The Text field can't be blank."));
    return true;
}

void TSTxtSetupDlg::SaveItem()
{
    Text().Text = StaticText->text();
    SaveShared();
}

void TSTxtSetupDlg::showEvent(QShowEvent *event)
{
    TTextItemDlg::showEvent(event);
    // With the whole text selected on opening, typing replaces it straight away.
    FocusEdit(StaticText);
}

bool ShowSTxtSetupDlg(TldStaticText &item)
{
    TSTxtSetupDlg dialog(item);
    return RunPropertyDialogFor(dialog);
}

void RegisterHeaderTextLegendDialogs()
{
    // The table hands over a plain TldBase, and the static_cast checks nothing at run time. Each
    // kind must therefore be paired with the class its items really have.
    RegisterDesignDialog(ldStatText, [](TldBase &item) {
        return std::make_unique<TSTxtSetupDlg>(static_cast<TldStaticText &>(item));
    });
    RegisterDesignDialog(ldEdText,
                         [](TldBase &item) { return std::make_unique<TEdTxtDlg>(static_cast<TldEditText &>(item)); });
    // Both note kinds open the same dialog and are cast to TldStaticNote, so items of either kind
    // must be of that class or derive from it.
    for (DesignType kind : {ldNote, ldStaticNote})
        RegisterDesignDialog(kind, [](TldBase &item) {
            return std::make_unique<TNoteSetupFrm>(static_cast<TldStaticNote &>(item));
        });
    RegisterDesignDialog(ldPatLegend, [](TldBase &item) {
        return std::make_unique<TPatLegendFrm>(static_cast<TldPatternLegend &>(item));
    });
    RegisterDesignDialog(ldSymLegend, [](TldBase &item) {
        return std::make_unique<TSymbolLegendFrm>(static_cast<TldSymbolLegend &>(item));
    });
}
