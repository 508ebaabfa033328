/*
 * Forwards reads and writes of single settings to the object DNA() returns and keeps no state of
 * its own; BackupBeforeSave takes its copy limit and warning flag from there too, and clears the
 * flag when the user asks for it.
 */
#include "shell/SettingsFacade.h"

#include "platform/Paths.h"
#include "shell/ErrorUnit.h"
#include "shell/HXFiles_OS.h"
#include "shell/QdDna.h"

#include <QFileInfo>

QString GetPatternFile()
{
    return DNA().QdPatterns();
}

void SetPatternFile(const QString &Value)
{
    DNA().SetQdPatterns(Value);
}

QString GetSymbolFile()
{
    return DNA().QdSymbols();
}

void SetSymbolFile(const QString &Value)
{
    DNA().SetQdSymbols(Value);
}

QString GetKeywordFile()
{
    return DNA().QdKeyWords();
}

void GetDefaultFont(QString &Name, int &Size, TColor &Color, TFontStyles &Style)
{
    const TDNA &dna = DNA();
    Name = dna.gLastFont;
    Size = dna.gLastSize;
    Color = dna.gLastColor;
    Style = dna.gLastStyle;
}

void SetDefaultFont(const QString &Name, int Size, TColor Color, TFontStyles Style)
{
    DNA().SetFontDefaults(TFontDefaults{Name, Size, Color, Style});
}

QString GetProjectFolder()
{
    return DNA().ProjectFolder;
}

bool GetShowReminders()
{
    return DNA().ShowReminders;
}

void BackupBeforeSave(const QString &FileName)
{
    TDNA &dna = DNA();
    // The name is joined without a separator, so the extracted path has to end in one:
    // "C:\Logs\a.log" gives "C:\Logs\Backup".
    const QString folder = ExtractFilePath(FileName) + QStringLiteral("Backup");
    int error = 0;
    // The copy stands first in the condition, so it is tried even when its warnings are turned
    // off.
    if (BackupFileCopy(FileName, folder, dna.FileBackupLimit, error) || !dna.ShowBackupFailed)
        return;
    bool hidden = false;
    MessageDlgWithHide(QStringLiteral("Backup Failed"),
                       Format(QStringLiteral("Could not backup your file: \"%s\"\n\n%s"),
                              {ExtractFileName(FileName), SysErrorMessage(error)}),
                       MessageKind::Warning, DialogButton::OK, 0, -1, -1, QString(), true, hidden);
    if (hidden)
        dna.ShowBackupFailed = false;
}

QString LocFieldsConnectionString()
{
    // PrgData has to end with a path delimiter, as the database's name is joined straight to it.
    return QStringLiteral("DriverId=SQLite;Database=") + DNA().PrgData +
           QStringLiteral("LocFields.sqlite;LockingMode=Normal");
}
