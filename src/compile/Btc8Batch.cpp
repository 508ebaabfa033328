/*
 * Turns batch entries into log files and moves lists of entries to and from XML. Loading creates a
 * record filled from the program's settings and lays the file's values over it through one field
 * table; saving walks the same table the other way. A run goes through TBtc8EntryRun in a fixed
 * order: Take checks and loads the inputs and copies the entry's choices into the settings, Detach
 * may follow, Write compiles and produces the outputs, and Settle puts the PDF choices back into
 * the settings. The state shared between entries is the settings object behind DNA(), which Take
 * and Settle change. File clashes are found by collecting names in a TRunFilePlan, for one entry
 * or for a whole batch.
 */
#include "compile/Btc8Batch.h"

#include "compile/BatchCompile.h"
#include "compile/DesignDataCheck.h"
#include "compile/HtmlExport.h"
#include "compile/LogDocument.h"
#include "compile/LogPrint.h"
#include "compile/LogSettingValues.h"
#include "compile/OutputNames.h"
#include "compile/OutputViewer.h"
#include "compile/PdfExport.h"
#include "compile/ProgramFiles.h"
#include "compile/RasterExport.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "log/QDBaseList.h"
#include "platform/Paths.h"
#include "platform/XmlDoc.h"
#include "shell/DateFilter.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"

#include <QFileInfo>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// Indexed by the numeric value of TBatchAction, so the order must follow the enum. Load and Save
// both use these names: reordering them would make existing files ask for other outputs than
// before.
constexpr std::array<const char *, kBatchActionCount> kActionElements{"Save", "Print", "Pdf", "Html",
                                                                      "Bmp",  "Jpg",   "Png", "Tiff"};

// ---- value forms ----------------------------------------------------------

QString ReadText(const XmlValue &value)
{
    return value.toString();
}

double ReadReal(const XmlValue &value)
{
    return value.toDoubleChecked(0.0);
}

bool ReadBool(const XmlValue &value)
{
    return value.toBoolChecked(false);
}

// Both bounds are allowed values. The check comes before IntField casts the number to its field's
// type, so a number outside the listed choices never becomes an enum value. With the bounds 1 to
// 100000 used for DPI, 0 is refused and 1 accepted.
int ReadInt(const XmlValue &value, int low, int high)
{
    const int number = value.toIntChecked(0);
    if (number < low || number > high)
        throw EConvertError(Format(QStringLiteral("'%d' is not a valid choice (%d to %d)"), {number, low, high}));
    return number;
}

// Reads with the same USFormatSettings that DateText writes with, so both directions must change
// together. Blanks around the text are dropped first, and text that does not parse raises
// EConvertError instead of leaving the date at 0.
TDateTime ReadDate(const XmlValue &value)
{
    TDateTime date = 0;
    const QString text = value.toString().trimmed();
    if (!TryStrToDateTime(text, date, USFormatSettings()))
        throw EConvertError(QStringLiteral("'") + text + QStringLiteral("' is not a valid date and time"));
    return date;
}

QString DateText(TDateTime value)
{
    return DateTimeToStr(value, USFormatSettings());
}

QString BoolText(bool value)
{
    return QLatin1String(XmlBoolText(value));
}

// ---- the field table ------------------------------------------------------------

struct TBtc8Field {
    // The name Load matches and Save writes. Renaming one makes Load pass over that element in
    // existing files, and the field then keeps the value it had before.
    const char *element;
    // Plain function pointers suffice because the member is a template argument of the builders
    // below: their lambdas capture nothing and so convert to pointers.
    void (*read)(TBtc8Rec &rec, const XmlValue &value);
    QString (*write)(const TBtc8Rec &rec);
};

template <auto Member>
constexpr TBtc8Field TextField(const char *element)
{
    return {element, [](TBtc8Rec &r, const XmlValue &v) { r.*Member = ReadText(v); },
            [](const TBtc8Rec &r) { return r.*Member; }};
}

template <auto Member>
constexpr TBtc8Field RealField(const char *element)
{
    return {element, [](TBtc8Rec &r, const XmlValue &v) { r.*Member = ReadReal(v); },
            [](const TBtc8Rec &r) { return BatchRealText(r.*Member); }};
}

template <auto Member>
constexpr TBtc8Field BoolField(const char *element)
{
    return {element, [](TBtc8Rec &r, const XmlValue &v) { r.*Member = ReadBool(v); },
            [](const TBtc8Rec &r) { return BoolText(r.*Member); }};
}

