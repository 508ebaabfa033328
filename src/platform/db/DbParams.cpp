/*
 * Keeps connection parameters as an ordered list of name and value pairs, read from "name=value"
 * lines or from a connection string and written back in either form. Both readers add their pairs
 * through Set, which matches names in any letter case, so a repeated name keeps its first position
 * and takes the last value. Values are held unquoted; braces are added only when a connection
 * string is written. The masked writers follow the same order but put a fixed mask in place of
 * passwords.
 */
#include "platform/db/DbConnection.h"

#include <QRegularExpression>

namespace {

const QString kMask = QStringLiteral("*****");

bool IsSecretName(const QString &name)
{
    return name.compare(u"Password", Qt::CaseInsensitive) == 0 || name.compare(u"PWD", Qt::CaseInsensitive) == 0;
}

// A password given inside a value that is itself a connection string
// ("...;PWD=secret;..." or "PWD={secret}").
QString MaskEmbeddedSecrets(const QString &value)
{
    // The braced form is tried first, so a ";" inside the braces is masked too: "PWD={a;b};X=1"
    // becomes "PWD=*****;X=1". An unclosed brace masks up to the end of the text.
    static const QRegularExpression secret(QStringLiteral(R"((\b(?:pwd|password)\s*=\s*)(\{(?:[^}]|\}\})*\}?|[^;]*))"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString masked = value;
    masked.replace(secret, QStringLiteral("\\1") + kMask);
    return masked;
}

}  // namespace

QString TDbParams::QuoteValue(const QString &value)
{
    // Blanks at either end need braces as well, since the parser trims a bare value. For example,
    // "a}b;c" is written as "{a}}b;c}".
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value)
        return value;
    QString escaped = value;
    return u'{' + escaped.replace(u'}', QStringLiteral("}}")) + u'}';
}

TDbParams TDbParams::FromLines(const QStringList &lines)
{
    TDbParams params;
    for (const QString &line : lines) {
        // Only the first "=" splits the line, so a value may hold more of them; it keeps its
        // blanks, while the name is trimmed.
        const int equals = line.indexOf(u'=');
        if (equals <= 0 || line.left(equals).trimmed().isEmpty())
            continue;
        params.Set(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    return params;
}

TDbParams TDbParams::FromConnectionString(const QString &text)
{
    TDbParams params;
    int i = 0;
    while (i < text.size()) {
        const int equals = text.indexOf(u'=', i);
        const int semicolon = text.indexOf(u';', i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A part without "=" carries nothing.
            if (semicolon < 0)
                break;
            i = semicolon + 1;
            continue;
        }
        const QString name = text.mid(i, equals - i).trimmed();
        int at = equals + 1;
        while (at < text.size() && text.at(at) == u' ')
            ++at;
        QString value;
        if (at < text.size() && text.at(at) == u'{') {
            // A braced value runs to the first single "}"; "}}" stands for "}".
            ++at;
            while (at < text.size()) {
                if (text.at(at) == u'}') {
                    if (at + 1 < text.size() && text.at(at + 1) == u'}') {
                        value += u'}';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += text.at(at++);
            }
            // Whatever stands between the closing brace and the next ";" is dropped. With an
            // unclosed brace, the value has already taken the rest of the text.
            const int end = text.indexOf(u';', at);
            i = end < 0 ? int(text.size()) : end + 1;
        } else {
            const int end = text.indexOf(u';', at);
            value = text.mid(at, end < 0 ? -1 : end - at).trimmed();
            i = end < 0 ? int(text.size()) : end + 1;
        }
        if (!name.isEmpty())
            params.Set(name, value);
    }
    return params;
}

// An absent name and an empty value both give an empty text; Has tells them apart.
QString TDbParams::Value(const QString &name) const
{
    for (const auto &[itemName, value] : m_items)
        if (itemName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool TDbParams::Has(const QString &name) const
{
    for (const auto &item : m_items)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TDbParams::Set(const QString &name, const QString &value)
{
    for (auto &item : m_items)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The name keeps the spelling it was first given.
            item.second = value;
            return;
        }
    m_items.emplace_back(name, value);
}

void TDbParams::Remove(const QString &name)
{
    std::erase_if(m_items, [&](const auto &item) { return item.first.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList TDbParams::Lines() const
{
    QStringList lines;
    for (const auto &[name, value] : m_items)
        lines << name + u'=' + value;
    return lines;
}

QString TDbParams::ConnectionString() const
{
    QStringList parts;
    for (const auto &[name, value] : m_items)
        parts << name + u'=' + QuoteValue(value);
    return parts.join(u';');
}

QStringList TDbParams::MaskedLines() const
{
    QStringList lines;
    for (const auto &[name, value] : m_items)
        lines << name + u'=' + (IsSecretName(name) ? kMask : MaskEmbeddedSecrets(value));
    return lines;
}

QString TDbParams::MaskedConnectionString() const
{
    QStringList parts;
    // Masking comes before quoting: on a quoted value, the pattern could take the outer closing
    // brace for part of a braced password.
    for (const auto &[name, value] : m_items)
        parts << name + u'=' + (IsSecretName(name) ? kMask : QuoteValue(MaskEmbeddedSecrets(value)));
    return parts.join(u';');
}
