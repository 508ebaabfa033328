#pragma once
// The save-changes prompt of documents and reports.

#include "platform/UiServices.h"

#include <QString>

// True when the file's name (without folder) holds "untitled", ignoring case.
bool IsUntitledFile(const QString &FileName);
// The prompt's text: "Do you want to save changes to the <Descriptor>?" ("...
// changes?" without a descriptor), followed for a named file by an empty line
// and the file's full name.
QString SaveChangesMessage(const QString &FileName, const QString &Descriptor);
// Asks Yes, No or Cancel under "Save warning ...". A named file is asked about
// only with Force; otherwise the answer is No at once. Unattended the answer is
// Cancel, so nothing is lost or written without the user.
ModalResult AskSaveChanges(const QString &FileName, const QString &Descriptor, int HelpCtx, bool Force);
