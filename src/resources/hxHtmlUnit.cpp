#include "resources/hxHtmlUnit.h"

#include "platform/LayoutMetrics.h"
#include "platform/PerThread.h"
#include "platform/PainterCanvas.h"
#include "platform/ScreenMetrics.h"
#include "shell/SettingsFacade.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// ---------------------------------------------------------------------------
// The tags of the subset
// ---------------------------------------------------------------------------
enum class TagKind {
    Style,   // a font-style bit on or off
    Body,    // state isBody
    Head,    // state isHead
    Break,   // br
    Block,   // div, p: font stack and a paragraph break
    Span,    // font, span: font stack only
    Script,  // sub, sup
};

struct TagInfo {
    const char16_t *name;
    TagKind kind;
    TFontStyle style;  // Style tags
    int subScrpt;      // Script tags
};

// Looked up in this order; names compare without regard to case.
const std::array<TagInfo, 17> kTags{{
    {u"b", TagKind::Style, fsBold, 0},
    {u"body", TagKind::Body, fsBold, 0},
    {u"br", TagKind::Break, fsBold, 0},
    {u"del", TagKind::Style, fsStrikeOut, 0},
    {u"div", TagKind::Block, fsBold, 0},
    {u"em", TagKind::Style, fsItalic, 0},
    {u"font", TagKind::Span, fsBold, 0},
    {u"head", TagKind::Head, fsBold, 0},
    {u"html", TagKind::Head, fsBold, 0},
    {u"i", TagKind::Style, fsItalic, 0},
    {u"p", TagKind::Block, fsBold, 0},
    {u"span", TagKind::Span, fsBold, 0},
    {u"strong", TagKind::Style, fsBold, 0},
    {u"sub", TagKind::Script, fsBold, 1},
    {u"sup", TagKind::Script, fsBold, 2},
    {u"u", TagKind::Style, fsUnderline, 0},
    {u"ins", TagKind::Style, fsUnderline, 0},
}};

const TagInfo *FindTag(const QString &name)
{
    for (const TagInfo &tag : kTags)
        if (SameText(name, QString::fromUtf16(tag.name)))
            return &tag;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Character references
// ---------------------------------------------------------------------------
struct NamedEntity {
    const char16_t *name;
    char16_t code;
};

const std::array<NamedEntity, 15> kEntities{{
    {u"lt", u'<'},
    {u"gt", u'>'},
    {u"amp", u'&'},
    {u"quot", u'"'},
    {u"nbsp", 0x00A0},
    {u"cent", 0x00A2},
    {u"pound", 0x00A3},
    {u"yen", 0x00A5},
    {u"copy", 0x00A9},
    {u"frac14", 0x00BC},
    {u"frac12", 0x00BD},
    {u"frac34", 0x00BE},
    {u"reg", 0x00AE},
    {u"euro", 0x20AC},
    {u"trade", 0x2122},
}};

// Characters after which a word without blanks may be broken.
bool IsWrapDelimiter(QChar c)
{
    static const QString delimiters = QStringLiteral("*+-/<=>\\_|");
    return delimiters.contains(c);
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// ---------------------------------------------------------------------------
// Attributes
// ---------------------------------------------------------------------------
using Attributes = std::vector<std::pair<QString, QString>>;

// The attribute names that mean something, with the names they are kept under.
struct AttributeName {
    const char16_t *name;
    const char16_t *keptAs;
};
const std::array<AttributeName, 4> kAttributeNames{{
    {u"color", u"color"},
    {u"face", u"font-family"},
    {u"size", u"font-size"},
    {u"align", u"text-align"},
}};

[[noreturn]] void RaiseEndOfString()
{
    throw Exception(QStringLiteral("Parsing error for end of string"));
}

// Cuts the tag text at its first blank, leaving the tag name, and reads the
// attribute text after it. A small machine with one expected delimiter per
// state: 0 reads an attribute name (up to '='), 1 its value, 2 a style property
// name (up to ':'), 3 a style property value. Once a style attribute starts,
// states 2 and 3 alternate to the end of the text.
Attributes ParseAttributes(QString &tag)
{
    Attributes result;
    const qsizetype blank = tag.indexOf(u' ');
    if (blank < 0)
        return result;
    const QString text = tag.mid(blank + 1);
    tag.truncate(blank);

    const qsizetype n = text.size();
    QChar delimiter[4] = {u'=', u' ', u':', u';'};
    int state = 0;
    QString accumulator;
    QString name;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && text[i] == u' ')
            ++i;
        if (i >= n)
            RaiseEndOfString();
    };

    while (i < n) {
        const QChar c = text[i];
        if (c != delimiter[state]) {
            accumulator += c;
            ++i;
            continue;
        }
        switch (state) {
        case 0: {
            const QString attribute = accumulator.toLower();
            int next = 0;
            name.clear();
            if (attribute == u"style") {
                next = 2;
            } else {
                for (const AttributeName &known : kAttributeNames)
                    if (attribute == QString::fromUtf16(known.name)) {
                        next = 1;
                        name = QString::fromUtf16(known.keptAs);
                    }
            }
            ++i;
            skipBlanks();
            if (next == 1) {
                if (IsQuote(text[i])) {
                    delimiter[1] = text[i];
                    ++i;
                } else {
                    delimiter[1] = u' ';
                }
            } else {
                // A style value or a dropped attribute: its first character is
                // passed over, and the machine waits for ':'.
                delimiter[0] = text[i];
                ++i;
                delimiter[next] = u':';
            }
            state = next;
            break;
        }
        case 1:
            if (!name.isEmpty())
                result.emplace_back(name, accumulator.toLower());
            ++i;
            if (IsQuote(delimiter[1]))
                ++i;
            state = 0;
            break;
        case 2:
            name = accumulator.toLower();
            ++i;
            skipBlanks();
            if (IsQuote(text[i])) {
                delimiter[3] = text[i];
                ++i;
            } else {
                delimiter[3] = u';';
            }
            state = 3;
            break;
        case 3:
            result.emplace_back(name, accumulator.toLower());
            while (i < n && (text[i] == u';' || text[i] == delimiter[3] || text[i] == u' '))
                ++i;
            name.clear();
            state = 2;
            break;
        }
        accumulator.clear();
    }
    if (!accumulator.isEmpty()) {
        if (IsQuote(accumulator.back()))
            accumulator.chop(1);
        result.emplace_back(name.toLower(), accumulator.toLower());
    }
    return result;
}

