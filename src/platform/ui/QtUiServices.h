#pragma once
// UiServices with real dialogs: messages and task dialogs in QtMessageDialog,
// choosers in Qt's file dialog, text input in QInputDialog. Without a widget
// application (a core-only run) every question goes to the headless answers.

#include "platform/HeadlessUiServices.h"
#include "platform/UiServices.h"

#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;

// A message or task dialog built from a request: icon, main instruction, text,
// details on demand, radio buttons, command links or buttons of the asker's
// own, the standard buttons and an optional check box. A button press ends it
// with that button's result; Escape means Cancel when Cancel is offered, or the
// only button when there is just one, and is ignored otherwise.
class QtMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit QtMessageDialog(const MessageRequest &request, QWidget *parent = nullptr);

    // The button pressed (mrNone before one is), the radio and the check box.
    MessageAnswer answer() const;
    // The button answering `result`; nullptr when the dialog has none.
    QAbstractButton *button(ModalResult result) const;

public slots:
    void reject() override;

protected:
    // A plain key answers as the button that underlines it ("n" for "&No"),
    // as the key with Alt does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(ModalResult result);
    void addButton(QAbstractButton *button, ModalResult result);

    MessageRequest m_request;
    ModalResult m_result = mrNone;
    QButtonGroup *m_radios = nullptr;
    QCheckBox *m_checkBox = nullptr;
    std::vector<std::pair<ModalResult, QAbstractButton *>> m_buttons;  // in the order shown
};

class QFileDialog;

class QtUiServices : public UiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override;
    FileAnswer chooseFile(const FileRequest &request) override;
    FileAnswer chooseFolder(const FolderRequest &request) override;
    TextAnswer inputQuery(const InputRequest &request) override;
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override;

    // Qt name filters for a "description|mask;mask|..." filter: the masks go in
    // parentheses after the description (replacing a mask list written there),
    // and "*.*" becomes "*" so that files without an extension show as well.
    static QStringList nameFilters(const QString &filter);

    // The file dialog chooseFile shows for the request, set up and not yet
    // shown.
    static std::unique_ptr<QFileDialog> newFileDialog(const FileRequest &request, QWidget *parent);

private:
    HeadlessUiServices m_withoutWidgets;
};
