#pragma once
// The few settings that lower-level code (libraries, formatted text, file
// savers, the project database link) reaches without knowing the settings
// object's class, and the backup made before a file is overwritten. All act
// on DNA().

#include "platform/Compat.h"
#include "platform/PenStyle.h"

#include <QString>

QString GetPatternFile();
void SetPatternFile(const QString &Value);
QString GetSymbolFile();
void SetSymbolFile(const QString &Value);
QString GetKeywordFile();
void GetDefaultFont(QString &Name, int &Size, TColor &Color, TFontStyles &Style);
void SetDefaultFont(const QString &Name, int Size, TColor Color, TFontStyles Style);
QString GetProjectFolder();
bool GetShowReminders();

// Copies the file into the folder "Backup" beside it before it is overwritten,
// keeping FileBackupLimit copies. A file that does not exist yet is not
// copied. A failed copy is shown (while ShowBackupFailed is on, with a
// "Hide warnings." box that turns it off); the caller goes on saving either
// way. Raises Exception("Could not make a file backup name") when every
// backup number is taken.
void BackupBeforeSave(const QString &FileName);

// The connection definition of the field dictionary database.
QString LocFieldsConnectionString();
