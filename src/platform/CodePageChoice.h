#pragma once
// The code page a file that is not UTF-8 is read in, when the file does not
// say: the choices offered to the user and the one the system proposes.

#include <QList>
#include <QLocale>
#include <QString>

// The 8-bit and multi-byte code pages a user may choose for a file that is
// not UTF-8: the Windows "ANSI" code pages, the DOS ones still met in old
// files, and KOI8-R, each with the caption a chooser shows.
struct CodePageChoice {
    int codePage;
    const char *caption;
};
QList<CodePageChoice> CodePageChoices();
// The caption of a code page among the choices, else "code page N".
QString CodePageCaption(int codePage);
// The "ANSI" code page Windows gives a locale: 1251 for the Cyrillic ones,
// 1250 for Central Europe, 932 for Japan..., 1252 for the Western and unknown
// ones.
int AnsiCodePageOfLocale(const QLocale &locale);
// The code page proposed for a file that is not UTF-8: the one the system's
// own 8-bit character set names, else the "ANSI" code page of its locale.
int SystemAnsiCodePage();
