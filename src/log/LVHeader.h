#pragma once
// The page header of a compiled log.

#include "shell/SettingGroups.h"

#include <cstdint>

// ---------------------------------------------------------------------------
// The header of a compiled log: page geometry, scales, depth range, the header
// and footer heights and choices, and the libraries its objects draw with.
// It also computes the log's pages (TLVPages) and keeps the pages painted on
// screen (TPageList).
//
// Lengths: page size and page margins in units (thousandths of an inch);
// header, footer and body positions in inches; depths in the data's depth
// unit; YScale in depth units per inch of paper.
// ---------------------------------------------------------------------------

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TKeyList;
class TPatternList;
class TQDReader;
class TQDWriter;
class TSymbolList;
struct TLogLibraryFiles;

// The headers and footers a log of the page style shows: a continuous log
// shows only the first page's header and the last page's footer.
TPageFrameSettings ShownFrame(const TPageFrameSettings &frame, TPageStyle style);

// The values of a compiled log's header come in groups, each copied whole
// in one assignment, so that no value is left out of a copy: a value is
// added to its group, never to the header itself (a check beside the header
// refuses that).

// The page values: geometry, scales, depth range, header and footer heights.
struct TLVPageValues {
    static constexpr int CurrentVersion = 8000;

    int version = CurrentVersion;
    TPageStyle PageStyle = psPaged;
    int marginX = 0;
    int marginY = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    double YScale = 0.0;
    double XScale = 0.0;
    double UnitScalar = 1.0;  // inches per display unit: 1 or 1/2.54
    double Collar = 0.0;
    double X = 0.0;
    double Y = 0.0;
    double TopDepth = 0.0;
    double BaseDepth = 100.0;
    double Header1Ht = 1.0;
    double Footer1Ht = 1.0;
    double Header2Ht = 1.0;
    double Footer2Ht = 1.0;
    double HeaderMargin = 0.0;
    bool Report = false;
    int StartPage = 1;
    QString DataSource;
};

// What the log's file keeps with it: the patterns' scale and whether the
// libraries are embedded.
struct TLVFileValues {
    double PatternFactor = 1.0;
    bool EmbedSysFiles = false;
};

// The libraries the log's objects draw with, shared (reference-counted, so
// none is freed while a header still uses it).
struct TLVLibraries {
    std::shared_ptr<TSymbolList> SymbolList;
    std::shared_ptr<TKeyList> KeyWordList;
    std::shared_ptr<TPatternList> PatternList;
};

// Whether the header made its libraries itself.
struct TLVOwnership {
    bool OwnsSysFiles = false;
};

// The headers and footers of its pages are the settings' group, held whole.
class TLVHeader : public TLVOwnership,
                  public TPageFrameSettings,
                  public TLVPageValues,
                  public TLVFileValues,
                  public TLVLibraries {
public:
    // The settings' page defaults; with ownsSysFiles, three new empty libraries.
    explicit TLVHeader(bool ownsSysFiles);
    ~TLVHeader();
    TLVHeader(const TLVHeader &) = delete;
    TLVHeader &operator=(const TLVHeader &) = delete;

    // Copies the page values and the headers and footers, and shares the
    // other header's libraries. The file values and OwnsSysFiles stay as
    // they are.
    void Assign(const TLVHeader &other);
    // Copies every value of the other header, the file values too, and
    // shares its libraries; OwnsSysFiles stays as it is.
    void AssignAll(const TLVHeader &other);

    // The header block of the compiled-log file, libraries included when
    // EmbedSysFiles is set.
    bool Save(TQDWriter &writer) const;
    // False when the block does not start with its tag (the byte is consumed)
    // or its version is not CurrentVersion. Damaged values raise EQDReadError.
    // Libraries that are not embedded come from the given files; one that
    // cannot be read is reported and stays empty.
    bool Load(TQDReader &reader, const std::function<TLogLibraryFiles()> &libraries);

    // The height in inches of a header or footer kind (0 for none).
    double HeaderHeight(THeaderType header) const;
    double FooterHeight(TFooterType footer) const;
};

// A header is its groups and nothing more: a member of its own would be
// left out of every copy, and changes its size.
struct TLVHeaderGroups : TLVOwnership, TPageFrameSettings, TLVPageValues, TLVFileValues, TLVLibraries {};
static_assert(sizeof(TLVHeader) == sizeof(TLVHeaderGroups),
              "a header's value belongs to one of its groups, which are copied whole");

// One computed page. Positions are inches from the page top.
struct TLVPage {
    explicit TLVPage(bool isReport = false) : Report(isReport) {}

    int PgNum = -1;         // 0 for the title page
    bool TopPage = false;   // the first data page
    bool LastPage = false;  // the last page of the list
    double Top = 0.0;       // depth range of the body
    double Base = 0.0;
    double FooterTop = 0.0;  // where the footer begins
    bool Report = false;     // the title page
    THeaderType header = hNone;
    TFooterType footer = fNone;
    double HeaderHt = 0.0;
    double FooterHt = 0.0;
    double BodyStart = 0.0;
    double BodyEnd = 0.0;
    double Margin = 0.0;
};

// The pages of a log, computed from its header.
// The headers and footers its pages show are those the log's header shows
// (ShownFrame).
class TLVPages : public TPageFrameSettings {
public:
    // No log may need more pages than this: a scale too small for the depth
    // range is refused instead of paging for ever.
    static constexpr int MaxPageCount = 10000;

    explicit TLVPages(const TLVHeader &fileHeader);

    // Computes every page; answers the index of the last page added (or the
    // page count when the last call added none). Raises Exception for a scale or
    // depth range that cannot be paged, for headers and footers that leave no
    // body, and when no page results at all.
    int CalculatePages();

    int AddReport();
    int AddPage();
    int AddContinuousPage();
    // Lays out the page (heights, body) and answers the depth it reaches.
    double CalculatePageDepth(TLVPage &page) const;

    int Count() const { return int(m_pages.size()); }
    // The depths at which the data pages after the first begin.
    std::vector<double> BreakDepths() const;
    // The depth at which the last page's body would end: below the log's
    // base where the last page is not full. 0 without pages.
    double LastBodyFoot() const;
    TLVPage &operator[](int index) { return *m_pages[size_t(index)]; }
    const TLVPage &operator[](int index) const { return *m_pages[size_t(index)]; }

    bool Done = false;
    double DTop = 0.0;
    double DBase = 0.0;
    double LastDepth = 0.0;
    const TLVHeader &LogHeader;
    int FirstPage = 0;
    bool Continuous = false;

private:
    int Append(std::unique_ptr<TLVPage> page);
    void CheckPageable() const;

    std::vector<std::unique_ptr<TLVPage>> m_pages;
};

// The pages painted on screen with their pixel rows, to turn a pointer
// position back into a depth.
class TPageList {
public:
    struct TPage {
        int TopPix = 0;
        int BasePix = 0;
        double TopDepth = 0.0;
        double BaseDepth = 0.0;
    };

    static constexpr double NoDepth = -1e27;

    void Clear() { List.clear(); }
    void AddPage(double topDepth, double baseDepth, int topPix, int basePix);
    // The depth at a pixel row, NoDepth when no painted page holds it.
    double PixelToDepth(int pixel) const;

    std::vector<TPage> List;
};
