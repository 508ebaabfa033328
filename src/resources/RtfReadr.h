#pragma once
// RTF to formatted text: TRtfToHtml reads an RTF document (the text a user
// edited in a rich-text control, or project notes that arrive as RTF) and
// writes the program's HTML subset: span elements with a font family and
// colour, b, i, u, del, sub, sup, <br> and character references.
//
// A table-driven reader: control words are looked up in a keyword table whose
// entries are of four kinds (character, destination, property, special); a text
// writer keeps the HTML tags nested while the character properties change.

#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TRtfToHtml;

enum TRtfDestinationState { rdsNorm, rdsSkip, rdsFontTbl, rdsColorTbl, rdsUnknown };
enum TRtfInternalState { risNorm, risBin, risHex };
enum Tipfn { ipfnBin, ipfnHex, ipfnSkipDest, ipfnPlain, ipfnPard, ipfnSectd, ipfnUlNone, ipfnNoSuperSub };
enum TFontFamily { ffnil, ffroman, ffswiss, ffmodern, ffscript, ffdecor, fftech, ffbidi };
enum TParaAlignment { paLeftJustify, paRightJustify, paCenter, paFull };
enum TSectBreak { sbkNon, sbkCol, sbkEvn, sbkOdd, sbkPg };
enum TPageNumFormat { pgDec, pgURom, pgLRom, pgULtr, pgLLtr };

// A property object whose integer properties a control word can set by name:
// to the word's number, or without one to the property's declared default.
class TRtfPersistent {
public:
    virtual ~TRtfPersistent() = default;
    // False when the object has no property of that name.
    virtual bool SetPublished(const QString &name, std::optional<int> value) = 0;
};

class TRtfColor : public TRtfPersistent {
public:
    int Red() const { return fRed; }
    int Green() const { return fGreen; }
    int Blue() const { return fBlue; }
    void SetRed(int value) { fRed = value; }
    void SetGreen(int value) { fGreen = value; }
    void SetBlue(int value) { fBlue = value; }
    // "#RRGGBB", upper-case hexadecimal.
    QString Color() const;
    bool SetPublished(const QString &name, std::optional<int> value) override;

private:
    int fRed = 0;
    int fGreen = 0;
    int fBlue = 0;
};

class TFontTblProp : public TRtfPersistent {
public:
    TFontFamily Family() const { return fFamily; }
    int CharSet() const { return fCharSet; }
    const QString &Name() const { return fName; }
    void SetFamily(int value) { fFamily = TFontFamily(value); }
    void SetCharSet(int value) { fCharSet = value & 0xFF; }
    void SetName(const QString &value) { fName = value; }
    bool SetPublished(const QString &name, std::optional<int> value) override;

private:
    TFontFamily fFamily = ffnil;
    int fCharSet = 0;
    QString fName;
};

// Character properties. Every setter marks the object modified when the value
// changes, which tells the writer to bring the HTML tags in line.
class TCharProp : public TRtfPersistent {
public:
    TCharProp();
    void Assign(const TCharProp &source);
    void SetDefaultCharPropValues();

    bool Modified() const { return fModified; }
    void SetModified(bool value) { fModified = value; }
    int DefaultFont() const { return fDefaultFont; }
    int Font() const { return fFont; }
    int FontSize() const { return fFontSize; }
    int Color() const { return fColor; }
    int Bold() const { return fBold; }
    int Italic() const { return fItalic; }
    int Underline() const { return fUnderline; }
    int StrikeOut() const { return fStrikeOut; }
    int SubScpt() const { return fSubScpt; }
    int SupperScpt() const { return fSupperScpt; }
    void SetDefaultFont(int value) { Set(fDefaultFont, value); }
    void SetFont(int value) { Set(fFont, value); }
    void SetFontSize(int value) { Set(fFontSize, value); }
    void SetColor(int value) { Set(fColor, value); }
    void SetBold(int value) { Set(fBold, value); }
    void SetItalic(int value) { Set(fItalic, value); }
    void SetUnderline(int value) { Set(fUnderline, value); }
    void SetStrikeOut(int value) { Set(fStrikeOut, value); }
    void SetSubScpt(int value) { Set(fSubScpt, value); }
    void SetSupperScpt(int value) { Set(fSupperScpt, value); }
    bool SetPublished(const QString &name, std::optional<int> value) override;

private:
    void Set(int &field, int value);

    int fDefaultFont = 0;
    int fFont = 0;  // index into the font table
    int fFontSize = 0;
    int fColor = 0;  // index into the colour table
    int fBold = 0;
    int fUnderline = 0;
    int fItalic = 0;
    int fStrikeOut = 0;
    int fSupperScpt = 0;
    int fSubScpt = 0;
    bool fModified = true;
};

// Paragraph, section and document properties: saved and restored with every
// group and reset by \pard and \sectd; nothing reaches the output.
struct TParaProp {
    int xaLeft = 0;
    int xaRight = 0;
    int xaFirst = 0;
    TParaAlignment Just = paLeftJustify;
    bool Modified = false;
};

struct TSectionProp {
    int cCols = 1;
    TSectBreak sbk = sbkNon;
    int xaPgn = 720;
    int yaPgn = 720;
    TPageNumFormat pgnFormat = pgDec;
    bool Modified = false;
};

struct TDocProp {
    int xaPage = 12240;
    int yaPage = 15480;
    int xaLeft = 1800;
    int yaTop = 1440;
    int xaRight = 1800;
    int yaBottom = 1440;
    int pgnStart = 1;
    int Facingp = 1;
    int Landscape = 1;
};

