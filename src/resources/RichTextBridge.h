#pragma once
// Formatted text in a rich-text editor: the runs of a parsed formatted text
// become the character formats of a QTextDocument, and a document the user
// edited goes back as RTF through the RTF reader into formatted text.
//
// Every line break of the document survives the way back: a new paragraph
// (Enter) and a line separator inside a paragraph (Shift+Enter) both become
// "<br>".

#include "platform/Compat.h"

#include <QString>

#include <optional>

class QTextDocument;

// Replaces the document's content with the formatted text, parsed at the
// given width without wrapping. Raises Exception (the parser's message) when
// the text cannot be read; the document is then left as it was.
void LoadFormattedText(QTextDocument &document, const QString &text, int width);

// The document as RTF: one font table and one colour table with the
// remembered text font and colour first, then the runs with control words
// where their formatting changes.
QString DocumentRtf(const QTextDocument &document);

// The result of reading an edited document back.
struct FormattedTextConversion {
    std::optional<QString> text;  // the formatted text, ending with "<br>"
    QString error;                // why there is none
};
FormattedTextConversion ConvertRtfToFormattedText(const QString &rtf);
FormattedTextConversion DocumentToFormattedText(const QTextDocument &document);

// Stores a conversion's text. A failed conversion leaves the text as it was,
// tells the user that the original text is kept, and answers false.
bool StoreConvertedText(QString &text, const FormattedTextConversion &conversion);