const QString *FindAttribute(const Attributes &attributes, QStringView name)
{
    for (const auto &[key, value] : attributes)
        if (key == name)
            return &value;
    return nullptr;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

// ===========================================================================
// TStrFormat
// ===========================================================================
TStrFormat::TStrFormat(THtmlParser *owner) : fOwner(owner)
{
}

void TStrFormat::SetText(const QString &text)
{
    fText = text;
    fTWidth = NotMeasured;
}

void TStrFormat::Assign(const TStrFormat *fmt)
{
    if (!fmt)
        return;
    FontColor = fmt->FontColor;
    FontBgColor = fmt->FontBgColor;
    FontName = fmt->FontName;
    FontHeight = fmt->FontHeight;
    FontStyle = fmt->FontStyle;
    SubScrpt = fmt->SubScrpt;
    fFontRef = fmt->fFontRef;
}

int TStrFormat::MeasuringHeight() const
{
    if (IsSub() || IsSuper())
        return FontHeight - 2 * Sign(FontHeight);
    return FontHeight;
}

void TStrFormat::SelectFont(Canvas &canvas, const QString &face) const
{
    TFont font = canvas.Font();
    font.Style = FontStyle;
    font.Charset = fOwner ? fOwner->Charset : 0;
    font.Name = face;
    font.Height = MeasuringHeight();
    font.PixelsPerInch = canvas.FontPPI();  // the height is in this canvas's pixels
    canvas.SetFont(font);
}

int TStrFormat::GetWidth()
{
    if (fItemType != hitChar)
        return 0;
    if (fTWidth != NotMeasured)
        return fTWidth;
    THTMLRender *render = fOwner ? fOwner->fRender : nullptr;
    if (!render)
        return 0;
    Canvas &canvas = render->MeasuringCanvas();
    SelectFont(canvas, fFontRef);
    // The extent of a single line, counted inclusively as a calculated text
    // rectangle is (right - left + 1).
    fTWidth = canvas.TextWidth(fText) + 1;
    return fTWidth;
}

int TStrFormat::MeasureFontHeight(int &baseLine) const
{
    THTMLRender *render = fOwner ? fOwner->fRender : nullptr;
    if (!render)
        return 0;
    Canvas &canvas = render->MeasuringCanvas();
    SelectFont(canvas, fFontRef);
    // A line is as tall as it is laid out: in pixels of the reference
    // resolution on a painted canvas, as its width is, so that a block of
    // lines takes the same room on paper at every resolution.
    const TLayoutLine line = LayoutLineMetrics(canvas);
    baseLine = line.Descent;
    return line.Height;
}

int TStrFormat::GetHeight(int &baseLine)
{
    baseLine = 0;
    int height = 0;
    if (fItemType == hitChar)
        height = MeasureFontHeight(baseLine);
    return height + (fOwner ? fOwner->fLineGap : 0);
}

QString RtfEscapedText(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'\\' || code == u'{' || code == u'}') {
            result += u'\\';
            result += c;
        } else if (code < 256) {
            result += c;
        } else {
            result += QStringLiteral("\\u") % QString::number(code) % u'?';
        }
    }
    return result;
}

