#pragma once
// The choices of an interactive compile, as the log settings dialog edits
// them: taken from the settings object and the caller's date filter, and
// written back into both only when the user processes them. Also the design
// a compile is going to use, and the scale calculator.
//
// Kept apart from the dialog so that loading, storing and the arithmetic can
// be checked without a window.

#include "log/LVHeader.h"
#include "platform/Compat.h"
#include "shell/QdDna.h"

#include <QString>

#include <memory>
#include <optional>

class TTimeDateFilter;
class TldBaseList;

// The headers and footers are the settings' group, taken over whole; values
// made without the settings carry none.
struct TLogSettingValues : TPageFrameSettings {
    TLogSettingValues() : TPageFrameSettings{hNone, hNone, hNone, fNone, fNone, fNone} {}

    QString DesignFile;
    double StartDepth = 0.0;
    double EndDepth = 0.0;
    double ScaleY = 0.0;
    bool Inches = true;
    double HeaderMargin = 0.0;
    // Only paged and continuous are offered; every other style is shown and
    // stored as paged.
    bool Continuous = false;
    bool PlotReport = false;
    double UnitsPerPage = 0.0;
    bool UseCollar = false;
    bool EmbedSysFiles = false;
    int StartingPage = 1;
    bool SeparateLogView = false;
    double PatternFactor = 1.0;
    // The page size in thousandths of an inch: a design chosen in the dialog
    // and the page setup change it, and it reaches the settings with the rest.
    int PageWidth = 0;
    int PageHeight = 0;

    bool FilterOn = false;
    bool ExactDate = true;  // exact date rather than a range
    bool UseTime = false;
    TDateTime ExactDateTime = 0;
    TDateTime StartDateTime = 0;
    TDateTime EndDateTime = 0;

    // The settings' values and the filter's; the depths are the caller's.
    static TLogSettingValues From(const TDNA &settings, const TTimeDateFilter &filter, double startDepth,
                                  double endDepth);
    // Writes every choice into the settings and the filter. The depths go to
    // the settings only when they were shown (storeDepths).
    void StoreTo(TDNA &settings, TTimeDateFilter &filter, bool storeDepths) const;

    // The factor of the unit the scale is given in: 1 for inches, 2.54 for
    // centimetres.
    double UnitFactor() const { return Inches ? 1.0 : 2.54; }
};

// What stops a compile from going ahead with these choices, in the order the
// user is told; empty when they may be processed.
enum class TLogSettingFault { None, MissingDesign, DepthOrder, Scale };
TLogSettingFault CheckLogSettings(const TLogSettingValues &values, bool depthsShown);
// The message of a fault ("Missing Log Design file." ...).
QString LogSettingFaultText(TLogSettingFault fault);

// The height in inches left to the log body on a page of the values' page
// height, after the header and footer the values put on it (with the margin
// between each and the body). May be zero or negative for a design whose
// header and footer do not fit.
double BodyHeightInches(const TLogSettingValues &values, const TldBaseList &design);
// The scale (depth units per inch, or per centimetre) at which depthUnits fill
// the body height; nothing when the body has no height.
std::optional<double> ScaleToFit(const TLogSettingValues &values, const TldBaseList &design, double depthUnits);
// A scale as it is shown and kept: four significant digits, rounded up
// (0.581395349837209 becomes 0.5814), so that a log fitted to its page
// still fits.
double TrimmedScale(double scale);
// Whether the remembered scale is the one to propose for a log of depthSpan
// depth units with this design file: it was processed with that design (or
// there is no design to fit a scale for) for data of a like length, no more
// than twice or half as long (or there is no length to fit). A scale chosen
// for a 1400 m well would draw a 30 m borehole as a sliver of one page.
bool ScaleRememberedFor(const TDNA &settings, const QString &designFile, double depthSpan);
// Keeps the depth length the settings' scale was processed for.
void RememberScaleSpan(TDNA &settings, double depthSpan);
// The design file the settings' scale was last processed with (empty when
// none was).
QString ScaleDesign(const TDNA &settings);
// Told when the body has no height.
inline const QString kPageTooSmallText =
    QStringLiteral("The page isn't large enough for the current Design.\rCheck your page dimensions.");

// The depth range a new log of a borehole starts from: the borehole's own
// start and end depth when they make a range, else the depths its data
// reach (minDepth to maxDepth); as given when neither is a range (the log
// settings then ask for one).
struct TDepthRange {
    double Start = 0.0;
    double End = 0.0;
};
TDepthRange NewLogDepths(double top, double base, double minDepth, double maxDepth);

// The design a compile uses: the caller's, until a design file chosen in the
// dialog has been loaded into a list of the choice's own. The caller's list
// is never changed. The caller's list stands for the file it was read from
// (callersFile; empty for a design of no file) and for no other.
class TLogDesignChoice {
public:
    explicit TLogDesignChoice(const TldBaseList &callers, QString callersFile = QString());
    ~TLogDesignChoice();
    TLogDesignChoice(const TLogDesignChoice &) = delete;
    TLogDesignChoice &operator=(const TLogDesignChoice &) = delete;

    // The design to compile with.
    const TldBaseList &Design() const;
    // True once a file of the user's has been loaded.
    bool HasChosen() const { return m_chosen != nullptr; }
    const QString &ChosenFile() const { return m_chosenFile; }
    // The file of the design to compile with: the chosen one, else the
    // caller's (empty when the caller's design has none).
    const QString &File() const { return m_chosen ? m_chosenFile : m_callersFile; }
    // Whether the design to compile with is the one of the file fn.
    bool IsOf(const QString &fn) const;

    // Loads the file into a new list that replaces an earlier choice; the
    // page size the design asks for is returned in width and height (the
    // settings keep theirs). Raises the loader's exception, the earlier
    // choice kept.
    void Load(const QString &fn, int &width, int &height);
    // Takes over the other choice's loaded design, when it has one.
    void TakeFrom(TLogDesignChoice &other);

private:
    const TldBaseList &m_callers;
    QString m_callersFile;
    std::unique_ptr<TldBaseList> m_chosen;
    QString m_chosenFile;
};
