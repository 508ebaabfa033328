#pragma once
// The project-database windows for the screenshot tool, one picture each.

#include "exchange/ui/ExchangeScreens.h"

// Each group from its own unit; samples is the folder of the shipped samples
// and work a folder for files the pictures need (project folders, databases).
TScreenList ChoosePatternScreens(const QString &samples, const QString &work);    // pattern choice
TScreenList LoginScreens(const QString &samples, const QString &work);            // database login
TScreenList BackupScreens(const QString &samples, const QString &work);           // backup description
TScreenList KeywordImportScreens(const QString &samples, const QString &work);    // keyword import dialog
TScreenList TransferOptionsScreens(const QString &samples, const QString &work);  // transfer options, every page

// All of them, in the order above.
TScreenList ProjectDbScreens(const QString &samples, const QString &work);