template <auto Member>
constexpr TBtc8Field DateField(const char *element)
{
    return {element, [](TBtc8Rec &r, const XmlValue &v) { r.*Member = ReadDate(v); },
            [](const TBtc8Rec &r) { return DateText(r.*Member); }};
}

// Enumerations and integers, kept within [Low, High].
template <auto Member, int Low, int High>
constexpr TBtc8Field IntField(const char *element)
{
    // One builder serves enumerations and plain integers. decltype of r.*Member is a reference
    // type, so the reference is removed before T can be used for the cast. Writing goes through
    // int, so an enumeration is stored as its number.
    return {element,
            [](TBtc8Rec &r, const XmlValue &v) {
                using T = std::remove_reference_t<decltype(r.*Member)>;
                r.*Member = T(ReadInt(v, Low, High));
            },
            [](const TBtc8Rec &r) { return QString::number(int(r.*Member)); }};
}

using R = TBtc8Rec;
// In the order of the file; "ACTIONS" follows them.
const std::array<TBtc8Field, 23> kFields{{
    TextField<&R::DataName>("DATA_FILE"),
    TextField<&R::DesignName>("DESIGN_NAME"),
    TextField<&R::LogName>("LOG_NAME"),
    RealField<&R::StartDepth>("START_DEPTH"),
    RealField<&R::TotalDepth>("TOTAL_DEPTH"),
    RealField<&R::Scale>("SCALE"),
    BoolField<&R::UseCollar>("COLLAR"),
    IntField<&R::PageStyle, psContinuous, psCustom>("PAGE_STYLE"),
    IntField<&R::Page1Header, hNone, hHeader2>("P1HDR"),
    IntField<&R::PageMidHeader, hNone, hHeader2>("P2HDR"),
    IntField<&R::PageNHeader, hNone, hHeader2>("PNHDR"),
    IntField<&R::Page1Footer, fNone, fFooter2>("P1TRR"),
    IntField<&R::PageMidFooter, fNone, fFooter2>("P2FTR"),
    IntField<&R::PageNFooter, fNone, fFooter2>("PNFTR"),
    BoolField<&R::Report>("REPORT"),
    IntField<&R::DateFilterType, ftNone, ftRange>("DATE_STYLE"),
    BoolField<&R::UseTime>("TIME"),
    DateField<&R::ExactDate>("EXACT_DATE"),
    DateField<&R::StartDate>("START_DATE"),
    DateField<&R::EndDate>("END_DATE"),
    TextField<&R::PdfName>("PDF"),
    BoolField<&R::PdfDisplay>("PFD_DISPLAY"),
    IntField<&R::DpiOut, 1, 100000>("DPI"),
}};

// Kept out of kFields because it holds child elements rather than text; Load and Save each treat
// it separately.
constexpr const char *kActionsElement = "ACTIONS";

QString NameOnly(const QString &fn)
{
    return ExtractFileName(fn);
}

}  // namespace

const char *BatchActionElement(TBatchAction action)
{
    return kActionElements[size_t(action)];
}

QString BatchRealText(double value)
{
    // Zero has no leading digit to place, and infinities and NaN have no form in the file, so all
    // of them are written as "0". Negative zero loses its sign here too.
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    // The shortest digits that read back to the same number.
    char buffer[64];
    // Without a precision argument to_chars gives the shortest digits that read back exactly. The
    // sign is left out and added again below. For 1234.57 the text is "1.23457e+03", which splits
    // into the digits "123457" and the exponent 3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const size_t ePos = text.find('e');
    QString digits = QString::fromLatin1(text.substr(0, ePos)).remove(u'.');
    const int exponent = std::stoi(text.substr(ePos + 1));
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    QString out = value < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::fabs(value);
    // Very small and very large numbers keep one digit before the point: 0.005 becomes "5E-3" and
    // 123456789 becomes "1.23456789E8". The lower limit itself is excluded, so 0.01 is written as
    // ".01".
    if (magnitude < 0.01 || magnitude >= 1e8) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        return out + u'E' + QString::number(exponent);
    }
    if (exponent >= 0) {
        // The exponent tells how many digits stand before the point: exponent + 1. For 1234.57
        // that is 4, giving "1234" and then ".57". When there are too few digits, zeros fill the
        // gap: 1500 has the digits "15" and the exponent 3, so two zeros are added.
        QString whole = digits.left(exponent + 1);
        whole += QString(exponent + 1 - whole.size(), u'0');
        out += whole;
        if (digits.size() > exponent + 1)
            out += u'.' + digits.mid(exponent + 1);
        return out;
    }
    // Only exponents -1 and -2 reach this line. 0.5 has the exponent -1 and needs no zero, giving
    // ".5"; 0.0125 has the exponent -2 and needs one, giving ".0125".
    return out + u'.' + QString(-exponent - 1, u'0') + digits;
}

