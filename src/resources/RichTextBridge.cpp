/*
 * Carries formatted text into a QTextDocument for editing and back again. LoadFormattedText parses
 * the text and inserts its runs one by one. On the way back DocumentRtf cuts the document into
 * pieces and writes them as RTF, TRtfToHtml reads that, and StoreConvertedText keeps either the
 * result or the old text. Both directions fill gaps from the settings' text font through BaseFont,
 * and the reader compares against the same setting, so text in that font and colour comes back
 * without a span.
 */
#include "resources/RichTextBridge.h"

#include "platform/ScreenMetrics.h"
#include "platform/UiServices.h"
#include "resources/RTFEditor.h"
#include "resources/RtfReadr.h"
#include "resources/hxHtmlUnit.h"
#include "shell/SettingsFacade.h"

#include <QStringBuilder>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The formatting text without its own starts with: the settings' remembered
// text font, which is also what formatted text is drawn in without tags.
struct RichTextBaseFont {
    QString name;
    int points = 10;
    TColor color = clBlack;
};

// A blank name or a size of 0 or less is replaced, since both go into the RTF header. The styles
// the settings return are not kept: base text has every switch of RunStyle off.
RichTextBaseFont BaseFont()
{
    RichTextBaseFont font;
    TFontStyles style;
    GetDefaultFont(font.name, font.points, font.color, style);
    if (font.name.trimmed().isEmpty())
        font.name = QStringLiteral("Arial");
    if (font.points <= 0)
        font.points = 10;
    return font;
}

QTextCharFormat RunFormat(const TStrFormat &run, const RichTextBaseFont &base)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{run.FontName.trimmed().isEmpty() ? base.name : run.FontName});
    const int ppi = ScreenMetrics::screenPpi();
    // The absolute height times 72, divided by the pixels per inch, gives points: -16 at 96
    // becomes 12. A height of 0 sets no size, and a tiny one is held at 1 point because Qt accepts
    // only sizes above 0.
    if (run.FontHeight != 0 && ppi > 0)
        format.setFontPointSize(double(std::max<int64_t>(1, Round(std::abs(run.FontHeight) * 72.0 / ppi))));
    format.setFontWeight(run.FontStyle.Contains(fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.FontStyle.Contains(fsItalic));
    format.setFontUnderline(run.FontStyle.Contains(fsUnderline));
    format.setFontStrikeOut(run.FontStyle.Contains(fsStrikeOut));
    format.setVerticalAlignment(run.IsSub()     ? QTextCharFormat::AlignSubScript
                                : run.IsSuper() ? QTextCharFormat::AlignSuperScript
                                                : QTextCharFormat::AlignNormal);
    format.setForeground(ToQColor(run.FontColor));
    return format;
}

// The formatting of one stretch of document text, as far as RTF carries it
// into formatted text.
struct RunStyle {
    QString font;
    TColor color = clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int script = 0;  // 0 normal, 1 subscript, 2 superscript

    friend bool operator==(const RunStyle &, const RunStyle &) = default;
};

// The way back from RunFormat. A property the format lacks takes the base value, so that
// unformatted text equals the base style and needs no control words. The size is not read, since
// RunStyle has none.
RunStyle StyleOf(const QTextCharFormat &format, const RichTextBaseFont &base)
{
    RunStyle style;
    const QStringList families = format.fontFamilies().toStringList();
    style.font = families.isEmpty() || families.front().trimmed().isEmpty() ? base.name : families.front();
    style.color =
        format.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(format.foreground().color()) : base.color;
    style.bold = format.fontWeight() >= QFont::DemiBold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    style.strike = format.fontStrikeOut();
    style.script = format.verticalAlignment() == QTextCharFormat::AlignSubScript     ? 1
                   : format.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 2
                                                                                     : 0;
    return style;
}

// One switch of the character formatting and its RTF control words.
struct StyleWord {
    bool RunStyle::*flag;
    const char *on;
    const char *off;
};
constexpr StyleWord kStyleWords[] = {
    {&RunStyle::bold, "\\b", "\\b0"},
    {&RunStyle::italic, "\\i", "\\i0"},
    {&RunStyle::underline, "\\ul", "\\ulnone"},
    {&RunStyle::strike, "\\strike", "\\strike0"},
};
// Indexed by RunStyle::script, so the order must stay normal, subscript, superscript.
constexpr const char *kScriptWords[] = {"\\nosupersub", "\\sub", "\\super"};

// A text piece of the document in reading order: its characters, or a break.
struct Piece {
    RunStyle style;
    QString text;
    bool lineBreak = false;
};

// A break goes between blocks, not after the last one: three paragraphs give two breaks. A
// fragment of "a", a line separator and "b" gives three pieces, the break with a default style
// that DocumentRtf does not use. Object replacement characters, which mark images and the like,
// are dropped.
std::vector<Piece> PiecesOf(const QTextDocument &document, const RichTextBaseFont &base)
{
    std::vector<Piece> pieces;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            pieces.push_back(Piece{{}, {}, true});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const RunStyle style = StyleOf(fragment.charFormat(), base);
            // A line separator (Shift+Enter) breaks the line inside the paragraph.
            QString run;
            for (QChar c : fragment.text()) {
                if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
                    if (!run.isEmpty())
                        pieces.push_back(Piece{style, run, false});
                    run.clear();
                    pieces.push_back(Piece{{}, {}, true});
                } else if (c != QChar::ObjectReplacementCharacter) {
                    run += c;
                }
            }
            if (!run.isEmpty())
                pieces.push_back(Piece{style, run, false});
        }
    }
    return pieces;
}

