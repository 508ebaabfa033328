/*
 * Cuts labelled fields out of the update site's text and turns them into typed values.
 * ParseVersionText feeds each AnswerField result to its converter, FindInstallerAddress looks a
 * file name up in a page, and AddressRefusal judges an address. No state is kept, and bad input
 * comes back as empty, 0 or no date.
 */
#include "shell/UpdateAnswers.h"

#include <QStringList>

QString AnswerField(const QString &answer, const QString &key)
{
    const qsizetype at = answer.indexOf(key);
    if (at < 0)
        return QString();
    const qsizetype start = at + key.size();
    const qsizetype end = answer.indexOf(u'<', start);
    // A length of -1 takes the rest of the text. With key "FileSize:", "FileSize:120<" has start 9
    // and end 12, giving "120".
    return answer.mid(start, end < 0 ? -1 : end - start);
}

QString InstallerNameOf(const QString &value)
{
    qsizetype cut = -1;
    for (const QChar separator : {u'/', u'\\', u':'})
        cut = std::max(cut, value.lastIndexOf(separator));
    // Without a separator cut stays -1, so the whole value is kept.
    return value.mid(cut + 1).trimmed();
}

namespace {

int numberOrZero(const QString &field)
{
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : 0;
}

}  // namespace

std::optional<TDateTime> FileDateOf(const QString &value)
{
    if (value.size() < 13)
        return std::nullopt;
    const QStringList fields = value.split(u' ');
    // Numbers count from 1, and consecutive blanks make empty fields that count too. "a b c 7 3
    // 2024" gives day 7, month 3, year 2024; a missing field gives 0.
    auto field = [&](int number) { return number <= fields.size() ? numberOrZero(fields[number - 1]) : 0; };
    TDateTime date = 0;
    if (!TryEncodeDate(field(6), field(5), field(4), date))
        return std::nullopt;
    return date;
}

qint64 FileSizeOf(const QString &value)
{
    bool ok = false;
    const qint64 size = value.trimmed().toLongLong(&ok, 10);
    return ok ? size : 0;
}

bool TVersionAnswer::Usable() const
{
    // The size is not asked for: an answer whose FileSize is 0 can still be usable.
    return FileDate.has_value() && !FileName.isEmpty() && !FileName.contains(QStringLiteral("unknown"));
}

TVersionAnswer ParseVersionText(const QString &answer)
{
    TVersionAnswer result;
    result.FileName = InstallerNameOf(AnswerField(answer, QStringLiteral("FileName:")));
    result.FileSize = FileSizeOf(AnswerField(answer, QStringLiteral("FileSize:")));
    result.FileDate = FileDateOf(AnswerField(answer, QStringLiteral("FileDate:")));
    return result;
}

QString FindInstallerAddress(const QString &page, const QString &fileName, const QString &siteBase)
{
    if (fileName.isEmpty())
        return QString();
    const qsizetype at = page.indexOf(fileName, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype quote = std::max(page.lastIndexOf(u'"', at), page.lastIndexOf(u'\'', at));
    if (quote < 0)
        return QString();
    // The page's own spelling is kept. For href="/dl/Setup.exe" the quote is at 5 and the name at
    // 10, so 13 characters are taken: /dl/Setup.exe.
    QString address = page.mid(quote + 1, at + fileName.size() - quote - 1);
    if (address.startsWith(u'/'))
        address.remove(0, 1);
    if (!address.startsWith(QStringLiteral("http")))
        address.prepend(siteBase);
    return address;
}

QString AddressRefusal(const QString &address, const QString &siteBase, bool onSiteOnly)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        url.host().isEmpty())
        return QStringLiteral("Only secure (https) addresses are used for downloads:\r") + address;
    if (onSiteOnly) {
        const QUrl site(siteBase, QUrl::StrictMode);
        // Port 443 stands in for a missing one, so an address with ":443" matches a base without
        // it.
        if (!site.isValid() || site.host().isEmpty() || url.host().compare(site.host(), Qt::CaseInsensitive) != 0 ||
            url.port(443) != site.port(443))
            return QStringLiteral("The address is not on the update site:\r") + address;
    }
    return QString();
}
