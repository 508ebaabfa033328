#pragma once
// Reading the update site's two answers: the version answer (the installer's
// name, size and date) and the location page (where the installer is). Pure
// functions of the text, so every shape of answer is tested without a site.

#include "platform/Compat.h"

#include <QString>
#include <QUrl>

#include <optional>

// The text after `key` up to the next "<" (or the end); empty when the key is missing.
QString AnswerField(const QString &answer, const QString &key);

// The installer's file name in a FileName value: the part after the last
// "/", "\" or ":", trimmed.
QString InstallerNameOf(const QString &value);

// A FileDate value split at blanks from its first character: fields 4, 5 and 6
// are the day, the month and the year (a field that is no number counts 0).
// A value shorter than 13 characters, or numbers that make no date, give none.
std::optional<TDateTime> FileDateOf(const QString &value);

// A FileSize value as a decimal 64-bit number; 0 when it is no number.
qint64 FileSizeOf(const QString &value);

struct TVersionAnswer {
    QString FileName;  // the installer's name, without any folder
    qint64 FileSize = 0;
    std::optional<TDateTime> FileDate;  // whole days

    // A usable answer: a date and a name that is not "unknown".
    bool Usable() const;
};
TVersionAnswer ParseVersionText(const QString &answer);

// The installer's address in the location page: found by the file name
// (ignoring case), starting after the nearest quote before it and ending with
// the name; one leading "/" is dropped, and an address that does not begin
// with "http" is taken relative to the site's base address. Empty when the
// name or a quote before it is missing.
QString FindInstallerAddress(const QString &page, const QString &fileName, const QString &siteBase);

// Why an address may not be fetched, or empty when it may: only https
// addresses with a host, and with onSiteOnly only those on the host of the
// site's base address (addresses read from an answer or a redirect).
QString AddressRefusal(const QString &address, const QString &siteBase, bool onSiteOnly);
