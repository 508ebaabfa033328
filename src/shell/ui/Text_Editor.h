#pragma once
// The plain text viewer of reports (data listings, import logs, the diagnostic
// report): a text box with a tool bar and a small menu bar for saving,
// printing, mailing, copying, finding, font size and word wrap. Its host
// window passes window events and edit commands through IFrameEvents.

#include "shell/FrameEventsInterface.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QToolBar;
class QToolButton;

class TTextEditorFrame : public QWidget, public IFrameEvents {
    Q_OBJECT
public:
    explicit TTextEditorFrame(QWidget *parent = nullptr);

    // Shows the file (a byte-order mark chooses the encoding); Modified false.
    // A file that cannot be read raises Exception.
    void Load(const QString &Input_File_Name);
    // Appends a line and puts the caret at the end of the text; sets Modified.
    void Add(const QString &line);
    void Clear();
    QString Text() const;
    // Replaces the whole text, as shown first: Modified false.
    void SetText(const QString &text);

    // Save as ... (proposing "Report.txt"), and the same proposing Filename.
    void Save_Action_Execute();
    void Save_File();
    // The printer setup, then the text on the printer chosen.
    void Print_Action_Execute();
    // The text on a printer already set up, one memo line a printed line.
    void PrintText(QPrinter &printer) const;
    // A new mail with the window's caption as subject and the text as body.
    void Mail_Action_Execute();
    void Copy_All_Action_Execute();
    void Font_Action_Execute();
    void Larger_Action_Execute();
    void Smaller_Action_Execute();
    void Word_Wrap_Execute();
    // Asks for a text and selects its next occurrence after the caret.
    void SearchFind_Execute();
    // Looks for the last text again from the caret.
    void SearchFindNext_Execute();
    // Selects the next occurrence of the text after the caret; false when none.
    bool FindText(const QString &text);

    // CanClose false keeps the frame open: a changed text is offered for
    // saving (always when it has no name, else only with ShowReminders).
    void FormCloseQuery(bool &CanClose);
    // The "Close" button is hidden until a host shows it.
    void ShowCloseButton(bool visible);

    // IFrameEvents
    void FrmClose() override {}
    void FrmCloseQuery(bool &CanClose) override { FormCloseQuery(CanClose); }
    void FrmActivate() override;
    void FrmResized() override {}
    void FrmEdit(TEditCommand Command) override;

    QPlainTextEdit *Memo = nullptr;
    QToolBar *ButtonToolBar = nullptr;
    QMenuBar *MenuBar = nullptr;
    QToolButton *CloseBtn = nullptr;

    QAction *Save_Action_ = nullptr;
    QAction *Print_Action_ = nullptr;
    QAction *Mail_Action_ = nullptr;
    QAction *Copy_Action_ = nullptr;
    QAction *Copy_All_Action_ = nullptr;
    QAction *SearchFind_Action_ = nullptr;
    QAction *SearchFindNext1 = nullptr;
    QAction *Font_Action_ = nullptr;
    QAction *Larger_Action_ = nullptr;
    QAction *Smaller_Action_ = nullptr;
    QAction *Word_Wrap_ = nullptr;

    bool Modified = false;
    QString Filename;
    QString InitialDir;
    QString ReportName;
    QString ReportDescriptor = QStringLiteral("report");
    bool ShowReminders = false;

    // The dialogs that need a person; tests put their own answers here.
    std::function<std::optional<QFont>(const QFont &current)> ChooseFont;
    std::function<bool(QPrinter &printer)> SetUpPrinter;

private:
    QAction *makeAction(const QString &caption, const QString &hint, void (TTextEditorFrame::*execute)());
    void saveAs(const QString &title, const QString &proposedName);
    void setFontSize(int size);

    QString m_lastFind;
    QAction *m_closeButtonAction = nullptr;
};