// ---------------------------------------------------------------------------
// TBtc8Rec
// ---------------------------------------------------------------------------

TBtc8Rec::TRun::TRun() = default;
TBtc8Rec::TRun::TRun(TRun &&) noexcept = default;
TBtc8Rec::TRun &TBtc8Rec::TRun::operator=(TRun &&) noexcept = default;
// The special members are defined here because the header only declares TLogDocument, and the
// unique_ptr in TRun needs the complete type to delete the document.
TBtc8Rec::TRun::~TRun() = default;

// Fills every field but Actions, which starts empty, so a new entry produces nothing until outputs
// are included. With dfn "well.dat" the log name becomes "well.QDT8" and the PDF name "well.pdf".
// The values are copies: changing the settings later does not change the entry.
TBtc8Rec::TBtc8Rec(const QString &dfn)
{
    const TDNA &s = DNA();
    DataName = dfn;
    DesignName = s.DesignFile;
    LogName = dfn.isEmpty() ? QString() : ChangeFileExt(dfn, QStringLiteral(".QDT8"));
    StartDepth = s.StartDepth;
    TotalDepth = s.EndDepth;
    Scale = s.ScaleY;
    UseCollar = s.UseCollar;
    PageStyle = s.PageStyle;
    // Assigns the whole base class part at once, so a member added to the group is carried along
    // without a change here. Take does the reverse with the same casts.
    static_cast<TPageFrameSettings &>(*this) = s;
    Report = s.PlotReport;
    static_cast<TDateFilterSettings &>(*this) = s;
    PdfName = dfn.isEmpty() ? QString() : ChangeFileExt(dfn, QStringLiteral(".pdf"));
    // Shown only where a program can show it, as the export proposes it.
    PdfDisplay = s.PdfAutoDisplay && MissingViewer(QStringLiteral("x.pdf")).isEmpty();
    DpiOut = s.PdfDpi;
}

// Elements may come in any order. One that is missing leaves its field as it was, an unknown one
// is passed over, and of a repeated one the last counts. A conversion error leaves the record
// partly read, so the caller must discard it, as LoadFromFile does.
bool TBtc8Rec::Load(const XmlElement &pnode)
{
    if (!pnode.nameIs("BATCH")) {
        ZardozError(QStringLiteral("Invalid batch entry."), 0);
        return false;
    }
    for (const XmlElement child : pnode.children()) {
        if (child.nameIs(kActionsElement)) {
            // The element replaces the whole set rather than adding to it, so an empty one clears
            // all outputs. Names not in the table are ignored.
            Actions = TBatchActions();
            for (const XmlElement action : child.children())
                for (int a = 0; a < kBatchActionCount; ++a)
                    if (action.nameIs(kActionElements[size_t(a)]))
                        Actions.Include(TBatchAction(a));
            continue;
        }
        for (const TBtc8Field &field : kFields) {
            if (child.nameIs(field.element)) {
                field.read(*this, child.text());
                break;
            }
        }
    }
    // Only a warning, so that a list can still be opened and edited while its data is elsewhere.
    // The run itself refuses such an entry through CheckFile in Take.
    if (!QFileInfo(DataName).isFile())
        ZardozWarning(QStringLiteral("Unable to find the file: ") + DataName);
    return true;
}

void TBtc8Rec::Save(XmlElement &pnode) const
{
    XmlElement entry = pnode.appendChild("BATCH");
    for (const TBtc8Field &field : kFields)
        entry.appendTextChild(field.element, field.write(*this));
    // Written even when no output is chosen, so that reading the entry back clears the actions.
    XmlElement actions = entry.appendChild(kActionsElement);
    for (int a = 0; a < kBatchActionCount; ++a)
        if (Actions.Contains(TBatchAction(a)))
            actions.appendChild(kActionElements[size_t(a)]);
}

