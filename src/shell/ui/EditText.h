#pragma once
// The window of the text viewer, and the three ways reports are shown in it.
// The windows are not modal, free themselves when closed, and several can be
// open at once. Closing one does not ask: a report shown here is a copy.

#include <QDialog>
#include <QString>
#include <QStringList>

class TTextEditorFrame;

class TEditTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEditTextDialog(QWidget *parent = nullptr);

    TTextEditorFrame *Editor = nullptr;
};

// Each opens a new viewer over the main window (when there is one) with its
// "Close" button shown, and returns it.
// The file's text, captioned with its name, kept on top; a file that cannot be
// read raises Exception and opens nothing.
TEditTextDialog *ShowTextFile(const QString &Input_File_Name);
// The lines, captioned when Caption is not empty.
TEditTextDialog *ShowTextList(const QStringList &List, const QString &Caption);
// The text, captioned when Caption is not empty.
TEditTextDialog *ShowText(const QString &Text, const QString &Caption);
