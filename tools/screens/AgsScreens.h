#pragma once
// The AGS import's windows for the screenshot tool, one picture each.

#include "exchange/ui/ExchangeScreens.h"

// Each group from its own unit; samples is the folder of the shipped samples
// and work a folder for files the pictures need.
TScreenList AgsWizardScreens(const QString &samples, const QString &work);    // wizard pages
TScreenList AgsViewerScreens(const QString &samples, const QString &work);    // data viewer
TScreenList AgsFieldMapScreens(const QString &samples, const QString &work);  // field map frame

// All of them, in the order above.
TScreenList AgsScreens(const QString &samples, const QString &work);