bool TBtc8Rec::CheckFile(const QString &fn)
{
    // A folder of that name does not count as a file, nor does an empty name.
    if (QFileInfo(fn).isFile())
        return true;
    ZardozError(QStringLiteral("Error: missing file [") + NameOnly(fn) + QStringLiteral("]."), 0);
    return false;
}

const std::array<TFurtherOutput, 5> &FurtherOutputs()
{
    static constexpr std::array<TFurtherOutput, 5> outputs{{{baHtml, "HTML page"},
                                                            {baBmp, "BMP picture"},
                                                            {baJpg, "JPEG picture"},
                                                            {baPng, "PNG picture"},
                                                            {baTiff, "TIFF picture"}}};
    return outputs;
}

QString TBtc8Rec::FurtherOutputName(const QString &dataName, TBatchAction action)
{
    // Indexed by the numeric value of TBatchAction, like kActionElements, and must keep the same
    // order. The extensions are not the element names: "Tiff" goes with ".tif".
    static constexpr std::array<const char *, kBatchActionCount> extensions{".QDT8", "",     ".pdf", ".html",
                                                                            ".bmp",  ".jpg", ".png", ".tif"};
    return ChangeFileExt(dataName, QLatin1String(extensions[size_t(action)]));
}

QString TBtc8Rec::OutputName(TBatchAction action) const
{
    // The log and the PDF have names of their own that can be set freely. The other files are
    // derived from DataName on each call, so changing the data file moves them as well. Printing
    // makes no file and gives an empty name.
    switch (action) {
    case baSave:
        return LogName;
    case baPdf:
        return PdfName;
    case baPrint:
        return QString();
    default:
        return FurtherOutputName(DataName, action);
    }
}

// Runs the three steps one after the other on the calling thread, without Detach, so the document
// keeps its ties to the settings and the recent list.
TBtc8Rec::TRun TBtc8Rec::Compile(TCompileBuffers *Buffers)
{
    TRun run;
    std::unique_ptr<TBtc8EntryRun> taken = TBtc8EntryRun::Take(*this, run);
    if (!taken)
        return run;
    try {
        taken->Write(run, Buffers, [](TLogDocument &doc) { return PrintAllPages(doc); });
    } catch (...) {
        // Write may have noted the PDF choices before a later step threw. They are settled in that
        // case as well, and the exception then goes on to the caller.
        taken->Settle();
        throw;
    }
    taken->Settle();
    return run;
}

// ---------------------------------------------------------------------------
// TBtc8EntryRun
// ---------------------------------------------------------------------------

TBtc8EntryRun::TBtc8EntryRun(const TBtc8Rec &entry) : Entry(entry)
{
}

TBtc8EntryRun::~TBtc8EntryRun() = default;

// The order matters: cheap checks on names come before the loading, and the settings are written
// before the filter and the run's values are taken from them. Each return of null happens before
// the design's skipped items and the warnings are recorded in run.
std::unique_ptr<TBtc8EntryRun> TBtc8EntryRun::Take(const TBtc8Rec &entry, TBtc8Rec::TRun &run)
{
    if (!TBtc8Rec::CheckFile(entry.DataName) || !TBtc8Rec::CheckFile(entry.DesignName))
        return nullptr;
    std::vector<TNamedFile> programFiles = ProgramFilesOfRun(DNA());
    // The page count is not known before the compile, so 0 leaves the HTML page's pictures out of
    // this check. Write repeats it with the real count, using the list of program files kept
    // below.
    if (const QString refusal = entry.RefusedOutput(0, programFiles); !refusal.isEmpty()) {
        ZardozError(QStringLiteral("Error: ") + refusal + u'.', 0);
        return nullptr;
    }

    // The constructor is private, which rules out make_unique.
    std::unique_ptr<TBtc8EntryRun> taken(new TBtc8EntryRun(entry));
    taken->m_programFiles = std::move(programFiles);
    if (!LoadDataFile(entry.DataName, taken->m_data) || !taken->m_data)
        return nullptr;
    taken->m_design = std::make_unique<TldBaseList>(true);
    TldBaseList &design = *taken->m_design;
    if (!design.LoadFromXMLFile(entry.DesignName))
        return nullptr;
    // The page size comes from the design, not from the entry, and has to be in the settings
    // before BatchRunSettingsOf reads them further down.
    DNA().PageWidth = design.PageWidth;
    DNA().PageHeight = design.PageHeight;
    run.Skipped = design.Skipped;
    // A design that finds no data is not an error: the warning is recorded and the entry still
    // runs.
    if (const QString empty =
            DesignFindsNoDataWarning(*taken->m_data, design, entry.DesignName, ExtractFileName(entry.DataName));
        !empty.isEmpty()) {
        run.Warnings.append(empty);
        ZardozStatus(QStringLiteral("Warning: ") + empty);
    }

    // The entry's page and date choices go into the settings, where they stay;
    // the entry's run then takes what it needs of the settings here, once.
    TDNA &s = DNA();
    s.ScaleY = entry.Scale;
    s.StartDepth = entry.StartDepth;
    s.EndDepth = entry.TotalDepth;
    s.UseCollar = entry.UseCollar;
    s.PageStyle = entry.PageStyle;
    static_cast<TPageFrameSettings &>(s) = entry;
    s.PlotReport = entry.Report;
    static_cast<TDateFilterSettings &>(s) = entry;
    // Built from the settings, so it must come after the entry's date choices have been assigned
    // to them.
    taken->m_filter = std::make_unique<TTimeDateFilter>(s);
    taken->Settings = BatchRunSettingsOf(s);
    // The texts the compile checks for room are laid out at the resolution
    // of the entry's own PDF, not at the one the settings held before.
    taken->Settings.Compile.PdfDpi = entry.DpiOut;
    return taken;
}

