/*
 * Compiles one borehole's data and a design into a log of drawable objects. The constructor makes
 * the list, fills its header and loads three libraries into that header. Process then walks the
 * design twice, first for items outside the body and then for body items, asking the writer table
 * for the function that turns each item into an object. QDList is the state all of this shares:
 * the hand-off methods pass it to a receiver or move it out, so the methods here that may run
 * afterwards test it for null.
 */
#include "compile/DataCompile.h"

#include "compile/CompileBuffers.h"
#include "compile/CompileContext.h"
#include "compile/CompileHeaderItems.h"
#include "compile/CompileTable.h"
#include "compile/HeaderFieldFit.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "log/LVHeader.h"
#include "log/QDBaseList.h"
#include "log/QDDraw.h"
#include "log/QDGraphics.h"
#include "log/UnplacedRecords.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Multiplying centimetres by this gives inches: 2.54 times it is 1.
constexpr double CentimetresPerInch = 0.3937007874015748;

}  // namespace

TQDCompiler::TQDCompiler(TQDDataModule &SomeData, const TldBaseList &ATemplate, const TLogCompileSettings &ASettings,
                         const QString &Source, const TTimeDateFilter *ADateFilter, TCompileBuffers *Buffers)
    : Data(SomeData), Template(ATemplate), Settings(ASettings), QDList(std::make_unique<TQDBaseList>(true)),
      DateFilter(ADateFilter), m_buffers(Buffers)
{
    FillHeader(Source);
    LoadLibraries();
}

// Defined here, where TQDBaseList is a complete type, because the class header only declares it
// and the unique_ptr needs its destructor.
TQDCompiler::~TQDCompiler() = default;

void TQDCompiler::FillHeader(const QString &Source)
{
    TLVHeader &h = QDList->Header();
    const bool continuous = Settings.PageStyle == psContinuous;
    h.version = TLVHeader::CurrentVersion;
    h.PageStyle = Settings.PageStyle;
    // The settings hold lengths in the user's unit; the header holds inches.
    h.UnitScalar = Settings.Inches ? 1.0 : CentimetresPerInch;
    h.HeaderMargin = Settings.HeaderMargin * h.UnitScalar;
    h.marginY = continuous ? 0 : Settings.MarginY;
    // Assigns only the header's TPageFrameSettings base, leaving its other fields as they are.
    static_cast<TPageFrameSettings &>(h) = ShownFrame(Settings, Settings.PageStyle);
    h.marginX = Settings.MarginX;
    h.PageWidth = Settings.PageWidth;
    h.PageHeight = Settings.PageHeight;
    // A scale is per unit of length, so it is divided where a length is multiplied: 10 per
    // centimetre becomes 25.4 per inch.
    h.YScale = Settings.ScaleY / h.UnitScalar;
    h.XScale = Settings.ScaleX / h.UnitScalar;
    h.Collar = Settings.UseCollar ? Data.Collar : Data.Elevation;
    h.X = Data.Easting;
    h.Y = Data.Northing;
    h.TopDepth = Settings.StartDepth;
    h.BaseDepth = Settings.EndDepth;
    h.Report = Settings.PlotReport;
    // The design keeps these heights in thousandths of an inch: 1500 becomes 1.5.
    h.Header1Ht = Template.Hdr1Ht / 1000.0;
    h.Header2Ht = Template.Hdr2Ht / 1000.0;
    h.Footer1Ht = Template.Ftr1Ht / 1000.0;
    h.Footer2Ht = Template.Ftr2Ht / 1000.0;
    h.DataSource = Source;
    h.StartPage = Settings.StartingPage;
    h.PatternFactor = Settings.PatternFactor;
    h.EmbedSysFiles = Settings.EmbedSysFiles;
}

void TQDCompiler::Warn(const QString &message)
{
    m_warnings << message;
    ZardozStatus(QStringLiteral("Warning: ") + message);
}

