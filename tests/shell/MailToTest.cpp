// New mails as mailto: addresses: every part encoded, nothing lost.

#include "shell/MailTo.h"

#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

// The three inputs are read as UTF-8, and encoded is the whole address in its fully
// percent-encoded form, so it holds plain ASCII only.
struct MailCase {
    const char *to;
    const char *subject;
    const char *body;
    const char *encoded;
};

TEST(MailToUrlTest, PartsAreEncodedAndEmptyOnesLeftOut)
{
    // In the third row the & and = inside the values become %26 and %3D, so they cannot split the
    // query, and the lone \n goes out as %0D%0A. With no recipient the query follows "mailto:"
    // directly, as in "mailto:?subject=Report".
    const MailCase cases[] = {
        {"support@halvorix.example", "", "", "mailto:support@halvorix.example"},
        {"", "Report", "", "mailto:?subject=Report"},
        {"a@b.example", "Hi & bye", "x=1\ny", "mailto:a@b.example?subject=Hi%20%26%20bye&body=x%3D1%0D%0Ay"},
        {"", "", "50% ?#+", "mailto:?body=50%25%20%3F%23%2B"},
    };
    for (const MailCase &c : cases)
        EXPECT_EQ(MailToUrl(QString::fromUtf8(c.to), QString::fromUtf8(c.subject), QString::fromUtf8(c.body))
                      .toString(QUrl::FullyEncoded),
                  QString::fromLatin1(c.encoded))
            << c.body;
}

TEST(MailToUrlTest, ALongReportComesBackWhole)
{
    QString body;
    // The lines already end in \r\n, because a lone \n would come back as \r\n and the exact
    // comparison would fail.
    for (int i = 0; i < 500; ++i)
        body += QStringLiteral("Line %1: Ä é € \t&=?\r\n").arg(i);
    const QUrl url = MailToUrl(QString(), QStringLiteral("Diagnostic Report"), body);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Diagnostic Report"));
}

TEST(SendMailTest, HandsTheAddressToTheDesktop)
{
    // The catcher has to be in place before SendMail runs, since it collects the mailto address.
    UrlCatcher catcher({QStringLiteral("mailto")});
    SendMail(QStringLiteral("a@b.example"), QStringLiteral("S"), QStringLiteral("B"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded), QStringLiteral("mailto:a@b.example?subject=S&body=B"));
}

}  // namespace