QString TStrFormat::UText() const
{
    return RtfEscapedText(fText);
}

// ===========================================================================
// TBreakFormat
// ===========================================================================
TBreakFormat::TBreakFormat(THtmlParser *owner) : TStrFormat(owner)
{
    fItemType = hitBreak;
}

int TBreakFormat::GetWidth()
{
    return 0;
}

int TBreakFormat::GetHeight(int &baseLine)
{
    baseLine = 0;
    int height = 0;
    if (fOwner && (fItemType == hitSoftBreak || fItemType == hitBreak)) {
        // Only an empty line (the last item, or a break followed directly by
        // another) takes the height of the break's own font.
        if (fOwner->BeginsEmptyLine(this))
            height = MeasureFontHeight(baseLine);
    }
    const int lineSpacing = fOwner ? fOwner->fLineSpacing : 0;
    if (lineSpacing != 0 && lineSpacing >= height)
        height = lineSpacing;
    return height + (fOwner ? fOwner->fLineGap : 0);
}

void TBreakFormat::Assign(const TStrFormat *source)
{
    TStrFormat::Assign(source);
    fAlignment = 0;
}

void TBreakFormat::AssignBreakProps(const TBreakFormat *source)
{
    fAlignment = source ? source->fAlignment : int(fOwner ? fOwner->Alignment : 0);
}

// ===========================================================================
// TFontState
// ===========================================================================
void TFontState::SetValues(const QString &tag, const TStrFormat &run)
{
    Tag = tag;
    FontName = run.fFontRef;
    FontHeight = run.FontHeight;
    FontBgColor = run.FontBgColor;
    FontColor = run.FontColor;
    FontStyle = run.FontStyle;
    SubScrpt = run.SubScrpt;
}

void TFontState::UpdateValues(TStrFormat &run) const
{
    run.fFontRef = FontName;
    run.FontStyle = FontStyle;
    run.FontColor = FontColor;
    run.FontBgColor = FontBgColor;
    run.FontHeight = FontHeight;
    run.SubScrpt = SubScrpt;
}

// ===========================================================================
// THtmlParser
// ===========================================================================
THtmlParser::THtmlParser(THTMLRender *render) : fRender(render)
{
    int size = 0;
    GetDefaultFont(DefaultFontName, size, DefaultFontColor, DefaultFontStyle);
    DefaultFontHeight = -int(Round(size * ScreenMetrics::screenPpi() / 72.0));
    DefaultFontBgColor = clNone;
    DefFont.Tag = QStringLiteral("default");
}

THtmlParser::~THtmlParser() = default;

QChar THtmlParser::NextChar()
{
    if (fPosition >= fHtml.size()) {
        fPosition = fHtml.size() + 1;
        return QChar(0);
    }
    return fHtml[fPosition++];
}

void THtmlParser::SetDefaults(TStrFormat &run) const
{
    run.FontHeight = DefaultFontHeight;
    run.FontColor = DefaultFontColor;
    run.FontBgColor = DefaultFontBgColor;
    run.FontName = DefaultFontName;
    run.fFontRef = DefaultFontName;
    run.FontStyle = DefaultFontStyle;
    run.SubScrpt = 0;
}

void THtmlParser::ParseHtml(const QString &html, int maxWidth, bool autoWrap)
{
    fPosition = 0;
    fHtml = html;
    fAutoWrap = autoWrap;
    fMaxWidth = maxWidth;
    fDoc.clear();
    fTextSize = {};
    InternalState = isBody;

    CurFormat = std::make_unique<TStrFormat>(this);
    SetDefaults(*CurFormat);
    DefFont.SetValues(QStringLiteral("default"), *CurFormat);

    try {
        for (QChar c = NextChar(); c != QChar(0); c = NextChar()) {
            if (c == u'<')
                ParseTag();
            else if (c == u'&')
                ParseEntity();
            else
                AddChar(c);
        }
        NewFormat();
    } catch (...) {
        CurFormat.reset();
        fFontStack.clear();
        throw;
    }
    CurFormat.reset();
    fFontStack.clear();

    if (!fDoc.empty() && fDoc.front()->fItemType != hitPara) {
        auto para = std::make_unique<TBreakFormat>(this);
        para->fItemType = hitPara;
        para->fAlignment = int(Alignment);
        // Its font fields stay empty: it opens the text and is never drawn.
        fDoc.insert(fDoc.begin(), std::move(para));
    }
    CalcLayout();
}

void THtmlParser::NewFormat()
{
    auto next = std::make_unique<TStrFormat>(this);
    next->Assign(CurFormat.get());
    if (CurFormat && !CurFormat->fText.isEmpty())
        fDoc.push_back(std::move(CurFormat));
    CurFormat = std::move(next);
}