void TQDCompiler::LoadLibraries()
{
    TLVHeader &h = QDList->Header();
    // Each loader answers an empty text when the library loaded, else why not.
    const auto load = [this](const QString &caption, const QString &file, const std::function<QString()> &loader) {
        // An exception derived from std::exception becomes the same kind of warning as an answered
        // problem, so one bad library does not keep the next from being tried.
        QString problem;
        try {
            problem = loader();
        } catch (const std::exception &e) {
            problem = QString::fromUtf8(e.what());
        }
        if (!problem.isEmpty())
            Warn(QStringLiteral("The %1 [%2] could not be loaded - %3").arg(caption, file, problem));
    };
    const QString &keywords = Settings.Libraries.Keywords;
    load(QStringLiteral("keyword table"), keywords, [&] {
        return h.KeyWordList->LoadKeysFromFile(keywords) ? QString() : QStringLiteral("it is not a keyword table");
    });
    const QString &symbols = Settings.Libraries.Symbols;
    load(QStringLiteral("symbol library"), symbols,
         [&] { return h.SymbolList->LoadFromFile(symbols) ? QString() : QStringLiteral("it holds no symbols"); });
    const QString &patterns = Settings.Libraries.Patterns;
    load(QStringLiteral("pattern library"), patterns, [&] {
        return h.PatternList->LoadFromFile(patterns) > 0 ? QString() : QStringLiteral("it holds no patterns");
    });
}

// Adds the objects of one section in design order. An item must pass two tests: its own LocID has
// to lie on this pass's side, and its kind's table entry has to name the same section.
void TQDCompiler::CompilePass(TCompileContext &Context, TCompileSection Section)
{
    const bool bodyPass = Section == TCompileSection::Body;
    for (int i = 0; i < Template.Count(); ++i) {
        const TldBase &item = *Template[i];
        if ((item.LocID == liBody) != bodyPass)
            continue;
        const TItemWriterEntry &entry = ItemWriterOf(item.ldID);
        if (entry.Section != Section || !entry.Write)
            continue;
        if (std::unique_ptr<TQDBase> object = entry.Write(Context, item))
            QDList->Add(std::move(object));
    }
}

// Nothing empties the log first, so a second call would append the objects again.
bool TQDCompiler::Process()
{
    if (!QDList)
        return false;
    TCompileContext context(Data, Template, DateFilter, QDList->Header(), Settings.ProjectFolder, m_buffers);
    CompilePass(context, TCompileSection::HeaderFooter);
    // Fitted between the passes, while no body object is in the log yet, because the search for
    // neighbours goes through the whole list for each field.
    for (const QString &cut : FitHeaderFields(*QDList))
        Warn(cut);
    CompilePass(context, TCompileSection::Body);
    WarnOfUnplacedRecords();
    return true;
}

void TQDCompiler::WarnOfUnplacedRecords()
{
    for (const QString &warning : UnplacedWarningsOfLog(*QDList, CompileMeasureCanvas()))
        Warn(warning);
}

TLogReceiver *TQDCompiler::DisplayFromList(bool floating)
{
    if (!QDList || !AppContext::instance().has<TLogViewPages>())
        return nullptr;
    // When CreatePage is unset or answers null, the log stays in QDList.
    const TLogViewPages &pages = AppContext::instance().service<TLogViewPages>();
    TLogReceiver *page = pages.CreatePage ? pages.CreatePage(floating) : nullptr;
    if (page)
        page->LoadFromList(QDList);
    return page;
}

// LoadFromList takes QDList by reference and may exchange the log in it, so the move comes after
// the call. The move leaves QDList null, and a later Process or SaveLog answers false.
std::unique_ptr<TQDBaseList> TQDCompiler::UpdateLogView(TLogReceiver &LogView)
{
    if (QDList)
        LogView.LoadFromList(QDList);
    return std::move(QDList);
}

bool CompileIntoReceiver(TLogReceiver &Receiver, TCompileBuffers &Buffers, TQDDataModule &Data,
                         const TldBaseList &Design, const TLogCompileSettings &Settings, const QString &Source,
                         const TTimeDateFilter *DateFilter)
{
    TQDCompiler compiler(Data, Design, Settings, Source, DateFilter, &Buffers);
    if (!compiler.Process())
        return false;
    // The buffers get a log back only once compiling is over, because the compile itself draws on
    // them during Process.
    Buffers.Reclaim(compiler.UpdateLogView(Receiver));
    return true;
}

std::unique_ptr<TQDBaseList> TQDCompiler::TakeLog()
{
    return std::move(QDList);
}

bool TQDCompiler::SaveLog(const QString &fn)
{
    return QDList && QDList->SaveToFile(fn, Settings.RecentLogs);
}