template <class T>
int IndexIn(std::vector<T> &table, const T &value)
{
    auto at = std::find(table.begin(), table.end(), value);
    if (at == table.end())
        at = table.insert(table.end(), value);
    return int(at - table.begin());
}

}  // namespace

void LoadFormattedText(QTextDocument &document, const QString &text, int width)
{
    THTMLRender render;
    // This must stay ahead of clear(), or a text that fails to parse would cost the document its
    // content.
    render.Data().ParseHtml(text, width, false);
    const RichTextBaseFont base = BaseFont();
    // Loading is no edit the user could undo.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    const TDoc &runs = render.Data().Doc();
    for (size_t i = 0; i < runs.size(); ++i) {
        const TStrFormat &run = *runs[i];
        switch (run.ItemType()) {
        case hitChar:
            cursor.insertText(run.Text(), RunFormat(run, base));
            break;
        case hitBreak:
            cursor.insertBlock();
            break;
        case hitPara:
            // The break that opens every document is no line of its own; a
            // paragraph leaves an empty line, as it does when drawn.
            if (i > 0) {
                cursor.insertBlock();
                cursor.insertBlock();
            }
            break;
        case hitSoftBreak:
            break;  // made by wrapping, not part of the text
        }
    }
    document.setUndoRedoEnabled(undo);
    // Inserting marks the document as modified; cleared last, the flag tells of later edits only.
    document.setModified(false);
}

QString DocumentRtf(const QTextDocument &document)
{
    const RichTextBaseFont base = BaseFont();
    const std::vector<Piece> pieces = PiecesOf(document, base);
    std::vector<QString> fonts{base.name};
    std::vector<TColor> colors{base.color};
    // The tables must be complete before the header is written; the calls of IndexIn in switchTo
    // then find every value and add none.
    for (const Piece &piece : pieces)
        if (!piece.lineBreak) {
            IndexIn(fonts, piece.style.font);
            IndexIn(colors, piece.style.color);
        }

    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (size_t i = 0; i < fonts.size(); ++i)
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(RtfEscapedText(fonts[i]));
    // The lone ';' is colour 0, so the colour at position 0 of the vector is \cf1 and the one at
    // position 1 is \cf2.
    rtf += QStringLiteral("}\r\n{\\colortbl ;");
    for (TColor color : colors)
        rtf += QStringLiteral("\\red%1\\green%2\\blue%3;")
                   .arg(GetRValue(color))
                   .arg(GetGValue(color))
                   .arg(GetBValue(color));
    // \pard does more than reset the paragraph: the reader writes text only from the first special
    // control word on, and this is one. \fs counts half points, so a base size of 10 goes out as
    // \fs20.
    rtf += QStringLiteral("}\r\n\\viewkind4\\uc1\\pard\\f0\\cf1\\fs%1 ").arg(base.points * 2);

    // A line break goes out in the base formatting, so the tags the reader
    // writes close before the "<br>" and every line opens its own.
    const RunStyle baseStyle{base.name, base.color};
    RunStyle current = baseStyle;
    // Returns the words for what differs between current and next, then makes next current. From
    // base text to bold in the second colour of the table it gives "\b\cf2 ". The closing space
    // ends the last word and is swallowed by the reader; without it the first letters of the text
    // would run into the word.
    const auto switchTo = [&](const RunStyle &next) {
        QString words;
        for (const StyleWord &word : kStyleWords)
            if (current.*word.flag != next.*word.flag)
                words += QLatin1String(next.*word.flag ? word.on : word.off);
        if (current.script != next.script)
            words += QLatin1String(kScriptWords[next.script]);
        if (current.color != next.color)
            words += QStringLiteral("\\cf") + QString::number(IndexIn(colors, next.color) + 1);
        if (current.font != next.font)
            words += QStringLiteral("\\f") + QString::number(IndexIn(fonts, next.font));
        current = next;
        return words.isEmpty() ? words : words + u' ';
    };
    for (const Piece &piece : pieces) {
        if (piece.lineBreak)
            rtf += switchTo(baseStyle) + QStringLiteral("\\par ");
        else
            rtf += switchTo(piece.style) + RtfEscapedText(piece.text);
    }
    rtf += u'}';
    return rtf;
}

// TryHtml is used rather than Html, so a failure shows no message here but travels in error. An
// RTF without text gives "<br>", not an empty string.
FormattedTextConversion ConvertRtfToFormattedText(const QString &rtf)
{
    TRtfToHtml converter;
    converter.SetRtf(rtf);
    FormattedTextConversion result;
    if (std::optional<QString> html = converter.TryHtml())
        result.text = EnsureTrailingBreak(*html);
    else
        result.error = converter.ErrorMessage();
    return result;
}

FormattedTextConversion DocumentToFormattedText(const QTextDocument &document)
{
    return ConvertRtfToFormattedText(DocumentRtf(document));
}

bool StoreConvertedText(QString &text, const FormattedTextConversion &conversion)
{
    // A missing value, not an empty text, marks the failure.
    if (!conversion.text) {
        uiServices().message(MessageKind::Error, QStringLiteral("Text Editor"),
                             QStringLiteral("The edited text could not be converted (%1). The original text is kept.")
                                 .arg(conversion.error));
        return false;
    }
    text = *conversion.text;
    return true;
}
