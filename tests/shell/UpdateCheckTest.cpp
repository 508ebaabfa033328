/*
 * Checks how the stored settings steer an update check: whether one runs at startup, which address
 * and proxy the request carries, and which proxy is picked for a given address. The settings tests
 * build an OptionsTestHome first and then write keys through DNA().QdINI. Fake transports stand in
 * for the network; they note each request and hand back a transfer that never finishes, so a test
 * inspects the request and not a reply.
 */
#include "shell/UpdateCheck.h"

#include "OptionsTestHome.h"
#include "support/ScriptedUiServices.h"
#include "shell/CheckForUpdate.h"
#include "shell/NetworkTransport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A transfer that never ends.
class IdleTransfer : public TUrlTransfer {
public:
    void Abort() override {}
};

// A transport that must never be asked.
class NoNetwork : public TUrlTransport {
public:
    std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &request) override
    {
        // Noted instead of failing on the spot, so the test can check after the run that the list
        // is still empty.
        asked << request.Url.toString();
        return std::make_unique<IdleTransfer>();
    }
    QStringList asked;
};

struct StartupCase {
    // A null pointer leaves CHECK_VERSION unwritten, which is a different case from writing "0".
    const char *checkVersion;
    const char *site;
    bool wanted;
};

TEST(UpdateCheck, StartupCheckOnlyWhenWantedAndASiteIsSet)
{
    // The last row shows that a missing CHECK_VERSION counts as wanted, and that a site without a
    // closing slash is still a site.
    const StartupCase cases[] = {
        {"1", "https://u.example/", true},
        {"1", "", false},
        {"0", "https://u.example/", false},
        {nullptr, "https://u.example", true},
    };
    for (const StartupCase &c : cases) {
        // Built inside the loop, because the last row needs settings in which no earlier row has
        // written CHECK_VERSION.
        OptionsTestHome home;
        TUSIniFile &ini = *DNA().QdINI;
        if (c.checkVersion)
            ini.WriteString(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), QLatin1String(c.checkVersion));
        ini.WriteString(QStringLiteral("SYS"), QStringLiteral("UPDATE_SITE"), QLatin1String(c.site));
        EXPECT_EQ(StartupCheckWanted(DNA()), c.wanted) << c.site;
    }
}

TEST(UpdateCheck, SilentStartWithoutSiteSendsNothingButCleansTheSettingsFile)
{
    OptionsTestHome home;
    auto keyring = home.keyring;
    // A password lying in clear text in the settings must move to the keyring and vanish from the
    // file, even on a run that sends no request.
    DNA().QdINI->WriteString(QStringLiteral("SYS"), QStringLiteral("PROXY_PASSWORD"), QStringLiteral("0ldClear"));
    auto transport = std::make_unique<NoNetwork>();
    // Taken before the move, since the grabber owns the transport afterwards; the pointer is good
    // only while the grabber lives.
    NoNetwork *network = transport.get();
    TUrlGrabber grabber(std::move(transport));
    RunUpdateCheck(grabber, DNA(), true);
    EXPECT_TRUE(network->asked.isEmpty());
    EXPECT_EQ(keyring->entries.value(QStringLiteral("PROXY_PASSWORD")), QStringLiteral("0ldClear"));
    // Reads the bytes on disk rather than asking QdINI, so a value changed only in memory would
    // not pass.
    QFile file(DNA().IniFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("0ldClear"));
}

