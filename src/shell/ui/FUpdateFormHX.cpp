/*
 * Adds a browser pane and a start-up check box to the common update notice, putting both in the
 * body layout that the base class provides. The base's ShowModal drives it: it reaches PrepareShow
 * here, which runs the base styling before its own. The notice text and the date settings are
 * answered through virtual calls from the base.
 */
#include "shell/ui/FUpdateFormHX.h"

#include "shell/HXStrings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTextBrowser>
#include <QVBoxLayout>

TUpdateFormHX::TUpdateFormHX(QWidget *parent)
    : TUpdateNotice(QStringLiteral("Folder for Installation File ..."), 4, parent)
{
    setObjectName(QStringLiteral("UpdateFormHX"));
    auto *group = new QGroupBox(QStringLiteral("Additional Information"), this);
    auto *groupLayout = new QVBoxLayout(group);
    WebBrowser1 = new QTextBrowser(group);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenExternalLinks(true);
    groupLayout->addWidget(WebBrowser1);
    cbAutoUpdate = new QCheckBox(QStringLiteral("Check for Newer Version on Startup (Turn this back on in "
                                                "Options|System Settings, tab Check for Updates Settings)"),
                                 this);
    cbAutoUpdate->setObjectName(QStringLiteral("cbAutoUpdate"));
    // The base constructor has already run, so m_body exists and lies between the version lines
    // and the buttons.
    m_body->addWidget(group);
    m_body->addWidget(cbAutoUpdate);
}

void TUpdateFormHX::NavigateRevisions(const QString &url)
{
    // Only a link: the page itself is read in the user's browser.
    WebBrowser1->setHtml(QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                             .arg(url.toHtmlEscaped(), QStringLiteral("What is new in this version")));
}

void TUpdateFormHX::PrepareShow()
{
    TUpdateNotice::PrepareShow();
    // The base makes the notice and the web version bold; here the installed version becomes bold
    // too.
    QFont bold = font();
    bold.setBold(true);
    lblLocal->setFont(bold);
}

QString TUpdateFormHX::NoticeWithDateOrder() const
{
    return QStringLiteral("A more recent version of ") + ProgId + QStringLiteral(" is currently available (Y.M.D).");
}

const TFormatSettings &TUpdateFormHX::DateSettings() const
{
    return LocalFormatSettings();
}