TBreakFormat *THtmlParser::LastBreak() const
{
    for (auto it = fDoc.rbegin(); it != fDoc.rend(); ++it)
        if ((*it)->fItemType != hitChar)
            return static_cast<TBreakFormat *>(it->get());
    return nullptr;
}

// Whether the current run is the first on its line: the document's opening
// break is added only at the end of the parse, so an empty document counts too.
bool THtmlParser::CurrentRunStartsLine() const
{
    return fDoc.empty() || fDoc.back()->fItemType != hitChar;
}

void THtmlParser::AppendBreak(THTMLItemType type, int alignment, bool isParEnd)
{
    auto item = std::make_unique<TBreakFormat>(this);
    item->Assign(CurFormat.get());
    item->fItemType = type;
    item->fAlignment = alignment;
    item->fIsParE = isParEnd;
    fDoc.push_back(std::move(item));
}

void THtmlParser::ParseTag()
{
    bool closing = false;
    QString tag;
    QChar c = NextChar();
    if (c == u'/') {
        closing = true;
        c = NextChar();
    }
    while (c != u'>') {
        if (c == QChar(0) && fPosition > fHtml.size())
            throw EParserError(QStringLiteral("Missing '>' to close tag"));
        tag += c;
        c = NextChar();
    }
    ProcessTag(tag, closing);
}

void THtmlParser::ProcessTag(QString tag, bool closing)
{
    const Attributes attributes = ParseAttributes(tag);
    const TagInfo *info = FindTag(tag);
    if (!info)
        return;  // an unknown tag is skipped; the text around it stays

    switch (info->kind) {
    case TagKind::Body:
        InternalState = isBody;
        return;
    case TagKind::Head:
        InternalState = isHead;
        return;
    default:
        break;
    }
    if (InternalState == isHead)
        return;

    switch (info->kind) {
    case TagKind::Style:
        NewFormat();
        if (closing)
            CurFormat->FontStyle.Exclude(info->style);
        else
            CurFormat->FontStyle.Include(info->style);
        break;
    case TagKind::Script:
        NewFormat();
        CurFormat->SubScrpt = closing ? 0 : info->subScrpt;
        break;
    case TagKind::Break: {
        NewFormat();
        const TBreakFormat *last = LastBreak();
        AppendBreak(hitBreak, last ? last->fAlignment : 0, false);
        break;
    }
    case TagKind::Block:
    case TagKind::Span: {
        const bool paragraph = info->kind == TagKind::Block;
        bool addBreak = paragraph;
        if (paragraph && !fDoc.empty() && fDoc.back()->fItemType == hitPara) {
            auto *last = static_cast<TBreakFormat *>(fDoc.back().get());
            if (last->fIsParE) {
                // A paragraph that follows a closed one shares its break.
                addBreak = false;
                if (!closing)
                    last->fIsParE = false;
            }
        }
        if (!closing) {
            PushFont(tag);
            NewFormat();
            ApplyAttributes(attributes);
        } else {
            NewFormat();
            PopFont(tag);
        }
        if (addBreak)
            AppendBreak(hitPara, 0, closing);
        break;
    }
    default:
        break;
    }
}

void THtmlParser::PushFont(const QString &tag)
{
    TFontState state;
    state.SetValues(tag, *CurFormat);
    fFontStack.push_back(std::move(state));
}

void THtmlParser::PopFont(const QString &tag)
{
    if (fFontStack.empty())
        throw EParserError(QStringLiteral("Font Stack underflow error"));
    for (auto it = fFontStack.rbegin(); it != fFontStack.rend(); ++it) {
        if (SameText(it->Tag, tag)) {
            it->UpdateValues(*CurFormat);
            // Drops the matching entry and every entry above it.
            fFontStack.erase(std::prev(it.base()), fFontStack.end());
            return;
        }
    }
    DefFont.UpdateValues(*CurFormat);
}

void THtmlParser::ApplyAttributes(const Attributes &attributes)
{
    if (const QString *color = FindAttribute(attributes, u"color"))
        CurFormat->FontColor = ParseColor(*color, CurFormat->FontColor);
    // "text-align" is read by the attribute reader but has no run to go to:
    // lines are aligned by the caller's alignment. "font-family" and
    // "font-size" are ignored too: every run uses the default font.
}

