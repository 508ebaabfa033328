/*
 * Ties each control name to a pair of closures, one reading a value from the settings and one
 * writing it back. The small factories at the top build these pairs for INI keys, settings fields
 * and library files; controls with rules of their own get a hand-written pair. OptionBindings
 * gathers them in one table, and loading and storing are loops over it. Storing first checks the
 * help site, then runs the closures, puts the help location in force and writes the file last.
 */
#include "shell/OptionsSettings.h"

#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/HelpTopic.h"
#include "shell/ProxyPassword.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"

#include <array>
#include <type_traits>

namespace {

const QString kSys = QStringLiteral("SYS");

// A control kept as a Boolean INI key.
TOptionBinding iniBool(const char *control, const QString &section, const char *key, bool defaultValue)
{
    // The closures below capture by value, so each binding keeps its own section and key text for
    // as long as the table lives.
    const QString name = QLatin1String(key);
    return {QLatin1String(control),
            [=](TDNA &dna, const TOptionsHost &) { return QVariant(dna.QdINI->ReadBool(section, name, defaultValue)); },
            [=](TDNA &dna, const TOptionsHost &, const QVariant &v) {
                dna.QdINI->WriteBool(section, name, v.toBool());
            }};
}

// A control kept as a string INI key; `stored` shapes the text written.
TOptionBinding iniText(const char *control, const char *key, std::function<QString(TDNA &)> defaultValue,
                       std::function<QString(const QString &)> stored = {})
{
    const QString name = QLatin1String(key);
    return {QLatin1String(control),
            [=](TDNA &dna, const TOptionsHost &) {
                // The default is worked out at each load rather than when the table is built,
                // because it may depend on the settings object, as helpFolderDefault does.
                return QVariant(dna.QdINI->ReadString(kSys, name, defaultValue(dna)));
            },
            [=](TDNA &dna, const TOptionsHost &, const QVariant &v) {
                // Without a `stored` function the text is written just as it was typed.
                dna.QdINI->WriteString(kSys, name, stored ? stored(v.toString()) : v.toString());
            }};
}

std::function<QString(TDNA &)> constant(const QString &text)
{
    return [text](TDNA &) { return text; };
}

// A control bound to a settings field (of the settings object or of one of
// its groups).
template <class T, class Owner>
TOptionBinding field(const char *control, T Owner::*member)
{
    // For a member that TDNA inherits, &TDNA::Member has the base class as its owner type. Owner
    // is therefore deduced as that base, and the check makes sure the pointer can be applied to a
    // TDNA.
    static_assert(std::is_base_of_v<Owner, TDNA>);
    return {QLatin1String(control), [=](TDNA &dna, const TOptionsHost &) { return QVariant::fromValue(dna.*member); },
            [=](TDNA &dna, const TOptionsHost &, const QVariant &v) { dna.*member = v.value<T>(); }};
}

// A library file, through the settings' getter (which may ask) and setter.
TOptionBinding library(const char *control, QString (TDNA::*get)(), void (TDNA::*set)(const QString &))
{
    return {QLatin1String(control), [=](TDNA &dna, const TOptionsHost &) { return QVariant((dna.*get)()); },
            [=](TDNA &dna, const TOptionsHost &, const QVariant &v) { (dna.*set)(v.toString()); }};
}

const QString kProjectManager = QStringLiteral("PROJECT_MANAGER");
const QString kMonitorFolder = QStringLiteral("MONITOR_FOLDER");

TOptionBinding monitorFolder()
{
    return {QStringLiteral("MonitorCb"),
            [](TDNA &dna, const TOptionsHost &host) {
                // Load and store each test their own hook, so a host that gives both keeps the INI
                // key out of it altogether.
                return QVariant(host.MonitorFolder ? host.MonitorFolder()
                                                   : dna.QdINI->ReadBool(kProjectManager, kMonitorFolder, true));
            },
            [](TDNA &dna, const TOptionsHost &host, const QVariant &v) {
                if (host.SetMonitorFolder)
                    host.SetMonitorFolder(v.toBool());
                else
                    dna.QdINI->WriteBool(kProjectManager, kMonitorFolder, v.toBool());
            }};
}

TOptionBinding proxyChoice()
{
    return {ProxyChoiceControl,
            [](TDNA &dna, const TOptionsHost &) {
                const int stored = dna.QdINI->ReadInteger(kSys, QStringLiteral("USE_PROXY"), pcSystem);
                // A missing key reads as pcSystem, while a number outside 0 to 2 reads as pcNone,
                // so a stored 7 gives -1 and not a choice the enumeration lacks.
                return QVariant(stored >= pcResolveLocally && stored <= pcManual ? stored : int(pcNone));
            },
            [](TDNA &dna, const TOptionsHost &, const QVariant &v) {
                // Manual settings unless one of the first two buttons is chosen.
                const int choice = v.toInt();
                // pcNone is not written back: a file holding 7 loads as -1, and storing that
                // unchanged value writes 2, pcManual.
                dna.QdINI->WriteInteger(kSys, QStringLiteral("USE_PROXY"),
                                        choice == pcResolveLocally || choice == pcSystem ? choice : int(pcManual));
            }};
}

// The password goes to the keyring (or stays in memory), never to the file;
// an old clear-text value is moved out of the file before it is read.
TOptionBinding proxyPassword()
{
    return {QStringLiteral("Proxy_Password"),
            [](TDNA &dna, const TOptionsHost &) {
                try {
                    ProxyPassword().MoveOutOfIni(*dna.QdINI);
                } catch (const Exception &) {
                    // Gone from memory already; OK writes the file again.
                }
                return QVariant(ProxyPassword().Value());
            },
            [](TDNA &dna, const TOptionsHost &, const QVariant &v) {
                // The key is deleted at every store, even when the password is unchanged, so clear
                // text that is still in the INI data does not reach the file written afterwards.
                dna.QdINI->DeleteKey(kSys, QStringLiteral("PROXY_PASSWORD"));
                // An unchanged password is not set again.
                if (v.toString() != ProxyPassword().Value())
                    ProxyPassword().SetValue(v.toString());
            }};
}

QString helpFolderDefault(TDNA &dna)
{
    // Joined without a separator, so PrgData has to end with its own delimiter.
    return dna.PrgData + QStringLiteral("WebHelp");
}

const QString kHelpFromInternet = QStringLiteral("HELP_FROM_INTERNET");
const QString kHelpFromSite = QStringLiteral("HELP_FROM_SITE");

// The three help choices in two Boolean keys; HELP_FROM_INTERNET keeps the
// meaning it always had (false: read help from HELP_FOLDER).
TOptionBinding helpSource()
{
    return {HelpSourceControl,
            [](TDNA &dna, const TOptionsHost &) {
                // This key decides first: when it is false the folder is used, whatever
                // HELP_FROM_SITE says. With both keys missing the result is hsBuiltIn.
                if (!dna.QdINI->ReadBool(kSys, kHelpFromInternet, true))
                    return QVariant(int(hsFolder));
                return QVariant(int(dna.QdINI->ReadBool(kSys, kHelpFromSite, false) ? hsWebSite : hsBuiltIn));
            },
            [](TDNA &dna, const TOptionsHost &, const QVariant &v) {
                const int source = v.toInt();
                // Both keys are written each time so that no old value survives: hsBuiltIn gives
                // true and false, hsWebSite true and true, hsFolder false and false.
                dna.QdINI->WriteBool(kSys, kHelpFromInternet, source != hsFolder);
                dna.QdINI->WriteBool(kSys, kHelpFromSite, source == hsWebSite);
            }};
}

// A help web site is chosen only with an address it can be reached at.
void checkHelpSite(const TOptionValues &values)
{
    // When the map has no help source, the invalid QVariant converts to 0, hsBuiltIn, so a partial
    // set of values passes the check.
    if (values.value(HelpSourceControl).toInt() != hsWebSite)
        return;
    const QString site = values.value(QStringLiteral("Help_Site")).toString().trimmed();
    if (site.isEmpty())
        throw Exception(QStringLiteral("Give the address of the help web site (it starts with https:// or "
                                       "http://), or choose the help that comes with Quendal."));
    if (HelpSiteBase(site).isEmpty())
        throw Exception(QStringLiteral("\"%1\" is not the address of a web site: the help web site's address "
                                       "starts with https:// or http://.")
                            .arg(site));
}

QString siteBase(const QString &text)
{
    // Blank text stays empty instead of becoming "/", so callers can still tell that no site is
    // set. For the rest, " host/help " becomes "host/help/", and a text already ending in a slash
    // gains no second one.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() || trimmed.endsWith(u'/') ? trimmed : trimmed + u'/';
}

}  // namespace