// The state saved by '{' and restored by '}'.
struct TPropState {
    TCharProp CharProp;
    TParaProp ParaProp;
    TSectionProp SectionProp;
    TDocProp DocProp;
    TRtfDestinationState DestState = rdsNorm;
    TRtfInternalState InternalState = risNorm;
};

// ---------------------------------------------------------------------------
// Keywords
// ---------------------------------------------------------------------------
class TKeyword {
public:
    TKeyword(TRtfToHtml *aOwner, QString aName, QString aValue);
    virtual ~TKeyword() = default;
    // hasParam is false for a control word without a number.
    virtual void ProcessKeyword(int param, bool hasParam) = 0;

    TRtfToHtml *Owner;
    QString Name;
    QString Val;
};

// A character whose code is Val ("u": the character whose code is the number).
class TkwdChar : public TKeyword {
public:
    using TKeyword::TKeyword;
    void ProcessKeyword(int param, bool hasParam) override;
};

class TkwdDest : public TKeyword {
public:
    TkwdDest(TRtfToHtml *aOwner, QString aName, QString aValue, TRtfDestinationState aDest);
    void ProcessKeyword(int param, bool hasParam) override;
    TRtfDestinationState Dest;
};

// Sets the property named Val of ObjToSet.
class TkwdProp : public TKeyword {
public:
    TkwdProp(TRtfToHtml *aOwner, QString aName, QString aValue, TRtfPersistent *aObjToSet);
    void ProcessKeyword(int param, bool hasParam) override;
    TRtfPersistent *ObjToSet;
};

class TkwdSpec : public TKeyword {
public:
    TkwdSpec(TRtfToHtml *aOwner, QString aName, QString aValue, Tipfn aIpfn);
    void ProcessKeyword(int param, bool hasParam) override;
    Tipfn ipfn;
};

class TKeywordList {
public:
    void Add(std::unique_ptr<TKeyword> keyword) { m_items.push_back(std::move(keyword)); }
    // The first entry whose name equals the argument without regard to case, else -1.
    int IndexOfName(const QString &name) const;
    TKeyword &operator[](int index) const { return *m_items[size_t(index)]; }
    int Count() const { return int(m_items.size()); }

private:
    std::vector<std::unique_ptr<TKeyword>> m_items;
};

class TFontTblList {
public:
    void Add(std::unique_ptr<TFontTblProp> font) { m_items.push_back(std::move(font)); }
    int IndexOfName(const QString &name) const;
    const TFontTblProp &operator[](int index) const { return *m_items[size_t(index)]; }
    int Count() const { return int(m_items.size()); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TFontTblProp>> m_items;
};

// ---------------------------------------------------------------------------
// The converter
// ---------------------------------------------------------------------------
class TRtfToHtml {
public:
    TRtfToHtml();
    ~TRtfToHtml();
    TRtfToHtml(const TRtfToHtml &) = delete;
    TRtfToHtml &operator=(const TRtfToHtml &) = delete;

    const QString &Rtf() const { return fRtf; }
    void SetRtf(const QString &rtf);

    // Converts the RTF. When the RTF cannot be read, an error box shows
    // "Error parsing RTF: " with the reason, the result is empty and Failed()
    // is true, so a caller can keep the user's original text instead.
    QString Html();
    // Converts without any notice: nullopt when the RTF cannot be read (the
    // reason in ErrorMessage()).
    std::optional<QString> TryHtml();
    bool Failed() const { return fFailed; }
    const QString &ErrorMessage() const { return fErrorMessage; }

    // Stored only; the conversion takes its base font from the settings.
    QString DefaultFont;

private:
    friend class TkwdChar;
    friend class TkwdDest;
    friend class TkwdProp;
    friend class TkwdSpec;

    struct SavedTag {
        QString name;
        QString value;   // a span's whole opening tag
        qint64 key = 0;  // a span's: the font and colour it replaced
        bool closing = false;
    };

    void ParseRtf();
    QChar ReadChar();
    void ParseKeyword();
    void SkipUnicodeReplacement();
    void TranslateKeyword(const QString &name, int param, bool hasParam);
    void PushState();
    void PopState();
    void EndGroupAction(TRtfDestinationState dest);
    void ParseHexDigit(QChar c);
    void ParseChar(QChar c);
    void FontTableChar(QChar c);
    void ColorTableChar(QChar c);
    int FontCodePage() const;
    void PrintChar(QChar c);
    void SetHtmlBaseProps();
    void SpanTag();
    void StyleTag(const char16_t *tag, int value, int htmlValue);
    void FlushTags(size_t firstAdded);
    static qint64 FontKey(int font, int color);

    int cGroup = 0;
    bool isToOutput = false;
    QString fRtf;
    QString fHtml;
    std::unique_ptr<TCharProp> HtmlState;
    qint64 HtmlBaseFont = 0;
    bool fSkipDestIfUnk = false;
    int cbBin = 0;
    int lParam = 0;
    std::vector<SavedTag> SavedTags;
    std::vector<TPropState> pSavedProps;  // back() is the innermost group
    TKeywordList lstKeywords;
    TFontTblList lstFontTbl;
    QStringList lstColorTbl;
    TRtfColor RtfColor;
    TFontTblProp FontTblProp;
    TCharProp CharProp;
    TParaProp ParaProp;
    TSectionProp SectionProp;
    TDocProp DocProp;
    TRtfDestinationState DestState = rdsNorm;
    TRtfInternalState InternalState = risNorm;
    QString FontNameBuffer;

    qsizetype fReadPos = 0;
    int fHexValue = 0;
    int fHexDigits = 0;
    int fPendingLeadByte = -1;  // first byte of a double-byte character
    bool fFailed = false;
    QString fErrorMessage;
};
