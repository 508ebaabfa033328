#pragma once
// What the options dialog edits, apart from any widget: one table binds each
// control (by its name) to a settings field or an INI key, and one load and
// one store routine run over it. The dialog only moves these values in and
// out of its controls, so every mapping is tested headless.

#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TDNA;
class TUSIniFile;

// Control name -> value (bool for boxes and radio choices, int for the spin
// edit and the proxy choice, text for edits).
using TOptionValues = QMap<QString, QVariant>;

// What belongs to the main window rather than to the settings: its folder
// watching, and the help download. Without hooks the watching flag is read
// from and written to [PROJECT_MANAGER] MONITOR_FOLDER directly.
struct TOptionsHost {
    std::function<bool()> MonitorFolder;
    std::function<void(bool)> SetMonitorFolder;
    std::function<void(const QString &folder)> DownloadHelp;
};

// The proxy radio buttons as [SYS] USE_PROXY stores them.
enum TProxyChoice : int { pcNone = -1, pcResolveLocally = 0, pcSystem = 1, pcManual = 2 };

// Where help is read from: the help that ships with the program, the help web
// site whose address the user gave, or a help folder. Kept as [SYS]
// HELP_FROM_INTERNET (false: the folder) and HELP_FROM_SITE.
enum THelpSource : int { hsBuiltIn = 0, hsWebSite = 1, hsFolder = 2 };

// The controls that are not single widgets: the proxy radio group (an int,
// a TProxyChoice) and the help source radio buttons (an int, a THelpSource).
inline const QString ProxyChoiceControl = QStringLiteral("Proxy_Settings_Group");
inline const QString HelpSourceControl = QStringLiteral("Help_Source");

// [SYS] PROXY_ADDRESSES and PROXY_USERNAME start empty: a made-up address or
// user would be sent to the network as if the user had given it. The edits
// show the form of an address as a hint only.
inline const QString DefaultProxyAddresses;
inline const QString DefaultProxyUserName;
inline const QString ProxyAddressesHint = QStringLiteral("http=http://proxy:8080");

struct TOptionBinding {
    QString control;
    std::function<QVariant(TDNA &, const TOptionsHost &)> load;
    std::function<void(TDNA &, const TOptionsHost &, const QVariant &)> store;
};

// Every control of the dialog, in the order the values are stored.
const std::vector<TOptionBinding> &OptionBindings();

// Reads every control's value (the library getters may ask for a missing file).
TOptionValues LoadOptionValues(TDNA &dna, const TOptionsHost &host);
// Stores every value given, in table order, then writes the INI file to disk
// and puts the help location chosen in force. Raises Exception, storing
// nothing, when the help web site is chosen without an http(s) address, and
// when the file cannot be written.
void StoreOptionValues(TDNA &dna, const TOptionsHost &host, const TOptionValues &values);

// The help topic of a tab (0 System Files .. 3 Help System); empty: no help.
QString OptionsHelpTopic(int tab);

// Points the program's help at the folder (given a trailing delimiter).
void UseHelpFolder(TDNA &dna, const QString &folder);

// The update site's base address ([SYS] UPDATE_SITE); empty when none is set.
QString UpdateSiteBase(const TUSIniFile &ini);
