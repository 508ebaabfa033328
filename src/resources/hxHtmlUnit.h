#pragma once
// Formatted text: every text item, note, comment and formatted cell of the
// program is one string in a small subset of HTML. THtmlParser reads such a
// string into a document of runs and breaks (wrapping lines while it reads),
// THTMLRender lays the document out and draws or measures it on any Canvas,
// and DrawHtml is the entry point every drawing caller uses.
//
// Main thread only: the shared renderer behind DrawHtml is one object and is
// not re-entrant.

#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/RectTypes.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <memory>
#include <vector>

class THtmlParser;
class THTMLRender;

// The parser's own errors (a tag without '>', a closing tag with nothing to close).
class EParserError : public Exception {
public:
    using Exception::Exception;
};

enum THTMLItemType {
    hitChar,       // a text run
    hitSoftBreak,  // a line break made by wrapping
    hitBreak,      // a line break from a br tag
    hitPara,       // a paragraph break (div, p) and the break that opens every document
};

enum TInternalState { isHead, isBody };

// A text as RTF: the three reserved characters escaped, characters from 256
// up as \uN followed by '?'.
QString RtfEscapedText(const QString &text);

// One item of a parsed document: a text run with its complete formatting, or
// (as TBreakFormat) a break.
class TStrFormat {
public:
    // Marks a width that has not been measured since the text last changed.
    static constexpr int NotMeasured = -1;

    explicit TStrFormat(THtmlParser *owner);
    virtual ~TStrFormat() = default;
    TStrFormat(const TStrFormat &) = delete;
    TStrFormat &operator=(const TStrFormat &) = delete;

    // Width of the run's text on the measuring canvas, cached until the text changes.
    virtual int GetWidth();
    // Height of the run's font (cell height) plus the parser's line gap;
    // baseLine receives the font's descent.
    virtual int GetHeight(int &baseLine);

    // Copies the formatting (never the text, the item type or the sizes);
    // a null source changes nothing.
    virtual void Assign(const TStrFormat *fmt);

    bool IsSub() const { return SubScrpt == 1; }
    bool IsSuper() const { return SubScrpt == 2; }
    THTMLItemType ItemType() const { return fItemType; }
    const QString &Text() const { return fText; }
    void SetText(const QString &text);
    // The text as RTF: the three reserved characters escaped, characters from
    // 256 up as \uN followed by '?'.
    QString UText() const;
    // Height of the run's font when measured and drawn: sub- and superscripts
    // are 2 pixels smaller.
    int MeasuringHeight() const;
    // Selects the run's style and height with the given face on a canvas.
    void SelectFont(Canvas &canvas, const QString &face) const;

    THtmlParser *fOwner;
    THTMLItemType fItemType = hitChar;
    QString fText;
    QString fFontRef;  // font name used when measuring
    int fWidth = 0;    // set by the layout; on a break, the width of its whole line
    int fHeight = 0;   // set by the layout; on a break, the height of its whole line
    int fTWidth = NotMeasured;

    int SubScrpt = 0;    // 0 normal, 1 subscript, 2 superscript
    QString FontName;    // font name used when drawing
    int FontHeight = 0;  // pixels; negative = character height without internal leading
    TColor FontBgColor = clNone;
    TColor FontColor = clBlack;
    TFontStyles FontStyle;

protected:
    // Height and descent of this item's font on the measuring canvas.
    int MeasureFontHeight(int &baseLine) const;
};

class TBreakFormat : public TStrFormat {
public:
    explicit TBreakFormat(THtmlParser *owner);

    int GetWidth() override;
    int GetHeight(int &baseLine) override;
    void Assign(const TStrFormat *source) override;
    // Takes the alignment of the given break, or the parser's alignment without one.
    void AssignBreakProps(const TBreakFormat *source);

    int Alignment() const { return fAlignment; }
    bool IsParEnd() const { return fIsParE; }

    int fAlignment = 0;    // 0 left, 1 centre, 2 right
    bool fIsParE = false;  // made by a closing div or p
};

// The document: items in reading order, owned.
using TDoc = std::vector<std::unique_ptr<TStrFormat>>;

// One saved formatting of the parser's font stack.
struct TFontState {
    QString Tag;  // the tag that pushed it
    QString FontName;
    int FontHeight = 0;
    TColor FontBgColor = clNone;
    TColor FontColor = clBlack;
    TFontStyles FontStyle;
    int SubScrpt = 0;

    void SetValues(const QString &tag, const TStrFormat &run);
    // Writes the saved values back into a run (its drawing name stays).
    void UpdateValues(TStrFormat &run) const;
};

// Widest line and summed line heights of the last layout.
struct THtmlTextSize {
    int cx = 0;
    int cy = 0;
};

class THtmlParser {
public:
    // The default formatting is the remembered text font of the settings.
    explicit THtmlParser(THTMLRender *render = nullptr);
    ~THtmlParser();
    THtmlParser(const THtmlParser &) = delete;
    THtmlParser &operator=(const THtmlParser &) = delete;

    // Replaces the document with the parse of html and lays it out; raises
    // EParserError (and the errors of the attribute reader) on malformed input,
    // leaving the runs read so far in the document and no layout done.
    void ParseHtml(const QString &html, int maxWidth, bool autoWrap);
    // The document as one RTF document.
    QString RichText() const;