// Has to be called between Take and Write, since Write hands Settings to the compiler and the
// document. The list of library files is copied into the function, which therefore does not depend
// on Settings staying alive.
void TBtc8EntryRun::Detach()
{
    // The compile named the library files already.
    Settings.Document.Libraries = [files = Settings.Compile.Libraries] { return files; };
    Settings.Document.RecentLogs = nullptr;
    Settings.Compile.RecentLogs = nullptr;
}

// Succeeded is set only on the last line, so each early return and each exception reports a
// failure. Once the log is compiled, the document stays in run even if a later step fails.
void TBtc8EntryRun::Write(TBtc8Rec::TRun &run, TCompileBuffers *buffers,
                          const std::function<bool(TLogDocument &)> &print, const TPageProgress &progress)
{
    QStringList warnings;  // the compiler has shown them already
    std::unique_ptr<TQDBaseList> log =
        CompileLog(*m_data, *m_design, Settings.Compile, Entry.DataName, *m_filter, warnings, buffers);
    if (!log)
        return;
    run.Document = std::make_unique<TLogDocument>(Settings.Document);
    TLogDocument &doc = *run.Document;
    doc.LoadFromList(log);
    // With the page count the HTML page's pictures have their names: they
    // too may meet no other file of the entry.
    const TBatchActions &actions = Entry.Actions;
    // Stands before the first output is written, so a clash found here leaves no file behind. An
    // HTML page of 3 pages adds the names of pictures 1 to 3 to the check; without HTML the count
    // is 0.
    if (const QString refusal = Entry.RefusedOutput(actions.Contains(baHtml) ? doc.GetPageCount() : 0, m_programFiles);
        !refusal.isEmpty()) {
        ZardozError(QStringLiteral("Error: ") + refusal + u'.', 0);
        return;
    }

    // An empty log name means there is nothing to save and does not count as a failure. A save
    // that fails ends the entry before any other output is tried.
    if (actions.Contains(baSave) && !Entry.LogName.isEmpty() && !doc.SaveFile(Entry.LogName))
        return;
    // The PDF's choices become the settings' too, when the entry settles.
    m_pdfTaken = actions.Contains(baPdf);
    if (actions.Contains(baPdf) || actions.Contains(baHtml))
        Entry.WritePagedOutputs(doc, Settings.ExportXMargin, Settings.ExportYMargin, progress);

    // The pictures show the whole log on one page, as the settings choose it.
    static constexpr std::array<std::pair<TBatchAction, TRasterKind>, 4> rasters{
        {{baBmp, rkBmp}, {baJpg, rkJpeg}, {baPng, rkPng}, {baTiff, rkTiff}}};
    QImage picture;
    for (const auto &[action, kind] : rasters) {
        if (!actions.Contains(action))
            continue;
        // Rendered for the first kind asked for and reused for the others, so its warnings are
        // normally given once and not per file. An entry without picture outputs skips the
        // rendering altogether.
        if (picture.isNull()) {
            QStringList leavings;
            picture =
                doc.OnePageToRaster(Settings.OnePageHeader, Settings.OnePageFooter, Settings.OnePageScale,
                                    Settings.ExportDpi, Settings.ExportXMargin, Settings.ExportYMargin, &leavings);
            for (const QString &leaving : leavings) {
                run.Warnings.append(leaving);
                ZardozStatus(QStringLiteral("Warning: ") + leaving);
            }
        }
        TRasterOptions options;
        options.Kind = kind;
        options.PngCompression = pcMedium;
        options.TiffCompression = tcLZW;
        SaveRasterFile(picture, Entry.OutputName(action), options);
    }
    // Last, as on every route: a print that fails (no printer) leaves every
    // file asked for written.
    if (actions.Contains(baPrint) && !print(doc))
        return;
    run.Succeeded = true;
}