// '#rrggbb', 'rgb(r, g, b)' or a web colour name. A value that is none of
// these keeps the current colour, so a bad colour never makes a text undrawable.
TColor THtmlParser::ParseColor(const QString &value, TColor current) const
{
    if (value.size() == 7 && value.startsWith(u'#')) {
        bool ok = false;
        const uint rgb = value.mid(1).toUInt(&ok, 16);
        if (!ok)
            return current;
        return RGB(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
    }
    if (value.size() >= 6 && value.startsWith(QStringLiteral("rgb"), Qt::CaseInsensitive)) {
        // Blanks around the separators are allowed: rgb(1, 2, 3).
        QString rest = value.mid(4);
        rest.removeIf([](QChar c) { return c.isSpace(); });
        int components[3] = {0, 0, 0};
        int count = 0;
        QString digits;
        for (QChar c : rest) {
            if (c >= u'0' && c <= u'9') {
                digits += c;
                continue;
            }
            if (digits.isEmpty())
                return current;  // a separator without a number before it
            components[count++] = digits.size() > 3 ? 255 : std::min(digits.toInt(), 255);
            digits.clear();
            if (count == 3)
                return RGB(components[0], components[1], components[2]);
        }
        return DefaultFontColor;
    }
    TColor color;
    if (WebColorNameToColor(value, color))
        return color;
    return current;
}

void THtmlParser::ParseEntity()
{
    // A name of at most 6 characters: the ';' lies less than 8 characters on.
    const qsizetype amp = fPosition - 1;
    const qsizetype semicolon = QStringView(fHtml).mid(amp, 8).indexOf(u';');
    if (semicolon < 0) {
        AddChar(u'&');
        return;
    }
    const QString name = fHtml.mid(amp + 1, semicolon - 1);
    if (name.size() <= 1)
        return;  // the '&' is dropped and reading goes on just after it
    fPosition = amp + semicolon + 1;

    if (name.startsWith(u'#')) {
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const QString number = hex ? QStringLiteral("$") + name.mid(2) : name.mid(1);
        AddChar(QChar(char16_t(StrToInt(number) & 0xFFFF)));
        return;
    }
    for (const NamedEntity &entity : kEntities)
        if (SameText(name, QString::fromUtf16(entity.name))) {
            AddChar(QChar(entity.code));
            return;
        }
}

// Whether the line being filled has grown past the room it has: its runs as
// laid out, each counted inclusively like a calculated text rectangle, against
// the room, both in pixels of the reference resolution, so that the same
// text breaks at the same words at every resolution.
bool THtmlParser::LineOverflows()
{
    Canvas *canvas = fRender ? &fRender->MeasuringCanvas() : nullptr;
    if (!canvas)
        return fMaxWidth < 0;
    const double scale = LayoutScale(*canvas);
    const auto runWidth = [&](const TStrFormat &run) {
        if (run.fItemType != hitChar)
            return 0.0;
        run.SelectFont(*canvas, run.fFontRef);
        return LayoutTextWidth(*canvas, run.fText) / scale + 1.0;
    };
    double width = runWidth(*CurFormat);
    for (auto it = fDoc.rbegin(); it != fDoc.rend() && (*it)->fItemType == hitChar; ++it)
        width += runWidth(**it);
    return std::ceil(width) > std::lround(fMaxWidth / scale);
}

void THtmlParser::AddChar(QChar ch)
{
    if (ch == u'\r' || ch == u'\n')
        return;
    if (ch == u' ' && CurFormat->fText.endsWith(u' '))
        return;
    CurFormat->fText += ch;
    CurFormat->fTWidth = TStrFormat::NotMeasured;
    if (fAutoWrap && LineOverflows())
        WrapLine(ch);
}

// The line has grown past the width with ch: move the end of the current run to
// a new line, breaking after its last blank (or after a delimiter such as '-').
void THtmlParser::WrapLine(QChar ch)
{
    const QString text = CurFormat->fText;
    qsizetype breakAt = text.lastIndexOf(u' ');
    if (breakAt < 0)
        for (qsizetype i = text.size() - 1; i >= 0 && breakAt < 0; --i)
            if (IsWrapDelimiter(text[i]))
                breakAt = i;

    QString oldText;
    QString carried;
    bool addCarriedAsChar = false;
    if (breakAt < 0 && CurrentRunStartsLine()) {
        // First run of its line and nowhere to break: ch alone goes on.
        oldText = text.left(text.size() - 1);
        carried = ch;
    } else {
        QString kept = text;
        if (kept.size() > 1) {
            kept.chop(1);
            addCarriedAsChar = true;
        }
        if (breakAt < 0) {
            carried = kept;  // the whole run moves
        } else {
            oldText = kept.left(breakAt + 1);
            carried = kept.mid(breakAt + 1);
        }
    }

    std::unique_ptr<TStrFormat> old = std::move(CurFormat);
    old->SetText(oldText);
    const TBreakFormat *previousBreak = LastBreak();
    auto soft = std::make_unique<TBreakFormat>(this);
    soft->Assign(old.get());
    soft->fItemType = hitSoftBreak;
    soft->AssignBreakProps(previousBreak);

    CurFormat = std::make_unique<TStrFormat>(this);
    CurFormat->Assign(old.get());
    CurFormat->SetText(carried);
    if (!old->fText.isEmpty())
        fDoc.push_back(std::move(old));
    fDoc.push_back(std::move(soft));
    if (addCarriedAsChar)
        AddChar(ch);
}

bool THtmlParser::BeginsEmptyLine(const TStrFormat *item) const
{
    size_t index = fLayoutIndex;
    if (index >= fDoc.size() || fDoc[index].get() != item) {
        auto it = std::find_if(fDoc.begin(), fDoc.end(), [item](const auto &p) { return p.get() == item; });
        index = size_t(it - fDoc.begin());
    }
    return index + 1 >= fDoc.size() || fDoc[index + 1]->fItemType != hitChar;
}

void THtmlParser::CalcLayout()
{
    fTextSize = {};
    size_t i = 0;
    while (i < fDoc.size()) {
        TStrFormat *lineBreak = fDoc[i].get();
        int width = 0;
        int height = 0;
        size_t j = i;
        do {
            TStrFormat *item = fDoc[j].get();
            fLayoutIndex = j;
            item->fWidth = item->GetWidth();
            width += item->fWidth;
            int baseLine = 0;
            item->fHeight = item->GetHeight(baseLine);
            if (item->IsSub())
                item->fHeight += item->fHeight / 4;
            else if (item->IsSuper())
                item->fHeight += 2 * item->fHeight / 3;
            height = std::max(height, item->fHeight);
            ++j;
        } while (j < fDoc.size() && fDoc[j]->fItemType == hitChar);
        lineBreak->fWidth = width;
        lineBreak->fHeight = height;
        fTextSize.cx = std::max(fTextSize.cx, width);
        fTextSize.cy += height + fLineGap;
        i = j;
    }
}

// ===========================================================================
// The document as RTF
// ===========================================================================
namespace {

struct RtfStyleWord {
    TFontStyle style;
    const char *on;
    const char *off;
};
const std::array<RtfStyleWord, 4> kRtfStyleWords{{
    {fsBold, "\\b", "\\b0"},
    {fsItalic, "\\i", "\\i0"},
    {fsUnderline, "\\ul", "\\ulnone"},
    {fsStrikeOut, "\\strike", "\\strike0"},
}};

const std::array<const char *, 3> kRtfAlignWords{{"\\ql", "\\qc", "\\qr"}};
const std::array<const char *, 3> kRtfScriptWords{{"\\nosupersub", "\\sub", "\\super"}};

qsizetype IndexOfText(const QStringList &list, const QString &text)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (SameText(list[i], text))
            return i;
    return -1;
}

}  // namespace

