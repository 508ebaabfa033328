/*
 * Carries the choices of a compile from the settings and date filter into one set of values and
 * back, and works out scales and depths for them. From fills the values, CheckLogSettings names
 * the first fault, and StoreTo writes them back. StoreTo also notes the design file in the
 * settings' ini file and RememberScaleSpan the depth length; ScaleRememberedFor reads both to
 * judge whether the stored scale suits another log. TLogDesignChoice keeps a newly loaded design
 * apart from the caller's.
 */
#include "compile/LogSettingValues.h"

#include "design/ldBaseList.h"
#include "platform/Paths.h"
#include "shell/DateFilter.h"
#include "shell/USIniFile.h"

#include <QFileInfo>

#include <cmath>
#include <utility>

namespace {

// The design file the remembered scale was last processed with.
const QString kScaleSection = QStringLiteral("COMPILE");
const QString kScaleDesignKey = QStringLiteral("SCALE_DESIGN");
// The depth length of the data the remembered scale was last processed for.
const QString kScaleSpanKey = QStringLiteral("SCALE_SPAN");
// How much longer or shorter than that data a log may be and still take its scale.
constexpr double kLikeSpanRatio = 2.0;

}  // namespace

TLogSettingValues TLogSettingValues::From(const TDNA &settings, const TTimeDateFilter &filter, double startDepth,
                                          double endDepth)
{
    TLogSettingValues v;
    // A design file that no longer exists is taken as empty, which CheckLogSettings then reports
    // as MissingDesign.
    v.DesignFile = QFileInfo(settings.DesignFile).isFile() ? settings.DesignFile : QString();
    v.StartDepth = startDepth;
    v.EndDepth = endDepth;
    v.ScaleY = settings.ScaleY;
    v.Inches = settings.Inches;
    v.HeaderMargin = settings.HeaderMargin;
    v.Continuous = settings.PageStyle == psContinuous;
    v.PlotReport = settings.PlotReport;
    v.UnitsPerPage = settings.UnitsPerPage;
    static_cast<TPageFrameSettings &>(v) = settings;
    v.UseCollar = settings.UseCollar;
    v.EmbedSysFiles = settings.EmbedSysFiles;
    v.StartingPage = settings.StartingPage;
    v.SeparateLogView = settings.SeparateLogView;
    v.PatternFactor = settings.PatternFactor;
    v.PageWidth = settings.PageWidth;
    v.PageHeight = settings.PageHeight;

    // A filter of type ftNone says nothing about exact or range, so only then does the remembered
    // preference decide.
    v.FilterOn = filter.FilterType != ftNone;
    // The filter's own type wins over the remembered preference.
    v.ExactDate = filter.FilterType == ftExact || (filter.FilterType != ftRange && settings.ExactDatePref);
    v.UseTime = filter.UseTime;
    v.ExactDateTime = filter.ExactDateTime;
    v.StartDateTime = filter.StartDateTime();
    v.EndDateTime = filter.EndDateTime();
    return v;
}

void TLogSettingValues::StoreTo(TDNA &settings, TTimeDateFilter &filter, bool storeDepths) const
{
    settings.DesignFile = DesignFile;
    if (storeDepths) {
        settings.StartDepth = StartDepth;
        settings.EndDepth = EndDepth;
    }
    settings.ScaleY = ScaleY;
    if (settings.QdINI)
        settings.QdINI->WriteString(kScaleSection, kScaleDesignKey, DesignFile);
    settings.Inches = Inches;
    settings.HeaderMargin = HeaderMargin;
    settings.EmbedSysFiles = EmbedSysFiles;
    settings.StartingPage = StartingPage;
    settings.SeparateLogView = SeparateLogView;
    settings.PlotReport = PlotReport;
    settings.PageStyle = Continuous ? psContinuous : psPaged;
    settings.UnitsPerPage = UnitsPerPage;
    static_cast<TPageFrameSettings &>(settings) = *this;
    settings.UseCollar = UseCollar;
    settings.PatternFactor = PatternFactor;
    settings.PageWidth = PageWidth;
    settings.PageHeight = PageHeight;

    // Switching the filter off loses the kind of date in FilterType; ExactDatePref keeps it, and
    // From reads it back the next time.
    filter.FilterType = !FilterOn ? ftNone : ExactDate ? ftExact : ftRange;
    settings.ExactDatePref = ExactDate;
    filter.UseTime = UseTime;
    filter.ExactDateTime = ExactDateTime;
    filter.SetStartDateTime(StartDateTime);
    filter.SetEndDateTime(EndDateTime);
    // The compared values follow the new choice the way a new filter takes
    // them from the settings; otherwise this compile would filter on the
    // dates the filter was made with.
    filter.ExactDate = UseTime ? ExactDateTime : std::trunc(ExactDateTime);
    if (UseTime) {
        filter.StartDate = StartDateTime;
        filter.EndDate = EndDateTime;
    }
}

TLogSettingFault CheckLogSettings(const TLogSettingValues &values, bool depthsShown)
{
    if (!QFileInfo(values.DesignFile).isFile())
        return TLogSettingFault::MissingDesign;
    // Equal depths are a fault too: 100 to 100 leaves a length of 0.
    if (depthsShown && values.EndDepth - values.StartDepth <= 0)
        return TLogSettingFault::DepthOrder;
    if (values.ScaleY <= 0)
        return TLogSettingFault::Scale;
    return TLogSettingFault::None;
}

