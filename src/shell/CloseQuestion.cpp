/*
 * Asks the save question and keeps close rounds nested: a new round remembers the one it finds
 * current, takes its place, and puts it back when destroyed. Rounds must therefore end in the
 * reverse order of their creation. The question consults only the innermost round, for its count
 * of pages still to ask and for an answer already given for all.
 */
#include "shell/CloseQuestion.h"

#include "platform/UiServices.h"

namespace {

TCloseRound *&currentRound()
{
    static TCloseRound *round = nullptr;
    return round;
}

}  // namespace

TCloseRound::TCloseRound(int modifiedDocuments) : m_outer(currentRound()), m_unasked(modifiedDocuments)
{
    currentRound() = this;
}

TCloseRound::~TCloseRound()
{
    currentRound() = m_outer;
}

TCloseAnswer AskSaveBeforeClosing(const QString &question)
{
    TCloseRound *round = currentRound();
    if (round && round->m_forAll)
        return *round->m_forAll;
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Save Changes");
    request.text = question;
    request.buttons = DialogButton::Yes | DialogButton::No | DialogButton::Cancel;
    // Read before this page is counted off: with two modified pages the first question sees 2 and
    // offers the two extra buttons, the second sees 1 and does not.
    const bool othersFollow = round && round->m_unasked > 1;
    if (othersFollow) {
        request.commands.push_back({mrYesToAll, QStringLiteral("Save &All"), QString()});
        request.commands.push_back({mrNoToAll, QStringLiteral("&Discard All"), QString()});
    }
    if (round)
        --round->m_unasked;
    switch (uiServices().ask(request).result) {
    case mrYes:
        return TCloseAnswer::Save;
    case mrNo:
        return TCloseAnswer::Discard;
    case mrYesToAll:
        if (round)
            round->m_forAll = TCloseAnswer::Save;
        return TCloseAnswer::Save;
    case mrNoToAll:
        if (round)
            round->m_forAll = TCloseAnswer::Discard;
        return TCloseAnswer::Discard;
    default:
        return TCloseAnswer::Cancel;
    }
}