const std::vector<TOptionBinding> &OptionBindings()
{
    // Control names have to be unique, since they are the keys of the value map: a second row with
    // the same name would replace the first one's value on load.
    static const std::vector<TOptionBinding> bindings = {
        library("edtKeyword", &TDNA::QdKeyWords, &TDNA::SetQdKeyWords),
        library("edtPattern", &TDNA::QdPatterns, &TDNA::SetQdPatterns),
        library("edtSymbol", &TDNA::QdSymbols, &TDNA::SetQdSymbols),
        field("EmbedSysFilesCb", &TDNA::EmbedSysFiles),
        field("ShowHintsCb", &TDNA::ShowHints),
        field("LogViewOptionsCb", &TDNA::ShowViewOptions),
        field("ShowLogDesignPreviewsCb", &TDNA::ShowLdfPreviews),
        field("CreateLogDesignPreviewsCb", &TDNA::CreateLdfPreviews),
        iniBool("ShowHxOptionsDlgCb", QStringLiteral("GANTRELIA"), "ShowHxOptionsDlg", true),
        field("edtFileBackupLimit", &TDNA::FileBackupLimit),
        field("ShowBackupFailureWarningsCb", &TDNA::ShowBackupFailed),
        monitorFolder(),
        proxyChoice(),
        iniBool("Check_For_Newer_Version", kSys, "CHECK_VERSION", true),
        iniText("Update_Site", "UPDATE_SITE", constant(QString()), siteBase),
        iniText("Proxy_Address", "PROXY_ADDRESSES", constant(DefaultProxyAddresses)),
        iniText("Proxy_Ignore_List", "PROXY_IGNORELIST", constant(QStringLiteral("<local>"))),
        iniText("Proxy_User_Name", "PROXY_USERNAME", constant(DefaultProxyUserName)),
        proxyPassword(),
        iniText("Help_Site", "HELP_SITE", constant(QString()), siteBase),
        iniText("Help_Folder", "HELP_FOLDER", helpFolderDefault, IncludeTrailingPathDelimiter),
        helpSource(),
    };
    return bindings;
}

