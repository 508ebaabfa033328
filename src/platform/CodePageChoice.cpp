/*
 * Settles which code page to read non-UTF-8 text in: it holds the list a user picks from, turns
 * numbers into captions and derives a default from the system. SystemAnsiCodePage first asks the C
 * library for its character set and takes that when it is supported and is neither UTF-8 nor plain
 * ASCII. Otherwise it passes the system QLocale to AnsiCodePageOfLocale, which decides by script,
 * then by language. No state is kept between calls.
 */
#include "platform/CodePageChoice.h"

#include "platform/Encoding.h"

#include <langinfo.h>

namespace {

// The answer for a language that neither the special cases nor the table in AnsiCodePageOfLocale
// covers.
constexpr int kWindows1252 = 1252;
// This and the next constant are character sets SystemAnsiCodePage turns down, since neither says
// how to read bytes above 0x7F in a file that is not UTF-8.
constexpr int kUtf8 = 65001;
constexpr int kUsAscii = 20127;

}  // namespace

// Builds a new list on each call, in display order. The captions are string literals, so the
// pointers stay valid after the list is gone.
QList<CodePageChoice> CodePageChoices()
{
    return {
        {1252, "Western European (Windows-1252)"},
        {1250, "Central European (Windows-1250)"},
        {1251, "Cyrillic (Windows-1251)"},
        {1253, "Greek (Windows-1253)"},
        {1254, "Turkish (Windows-1254)"},
        {1255, "Hebrew (Windows-1255)"},
        {1256, "Arabic (Windows-1256)"},
        {1257, "Baltic (Windows-1257)"},
        {1258, "Vietnamese (Windows-1258)"},
        {874, "Thai (Windows-874)"},
        {932, "Japanese (Shift-JIS, 932)"},
        {936, "Chinese Simplified (GBK, 936)"},
        {949, "Korean (949)"},
        {950, "Chinese Traditional (Big5, 950)"},
        {437, "DOS United States (437)"},
        {850, "DOS Western European (850)"},
        {852, "DOS Central European (852)"},
        {866, "DOS Cyrillic (866)"},
        {20866, "Cyrillic (KOI8-R)"},
    };
}

// Searches the choices one by one: 866 gives "DOS Cyrillic (866)", while a number outside the
// list, such as 1200, gives "code page 1200".
QString CodePageCaption(int codePage)
{
    for (const CodePageChoice &choice : CodePageChoices())
        if (choice.codePage == codePage)
            return QString::fromLatin1(choice.caption);
    return QStringLiteral("code page %1").arg(codePage);
}

// The order of the tests matters: script first, then the languages that need more than one answer,
// then the table, then Windows-1252.
int AnsiCodePageOfLocale(const QLocale &locale)
{
    struct LanguagePage {
        QLocale::Language language;
        int codePage;
    };
    static constexpr LanguagePage kPages[] = {
        {QLocale::Russian, 1251},   {QLocale::Ukrainian, 1251},  {QLocale::Belarusian, 1251},
        {QLocale::Bulgarian, 1251}, {QLocale::Macedonian, 1251}, {QLocale::Kazakh, 1251},
        {QLocale::Kyrgyz, 1251},    {QLocale::Tatar, 1251},      {QLocale::Mongolian, 1251},
        {QLocale::Polish, 1250},    {QLocale::Czech, 1250},      {QLocale::Slovak, 1250},
        {QLocale::Hungarian, 1250}, {QLocale::Slovenian, 1250},  {QLocale::Croatian, 1250},
        {QLocale::Romanian, 1250},  {QLocale::Albanian, 1250},   {QLocale::Bosnian, 1250},
        {QLocale::Greek, 1253},     {QLocale::Turkish, 1254},    {QLocale::Azerbaijani, 1254},
        {QLocale::Hebrew, 1255},    {QLocale::Arabic, 1256},     {QLocale::Persian, 1256},
        {QLocale::Urdu, 1256},      {QLocale::Lithuanian, 1257}, {QLocale::Latvian, 1257},
        {QLocale::Estonian, 1257},  {QLocale::Vietnamese, 1258}, {QLocale::Thai, 874},
        {QLocale::Japanese, 932},   {QLocale::Korean, 949},
    };
    // Languages written in two scripts take the code page of the script.
    if (locale.script() == QLocale::CyrillicScript)
        return 1251;
    // Serbian in Cyrillic script has already returned 1251, so what arrives here is written in
    // another script.
    if (locale.language() == QLocale::Serbian)
        return 1250;
    if (locale.language() == QLocale::Chinese) {
        // The script decides when it is known; the territory counts only for AnyScript. Chinese
        // for Taiwan with no script gives 950, but with the simplified script it gives 936.
        const bool traditional = locale.script() == QLocale::TraditionalHanScript ||
                                 (locale.script() == QLocale::AnyScript &&
                                  (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong ||
                                   locale.territory() == QLocale::Macao));
        return traditional ? 950 : 936;
    }
    for (const LanguagePage &entry : kPages)
        if (entry.language == locale.language())
            return entry.codePage;
    return kWindows1252;
}

int SystemAnsiCodePage()
{
    // A system whose own character set is an 8-bit one (ru_RU.CP1251,
    // ru_RU.KOI8-R) proposes that; a UTF-8 or plain ASCII system the code
    // page of its language.
    const char *codeset = nl_langinfo(CODESET);
    // Zero stands for "no code page known" and leads to the locale's choice below.
    const int own = codeset ? CodePageFromName(QByteArrayView(codeset)) : 0;
    if (own != 0 && own != kUtf8 && own != kUsAscii && IsCodePageSupported(own))
        return own;
    return AnsiCodePageOfLocale(QLocale::system());
}
