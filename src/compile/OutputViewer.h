#pragma once
// Opening a written output (a picture, PDF, HTML page or report) for the user
// to look at. A run without a display never opens anything: its outputs are
// named on the error output instead.
//
// Only the kinds an export writes for looking at are handed to the desktop:
// a name chosen by the user could otherwise end in an extension whose
// associated program runs the file.

#include "platform/DesktopViewers.h"

#include <QString>

#include <functional>

// True when there is a display to open viewers on (not the offscreen or
// minimal platform, and a graphical application object exists).
bool HasDisplay();

// True for the kinds an export may open: ".pdf", the picture kinds (".bmp",
// ".jpg", ".jpeg", ".png", ".tif", ".tiff") and the HTML page (".html",
// ".htm"), letter case ignored.
bool IsViewableOutput(const QString &fileName);

// Opens an existing file of a viewable kind with the desktop's default
// program, when there is a display (or through the opener installed). When it
// cannot be shown the user is told that the file was written, where, and why
// it is not shown ("The PDF was written to ...; no program to show PDF files
// is installed."). True when it was handed to a program.
bool OpenOutputFile(const QString &fileName);

// Empty when the desktop has a program to show files of this name's kind;
// otherwise what is missing ("No program to show PDF files is installed."),
// fit for the hint of a display option that is then left off.
QString MissingViewer(const QString &fileName);

// The notice of a written file that could not be shown.
QString OutputNotShownText(const QString &fileName, TShowResult result);

// Replaces the desktop hand-off of OpenOutputFile for as long as it lives
// (tests see what would have been shown; the display check is skipped). The
// hand-off's answer is the test's: a file that is not shown is then told as
// it would be to the user.
class ScopedOutputShow {
public:
    explicit ScopedOutputShow(std::function<TShowResult(const QString &)> show);
    ~ScopedOutputShow();
    ScopedOutputShow(const ScopedOutputShow &) = delete;
    ScopedOutputShow &operator=(const ScopedOutputShow &) = delete;

private:
    std::function<TShowResult(const QString &)> m_previous;
};

// The same for a test that only counts what would have been opened: every
// file is shown.
class ScopedOutputOpener : public ScopedOutputShow {
public:
    explicit ScopedOutputOpener(std::function<void(const QString &)> opener);
};

// Opens a text report in the text viewer, when there is a display. The report
// is never handed to the program its extension names.
void OpenReportFile(const QString &fileName);