    const TDoc &Doc() const { return fDoc; }
    THTMLRender *Render() const { return fRender; }
    int LineSpacing() const { return fLineSpacing; }
    void SetLineSpacing(int value) { fLineSpacing = value; }
    int LineGap() const { return fLineGap; }
    void SetLineGap(int value) { fLineGap = value; }
    const THtmlTextSize &TextSize() const { return fTextSize; }

    // The formatting a document starts with.
    QString DefaultFontName;
    int DefaultFontHeight = 0;
    TColor DefaultFontColor = clBlack;
    TColor DefaultFontBgColor = clNone;
    TFontStyles DefaultFontStyle;
    int Charset = 0;
    unsigned Alignment = 0;  // of the whole text: 0 left, 1 centre, 2 right

private:
    friend class TStrFormat;
    friend class TBreakFormat;

    QChar NextChar();
    void ParseTag();
    void ProcessTag(QString tag, bool closing);
    void ParseEntity();
    void AddChar(QChar ch);
    void WrapLine(QChar ch);
    // Closes the current run (kept when it holds text) and starts a new one
    // with the same formatting.
    void NewFormat();
    void SetDefaults(TStrFormat &run) const;
    void AppendBreak(THTMLItemType type, int alignment, bool isParEnd);
    TBreakFormat *LastBreak() const;
    bool CurrentRunStartsLine() const;
    bool LineOverflows();
    void PushFont(const QString &tag);
    void PopFont(const QString &tag);
    void ApplyAttributes(const std::vector<std::pair<QString, QString>> &attributes);
    TColor ParseColor(const QString &value, TColor current) const;
    void CalcLayout();
    // Whether a break is the last item or followed directly by another break.
    bool BeginsEmptyLine(const TStrFormat *item) const;

    THTMLRender *fRender;
    qsizetype fPosition = 0;  // index of the next character of fHtml
    QString fHtml;
    TDoc fDoc;
    int fLineSpacing = 0;
    int fLineGap = 0;
    int fMaxWidth = 0;
    THtmlTextSize fTextSize;
    std::unique_ptr<TStrFormat> CurFormat;
    std::vector<TFontState> fFontStack;  // back() is the top
    TFontState DefFont;
    TInternalState InternalState = isBody;
    bool fAutoWrap = false;
    size_t fLayoutIndex = 0;  // the item being measured by the layout
};

// Lays out and draws parsed formatted text. It measures on the canvas being
// drawn on; a renderer that is not drawing measures on its own work canvas.
// Where lines break is decided by the canvas's layout widths
// (LayoutMetrics), which on a painted canvas are the same at every
// resolution, so every output of a text shows the same lines.
class THTMLRender {
public:
    THTMLRender();
    ~THTMLRender();
    THTMLRender(const THTMLRender &) = delete;
    THTMLRender &operator=(const THTMLRender &) = delete;

    THtmlParser &Data() { return *fData; }

    // Draws (or with calculate only measures) the parsed document in aRect,
    // srcPoint being a scroll offset. Returns the baseline y of the last run
    // placed (0 when none). runBaselines receives the baseline of every run
    // placed; lineBottoms the bottom of every line from the first to the line
    // of the last run placed.
    int DrawText(Canvas &aCanvas, QPoint srcPoint, const TRect &aRect, std::vector<int> *runBaselines, bool calculate,
                 std::vector<int> *lineBottoms = nullptr);
    // The document as plain text.
    QString AsText() const;
    // The font's name, height in pixels at fontPPI, colour and style become
    // the default formatting.
    void AssignDefaultFont(const TFont &font, int fontPPI);

    // The canvas that measures text: the one being drawn on while drawing.
    Canvas &MeasuringCanvas();
    // Measures on the given canvas until the returned guard ends.
    class MeasureOn {
    public:
        MeasureOn(THTMLRender &render, Canvas &canvas);
        ~MeasureOn();
        MeasureOn(const MeasureOn &) = delete;
        MeasureOn &operator=(const MeasureOn &) = delete;

    private:
        THTMLRender &m_render;
        Canvas *m_previous;
    };

private:
    std::unique_ptr<THtmlParser> fIntData;
    THtmlParser *fData;
    // The work canvas, made on first use: a small screen-resolution bitmap.
    std::unique_ptr<QImage> fBitmap;
    std::unique_ptr<Canvas> fCanvas;
    Canvas *fMeasuring = nullptr;  // the canvas being drawn on, if any
};

// The one renderer behind DrawHtml, kept in the application context.
struct SharedHtmlRender {
    THTMLRender render;
};
THTMLRender &SharedRender();

// Draws the formatted text in rect on the canvas, the canvas font being the
// base font, wrapping at the rectangle's width when autoWrap; with calculate
// nothing is drawn but the canvas font, brush and outputs are set as when
// drawing. Returns the baseline (= bottom) y of the last run placed, 0 when
// none. runBaselines: the baseline of every run placed; lineBottoms: the
// bottom of every line up to the last run's line. alignment: 0 left,
// 1 centre, 2 right. Only the canvas's text-alignment mode is restored.
int DrawHtml(Canvas &canvas, const QString &text, const TRect &rect, bool autoWrap, std::vector<int> *runBaselines,
             int alignment, bool calculate, std::vector<int> *lineBottoms = nullptr);

// Makes plain text safe to be read as formatted text: tags the subset does not
// know, and stray angle brackets, become character references.
QString EscapeForeignTags(const QString &text);
// Whether a tag text (from '<' to '>') names one of the subset's tags.
bool IsKnownTag(const QString &tag);
