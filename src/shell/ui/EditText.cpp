#include "shell/ui/EditText.h"

#include "platform/FontFaces.h"
#include "platform/ui/PathTitle.h"
#include "shell/SettingsFacade.h"
#include "shell/ui/Text_Editor.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The program's main window, when there is one.
QWidget *mainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    return nullptr;
}

TEditTextDialog *newViewer(QWidget *owner, const QString &caption)
{
    auto *dialog = new TEditTextDialog(owner);
    if (!caption.isEmpty())
        dialog->setWindowTitle(caption);
    dialog->Editor->ShowCloseButton(true);
    return dialog;
}

// The viewer's largest size, which a long report fills and scrolls in.
constexpr QSize kLargestViewer(720, 520);

// Sizes the viewer to its text: a report of a few short lines gets a small
// window, not a large blank one; a long or wide one the largest size.
void fitToText(TEditTextDialog &dialog)
{
    QPlainTextEdit &memo = *dialog.Editor->Memo;
    const QFontMetrics metrics(memo.font());
    int widest = 0;
    const QStringList lines = memo.toPlainText().split(u'\n');
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int margins = 2 * int(memo.document()->documentMargin()) + 2 * memo.frameWidth();
    // Room for a scroll bar, so that a text just too long does not lose its last column.
    const int scrollBar = memo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &memo);
    const QSize text(widest + margins + scrollBar, int(lines.size()) * metrics.lineSpacing() + margins + scrollBar);
    // The menu and tool bars above the text, as the layout stacks them; the
    // tool bar is shown whole, its Close never folded away.
    const QSize whole = dialog.layout()->sizeHint();
    const int bars = whole.height() - memo.sizeHint().height();
    dialog.resize(QSize(text.width(), text.height() + bars)
                      .boundedTo(kLargestViewer)
                      .expandedTo(QSize(whole.width(), 0))
                      .expandedTo(dialog.minimumSizeHint()));
    WidenToTitle(dialog);
}

}  // namespace

TEditTextDialog::TEditTextDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditTextDialog"));
    setWindowTitle(QStringLiteral("Edit Dialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    Editor = new TTextEditorFrame(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Editor);
    QFont font = Editor->Memo->font();
    font.setFamily(MapFaceName(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::Monospace);
    Editor->Memo->setFont(font);
    Editor->InitialDir = GetProjectFolder();
    Editor->ShowReminders = GetShowReminders();
    resize(kLargestViewer);
}

TEditTextDialog *ShowTextFile(const QString &Input_File_Name)
{
    TEditTextDialog *dialog = newViewer(mainWindow(), Input_File_Name);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    try {
        dialog->Editor->Load(Input_File_Name);
    } catch (...) {
        delete dialog;
        throw;
    }
    fitToText(*dialog);
    dialog->show();
    return dialog;
}

TEditTextDialog *ShowTextList(const QStringList &List, const QString &Caption)
{
    TEditTextDialog *dialog = newViewer(mainWindow(), Caption);
    dialog->Editor->SetText(List.join(u'\n'));
    fitToText(*dialog);
    dialog->show();
    return dialog;
}

TEditTextDialog *ShowText(const QString &Text, const QString &Caption)
{
    TEditTextDialog *dialog = newViewer(mainWindow(), Caption);
    dialog->Editor->SetText(Text);
    fitToText(*dialog);
    dialog->show();
    return dialog;
}