QString THtmlParser::RichText() const
{
    // First pass: the font table, the colour table (newest first, black last
    // unless a run uses it) and the one font size of the whole document.
    QStringList fonts;
    std::vector<TColor> colors{clBlack};
    int halfPoints = 0;
    const int ppi = ScreenMetrics::screenPpi();
    for (const auto &item : fDoc) {
        if (!item->FontName.trimmed().isEmpty() && IndexOfText(fonts, item->FontName) < 0)
            fonts.append(item->FontName);
        if (std::find(colors.begin(), colors.end(), item->FontColor) == colors.end())
            colors.insert(colors.begin(), item->FontColor);
        if (halfPoints == 0 && ppi > 0)
            halfPoints = int(Round(std::abs(item->FontHeight) * 144.0 / ppi));
    }
    if (fonts.isEmpty())
        fonts.append(QStringLiteral("Arial"));
    if (halfPoints == 0)
        halfPoints = 22;

    QString rtf = QStringLiteral("{\\rtf1\\fbidis\\ansi\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < fonts.size(); ++i)
        rtf += Format(QStringLiteral("{\\f%d\\fnil\\fcharset0 %s;}"), {int(i), fonts[i]});
    rtf += u'}';
    if (colors.size() > 1) {
        rtf += QStringLiteral("\r\n{\\colortbl ;");
        for (TColor color : colors)
            rtf += Format(QStringLiteral("\\red%d\\green%d\\blue%d;"),
                          {GetRValue(color), GetGValue(color), GetBValue(color)});
        rtf += QStringLiteral("}\r\n");
    }
    rtf += QStringLiteral("\r\n\\viewkind4\\uc1\\pard\\cf1\\f0\\fs") + QString::number(halfPoints);

    // Body: control words only where the formatting changes.
    QString fontName = fonts.front();
    TFontStyles style;
    TColor color = colors.front();
    int subScrpt = 0;
    int alignment = 0;
    for (size_t i = 0; i < fDoc.size(); ++i) {
        const TStrFormat &item = *fDoc[i];
        QString words;
        if (item.FontStyle != style) {
            for (const RtfStyleWord &word : kRtfStyleWords) {
                const bool was = style.Contains(word.style);
                const bool is = item.FontStyle.Contains(word.style);
                if (was != is)
                    words += QLatin1String(is ? word.on : word.off);
            }
            style = item.FontStyle;
        }
        if (item.fItemType != hitChar) {
            const int itemAlignment = static_cast<const TBreakFormat &>(item).fAlignment;
            if (itemAlignment != alignment) {
                alignment = itemAlignment;
                words += QLatin1String(alignment >= 0 && alignment < 3 ? kRtfAlignWords[size_t(alignment)] : "\\ql");
            }
        }
        if (item.SubScrpt != subScrpt) {
            subScrpt = item.SubScrpt;
            if (subScrpt >= 0 && subScrpt < 3)
                words += QLatin1String(kRtfScriptWords[size_t(subScrpt)]);
        }
        if (item.FontColor != color) {
            color = item.FontColor;
            const auto at = std::find(colors.begin(), colors.end(), color);
            words += QStringLiteral("\\cf") + QString::number(at == colors.end() ? 0 : int(at - colors.begin()) + 1);
        }
        if (item.FontName != fontName) {
            fontName = item.FontName;
            const qsizetype index = IndexOfText(fonts, fontName);
            if (index >= 0)
                words += QStringLiteral("\\f") + QString::number(index);
        }
        if (!words.isEmpty())
            rtf += words + u' ';
        rtf += item.UText();
        if (i > 0 && item.fItemType == hitBreak)
            rtf += QStringLiteral("\\par ");
        else if (i > 0 && item.fItemType == hitPara)
            rtf += QStringLiteral("\\par \\par ");
    }
    rtf += u'}';
    return rtf;
}

// ===========================================================================
// THTMLRender
// ===========================================================================
THTMLRender::THTMLRender() : fIntData(std::make_unique<THtmlParser>(this)), fData(fIntData.get())
{
}

THTMLRender::~THTMLRender() = default;

Canvas &THTMLRender::MeasuringCanvas()
{
    if (fMeasuring)
        return *fMeasuring;
    if (!fCanvas) {
        fBitmap = std::make_unique<QImage>(8, 8, QImage::Format_RGB32);
        auto canvas = std::make_unique<PainterCanvas>(*fBitmap);
        const int ppi = ScreenMetrics::screenPpi();
        canvas->SetDpi(ppi, ppi);
        fCanvas = std::move(canvas);
    }
    return *fCanvas;
}

THTMLRender::MeasureOn::MeasureOn(THTMLRender &render, Canvas &canvas) : m_render(render), m_previous(render.fMeasuring)
{
    render.fMeasuring = &canvas;
}

THTMLRender::MeasureOn::~MeasureOn()
{
    m_render.fMeasuring = m_previous;
}

void THTMLRender::AssignDefaultFont(const TFont &font, int fontPPI)
{
    fData->DefaultFontName = font.Name;
    fData->DefaultFontHeight = font.PixelsPerInch == fontPPI ? font.Height : -MulDiv(font.Size(), fontPPI, 72);
    fData->DefaultFontColor = font.Color;
    fData->DefaultFontStyle = font.Style;
}

QString THTMLRender::AsText() const
{
    QString text;
    const TDoc &doc = fData->Doc();
    for (size_t i = 0; i < doc.size(); ++i) {
        const TStrFormat &item = *doc[i];
        switch (item.fItemType) {
        case hitChar:
            text += item.fText;
            break;
        case hitBreak:
            text += QStringLiteral("\r\n");
            break;
        case hitPara:
            if (i > 0)
                text += QStringLiteral("\r\n\r\n");
            break;
        case hitSoftBreak:
            break;
        }
    }
    return text;
}

namespace {

// The first x of a line: the lines of centred and right-aligned text are placed
// within the rectangle, or within the previous line when that was wider.
int LineStartX(unsigned alignment, int previousWidth, int rectWidth, int lineWidth)
{
    const int room = std::max(previousWidth, rectWidth);
    switch (alignment) {
    case 1:
        return (room - lineWidth - 1) / 2;
    case 2:
        return room - lineWidth - 1;
    default:
        return 0;
    }
}

// A line that starts at the left edge does not show its leading blanks.
QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].unicode() <= 32)
        ++i;
    return text.mid(i);
}

}  // namespace

