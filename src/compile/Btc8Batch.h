#pragma once
// Batch files (".btc8"): an XML list of logs to produce unattended. Each entry
// names a data file, a design, the depth range, scale and page layout, and
// the outputs asked for; running an entry compiles its log into a log
// document and writes every output it asks for.
//
// The file: the root "BATCH8" with one "BATCH" element per entry, each holding
// one element per field (text, integers, "true"/"false", reals in the form
// ".5", "1234.57", "5E-3" with as many digits as reading them back needs,
// dates and times in the invariant format) and "ACTIONS" with one empty
// element per output. Names are read without regard to case.

#include "compile/BatchCompile.h"
#include "compile/OutputNames.h"
#include "compile/PageRun.h"
#include "log/LVHeader.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TCompileBuffers;
class TLogDocument;
class TTimeDateFilter;
class TldBaseList;
class XmlElement;

// The outputs of an entry, with the element each is written as.
enum TBatchAction : uint8_t { baSave, baPrint, baPdf, baHtml, baBmp, baJpg, baPng, baTiff };
inline constexpr int kBatchActionCount = 8;

class TQDDataModule;

class TBatchActions {
public:
    bool Contains(TBatchAction action) const { return (m_bits >> action) & 1u; }
    void Include(TBatchAction action) { m_bits = uint8_t(m_bits | (1u << action)); }
    void Exclude(TBatchAction action) { m_bits = uint8_t(m_bits & ~(1u << action)); }
    bool Empty() const { return m_bits == 0; }
    uint8_t Bits() const { return m_bits; }
    friend bool operator==(const TBatchActions &, const TBatchActions &) = default;

private:
    uint8_t m_bits = 0;
};

// "Save", "Print", "Pdf", "Html", "Bmp", "Jpg", "Png", "Tiff".
const char *BatchActionElement(TBatchAction action);

// The outputs an entry writes beside its data file (named after it), in the
// order of the action table, with the words the dialogs show them by.
struct TFurtherOutput {
    TBatchAction Action;
    const char *Caption;  // "HTML page", "PNG picture"...
};
const std::array<TFurtherOutput, 5> &FurtherOutputs();

// A real in the file's form: no leading zero (".5"), "E" and the exponent
// below 0.01 and from 10^8 up ("5E-3"), and the fewest digits that read back
// to the same number.
QString BatchRealText(double value);

// The headers and footers and the date filter of an entry are the settings'
// groups, taken over whole from the settings and handed back to them.
class TBtc8Rec : public TPageFrameSettings, public TDateFilterSettings {
public:
    // The fields from the settings; the log and PDF names from dfn (empty
    // when dfn is).
    explicit TBtc8Rec(const QString &dfn = QString());

    // Reads one "BATCH" element. Another element gives the error notice
    // "Invalid batch entry." and false. A value that does not convert raises
    // EConvertError. A data file that does not exist is warned about and the
    // entry still read.
    bool Load(const XmlElement &pnode);
    // Appends one "BATCH" element with every field.
    void Save(XmlElement &pnode) const;

    // True when the file exists; otherwise the error notice
    // "Error: missing file [<name without folder>]." and false.
    static bool CheckFile(const QString &fn);

    // The outcome of running an entry: whether every output asked for was
    // written, and the document of the compiled log (empty when none was
    // compiled), which the caller may show.
    struct TRun {
        bool Succeeded = false;
        std::unique_ptr<TLogDocument> Document;
        // Items of the design left out while it was loaded (errors of an unattended run).
        QStringList Skipped;
        // What the report should warn of: a design none of whose columns finds data in the file.
        QStringList Warnings;
        TRun();
        TRun(TRun &&) noexcept;
        TRun &operator=(TRun &&) noexcept;
        ~TRun();
    };
    // Loads the data and design, copies the page choices into the settings
    // (they stay there), compiles and writes the outputs: the compiled log,
    // the print, the PDF, the HTML page and the one-page pictures. A failure
    // is reported as a notice and ends the entry; exceptions of a step reach
    // the caller. An output that is the data file or the design, or whose
    // name holds a control character, ends the entry before anything is
    // loaded. The PDF and the HTML page share one rendering of each page.
    // The compiler writes into the run's buffers when given.
    TRun Compile(TCompileBuffers *Buffers = nullptr);