// Does nothing unless Write got as far as the PDF step with a PDF asked for. Until then the
// entry's resolution exists only in the run's own copy of the settings, which Take adjusted.
void TBtc8EntryRun::Settle()
{
    if (!m_pdfTaken)
        return;
    DNA().PdfDpi = Entry.DpiOut;
    DNA().PdfAutoDisplay = Entry.PdfDisplay;
}

// Replaces the depths the constructor took from the settings. TotalDepth holds the end of the
// range, not its length: Take passes it on as EndDepth.
void TBtc8Rec::TakeDepthsOf(const TQDDataModule &data)
{
    const TDepthRange depths = NewLogDepths(data.TopDepth, data.BaseDepth, data.MinDepth(), data.MaxDepth());
    StartDepth = depths.Start;
    TotalDepth = depths.End;
}

// Has to name the same files that Write produces; an output added there but not here would escape
// the clash checks. The page count has three cases: negative plans pictures of an unknown number
// of pages, 0 plans none, and a positive count plans each picture by name.
void TBtc8Rec::PlanFiles(TRunFilePlan &plan, const QString &owner, int pages) const
{
    plan.AddInput(DataName, QStringLiteral("the data file"), owner);
    plan.AddInput(DesignName, QStringLiteral("the design"), owner);
    // In the order the entry writes them.
    if (Actions.Contains(baSave) && !LogName.isEmpty())
        plan.AddOutput(LogName, owner);
    if (Actions.Contains(baPdf))
        plan.AddOutput(PdfName, owner);
    if (Actions.Contains(baHtml)) {
        const QString html = OutputName(baHtml);
        plan.AddOutput(html, owner, QStringLiteral("the HTML page [%1]").arg(html));
        if (pages < 0)
            plan.AddPagePictures(html, owner);
        for (int page = 1; page <= pages; ++page) {
            const QString picture = HtmlPictureName(html, page);
            plan.AddOutput(picture, owner,
                           QStringLiteral("the output [%1] (the picture of page %2 of the HTML page [%3])")
                               .arg(picture)
                               .arg(page)
                               .arg(html));
        }
    }
    for (const TFurtherOutput &further : FurtherOutputs()) {
        // The HTML page was planned above together with its pictures; planning it again would make
        // it clash with itself.
        if (further.Action == baHtml || !Actions.Contains(further.Action))
            continue;
        const QString name = OutputName(further.Action);
        plan.AddOutput(name, owner, QStringLiteral("the %1 [%2]").arg(QLatin1String(further.Caption), name));
    }
}

// Works on a plan for this entry alone, so clashes with other entries are left to BatchRefusals.
// Several reasons are joined into one text without a final period, because the callers add "Error:
// " and the period themselves.
QString TBtc8Rec::RefusedOutput(int pages, const std::vector<TNamedFile> &programFiles) const
{
    const QString run = QStringLiteral("of the run");
    TRunFilePlan plan;
    PlanFiles(plan, run, pages);
    for (const TNamedFile &file : programFiles)
        plan.AddInput(file.Name, file.What, run);
    return plan.Refusals().join(QStringLiteral(". "));
}

// All entries go into one plan, which is how an output of entry 1 that is the data file of entry 2
// is found. Owners are counted from 1: entries[0] appears as "of entry 1". The page count is left
// at its default, as nothing has been compiled yet. The pointers must not be null.
QStringList BatchRefusals(const std::vector<const TBtc8Rec *> &entries, const QString &batchFile,
                          const std::vector<TNamedFile> &programFiles)
{
    const QString run = QStringLiteral("of the run");
    TRunFilePlan plan;
    plan.AddInput(batchFile, QStringLiteral("the batch file"), run);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->PlanFiles(plan, QStringLiteral("of entry %1").arg(i + 1));
    for (const TNamedFile &file : programFiles)
        plan.AddInput(file.Name, file.What, run);
    return plan.Refusals();
}