int THTMLRender::DrawText(Canvas &aCanvas, QPoint srcPoint, const TRect &aRect, std::vector<int> *runBaselines,
                          bool calculate, std::vector<int> *lineBottoms)
{
    if (runBaselines)
        runBaselines->clear();
    if (lineBottoms)
        lineBottoms->clear();
    if (!fData)
        return 0;

    MeasureOn measureOnTarget(*this, aCanvas);
    const unsigned savedAlign = aCanvas.SetTextAlign(TA_LEFT | TA_BASELINE);
    aCanvas.Font().Charset = fData->Charset;

    const int limit = aRect.Height() + srcPoint.y() + 1;
    // Lines are laid out in the canvas's layout pixels (LayoutMetrics): each
    // line's place on the device is its laid-out place scaled, so rounding
    // never adds up down a block.
    const double scale = LayoutScale(aCanvas);
    const auto onDevice = [scale](int laidOut) { return int(std::lround(laidOut * scale)); };
    const int rectWidth = aRect.Right - aRect.Left + 1;
    int y = 0;
    int x = 0;
    const TStrFormat *line = nullptr;
    int result = 0;
    std::vector<int> bottoms;  // of every line begun
    size_t linesWithRuns = 0;  // lines up to the last one that holds a placed run

    for (const auto &itemPtr : fData->Doc()) {
        TStrFormat &item = *itemPtr;
        if (item.fItemType != hitChar) {
            if (line)
                y += line->fHeight;
            if (onDevice(y) > limit)
                break;  // nothing below the rectangle is drawn or counted
            x = LineStartX(fData->Alignment, line ? line->fWidth : item.fWidth, rectWidth, item.fWidth);
            line = &item;
            bottoms.push_back(aRect.Top - srcPoint.y() + onDevice(y + item.fHeight));
            continue;
        }
        if (!line)
            continue;

        int descent = 0;
        const int runHeight = item.GetHeight(descent);  // measured before the drawing font is set

        TBrush &brush = aCanvas.Brush();
        if (item.FontBgColor == clNone) {
            brush.Style = bsClear;
        } else {
            brush.Style = bsSolid;
            brush.Color = item.FontBgColor;
        }
        item.SelectFont(aCanvas, item.FontName);
        aCanvas.Font().Color = item.FontColor;

        const int dx = x - srcPoint.x();
        int raise = 0;
        if (item.IsSuper())
            raise = runHeight / 2;
        else if (item.IsSub())
            raise = -(runHeight / 4);
        const int baseline = aRect.Top - srcPoint.y() + onDevice(y - raise + line->fHeight);
        if (!calculate)
            aCanvas.TextOut(aRect.Left + dx, baseline, x == 0 ? WithoutLeadingBlanks(item.fText) : item.fText);
        result = baseline;
        if (runBaselines)
            runBaselines->push_back(baseline);
        linesWithRuns = bottoms.size();
        x += item.fWidth;
    }

    if (lineBottoms) {
        bottoms.resize(linesWithRuns);
        *lineBottoms = std::move(bottoms);
    }
    aCanvas.SetTextAlign(savedAlign);
    return result;
}

