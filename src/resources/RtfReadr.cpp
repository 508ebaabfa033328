/*
 * Turns RTF into the program's formatted text. ParseRtf walks the characters: braces save and
 * restore the state, a backslash leads through ParseKeyword to a TKeyword object that changes its
 * owner, and other characters go where DestState sends them, to the output, the font table, the
 * colour table or nowhere. A change of formatting writes no tag at once; the next printed
 * character compares CharProp, what the RTF asks for, with HtmlState, what the written tags
 * already give. SetRtf comes first, and each TryHtml or Html then parses anew.
 */
#include "resources/RtfReadr.h"

#include "platform/Encoding.h"
#include "platform/UiServices.h"
#include "shell/SettingsFacade.h"

#include <QStringBuilder>

#include <array>
#include <limits>

namespace {

// ---------------------------------------------------------------------------
// Published properties: name, declared default, setter.
// ---------------------------------------------------------------------------
template <class T>
struct Published {
    const char16_t *name;
    int defaultValue;
    void (T::*set)(int);
};

template <class T, size_t N>
bool SetByName(T &object, const std::array<Published<T>, N> &table, const QString &name, std::optional<int> value)
{
    for (const Published<T> &property : table)
        if (SameText(name, QString::fromUtf16(property.name))) {
            (object.*property.set)(value.value_or(property.defaultValue));
            return true;
        }
    return false;
}

const std::array<Published<TRtfColor>, 3> kColorProperties{{
    {u"Red", 0, &TRtfColor::SetRed},
    {u"Green", 0, &TRtfColor::SetGreen},
    {u"Blue", 0, &TRtfColor::SetBlue},
}};

const std::array<Published<TFontTblProp>, 2> kFontTblProperties{{
    {u"Family", ffnil, &TFontTblProp::SetFamily},
    {u"CharSet", 0, &TFontTblProp::SetCharSet},
}};

// A control word without a number takes the default, so "\b" means bold 1.
const std::array<Published<TCharProp>, 10> kCharProperties{{
    {u"DefaultFont", 0, &TCharProp::SetDefaultFont},
    {u"Font", 0, &TCharProp::SetFont},
    {u"FontSize", 16, &TCharProp::SetFontSize},
    {u"Color", 0, &TCharProp::SetColor},
    {u"Bold", 1, &TCharProp::SetBold},
    {u"Italic", 1, &TCharProp::SetItalic},
    {u"Underline", 1, &TCharProp::SetUnderline},
    {u"StrikeOut", 1, &TCharProp::SetStrikeOut},
    {u"SubScpt", 1, &TCharProp::SetSubScpt},
    {u"SupperScpt", 1, &TCharProp::SetSupperScpt},
}};

// ---------------------------------------------------------------------------
// The keyword table
// ---------------------------------------------------------------------------
enum class KeywordKind { Special, Character, Destination, Property };
enum class PropertyTarget { None, Color, FontTbl, Char };

// One row of the keyword table. Which fields count depends on kind: the TRtfToHtml constructor
// reads ipfn for Special, dest for Destination and target for Property rows. The builder functions
// below fill the others with values that are not used.
struct KeywordRecord {
    const char16_t *name;
    KeywordKind kind;
    const char16_t *value;  // display value, character code or property name
    Tipfn ipfn;
    TRtfDestinationState dest;
    PropertyTarget target;
};

constexpr KeywordRecord Special(const char16_t *name, const char16_t *display, Tipfn ipfn)
{
    return {name, KeywordKind::Special, display, ipfn, rdsNorm, PropertyTarget::None};
}
constexpr KeywordRecord Character(const char16_t *name, const char16_t *code)
{
    return {name, KeywordKind::Character, code, ipfnBin, rdsNorm, PropertyTarget::None};
}
constexpr KeywordRecord Destination(const char16_t *name, const char16_t *display, TRtfDestinationState dest)
{
    return {name, KeywordKind::Destination, display, ipfnBin, dest, PropertyTarget::None};
}
// The property must be a name in the table of the target object, the same apart from case. "super"
// leads to "SupperScpt"; spelling that differently in one of the two tables makes the word raise
// an exception when it is read.
constexpr KeywordRecord Property(const char16_t *name, PropertyTarget target, const char16_t *property)
{
    return {name, KeywordKind::Property, property, ipfnBin, rdsNorm, target};
}

// Lookup takes the first match, any case.
const std::array<KeywordRecord, 34> kKeywords{{
    Special(u"plain", u"Plain", ipfnPlain),
    Special(u"pard", u"Pard", ipfnPard),
    Special(u"sectd", u"Sectd", ipfnSectd),
    Special(u"bin", u"Bin", ipfnBin),
    Special(u"*", u"SkipDest", ipfnSkipDest),
    Special(u"'", u"Hex", ipfnHex),
    Special(u"ulnone", u"", ipfnUlNone),
    Special(u"nosupersub", u"", ipfnNoSuperSub),
    Character(u"par", u"1"),
    Character(u"tab", u"9"),
    Character(u"ldblquote", u"34"),
    Character(u"rdblquote", u"34"),
    Character(u"\n", u"10"),
    Character(u"\r", u"13"),
    Character(u"{", u"123"),
    Character(u"}", u"125"),
    Character(u"\\", u"92"),
    Character(u"u", u"0"),
    Destination(u"colortbl", u"ColorTbl", rdsColorTbl),
    Destination(u"fonttbl", u"FontTbl", rdsFontTbl),
    Property(u"red", PropertyTarget::Color, u"Red"),
    Property(u"green", PropertyTarget::Color, u"Green"),
    Property(u"blue", PropertyTarget::Color, u"Blue"),
    Property(u"fcharset", PropertyTarget::FontTbl, u"CharSet"),
    Property(u"deff", PropertyTarget::Char, u"DefaultFont"),
    Property(u"f", PropertyTarget::Char, u"Font"),
    Property(u"fs", PropertyTarget::Char, u"FontSize"),
    Property(u"cf", PropertyTarget::Char, u"Color"),
    Property(u"b", PropertyTarget::Char, u"Bold"),
    Property(u"strike", PropertyTarget::Char, u"StrikeOut"),
    Property(u"ul", PropertyTarget::Char, u"Underline"),
    Property(u"i", PropertyTarget::Char, u"Italic"),
    Property(u"sub", PropertyTarget::Char, u"SubScpt"),
    Property(u"super", PropertyTarget::Char, u"SupperScpt"),
}};

// Windows character sets to code pages; 0 means "the byte is the character".
struct CharsetCodePage {
    int charset;
    int codePage;
};
const std::array<CharsetCodePage, 16> kCharsetCodePages{{
    {0, 1252},
    {1, 0},
    {2, 0},
    {128, 932},
    {129, 949},
    {134, 936},
    {136, 950},
    {161, 1253},
    {162, 1254},
    {177, 1255},
    {178, 1256},
    {186, 1257},
    {204, 1251},
    {222, 874},
    {238, 1250},
    {255, 0},
}};

bool IsDoubleByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// Characters written as character references.
struct CharReference {
    char16_t code;
    const char16_t *text;
};
// Code 1 is no character of the text: the keyword table gives it to "\par", which so becomes
// "<br>". The signs <, > and & must be replaced or they would be read as markup. 128 and 153 match
// when a byte is taken as the character itself; through code page 1252 byte 128 becomes U+20AC,
// which is written as it is.
const std::array<CharReference, 12> kCharReferences{{
    {1, u"<br>"},
    {9, u"&nbsp;&nbsp;&nbsp;&nbsp;"},
    {u'<', u"&lt;"},
    {u'>', u"&gt;"},
    {u'&', u"&amp;"},
    {128, u"&euro;"},
    {153, u"&trade;"},
    {162, u"&cent;"},
    {163, u"&pound;"},
    {165, u"&yen;"},
    {169, u"&copy;"},
    {174, u"&reg;"},
}};

// Control words consist of these letters only, so "\b" followed by "é" is the word "b" and then
// text. QChar::isLetter would take the accented letter into the name.
bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(QChar c)
{
    return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

// ===========================================================================
// Property objects
// ===========================================================================
QString TRtfColor::Color() const
{
    // The mask keeps each part at two digits: 255, 128 and 0 give "#FF8000", and 300 counts as 44.
    return Format(QStringLiteral("#%.2X%.2X%.2X"), {fRed & 0xFF, fGreen & 0xFF, fBlue & 0xFF});
}

bool TRtfColor::SetPublished(const QString &name, std::optional<int> value)
{
    return SetByName(*this, kColorProperties, name, value);
}

bool TFontTblProp::SetPublished(const QString &name, std::optional<int> value)
{
    return SetByName(*this, kFontTblProperties, name, value);
}

TCharProp::TCharProp() = default;

// Only a real change raises the flag. PrintChar tests it before it compares the single formats, so
// a word that repeats the present value causes no tag work.
void TCharProp::Set(int &field, int value)
{
    if (field != value) {
        field = value;
        fModified = true;
    }
}

// Going through the setters raises the modified flag just when a value differs. After PopState has
// restored a group that changed its formatting, the next character therefore compares again and
// closes the tags the group opened.
void TCharProp::Assign(const TCharProp &source)
{
    fDefaultFont = source.fDefaultFont;
    SetFont(source.fFont);
    SetColor(source.fColor);
    SetBold(source.fBold);
    SetItalic(source.fItalic);
    SetUnderline(source.fUnderline);
    SetStrikeOut(source.fStrikeOut);
    SetSubScpt(source.fSubScpt);
    SetSupperScpt(source.fSupperScpt);
}

void TCharProp::SetDefaultCharPropValues()
{
    SetFont(fDefaultFont);
    SetFontSize(16);
    SetColor(0);
    SetBold(0);
    SetItalic(0);
    SetUnderline(0);
    SetStrikeOut(0);
    SetSubScpt(0);
    SetSupperScpt(0);
    // Raised even when every value already had its default, so the next character is compared with
    // HtmlState in any case.
    fModified = true;
}

bool TCharProp::SetPublished(const QString &name, std::optional<int> value)
{
    return SetByName(*this, kCharProperties, name, value);
}

// ===========================================================================
// Keywords
// ===========================================================================
TKeyword::TKeyword(TRtfToHtml *aOwner, QString aName, QString aValue)
    : Owner(aOwner), Name(std::move(aName)), Val(std::move(aValue))
{
}

void TkwdChar::ProcessKeyword(int param, bool /*hasParam*/)
{
    if (Owner->DestState == rdsSkip)
        return;
    // \u carries a 16-bit code unit: negative numbers stand for codes from 32768 up.
    const int code = Name == u"u" ? (param & 0xFFFF) : Val.toInt();
    Owner->ParseChar(QChar(char16_t(code)));
}

TkwdDest::TkwdDest(TRtfToHtml *aOwner, QString aName, QString aValue, TRtfDestinationState aDest)
    : TKeyword(aOwner, std::move(aName), std::move(aValue)), Dest(aDest)
{
}

// The font and colour tables collect their characters, and any other destination is skipped. The
// state lasts until PopState brings back the one saved at the opening brace.
void TkwdDest::ProcessKeyword(int, bool)
{
    if (Owner->DestState == rdsSkip)
        return;
    Owner->DestState = (Dest == rdsFontTbl || Dest == rdsColorTbl) ? Dest : rdsSkip;
}

TkwdProp::TkwdProp(TRtfToHtml *aOwner, QString aName, QString aValue, TRtfPersistent *aObjToSet)
    : TKeyword(aOwner, std::move(aName), std::move(aValue)), ObjToSet(aObjToSet)
{
}

void TkwdProp::ProcessKeyword(int param, bool hasParam)
{
    if (Owner->DestState == rdsSkip)
        return;
    if (!ObjToSet->SetPublished(Val, hasParam ? std::optional<int>(param) : std::nullopt))
        throw Exception(Format(QStringLiteral("Unknown object: %s"), {Name}));
}

TkwdSpec::TkwdSpec(TRtfToHtml *aOwner, QString aName, QString aValue, Tipfn aIpfn)
    : TKeyword(aOwner, std::move(aName), std::move(aValue)), ipfn(aIpfn)
{
}

void TkwdSpec::ProcessKeyword(int param, bool /*hasParam*/)
{
    TRtfToHtml &o = *Owner;
    // Text is written only from the first special control word of the document.
    if (!o.isToOutput) {
        // This comes before the skip test, so a special word inside a skipped group starts the
        // output too. The modified flag makes the first character take up formatting that earlier
        // words have set.
        o.isToOutput = true;
        o.CharProp.SetModified(true);
    }
    // "\bin" is obeyed even in a skipped group: its data may hold braces and backslashes, which
    // would otherwise be read as groups and words.
    if (o.DestState == rdsSkip && ipfn != ipfnBin)
        return;
    switch (ipfn) {
    case ipfnBin:
        // A count of 0 or less announces no binary data.
        if (param > 0) {
            o.InternalState = risBin;
            o.cbBin = param;
        }
        break;
    case ipfnHex:
        o.InternalState = risHex;
        // The digits are not read here; the main loop hands them to ParseHexDigit while
        // InternalState is risHex.
        o.fHexValue = 0;
        o.fHexDigits = 0;
        break;
    case ipfnSkipDest:
        o.fSkipDestIfUnk = true;
        break;
    case ipfnPlain:
        o.CharProp.SetDefaultCharPropValues();
        break;
    case ipfnPard:
        o.ParaProp = TParaProp();
        break;
    case ipfnSectd:
        o.SectionProp = TSectionProp();
        break;
    case ipfnUlNone:
        o.CharProp.SetUnderline(0);
        break;
    case ipfnNoSuperSub:
        o.CharProp.SetSubScpt(0);
        o.CharProp.SetSupperScpt(0);
        break;
    }
}

int TKeywordList::IndexOfName(const QString &name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (SameText(m_items[i]->Name, name))
            return int(i);
    return -1;
}

int TFontTblList::IndexOfName(const QString &name) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (SameText(m_items[i]->Name(), name))
            return int(i);
    return -1;
}

// ===========================================================================
// TRtfToHtml
// ===========================================================================
TRtfToHtml::TRtfToHtml()
{
    // The property keywords keep the address of RtfColor, FontTblProp or CharProp, and every
    // keyword keeps this. These objects must therefore stay where they are: ParseRtf resets them
    // by assignment, and keywords taken over by another converter would still change this one.
    for (const KeywordRecord &record : kKeywords) {
        const QString name = QString::fromUtf16(record.name);
        const QString value = QString::fromUtf16(record.value);
        switch (record.kind) {
        case KeywordKind::Special:
            lstKeywords.Add(std::make_unique<TkwdSpec>(this, name, value, record.ipfn));
            break;
        case KeywordKind::Character:
            lstKeywords.Add(std::make_unique<TkwdChar>(this, name, value));
            break;
        case KeywordKind::Destination:
            lstKeywords.Add(std::make_unique<TkwdDest>(this, name, value, record.dest));
            break;
        case KeywordKind::Property: {
            TRtfPersistent *target = record.target == PropertyTarget::Color ? static_cast<TRtfPersistent *>(&RtfColor)
                                     : record.target == PropertyTarget::FontTbl
                                         ? static_cast<TRtfPersistent *>(&FontTblProp)
                                         : static_cast<TRtfPersistent *>(&CharProp);
            lstKeywords.Add(std::make_unique<TkwdProp>(this, name, value, target));
            break;
        }
        }
    }
}

TRtfToHtml::~TRtfToHtml() = default;

// Only stores the text and empties the tables; parsing waits for TryHtml or Html and is repeated
// by each call.
void TRtfToHtml::SetRtf(const QString &rtf)
{
    fRtf = rtf;
    isToOutput = false;
    lstFontTbl.Clear();
    lstColorTbl.clear();
}

// Exceptions from parsing end here and the half-written text is dropped, so the caller gets a
// whole result or none, with the reason in ErrorMessage. Unlike Html it shows no message.
std::optional<QString> TRtfToHtml::TryHtml()
{
    fFailed = false;
    fErrorMessage.clear();
    try {
        ParseRtf();
        return fHtml;
    } catch (const Exception &error) {
        fErrorMessage = error.Message();
    } catch (const std::exception &error) {
        fErrorMessage = QString::fromLocal8Bit(error.what());
    }
    fFailed = true;
    fHtml.clear();
    return std::nullopt;
}

QString TRtfToHtml::Html()
{
    if (std::optional<QString> html = TryHtml())
        return *html;
    uiServices().message(MessageKind::Error, QString(), QStringLiteral("Error parsing RTF: ") + fErrorMessage);
    return QString();
}

void TRtfToHtml::ParseRtf()
{
    // Every conversion starts from a clean reading state, so reading Html twice
    // gives the same text.
    SavedTags.clear();
    fHtml.clear();
    HtmlState.reset();
    pSavedProps.clear();
    cGroup = 0;
    isToOutput = false;
    fSkipDestIfUnk = false;
    cbBin = 0;
    lParam = 0;
    lstFontTbl.Clear();
    lstColorTbl.clear();
    RtfColor = TRtfColor();
    FontTblProp = TFontTblProp();
    CharProp = TCharProp();
    ParaProp = TParaProp();
    SectionProp = TSectionProp();
    DocProp = TDocProp();
    DestState = rdsNorm;
    InternalState = risNorm;
    FontNameBuffer.clear();
    fPendingLeadByte = -1;
    fReadPos = 0;

    while (fReadPos < fRtf.size()) {
        const QChar c = fRtf[fReadPos++];
        if (cGroup < 0)
            throw Exception(QStringLiteral("Unmatched '}'"));
        // Binary data is handled before the switch, so that its braces, backslashes and line ends
        // count as data.
        if (InternalState == risBin) {
            ParseChar(c);
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
        case u'\v':
        case u'\r':
            break;
        case u'\\':
            ParseKeyword();
            break;
        case u'{':
            PushState();
            break;
        case u'}':
            PopState();
            break;
        default:
            if (InternalState == risNorm)
                ParseChar(c);
            else
                ParseHexDigit(c);
            break;
        }
    }
    if (cGroup < 0)
        throw Exception(QStringLiteral("Unmatched '}'"));
    if (cGroup > 0)
        throw Exception(QStringLiteral("RTF ended during an open group."));
}

// Inside a control word the end of the text is an error, since even the last word is followed by a
// closing brace.
QChar TRtfToHtml::ReadChar()
{
    if (fReadPos >= fRtf.size())
        throw Exception(QStringLiteral("End of stream reached while reading RTF"));
    return fRtf[fReadPos++];
}

// Reads a name, an optional minus and digits, then decides what to do with the character that
// ended the word; fReadPos already stands behind it. "\li-360 " gives "li" with -360 and swallows
// the space, while "\b0}" gives "b" with 0 and puts the brace back to be read as the end of the
// group.
void TRtfToHtml::ParseKeyword()
{
    QChar c = ReadChar();
    if (!IsAsciiLetter(c)) {
        // A control symbol: one character, no number.
        TranslateKeyword(QString(c), 0, false);
        return;
    }
    QString name;
    while (IsAsciiLetter(c)) {
        name += c;
        c = ReadChar();
    }
    bool negative = false;
    if (c == u'-') {
        negative = true;
        c = ReadChar();
    }
    QString digits;
    while (IsAsciiDigit(c)) {
        digits += c;
        c = ReadChar();
    }
    int param = 0;
    const bool hasParam = !digits.isEmpty();
    if (hasParam) {
        bool ok = false;
        const qlonglong value = digits.toLongLong(&ok);
        // The digits carry no sign, so the limit of 2147483647 also keeps the negation below from
        // overflowing.
        if (!ok || value > std::numeric_limits<int>::max())
            throw EConvertError(Format(QStringLiteral("Invalid parameter \\%s%s"), {name, digits}));
        param = negative ? -int(value) : int(value);
        lParam = param;
    }

    if (name == u"u" && c == u'\\') {
        // The replacement of a \u character may be a hexadecimal byte (\'hh),
        // which is passed over; a control word that follows is read.
        SkipUnicodeReplacement();
    } else if (c != u' ' && (name != u"u" || c == u'{' || c == u'}')) {
        --fReadPos;  // the character that ended the word is read again
    }
    TranslateKeyword(name, param, hasParam);
}

// After "\uN\": passes over a following "'hh", else leaves the backslash to be read.
void TRtfToHtml::SkipUnicodeReplacement()
{
    // With fReadPos just behind the backslash, the quote and two hexadecimal digits take the next
    // three places; the bound makes sure that all three exist.
    if (fReadPos + 2 < fRtf.size() && fRtf[fReadPos] == u'\'' && IsHexDigit(fRtf[fReadPos + 1]) &&
        IsHexDigit(fRtf[fReadPos + 2]))
        fReadPos += 3;
    else
        --fReadPos;
}

void TRtfToHtml::TranslateKeyword(const QString &name, int param, bool hasParam)
{
    const int index = lstKeywords.IndexOfName(name);
    if (index < 0) {
        // After "\*" an unknown word makes the whole group disappear: "{\*\generator ...}"
        // switches to rdsSkip, and the closing brace ends that through PopState. Without "\*" the
        // unknown word alone is passed over and the text behind it is kept.
        if (fSkipDestIfUnk)
            DestState = rdsSkip;
        fSkipDestIfUnk = false;
        return;
    }
    // Cleared before the call and not after it, because "\*" itself sets the flag for the word
    // that follows.
    fSkipDestIfUnk = false;
    lstKeywords[index].ProcessKeyword(param, hasParam);
}

void TRtfToHtml::PushState()
{
    // Real documents nest a few levels deep; a bound keeps a hostile text from
    // taking memory in proportion to its every brace.
    constexpr int kMaxGroupDepth = 4096;
    if (cGroup >= kMaxGroupDepth)
        throw Exception(QStringLiteral("RTF groups nested too deeply."));
    TPropState state;
    state.CharProp.Assign(CharProp);
    state.ParaProp = ParaProp;
    state.SectionProp = SectionProp;
    state.DocProp = DocProp;
    state.DestState = DestState;
    state.InternalState = InternalState;
    pSavedProps.push_back(std::move(state));
    // The new group starts with plain characters; PopState brings back the mode of the group
    // around it.
    InternalState = risNorm;
    ++cGroup;
}

void TRtfToHtml::PopState()
{
    if (pSavedProps.empty())
        throw Exception(QStringLiteral("Unmatched '}'"));
    const TPropState saved = std::move(pSavedProps.back());
    pSavedProps.pop_back();
    // EndGroupAction is told which destination is being left, so it runs before DestState is
    // restored.
    if (DestState != saved.DestState)
        EndGroupAction(DestState);
    CharProp.Assign(saved.CharProp);
    ParaProp = saved.ParaProp;
    SectionProp = saved.SectionProp;
    DocProp = saved.DocProp;
    DestState = saved.DestState;
    InternalState = saved.InternalState;
    --cGroup;
    // The outermost group has ended. The order counts: PrintChar closes the open tags only while
    // isToOutput is still true. Text that follows is held back until another special word.
    if (cGroup == 0) {
        EndGroupAction(rdsNorm);
        isToOutput = false;
    }
}

void TRtfToHtml::EndGroupAction(TRtfDestinationState dest)
{
    if (dest != rdsNorm)
        return;
    CharProp.SetDefaultCharPropValues();
    ParaProp = TParaProp();
    SectionProp = TSectionProp();
    PrintChar(QChar(0));  // closes every open tag
}

// Called once for each digit: "\'e4" brings 14 and then 4, which makes 14 * 16 + 4 = 228. After
// the second digit the mode returns to normal, and the character set of the current font decides
// whether the byte is decoded or taken as the character itself.
void TRtfToHtml::ParseHexDigit(QChar c)
{
    if (!IsHexDigit(c))
        throw Exception(Format(QStringLiteral("Invalid hex character '%s' found in data."), {QString(c)}));
    fHexValue = fHexValue * 16 + QString(c).toInt(nullptr, 16);
    if (++fHexDigits < 2)
        return;
    InternalState = risNorm;
    const int byte = fHexValue;
    fHexValue = 0;
    fHexDigits = 0;

    const int codePage = FontCodePage();
    if (codePage == 0) {
        ParseChar(QChar(char16_t(byte)));
        return;
    }
    QByteArray bytes;
    if (fPendingLeadByte >= 0)
        bytes.append(char(fPendingLeadByte));
    bytes.append(char(byte));
    const QString text = DecodeCodePage(bytes, codePage);
    // Only a first byte may wait. With a lead byte already pending, the pair is passed on as
    // decoded, whatever came out, and bytes below 0x81 are not taken as lead bytes.
    if (fPendingLeadByte < 0 && IsDoubleByteCodePage(codePage) && byte >= 0x81 && text == QString(QChar(0xFFFD))) {
        // The lead byte of a double-byte character: it waits for its second byte.
        fPendingLeadByte = byte;
        return;
    }
    fPendingLeadByte = -1;
    for (QChar ch : text)
        ParseChar(ch);
}

void TRtfToHtml::ParseChar(QChar c)
{
    // After "\bin3" the third character brings cbBin to 0 and ends binary mode, but is still
    // passed on as data itself.
    if (InternalState == risBin && --cbBin <= 0)
        InternalState = risNorm;
    switch (DestState) {
    case rdsNorm:
        PrintChar(c);
        break;
    case rdsFontTbl:
        FontTableChar(c);
        break;
    case rdsColorTbl:
        ColorTableChar(c);
        break;
    default:
        break;
    }
}

// Fonts are numbered by their position in the table, which is the number \f refers to.
void TRtfToHtml::FontTableChar(QChar c)
{
    if ((c == u';' || c == u'}') && !FontNameBuffer.isEmpty()) {
        FontTblProp.SetName(FontNameBuffer);
        // "\fcharset" stands before the name, so FontTblProp holds the character set by the time
        // the ';' arrives. FontCodePage later reads it from this copy.
        auto font = std::make_unique<TFontTblProp>();
        font->SetName(FontNameBuffer);
        font->SetCharSet(FontTblProp.CharSet());
        lstFontTbl.Add(std::move(font));
        FontNameBuffer.clear();
    } else {
        FontNameBuffer += c;
    }
}

// The empty entry before the first ';' is black, so \cfN refers to entry N.
void TRtfToHtml::ColorTableChar(QChar c)
{
    if (c != u';')
        return;
    lstColorTbl.append(RtfColor.Color());
    // The next entry starts fresh: a part it leaves out counts as 0 instead of keeping the value
    // of the entry before.
    RtfColor = TRtfColor();
}

// The code page of the current font; 0 (the byte is the character) for a
// character set without one and for a font the table does not hold.
int TRtfToHtml::FontCodePage() const
{
    const int font = CharProp.Font();
    if (font < 0 || font >= lstFontTbl.Count())
        return 0;
    const int charset = lstFontTbl[font].CharSet();
    for (const CharsetCodePage &entry : kCharsetCodePages)
        if (entry.charset == charset)
            return entry.codePage;
    return 0;
}

// Packs both numbers into one for comparing: font 2 with colour 3 gives 33554432 + 196608 =
// 33751040. SpanTag takes them apart again: 33751040 / 16777216 is 2, and the remainder 196608 /
// 65536 is 3.
qint64 TRtfToHtml::FontKey(int font, int color)
{
    return qint64(font) * 16777216 + qint64(color) * 65536;
}

// The base formatting, for which no span is written: the remembered text font
// of the settings when the font table holds it, and its colour.
void TRtfToHtml::SetHtmlBaseProps()
{
    QString fontName;
    int size = 0;
    TColor fontColor = clBlack;
    TFontStyles style;
    GetDefaultFont(fontName, size, fontColor, style);
    const int found = lstFontTbl.IndexOfName(fontName);
    const int baseFont = found >= 0 ? found : HtmlState->DefaultFont();
    const QString color =
        Format(QStringLiteral("#%.2x%.2x%.2x"), {GetRValue(fontColor), GetGValue(fontColor), GetBValue(fontColor)});
    int baseColor = 0;
    // SpanTag looks colours up by number, so the table gets an entry even when the RTF brought
    // none; colour 0 is then the remembered colour.
    if (lstColorTbl.isEmpty()) {
        lstColorTbl.append(color);
    } else {
        // The table holds upper-case digits: compared without regard to case,
        // or a remembered colour with letters in it would never be found.
        qsizetype equal = -1;
        // Entry 0 is the empty one before the first ';' and stays out of the search. Without a
        // match entry 1 becomes the base colour, if there is one.
        for (qsizetype i = 1; i < lstColorTbl.size() && equal < 0; ++i)
            if (lstColorTbl[i].compare(color, Qt::CaseInsensitive) == 0)
                equal = i;
        if (equal >= 1)
            baseColor = int(equal);
        else if (lstColorTbl.size() > 1)
            baseColor = 1;
    }
    HtmlState->SetFont(baseFont);
    HtmlState->SetColor(baseColor);
    HtmlBaseFont = FontKey(baseFont, baseColor);
}

void TRtfToHtml::PrintChar(QChar c)
{
    // Waiting for the first character lets the font and colour tables at the head of the RTF be
    // read first, since SetHtmlBaseProps searches both.
    if (!HtmlState) {
        HtmlState = std::make_unique<TCharProp>();
        SetHtmlBaseProps();
    }
    // Waiting for a character means that formatting switched on and off again without text between
    // leaves no tags. Once output has begun, "{\b x}y" gives "<b>x</b>y": at "y" Bold is back at 0
    // while HtmlState still has 1. firstAdded marks where the tags of this round begin in
    // SavedTags.
    if (c != QChar(0) && isToOutput && CharProp.Modified()) {
        const size_t firstAdded = SavedTags.size();
        if (CharProp.Font() != HtmlState->Font() || CharProp.Color() != HtmlState->Color())
            SpanTag();
        StyleTag(u"b", CharProp.Bold(), HtmlState->Bold());
        HtmlState->SetBold(CharProp.Bold());
        StyleTag(u"i", CharProp.Italic(), HtmlState->Italic());
        HtmlState->SetItalic(CharProp.Italic());
        StyleTag(u"u", CharProp.Underline(), HtmlState->Underline());
        HtmlState->SetUnderline(CharProp.Underline());
        StyleTag(u"del", CharProp.StrikeOut(), HtmlState->StrikeOut());
        HtmlState->SetStrikeOut(CharProp.StrikeOut());
        StyleTag(u"sub", CharProp.SubScpt(), HtmlState->SubScpt());
        HtmlState->SetSubScpt(CharProp.SubScpt());
        StyleTag(u"sup", CharProp.SupperScpt(), HtmlState->SupperScpt());
        HtmlState->SetSupperScpt(CharProp.SupperScpt());
        FlushTags(firstAdded);
        CharProp.SetModified(false);
    }
    if (!isToOutput)
        return;
    if (c == QChar(0)) {
        for (auto it = SavedTags.rbegin(); it != SavedTags.rend(); ++it)
            fHtml += QStringLiteral("</") % it->name % u'>';
        SavedTags.clear();
        return;
    }
    for (const CharReference &reference : kCharReferences)
        if (reference.code == c.unicode()) {
            fHtml += QString::fromUtf16(reference.text);
            return;
        }
    fHtml += c;
}

// The font or colour changed: return to the formatting before an open span
// that set it, or open a span with what differs from the formatting in force.
// A font or colour number outside its table falls back to the base formatting.
void TRtfToHtml::SpanTag()
{
    const bool fontKnown = CharProp.Font() >= 0 && CharProp.Font() < lstFontTbl.Count();
    const bool colorKnown = CharProp.Color() >= 0 && CharProp.Color() < lstColorTbl.size();
    const int font = fontKnown ? CharProp.Font() : int(HtmlBaseFont / 16777216);
    const int color = colorKnown ? CharProp.Color() : int((HtmlBaseFont % 16777216) / 65536);
    const qint64 newKey = FontKey(font, color);
    const qint64 oldKey = FontKey(HtmlState->Font(), HtmlState->Color());

    // A span's key is the formatting in force before it opened. With base font 0 and colour 1,
    // "\cf2" opens a span with key 65536; a later "\cf1" gives newKey 65536, finds that span and
    // marks it for closing instead of opening another.
    auto open = std::find_if(SavedTags.begin(), SavedTags.end(), [newKey](const SavedTag &tag) {
        return tag.name == u"span" && tag.key == newKey && !tag.closing;
    });
    if (open != SavedTags.end()) {
        open->closing = true;
    } else if (newKey != HtmlBaseFont && newKey != oldKey) {
        QString style;
        if (font != HtmlState->Font())
            style += Format(QStringLiteral("font-family:'%s'; "), {lstFontTbl[font].Name()});
        if (color != HtmlState->Color())
            style += Format(QStringLiteral("color:%s; "), {lstColorTbl[color]});
        // Takes off the last "; ". Since newKey differs from oldKey here, at least one part has
        // been added.
        style.chop(2);
        SavedTags.push_back({QStringLiteral("span"),
                             Format(QStringLiteral("<%s style=\"%s\">"), {QStringLiteral("span"), style}), oldKey});
    }
    // Stored after the fallback, so HtmlState holds the formatting in use, which can differ from
    // the numbers in CharProp.
    HtmlState->SetFont(font);
    HtmlState->SetColor(color);
}

// A style that turns on opens its tag; one that turns off closes the most
// recent open tag of that name.
void TRtfToHtml::StyleTag(const char16_t *tag, int value, int htmlValue)
{
    if (value == htmlValue)
        return;
    const QString name = QString::fromUtf16(tag);
    if (value == 1) {
        SavedTags.push_back({name, QString(), 0});
        return;
    }
    for (auto it = SavedTags.rbegin(); it != SavedTags.rend(); ++it)
        if (it->name == name && !it->closing) {
            it->closing = true;
            return;
        }
}

// Writes the closing tags (innermost first), then opens again every tag that
// stays open from the first closed position on, and the tags just added.
void TRtfToHtml::FlushTags(size_t firstAdded)
{
    // With nothing to close, writing starts at the tags just added, as the earlier ones are
    // already in the text.
    size_t reopenFrom = firstAdded;
    for (size_t i = 0; i < SavedTags.size(); ++i)
        if (SavedTags[i].closing) {
            reopenFrom = i;
            break;
        }
    for (auto it = SavedTags.rbegin(); it != SavedTags.rend(); ++it)
        if (it->closing)
            fHtml += QStringLiteral("</") % it->name % u'>';
    for (size_t i = reopenFrom; i < SavedTags.size(); ++i) {
        const SavedTag &tag = SavedTags[i];
        if (tag.closing)
            continue;
        // A span is written from its stored text, because reopening it needs the same style again;
        // for the other tags the name is enough.
        fHtml += tag.name == u"span" ? tag.value : QStringLiteral("<") % tag.name % u'>';
    }
    // Removed last, because the first loop writes the closed tags and the second relies on their
    // positions.
    std::erase_if(SavedTags, [](const SavedTag &tag) { return tag.closing; });
}
