#pragma once
// A log as an image-only PDF: one page picture per page, stored losslessly,
// each PDF page as large as the log page plus its margins.

#include "compile/PageRun.h"
#include "compile/PdfImageWriter.h"
#include "platform/Paths.h"

#include <QSize>
#include <QString>

#include <memory>

class TDNA;
class TLogDocument;
class TLogSnapshot;
class TQDDraw;

// The page picture of a PDF page without margins: the log page at dpi,
// rounded up to whole pixels.
QSize PdfPageSize(const TLogDocument &document, int dpi);
QSize PdfPageSize(const TQDDraw &screen, int dpi);

// The PDF as an output of a page run (PageRun.h). The file replaces an
// earlier one only when Finish completes it.
class TPdfPages : public TPageSink {
public:
    // Raises Exception when the file cannot be started.
    TPdfPages(const TLogDocument &document, const QString &fn, const TPageOptions &options);
    TPdfPages(const TLogSnapshot &log, const QString &fn, const TPageOptions &options);
    ~TPdfPages() override;

    TOrderedWork::Completion Encode(int page, const QImage &picture) override;
    // Raises the run's failure for this output, else completes the file and
    // puts it in place.
    void Finish();

private:
    TPdfPages(QSize pageSize, const QString &title, const QString &fn, const TPageOptions &options);

    AtomicFileWriter m_file;
    TPdfImageWriter m_writer;
};

// Writes the pages of the options. Raises Exception on failure (a page range
// outside the log, a resolution that is not positive, a picture too large,
// a file that cannot be written, a cancelled export); an earlier file of
// that name is then left as it was.
void WritePdf(TLogDocument &document, const QString &fn, const TPageOptions &options);
// The same from a snapshot taken on the document's thread, on any thread.
void WritePdf(const std::shared_ptr<const TLogSnapshot> &log, const QString &fn, const TPageOptions &options);

// The PDF choices of the settings: the resolution, the export margins
// (thousandths of an inch) and whether a PDF written is opened.
struct TPdfChoices {
    int Dpi = 300;
    int XMargin = 0;
    int YMargin = 0;
    bool AutoDisplay = false;
};
TPdfChoices PdfChoicesOf(const TDNA &settings);

// Writes pages PdfStartPage to PdfEndPage of the document at the choices'
// resolution and margins. With batch the libraries and pages are made
// current first. The pages are rendered one by one and compressed on worker
// threads; the file replaces an earlier one only when it is complete. Raises
// Exception on failure (a page range outside the log, a picture too large, a
// file that cannot be written). When the choices open a PDF written, batch
// is off and a display is present the file is opened.
bool CreatePdf(TLogDocument &document, const QString &fn, const TPdfChoices &choices, bool batch);

// The same with the resolution and margins given; opens nothing.
void WritePdf(TLogDocument &document, const QString &fn, int dpi, int xMargin, int yMargin);