// ===========================================================================
// DrawHtml
// ===========================================================================
// A renderer holds the text it lays out: a thread drawing pages beside the
// main one has one of its own.
THTMLRender &SharedRender()
{
    return PerThreadService<SharedHtmlRender>().render;
}

int DrawHtml(Canvas &canvas, const QString &text, const TRect &rect, bool autoWrap, std::vector<int> *runBaselines,
             int alignment, bool calculate, std::vector<int> *lineBottoms)
{
    THTMLRender &render = SharedRender();
    THtmlParser &parser = render.Data();
    parser.SetLineGap(0);
    parser.Alignment = unsigned(alignment);
    render.AssignDefaultFont(canvas.Font(), canvas.FontPPI());
    {
        THTMLRender::MeasureOn measureOnTarget(render, canvas);
        parser.ParseHtml(text, rect.Right - rect.Left, autoWrap);
    }
    return render.DrawText(canvas, QPoint(0, 0), rect, runBaselines, calculate, lineBottoms);
}

// ===========================================================================
// Plain text made safe
// ===========================================================================
bool IsKnownTag(const QString &tag)
{
    // The name runs from the second character to the first white space, or to
    // the character before the final '>'.
    qsizetype end = 1;
    while (end < tag.size() && !tag[end].isSpace())
        ++end;
    if (end == tag.size() && tag.endsWith(u'>'))
        --end;
    QString name = tag.mid(1, end - 1);
    if (name.startsWith(u'/'))
        name.remove(0, 1);
    return FindTag(name) != nullptr;
}

QString EscapeForeignTags(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 4);
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'<') {
            const qsizetype close = text.indexOf(u'>', i + 1);
            if (close < 0) {
                result += QStringLiteral("&lt;");
                ++i;
                continue;
            }
            const QString tag = text.mid(i, close - i + 1);
            if (IsKnownTag(tag)) {
                result += tag;
            } else {
                // A '<' inside the unknown tag is escaped too: left as it is, it
                // would open a tag that never closes.
                QString inner = tag.mid(1, tag.size() - 2);
                inner.replace(u'<', QStringLiteral("&lt;"));
                result += QStringLiteral("&lt;") % inner % QStringLiteral("&gt;");
            }
            i = close + 1;
        } else if (c == u'>') {
            result += QStringLiteral("&gt;");
            ++i;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}
