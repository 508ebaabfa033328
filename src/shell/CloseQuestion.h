#pragma once
// The one question every document with changes asks before it closes, in one
// look for every kind of page: Yes saves, No discards, Cancel keeps the page.
//
// Pages that close together (the program closing, closing all editors with
// saving) are asked within a TCloseRound. While more than one of them still
// holds changes, the question also offers "Save All" and "Discard All"; such
// an answer stands for every later page of the round, which is then not
// asked again.
//
// Main thread only.

#include <QString>

#include <optional>

enum class TCloseAnswer { Save, Discard, Cancel };

// Asks about one document; question is the page's own text ("Save
// modifications to log design file [x]?"). Unattended the answer is Cancel.
TCloseAnswer AskSaveBeforeClosing(const QString &question);

class TCloseRound {
public:
    // modifiedDocuments: how many of the closing pages hold changes.
    explicit TCloseRound(int modifiedDocuments);
    ~TCloseRound();
    TCloseRound(const TCloseRound &) = delete;
    TCloseRound &operator=(const TCloseRound &) = delete;

private:
    friend TCloseAnswer AskSaveBeforeClosing(const QString &question);

    TCloseRound *m_outer;
    int m_unasked;                         // documents with changes not yet asked about
    std::optional<TCloseAnswer> m_forAll;  // Save All or Discard All, once given
};
