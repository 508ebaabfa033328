#pragma once
// Opening a written output (a picture, PDF, HTML page or report) for the user
// to look at. A run without a display never opens anything: its outputs are
// named on the error output instead.
//
// Only the kinds an export writes for looking at are handed to the desktop:
// a name chosen by the user could otherwise end in an extension whose
// associated program runs the file.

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
// program, when there is a display (or through the opener installed).
void OpenOutputFile(const QString &fileName);

// Replaces the desktop hand-off of OpenOutputFile for as long as it lives
// (tests count what would have been opened; the display check is skipped).
class ScopedOutputOpener {
public:
    explicit ScopedOutputOpener(std::function<void(const QString &)> opener);
    ~ScopedOutputOpener();
    ScopedOutputOpener(const ScopedOutputOpener &) = delete;
    ScopedOutputOpener &operator=(const ScopedOutputOpener &) = delete;

private:
    std::function<void(const QString &)> m_previous;
};

// Opens a text report in the text viewer, when there is a display. The report
// is never handed to the program its extension names.
void OpenReportFile(const QString &fileName);
