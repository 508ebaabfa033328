#include "shell/ui/EditText.h"

#include "platform/FontFaces.h"
#include "shell/SettingsFacade.h"
#include "shell/ui/Text_Editor.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
    resize(720, 520);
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
    dialog->show();
    return dialog;
}

TEditTextDialog *ShowTextList(const QStringList &List, const QString &Caption)
{
    TEditTextDialog *dialog = newViewer(mainWindow(), Caption);
    dialog->Editor->SetText(List.join(u'\n'));
    dialog->show();
    return dialog;
}

TEditTextDialog *ShowText(const QString &Text, const QString &Caption)
{
    TEditTextDialog *dialog = newViewer(mainWindow(), Caption);
    dialog->Editor->SetText(Text);
    dialog->show();
    return dialog;
}
