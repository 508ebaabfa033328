#pragma once
// UiServices for tests: replies are scripted in advance and handed out in the
// order asked, and every request is recorded so a test can check what the user
// would have been asked. A question without a fitting reply (none left, the
// wrong kind of reply, or a button the message does not offer) raises
// Exception, so an unexpected question fails the test instead of passing with
// an invented answer.

#include "platform/UiServices.h"

#include <deque>
#include <variant>
#include <vector>

class ScriptedUiServices : public UiServices {
public:
    using Request = std::variant<MessageRequest, FileRequest, FolderRequest, InputRequest, PropertyDialogRequest>;
    // Messages and property dialogs take a MessageAnswer, file and folder
    // choosers a FileAnswer, input queries a TextAnswer.
    using Reply = std::variant<MessageAnswer, FileAnswer, TextAnswer>;

    // Queues the next reply; returns *this so a script reads as one chain.
    ScriptedUiServices &reply(Reply next);
    ScriptedUiServices &reply(ModalResult result);

    // Every request asked, oldest first, and their one-line descriptions.
    const std::vector<Request> &requests() const { return m_requests; }
    QStringList asked() const;
    // The texts of the messages asked, oldest first.
    QStringList messages() const;
    qsizetype pendingReplies() const { return qsizetype(m_replies.size()); }

    MessageAnswer ask(const MessageRequest &request) override;
    FileAnswer chooseFile(const FileRequest &request) override;
    FileAnswer chooseFolder(const FolderRequest &request) override;
    TextAnswer inputQuery(const InputRequest &request) override;
    ModalResult runPropertyDialog(const PropertyDialogRequest &request) override;

private:
    // Records the request and takes the next reply, which must be an R.
    template <class R, class Q>
    R take(const Q &request);

    std::deque<Reply> m_replies;
    std::vector<Request> m_requests;
};
