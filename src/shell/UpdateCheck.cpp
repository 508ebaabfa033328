/*
 * Connects the stored settings to the update checker. RunUpdateCheck moves the proxy password, may
 * stop a silent check, then configures the grabber and starts it; HandleInstallerHandOff deals
 * with a file that comes back. The grabber and the settings belong to the caller.
 */
#include "shell/UpdateCheck.h"

#include "platform/Compat.h"
#include "shell/CheckForUpdate.h"
#include "shell/OptionsSettings.h"
#include "shell/ProxyPassword.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"

#include <QFileInfo>

namespace {

const QString kSys = QStringLiteral("SYS");

}  // namespace

QString UpdateQueryText()
{
    return QStringLiteral("Quendal864&id=8");
}

void ApplyUpdateSettings(TUrlGrabber &grabber, TDNA &dna)
{
    const TUSIniFile &ini = *dna.QdINI;
    grabber.SiteBase = UpdateSiteBase(ini);
    const int use = ini.ReadInteger(kSys, QStringLiteral("USE_PROXY"), pcSystem);
    // Any value other than the two named ones falls back to the system's proxy settings.
    const TProxyMode mode = use == pcResolveLocally ? pmNoProxy : use == pcManual ? pmManual : pmSysConfig;
    grabber.SetProxy(mode, ini.ReadString(kSys, QStringLiteral("PROXY_ADDRESSES"), DefaultProxyAddresses),
                     ini.ReadString(kSys, QStringLiteral("PROXY_IGNORELIST"), QStringLiteral("<local>")),
                     ini.ReadString(kSys, QStringLiteral("PROXY_USERNAME"), DefaultProxyUserName),
                     mode == pmManual ? ProxyPassword().Value() : QString());
}

bool StartupCheckWanted(TDNA &dna)
{
    // A missing CHECK_VERSION counts as on, so the site alone then decides.
    return dna.QdINI->ReadBool(kSys, QStringLiteral("CHECK_VERSION"), true) && !UpdateSiteBase(*dna.QdINI).isEmpty();
}

void MoveClearTextProxyPassword(TDNA &dna)
{
    // A failed move must not stop the check or the start of the program.
    try {
        ProxyPassword().MoveOutOfIni(*dna.QdINI);
    } catch (const Exception &) {
        // The clear-text key is gone from memory; the file is written again at program end.
    }
}

void RunUpdateCheck(TUrlGrabber &grabber, TDNA &dna, bool silent)
{
    // This comes before the early return, so it happens with checks switched off too, and before
    // ApplyUpdateSettings, which may read the password.
    MoveClearTextProxyPassword(dna);
    // A start-up check the user switched off sends nothing at all.
    if (silent && !StartupCheckWanted(dna))
        return;
    ApplyUpdateSettings(grabber, dna);
    grabber.ReadInstallInfo(dna.QdINI.get(), QStringLiteral("GENERAL"));
    grabber.SuppressResults = false;
    grabber.CheckforUpdate(silent, UpdateQueryText(), QString());
}

bool HandleInstallerHandOff(TUrlGrabber &grabber, TDNA &dna, const QString &path)
{
    const QFileInfo file(path);
    // An empty InstFilename means no installer is known, so nothing can match it. False leaves the
    // file to the caller.
    if (!file.isFile() || grabber.InstFilename.isEmpty() ||
        file.fileName().compare(grabber.InstFilename, Qt::CaseInsensitive) != 0)
        return false;
    grabber.InstallNewVersion(true);
    grabber.SaveInstallInfo(dna.QdINI.get(), QStringLiteral("General"));
    return true;
}