// The sinks hold plain pointers to objects owned by pdf and html, which live until the function
// ends. Both outputs must be set up before RunPages and finished after it; if the page run throws,
// neither Finish is reached.
void TBtc8Rec::WritePagedOutputs(TLogDocument &doc, int xMargin, int yMargin, const TPageProgress &progress) const
{
    TPageOptions options;
    options.Last = doc.GetPageCount();
    options.Dpi = DpiOut;
    std::unique_ptr<TPdfPages> pdf;
    std::unique_ptr<THtmlPages> html;
    std::vector<TPageSink *> sinks;
    if (Actions.Contains(baPdf)) {
        doc.PdfStartPage = options.First;
        doc.PdfEndPage = options.Last;
        // A copy, so that the margins apply to the PDF alone. The resolution and the last page are
        // shared with the HTML page.
        TPageOptions pdfOptions = options;
        pdfOptions.XMargin = xMargin;
        pdfOptions.YMargin = yMargin;
        pdf = std::make_unique<TPdfPages>(doc, PdfName, pdfOptions);
        sinks.push_back(pdf.get());
    }
    if (Actions.Contains(baHtml)) {
        html = std::make_unique<THtmlPages>(doc, OutputName(baHtml), options, cdTrue, pcMedium);
        sinks.push_back(html.get());
    }
    // One rendering of each page serves both where their page pictures agree.
    RunPages(doc, sinks, progress);
    // A run without anyone watching opens nothing, whatever PdfDisplay says.
    if (pdf)
        pdf->Finish();
    if (html)
        html->Finish();
}

// ---------------------------------------------------------------------------
// TBtc8List
// ---------------------------------------------------------------------------

int TBtc8List::Add(std::unique_ptr<TBtc8Rec> arec)
{
    // The list owns the record from here on. It must not be null, since SaveToFile and Items
    // dereference every pointer.
    items.push_back(std::move(arec));
    return Count() - 1;
}

// Entries after the deleted one move down by one, so indexes held elsewhere have to be adjusted.
// The check is needed because erasing outside the vector is undefined.
void TBtc8List::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw Exception(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
    items.erase(items.begin() + index);
}

void TBtc8List::Clear()
{
    items.clear();
}

bool TBtc8List::LoadFromFile(const QString &fn)
{
    try {
        const XmlDoc doc = XmlDoc::fromFile(fn);
        const XmlElement root = doc.root();
        if (root.isNull() || !root.nameIs("BATCH8"))
            throw Exception(QStringLiteral("Not a valid batch file"));
        // Entries are collected apart from the list and moved in only at the end. An element that
        // is not an entry is skipped after its notice, while an exception from Load gives up the
        // whole file, and the list and Filename stay as they were.
        std::vector<std::unique_ptr<TBtc8Rec>> read;
        for (const XmlElement child : root.children()) {
            // Each record starts from the current settings, so a field missing in the file takes
            // its value from there. The data, log and PDF names start empty.
            auto rec = std::make_unique<TBtc8Rec>(QString());
            if (rec->Load(child))
                read.push_back(std::move(rec));
        }
        if (read.empty())
            return false;
        items = std::move(read);
        Filename = fn;
        return true;
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()) + QStringLiteral(" - Unable to open [") + NameOnly(fn) +
                        QStringLiteral("]."),
                    0);
        return false;
    }
}

// The document is built in memory first, and Filename changes only once saveFile has returned. An
// empty list is saved as a bare root element, which LoadFromFile later answers with false.
bool TBtc8List::SaveToFile(const QString &fn)
{
    try {
        XmlDoc doc;
        XmlElement root = doc.resetRoot("BATCH8");
        for (const auto &rec : items)
            rec->Save(root);
        doc.saveFile(fn);
        Filename = fn;
        return true;
    } catch (const std::exception &e) {
        ZardozError(QString::fromUtf8(e.what()) + QStringLiteral(" - Unable to save [") + NameOnly(fn) +
                        QStringLiteral("]."),
                    0);
        return false;
    }
}
