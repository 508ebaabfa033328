/*
 * Answers the program's questions with modal Qt dialogs, or passes them to the headless services
 * when there is no QApplication. Apart from property dialogs, which the request shows itself, a
 * call builds a dialog over the active window, runs it and turns the outcome into an answer.
 * QtMessageDialog keeps its buttons with their results in m_buttons; a click, Escape or a plain
 * key that ends it goes through finish, whose stored result answer() reads afterwards. Filter
 * indexes count from 1 in requests and answers but from 0 in Qt's lists, so the file dialog code
 * converts between them.
 */
#include "platform/ui/QtUiServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QFileDialog>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

struct KindLook {
    bool hasIcon;
    QStyle::StandardPixmap icon;
};
// Indexed by MessageKind.
constexpr std::array<KindLook, 5> kKindLooks = {{
    {true, QStyle::SP_MessageBoxWarning},
    {true, QStyle::SP_MessageBoxCritical},
    {true, QStyle::SP_MessageBoxInformation},
    {true, QStyle::SP_MessageBoxQuestion},
    {false, QStyle::SP_MessageBoxInformation},
}};

// Message texts use CR LF (and now and then a lone CR) between lines.
QString normalisedLines(QString text)
{
    // The pairs must go first: replacing lone CRs first would turn each CR LF into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The file list's size, type and date columns as wide as their texts, which
// the dialog's own widths (made for short sizes and dates) cut, and the name
// taking the rest of the list's width, so that no column runs past its edge;
// the dialog opens wide enough for the names too.
void FitFileListColumns(QFileDialog &dialog)
{
    constexpr int kLeastWidth = 820;
    // The list views exist only in Qt's own widget dialog, so callers set DontUseNativeDialog
    // before calling this; otherwise there may be nothing here to find.
    for (QTreeView *list : dialog.findChildren<QTreeView *>()) {
        QHeaderView &header = *list->header();
        // Column 0 is to absorb the spare width, so the last column must not stretch as well.
        header.setStretchLastSection(false);
        header.setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header.count(); ++column)
            header.setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog.resize(std::max(dialog.width(), kLeastWidth), dialog.height());
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(normalisedLines(text), parent);
    // Keeps Qt from guessing that a text containing tags is rich text; it is shown exactly as
    // written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The width a window needs for its whole title in the title bar, with room
// for the window manager's icon and buttons beside it; never wider than the
// screen's available area.
int WidthForTitle(const QWidget &window, const QString &title)
{
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // The title bar's font is commonly a bold one of the application's size.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // The room beside the title is five bar heights, each counted as at least 20 pixels: a bar of
    // 30 gives 150, and a style reporting 0 still gives 100.
    const int wanted = QFontMetrics(font).horizontalAdvance(title) + 5 * std::max(bar, 20);
    const QScreen *screen = window.screen();
    return screen ? std::min(wanted, screen->availableGeometry().width()) : wanted;
}

bool widgetsAvailable()
{
    // The cast also yields null when there is no application object at all, so that case counts as
    // having no widgets.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QWidget *dialogParent()
{
    // Null when none of the program's windows is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

}  // namespace

// ---------------------------------------------------------------------------
// QtMessageDialog
// ---------------------------------------------------------------------------
QtMessageDialog::QtMessageDialog(const MessageRequest &request, QWidget *parent) : QDialog(parent), m_request(request)
{
    // A message without any button could never be closed.
    if (!m_request.buttons && m_request.commands.empty())
        m_request.buttons = DialogButton::OK;

    // The kind's numeric value is the index, so a new MessageKind needs its row in kKindLooks at
    // the same position.
    const KindLook look = kKindLooks[static_cast<size_t>(request.kind)];
    QString caption = request.caption;
    if (caption.isEmpty())
        caption = request.kind == MessageKind::Custom ? QGuiApplication::applicationDisplayName()
                                                      : standardCaption(request.kind);
    setWindowTitle(caption);
    // A title cut short in the title bar would not say what the message is about.
    setMinimumWidth(WidthForTitle(*this, caption));

    auto *outer = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    outer->addLayout(top);
    if (look.hasIcon) {
        auto *icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(look.icon, nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    auto *body = new QVBoxLayout;
    top->addLayout(body, 1);

    if (!request.instruction.isEmpty()) {
        QLabel *instruction = plainLabel(request.instruction, this);
        QFont font = instruction->font();
        font.setBold(true);
        // A 10 point font becomes 12 point.
        font.setPointSizeF(font.pointSizeF() * 1.2);
        instruction->setFont(font);
        body->addWidget(instruction);
    }
    if (!request.text.isEmpty())
        body->addWidget(plainLabel(request.text, this));

    if (!request.radios.empty()) {
        m_radios = new QButtonGroup(this);
        for (const RadioChoice &choice : request.radios) {
            auto *radio = new QRadioButton(choice.caption, this);
            m_radios->addButton(radio, choice.id);
            // When no choice has the default id, no radio starts checked, and answer() reports -1
            // until the user picks one.
            radio->setChecked(choice.id == request.defaultRadio);
            body->addWidget(radio);
        }
    }
    // Commands appear either here, as links in the body, or further down as push buttons ahead of
    // the standard ones; commandLinks decides which. Both ways register through addButton, so the
    // rest of the class treats them alike.
    if (request.commandLinks)
        for (const CommandButton &command : request.commands) {
            auto *link = new QCommandLinkButton(command.caption, command.note, this);
            body->addWidget(link);
            addButton(link, command.id);
        }

    if (!request.details.isEmpty()) {
        auto *toggle = new QToolButton(this);
        toggle->setText(tr("Show details"));
        toggle->setCheckable(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setArrowType(Qt::RightArrow);
        QLabel *details = plainLabel(request.details, this);
        // Hidden from the start to match the unchecked toggle, since toggled fires only on a
        // change.
        details->setVisible(false);
        connect(toggle, &QToolButton::toggled, this, [toggle, details](bool shown) {
            details->setVisible(shown);
            toggle->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
            toggle->setText(shown ? tr("Hide details") : tr("Show details"));
        });
        outer->addWidget(toggle, 0, Qt::AlignLeft);
        outer->addWidget(details);
    }

    auto *bottom = new QHBoxLayout;
    outer->addLayout(bottom);
    if (!request.checkBoxText.isEmpty()) {
        m_checkBox = new QCheckBox(request.checkBoxText, this);
        m_checkBox->setChecked(request.checkBoxChecked);
        bottom->addWidget(m_checkBox);
    }
    // The stretch keeps the check box at one end of the row and pushes the buttons to the other.
    bottom->addStretch(1);
    if (!request.commandLinks)
        for (const CommandButton &command : request.commands) {
            auto *push = new QPushButton(command.caption, this);
            bottom->addWidget(push);
            addButton(push, command.id);
        }
    // Reads the member copy, not the request: the OK button added for a message without buttons is
    // only in m_request.
    for (const DialogButtonInfo &info : dialogButtonTable())
        if (m_request.buttons.testFlag(info.button)) {
            auto *push = new QPushButton(QString::fromLatin1(info.caption), this);
            bottom->addWidget(push);
            addButton(push, info.result);
        }

    // An unknown default result falls back to the first button shown. Command links derive from
    // QPushButton, so they can become the default too.
    QAbstractButton *focused = button(request.defaultResult);
    if (!focused && !m_buttons.empty())
        focused = m_buttons.front().second;
    if (auto *push = qobject_cast<QPushButton *>(focused))
        push->setDefault(true);
    if (focused)
        focused->setFocus();
}

void QtMessageDialog::addButton(QAbstractButton *button, ModalResult result)
{
    // With auto-default on, a push button would become the default merely by getting the focus;
    // turned off, the button chosen in the constructor stays the default while the user tabs
    // around.
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setAutoDefault(false);
    m_buttons.emplace_back(result, button);
    connect(button, &QAbstractButton::clicked, this, [this, result] { finish(result); });
}

// Searches in the order shown, so if two buttons share a result the first one is returned.
QAbstractButton *QtMessageDialog::button(ModalResult result) const
{
    for (const auto &[buttonResult, button] : m_buttons)
        if (buttonResult == result)
            return button;
    return nullptr;
}

// The result is the one stored by finish, while the radio and check box are read from the live
// widgets, so this must be called while the dialog still exists. The radio is -1 when there are
// none or none is checked.
MessageAnswer QtMessageDialog::answer() const
{
    MessageAnswer answer;
    answer.result = m_result;
    answer.radio = m_radios ? m_radios->checkedId() : -1;
    answer.checkBoxChecked = m_checkBox && m_checkBox->isChecked();
    return answer;
}

// The result is stored before done ends the dialog's loop, because ask reads it right after exec
// returns. The dialog code is Accepted even for Cancel; which button was chosen is told by the
// result alone.
void QtMessageDialog::finish(ModalResult result)
{
    m_result = result;
    done(QDialog::Accepted);
}

// QDialog sends both Escape and closing the window here. Not calling the base version is what
// keeps the dialog open: with Yes and No but no Cancel nothing happens, while a lone OK button
// gives its own result.
void QtMessageDialog::reject()
{
    if (m_request.offers(mrCancel))
        finish(mrCancel);
    else if (m_buttons.size() == 1)
        finish(m_buttons.front().first);
    // Otherwise the user has to pick one of the answers.
}

void QtMessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Shift and the keypad flag are ignored, so "n" and "N" both match "&No". With Ctrl, Alt or
    // Meta held the key is left to the usual handling.
    const Qt::KeyboardModifiers held = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (held == Qt::NoModifier)
        for (const auto &[result, button] : m_buttons) {
            // The mnemonic of "&No" is Alt+N, of which only the key part is compared. A text
            // without an ampersand gives an empty sequence, which must be ruled out before its
            // first element is read. Among buttons sharing a letter, the first enabled one is
            // clicked.
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(event->key()) && button->isEnabled()) {
                event->accept();
                button->click();
                return;
            }
        }
    // Unmatched keys must still reach QDialog, which handles Enter and Escape.
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// QtUiServices
// ---------------------------------------------------------------------------
QStringList QtUiServices::nameFilters(const QString &filter)
{
    // A mask list already written in the description, as in "JPEG (*.jpeg,*.jpg)".
    static const QRegularExpression writtenMasks(QStringLiteral(R"(\s*\([^()]*[*?][^()]*\)\s*$)"));
    // Each parsed entry yields one string in the same order, which keeps positions in this list in
    // line with the request's filterIndex. "JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg" becomes "JPEG
    // (*.jpeg *.jpg)".
    QStringList filters;
    for (const FileFilter &entry : parseFileFilter(filter)) {
        QString description = entry.description;
        description.remove(writtenMasks);
        QStringList masks;
        for (const QString &mask : entry.masks)
            masks << (mask == QLatin1String("*.*") ? QStringLiteral("*") : mask);
        // Trimming matters for an empty description, which would otherwise leave a leading space
        // before the parenthesis.
        filters << (description + QStringLiteral(" (") + masks.join(u' ') + u')').trimmed();
    }
    return filters;
}

MessageAnswer QtUiServices::ask(const MessageRequest &request)
{
    if (!widgetsAvailable())
        return m_withoutWidgets.ask(request);
    QtMessageDialog dialog(request, dialogParent());
    dialog.exec();
    return dialog.answer();
}

FileAnswer QtUiServices::chooseFile(const FileRequest &request)
{
    if (!widgetsAvailable())
        return m_withoutWidgets.chooseFile(request);
    const std::unique_ptr<QFileDialog> dialog = newFileDialog(request, dialogParent());
    // Read back from the dialog, so that the selected filter is looked up among the strings the
    // dialog itself holds.
    const QStringList filters = dialog->nameFilters();

    FileAnswer answer;
    // Set before the dialog runs, so a cancelled choice, or a selected filter not found in the
    // list, reports the index that was asked for.
    answer.filterIndex = request.filterIndex;
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.path = dialog->selectedFiles().constFirst();
    const qsizetype chosenFilter = filters.indexOf(dialog->selectedNameFilter());
    // The second filter has position 1 in the list and is reported as 2.
    if (chosenFilter >= 0)
        answer.filterIndex = int(chosenFilter) + 1;
    return answer;
}

std::unique_ptr<QFileDialog> QtUiServices::newFileDialog(const FileRequest &request, QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title, request.initialDir);
    // Qt's own dialog matches the masks without regard to case, as our file
    // names need, and adds the default extension the same way everywhere.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QStringList filters = nameFilters(request.filter);
    dialog->setNameFilters(filters);
    // An index outside 1 to the number of filters, such as 0, leaves the dialog's own initial
    // selection in place.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog->selectNameFilter(filters[request.filterIndex - 1]);
    QString suffix = request.defaultExt;
    // Accepts the extension with or without its dot: ".txt" and "txt" both end as "txt".
    while (suffix.startsWith(u'.'))
        suffix.remove(0, 1);
    dialog->setDefaultSuffix(suffix);
    if (request.mode == FileDialogMode::Open) {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // Qt's option is the negative of the request's: it switches the overwrite question off.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    }
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    FitFileListColumns(*dialog);
    return dialog;
}

FileAnswer QtUiServices::chooseFolder(const FolderRequest &request)
{
    if (!widgetsAvailable())
        return m_withoutWidgets.chooseFolder(request);
    QFileDialog dialog(dialogParent(), request.title, request.folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Must follow the line that turns off the native dialog, since the columns belong to Qt's own
    // widgets.
    FitFileListColumns(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A read-only dialog offers no button for making a folder.
    dialog.setOption(QFileDialog::ReadOnly, !request.allowNewFolder);

    FileAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return answer;
    answer.accepted = true;
    answer.path = dialog.selectedFiles().constFirst();
    return answer;
}

TextAnswer QtUiServices::inputQuery(const InputRequest &request)
{
    if (!widgetsAvailable())
        return m_withoutWidgets.inputQuery(request);
    QInputDialog dialog(dialogParent());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.text);
    // Cancelling hands back the text the request came with, dropping what was typed.
    if (dialog.exec() != QDialog::Accepted)
        return TextAnswer{false, request.text};
    return TextAnswer{true, dialog.textValue()};
}

ModalResult QtUiServices::runPropertyDialog(const PropertyDialogRequest &request)
{
    // A request without a show callback has no dialog to run, so it goes to the headless answer
    // even when widgets are available.
    if (!widgetsAvailable() || !request.show)
        return m_withoutWidgets.runPropertyDialog(request);
    return request.show();
}