TEST(UpdateCheck, SiteAndProxyFromTheSettings)
{
    OptionsTestHome home;
    auto keyring = home.keyring;
    keyring->entries.insert(QStringLiteral("PROXY_PASSWORD"), QStringLiteral("kept"));
    TUSIniFile &ini = *DNA().QdINI;
    ini.WriteString(QStringLiteral("SYS"), QStringLiteral("UPDATE_SITE"), QStringLiteral("https://u.example/q8"));
    ini.WriteInteger(QStringLiteral("SYS"), QStringLiteral("USE_PROXY"), 2);
    ini.WriteString(QStringLiteral("SYS"), QStringLiteral("PROXY_ADDRESSES"), QStringLiteral("https=http://px:3128"));

    // Declared before the grabber so that it outlives the recorder inside it, which holds a
    // reference to this vector.
    std::vector<TTransferRequest> requests;
    class Recorder : public TUrlTransport {
    public:
        explicit Recorder(std::vector<TTransferRequest> &out) : m_out(out) {}
        std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &request) override
        {
            m_out.push_back(request);
            return std::make_unique<IdleTransfer>();
        }

    private:
        std::vector<TTransferRequest> &m_out;
    };
    TUrlGrabber grabber(std::make_unique<Recorder>(requests));
    // Replaces the connection test, so the outcome does not depend on the machine's network.
    grabber.Connected = [] { return true; };
    // Must come before CheckforUpdate, whose request is built from the site and proxy set here.
    // The site was stored without a closing slash; SiteBase gains one, which keeps q8 in the path
    // when the rest is appended.
    ApplyUpdateSettings(grabber, DNA());
    EXPECT_EQ(grabber.SiteBase, QStringLiteral("https://u.example/q8/"));
    grabber.CheckforUpdate(true, UpdateQueryText(), QString());
    ASSERT_EQ(requests.size(), 1u);
    // The transfer never ends by itself, so the run is stopped by hand; the recorded requests are
    // copies and stay readable.
    grabber.Stop();
    EXPECT_EQ(requests[0].Url.toString(),
              QStringLiteral("https://u.example/q8/downloads/directtm.php?Quendal864&id=8"));
    EXPECT_EQ(requests[0].Proxy.Mode, pmManual);
    EXPECT_EQ(requests[0].Proxy.Addresses, QStringLiteral("https=http://px:3128"));
    EXPECT_EQ(requests[0].Proxy.Password, QStringLiteral("kept"));
}

struct ProxyCase {
    const char *addresses;
    const char *ignore;
    const char *url;
    const char *host;  // "" : no proxy
    int port;
};

TEST(ManualProxy, ChosenByTheAddressScheme)
{
    // An https address prefers the https= entry, falls back to the http= entry (first row) and
    // also accepts an entry without a scheme, but not an ftp= entry. In the ignore list <local>
    // covers a host without dots, such as intranet, while u.example still goes through the proxy.
    const ProxyCase cases[] = {
        {"http=http://proxy.example:8080", "<local>", "https://u.example/x", "proxy.example", 8080},
        {"http=http://a:1;https=http://b:2", "", "https://u.example/x", "b", 2},
        {"proxy.example:3128", "", "https://u.example/x", "proxy.example", 3128},
        {"http=http://a:1", "<local>", "https://intranet/x", "", 0},
        {"http=http://a:1", "*.corp.example", "https://files.corp.example/x", "", 0},
        {"ftp=ftp://a:1", "", "https://u.example/x", "", 0},
    };
    for (const ProxyCase &c : cases) {
        TProxySettings settings{pmManual, QLatin1String(c.addresses), QLatin1String(c.ignore), QStringLiteral("ann"),
                                QStringLiteral("pw")};
        const QNetworkProxy proxy = ManualProxyFor(settings, QUrl(QLatin1String(c.url)));
        if (*c.host == 0) {
            // NoProxy is asked for explicitly, because a default-constructed QNetworkProxy has the
            // type DefaultProxy and would follow the application's proxy.
            EXPECT_EQ(proxy.type(), QNetworkProxy::NoProxy) << c.addresses << " " << c.url;
            continue;
        }
        EXPECT_EQ(proxy.hostName(), QLatin1String(c.host)) << c.addresses;
        EXPECT_EQ(proxy.port(), c.port) << c.addresses;
        EXPECT_EQ(proxy.user(), QStringLiteral("ann"));
    }
}

}  // namespace