    // The names the further outputs are written to: the data file with the
    // kind's extension (".html", ".bmp", ".jpg", ".png", ".tif").
    QString OutputName(TBatchAction action) const;
    static QString FurtherOutputName(const QString &dataName, TBatchAction action);
    // Why the entry may not write its outputs: a file it writes (an output
    // asked for, or a picture of the HTML page's pages 1 to pages) has a
    // control character in its name, is the entry's data file or design or
    // one of programFiles (ProgramFilesOfRun), or is the same file as another
    // one it writes. Empty when it may write them all.
    QString RefusedOutput(int pages = 0, const std::vector<TNamedFile> &programFiles = {}) const;
    // Adds the entry's files to a plan of the whole run, owned by owner
    // ("of entry 2"): its data file and design, and every file it writes,
    // given or derived; the HTML page's pictures as pages of a count not
    // known yet, or of pages 1 to pages when pages is given.
    void PlanFiles(TRunFilePlan &plan, const QString &owner, int pages = -1) const;
    // The depths a new log of the borehole starts from (its own start and
    // end depth, else the depths its data reach), as the log settings take them.
    void TakeDepthsOf(const TQDDataModule &data);

    QString DataName;
    QString DesignName;
    QString LogName;
    double StartDepth = 0.0;
    double TotalDepth = 0.0;
    double Scale = 0.0;
    bool UseCollar = false;
    TPageStyle PageStyle = psPaged;
    bool Report = false;
    TBatchActions Actions;
    QString PdfName;
    bool PdfDisplay = false;
    int DpiOut = 300;

    friend bool operator==(const TBtc8Rec &, const TBtc8Rec &) = default;

private:
    // The PDF and the HTML page asked for, fed by one page run; the PDF's
    // margins are given in thousandths of an inch.
    void WritePagedOutputs(TLogDocument &doc, int xMargin, int yMargin, const TPageProgress &progress) const;
    friend class TBtc8EntryRun;
};

// An entry's run taken apart at the threads. Taking it, on the settings'
// thread, does all that may ask the user or touch what the program shares:
// the files checked, the data and the design read, the entry's choices
// written into the settings and the values the run needs taken from them.
// Writing it then compiles the log and writes the outputs from what was
// taken, on any thread: it looks nothing up in the settings and adds to no
// program-wide list. Settling it, back on the settings' thread, writes the
// choices the outputs made their own into the settings.
class TBtc8EntryRun {
public:
    ~TBtc8EntryRun();
    TBtc8EntryRun(const TBtc8EntryRun &) = delete;
    TBtc8EntryRun &operator=(const TBtc8EntryRun &) = delete;

    // Null when the entry ended before anything was compiled (a notice said
    // why); the design's skipped items and the warnings go into run.
    static std::unique_ptr<TBtc8EntryRun> Take(const TBtc8Rec &entry, TBtc8Rec::TRun &run);
    // Taken for a run on a thread of its own: the document asks the settings
    // for no library file (the files are named now) and joins no recent list.
    void Detach();

    // Compiles and writes every output but the print, which print does
    // (false ends the entry); progress sees the pages of the PDF and the
    // HTML page, and false cancels them (neither file is written). The
    // compiler writes into buffers when given.
    void Write(TBtc8Rec::TRun &run, TCompileBuffers *buffers, const std::function<bool(TLogDocument &)> &print,
               const TPageProgress &progress = {});
    void Settle();

    const TBtc8Rec Entry;
    TBatchRunSettings Settings;

private:
    explicit TBtc8EntryRun(const TBtc8Rec &entry);

    std::unique_ptr<TQDDataModule> m_data;
    std::unique_ptr<TldBaseList> m_design;
    // Writes its values back into the settings as it goes: it goes on the
    // settings' thread, with the entry's run.
    std::unique_ptr<TTimeDateFilter> m_filter;
    // Named on the settings' thread, checked again once the page count is known.
    std::vector<TNamedFile> m_programFiles;
    bool m_pdfTaken = false;
};

// Why a batch may not start: every file its entries write, given or derived,
// checked against every file any entry reads, against the batch file itself
// and the program's files, and against one another, before the first entry
// runs. One line per refusal, naming the entries; empty when it may run.
QStringList BatchRefusals(const std::vector<const TBtc8Rec *> &entries, const QString &batchFile,
                          const std::vector<TNamedFile> &programFiles);

class TBtc8List {
public:
    TBtc8List() = default;
    TBtc8List(const TBtc8List &) = delete;
    TBtc8List &operator=(const TBtc8List &) = delete;

    int Add(std::unique_ptr<TBtc8Rec> arec);
    void Delete(int index);
    void Clear();
    int Count() const { return int(items.size()); }
    TBtc8Rec &Items(int index) { return *items.at(size_t(index)); }
    const TBtc8Rec &Items(int index) const { return *items.at(size_t(index)); }

    // True when at least one entry was read; then the entries replace the
    // list's and Filename becomes fn. Otherwise the list is left as it was; a
    // file that cannot be read gives the error notice "<reason> - Unable to
    // open [<name>]." (a file without entries gives none).
    bool LoadFromFile(const QString &fn);
    // Writes every entry (through a temporary file); Filename becomes fn.
    // Failures give "<reason> - Unable to save [<name>]." and false.
    bool SaveToFile(const QString &fn);

    QString Filename;
    std::vector<std::unique_ptr<TBtc8Rec>> items;
};
