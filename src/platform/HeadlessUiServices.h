#pragma once
// UiServices for runs without a person at the screen (batch runs, the command
// line, tests that do not script answers): every question is written to stderr
// and to the attached log sinks, and answered at once with its safe default
// (see unattendedAnswer); choosers choose nothing, inputs and dialogs are
// cancelled. Nothing here ever waits.

#include "platform/UiServices.h"

#include <functional>
#include <utility>
#include <vector>

class HeadlessUiServices : public UiServices {
public:
    using LogSink = std::function<void(const QString &line)>;

    // Adds a receiver of every line written (the status/log window attaches
    // here); the handle removes it again.
    int addLogSink(LogSink sink);
    void removeLogSink(int handle);

    MessageAnswer ask(const MessageRequest &request) override;
    FileAnswer chooseFile(const FileRequest &request) override;
    FileAnswer chooseFolder(const FolderRequest &request) override;
    TextAnswer inputQuery(const InputRequest &request) override;
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override;

private:
    void log(const QString &line);

    std::vector<std::pair<int, LogSink>> m_sinks;
    int m_nextHandle = 1;
};