TOptionValues LoadOptionValues(TDNA &dna, const TOptionsHost &host)
{
    TOptionValues values;
    // The map sorts by control name, so the table's order governs only the sequence in which the
    // getters run here.
    for (const TOptionBinding &binding : OptionBindings())
        values.insert(binding.control, binding.load(dna, host));
    return values;
}

void StoreOptionValues(TDNA &dna, const TOptionsHost &host, const TOptionValues &values)
{
    // This has to stay ahead of the loop, because a throw between two stores would leave the
    // settings half changed.
    checkHelpSite(values);
    for (const TOptionBinding &binding : OptionBindings()) {
        const auto value = values.constFind(binding.control);
        // A control missing from the map leaves its setting as it was.
        if (value != values.constEnd())
            binding.store(dna, host, *value);
    }
    // The help location is set after the loop, when the new help values are in place. If
    // UpdateFile then raises, the stores already made are not undone.
    dna.SetHelpLocation();
    dna.QdINI->UpdateFile();
}

QString OptionsHelpTopic(int tab)
{
    static const std::array<const char *, 4> topics = {"program_files_settings", "system_settings", "updates_settings",
                                                       ""};
    // The last tab's entry is an empty text, so it gives the same answer as a tab number out of
    // range: no help.
    return tab >= 0 && tab < int(topics.size()) ? QLatin1String(topics[size_t(tab)]) : QString();
}

void UseHelpFolder(TDNA &dna, const QString &folder)
{
    // Changes only the field in memory; the HELP_FOLDER key is left alone.
    dna.HelpBaseUrl = IncludeTrailingPathDelimiter(folder);
}

QString UpdateSiteBase(const TUSIniFile &ini)
{
    // Shaped again on reading, for a value that did not come through the dialog's store; one
    // already shaped passes unchanged.
    return siteBase(ini.ReadString(kSys, QStringLiteral("UPDATE_SITE"), QString()));
}
