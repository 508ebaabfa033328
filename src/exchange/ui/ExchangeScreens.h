#pragma once
// The exchange wizards and dialogs for the screenshot tool: every page of
// every wizard on the shipped samples, one picture each.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

using TScreenList = std::vector<std::pair<QString, std::unique_ptr<QWidget>>>;

// Each group from its own unit; samples is the folder of the shipped samples
// and work a folder for files the pictures need.
TScreenList LasImportScreens(const QString &samples, const QString &work);    // LAS import wizard, wizard header
TScreenList LasExportScreens(const QString &samples, const QString &work);    // LAS export wizard
TScreenList TableImportScreens(const QString &samples, const QString &work);  // table import wizard
TScreenList DbfViewScreens(const QString &samples, const QString &work);      // dBASE file viewer
TScreenList ExcelScreens(const QString &samples, const QString &work);        // Excel export dialog

// All of them, in the order above.
TScreenList ExchangeScreens(const QString &samples, const QString &work);
