#pragma once
// The windows of the update check: the download progress window, and what
// the main window hooks into its checker (the notices and the progress).

#include "shell/CheckForUpdate.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TDNA;

// "Download Progress": the file being fetched and how far it is; Cancel stops
// the checker.
class TDownloadProgressDlg : public QDialog {
    Q_OBJECT
public:
    TDownloadProgressDlg(TUrlGrabber &grabber, QWidget *parent);
    void Refresh(int percent, const QString &text);

    QLabel *Text = nullptr;
    QProgressBar *Gauge = nullptr;
    QPushButton *CancelButton = nullptr;
};

// The address of the maker's page of current revisions.
QString RevisionsPageUrl();

// The main window's notice: TUpdateFormHX with [SYS] CHECK_VERSION in its
// check box, stored back after the dialog.
void FoundNewerVersion(TUrlGrabber &grabber, bool &AContinue, const QString &DownDir, TDNA &dna,
                       QWidget *parent = nullptr);

// Hooks the checker to the windows: OnFoundNewer shows FoundNewerVersion's
// notice, file downloads show the progress window over mainWindow.
void AttachUpdateDialogs(TUrlGrabber &grabber, QWidget *mainWindow);