QString LogSettingFaultText(TLogSettingFault fault)
{
    switch (fault) {
    case TLogSettingFault::MissingDesign:
        return QStringLiteral("Missing Log Design file.");
    case TLogSettingFault::DepthOrder:
        return QStringLiteral("The End Depth must be greater than the Start Depth.");
    case TLogSettingFault::Scale:
        return QStringLiteral("The Scale must be greater than 0.");
    case TLogSettingFault::None:
        break;
    }
    return QString();
}

double BodyHeightInches(const TLogSettingValues &values, const TldBaseList &design)
{
    const double page = values.PageHeight / 1000.0;
    const double margin = values.HeaderMargin / values.UnitFactor();
    // The header and footer kinds index these tables, so their values must stay 0 to 2 in this
    // order. With a page of 11000, a header of 1500, a footer of 500 and a margin of 0.25 inch,
    // the body is 11 - 1.75 - 0.75 = 8.5 inches.
    const double headerHeights[] = {0.0, design.Hdr1Ht / 1000.0 + margin, design.Hdr2Ht / 1000.0 + margin};
    const double footerHeights[] = {0.0, design.Ftr1Ht / 1000.0 + margin, design.Ftr2Ht / 1000.0 + margin};
    // A continuous log has one page, which ends with the last page's footer.
    const TFooterType footer = values.Continuous ? values.PageNFooter : values.Page1Footer;
    return page - headerHeights[values.Page1Header] - footerHeights[footer];
}

TDepthRange NewLogDepths(double top, double base, double minDepth, double maxDepth)
{
    // Depths of 0 and 0 with data from 12 to 340 give 12 to 340.
    if (base > top)
        return {top, base};
    if (maxDepth > minDepth)
        return {minDepth, maxDepth};
    return {top, base};
}

std::optional<double> ScaleToFit(const TLogSettingValues &values, const TldBaseList &design, double depthUnits)
{
    // 340 units on 8.5 inches make 40 per inch, or 15.748 per centimetre. The tiny addition keeps
    // rounding from leaving the scale just too small. A body of zero height gives infinity or NaN,
    // which the next test turns away along with negative results.
    const double perInch = depthUnits / BodyHeightInches(values, design) + 1e-9;
    if (!(perInch > 0) || !std::isfinite(perInch))
        return std::nullopt;
    return perInch / values.UnitFactor();
}

// Only a reference to the caller's design is kept, so that list must outlive the choice.
TLogDesignChoice::TLogDesignChoice(const TldBaseList &callers, QString callersFile)
    : m_callers(callers), m_callersFile(std::move(callersFile))
{
}

bool TLogDesignChoice::IsOf(const QString &fn) const
{
    return !File().isEmpty() && SameFile(File(), fn);
}

// Defined here because the header only declares TldBaseList, and unique_ptr needs the whole type
// to delete it.
TLogDesignChoice::~TLogDesignChoice() = default;

const TldBaseList &TLogDesignChoice::Design() const
{
    return m_chosen ? *m_chosen : m_callers;
}

void TLogDesignChoice::Load(const QString &fn, int &width, int &height)
{
    // The settings keep their page size until the choice is processed.
    auto list = std::make_unique<TldBaseList>(true);
    // If loading raises, nothing below has run: the earlier choice, width and height are
    // unchanged.
    list->LoadFromXMLFile(fn);
    width = list->PageWidth;
    height = list->PageHeight;
    m_chosen = std::move(list);
    m_chosenFile = fn;
}

void TLogDesignChoice::TakeFrom(TLogDesignChoice &other)
{
    if (!other.m_chosen)
        return;
    m_chosen = std::move(other.m_chosen);
    m_chosenFile = std::move(other.m_chosenFile);
    // A moved-from string has no certain content. The other choice now falls back to its caller's
    // design.
    other.m_chosenFile.clear();
}

double TrimmedScale(double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return scale;
    // Four significant digits, rounded up so that a fitted log still fits.
    const double unit = std::pow(10.0, std::floor(std::log10(scale)) - 3);
    // For 0.581395 the unit is 0.0001, and 5813.95 rounds up to 5814, giving 0.5814. Taking off
    // 1e-3 first keeps an already trimmed scale from climbing a step through floating-point noise.
    const double trimmed = std::ceil(scale / unit - 1e-3) * unit;
    return QString::number(trimmed, 'g', 4).toDouble();
}

bool ScaleRememberedFor(const TDNA &settings, const QString &designFile, double depthSpan)
{
    if (designFile.isEmpty())
        return true;
    if (!SameFile(ScaleDesign(settings), designFile))
        return false;
    if (!(depthSpan > 0) || !std::isfinite(depthSpan))
        return true;
    const double remembered = settings.QdINI ? settings.IniFile().ReadFloat(kScaleSection, kScaleSpanKey, 0.0) : 0.0;
    if (!(remembered > 0))
        return false;  // processed before lengths were kept: what it was for is unknown
    // Both limits are included: a scale remembered for 100 units serves lengths from 50 to 200.
    const double ratio = depthSpan / remembered;
    return ratio <= kLikeSpanRatio && ratio >= 1.0 / kLikeSpanRatio;
}

void RememberScaleSpan(TDNA &settings, double depthSpan)
{
    if (settings.QdINI)
        settings.QdINI->WriteFloat(kScaleSection, kScaleSpanKey, depthSpan);
}

QString ScaleDesign(const TDNA &settings)
{
    return settings.QdINI ? settings.IniFile().ReadString(kScaleSection, kScaleDesignKey, QString()) : QString();
}
