#pragma once
// The lithology description column: for each lithology interval a block of
// formatted text (depth labels and thickness, the keyword in its own style,
// the description) laid out so that blocks do not overlap, with leader lines
// tying each block to the true top and base of its interval. A description
// without a base depth is a comment at one depth, placed in the gaps between
// the interval blocks.
//
// The blocks of the whole log are laid out once, in pixels of the reference
// resolution, and every page of every output (the screen, pictures at any
// resolution, prints, the PDF) shows that one layout scaled to its device:
// the texts that have no room above the log's base depth are the same
// everywhere, and the compile's warning names exactly those.

#include "log/QDBody.h"
#include "log/UnplacedRecords.h"
#include "platform/CacheLock.h"

#include <QHash>

#include <memory>
#include <functional>
#include <vector>

// One laid-out text block, in pixels of the current page.
struct TLithItem {
    static constexpr int NoBase = -2147483647;

    TLithItem(int aTop, int aBase) : Top(aTop), Base(aBase), AdjTop(aTop), AdjBase(aBase), Comment(aBase == NoBase) {}

    int GetIntervalHt() const { return AdjBase - AdjTop; }
    // The bottom of the text's last line (the block's height less its gap).
    int TextBottom(int gap) const { return AdjTop + TextHt - gap; }
    // Negative when the text is taller than its room.
    int GetTextSpace() const { return GetIntervalHt() - TextHt; }

    int Top;
    int Base;
    int AdjTop;
    int AdjBase;
    QString Text;
    bool Comment;
    int TextHt = 0;
    std::vector<int> Bottoms;  // bottom of every text line, from the block's top
    int Record = 0;            // the record the block belongs to
    double TopDepth = 0.0;     // the depths Top and Base stand for
    double BaseDepth = 0.0;
    int BreakShift = 0;  // how far a page break moves its later lines down
    // AdjTop on the page before rounding, and the ink's drop and the line
    // bottoms of the layout scaled to the page unrounded: which lines a page
    // holds is decided there, alike on both pages of a break and at every
    // resolution.
    double ExactAdjTop = 0.0;
    double ExactInk = 0.0;
    std::vector<double> ExactBottoms;
};

// The lowest row a block's first line may end on and still be tied to its
// interval: its ink reaches no lower than the first page break below the
// interval's base (INT_MAX when none).
using TTieRow = std::function<int(const TLithItem &)>;

// Moves interval blocks down so that none overlaps the one above; with moveUp
// a block that does not fit may first take the spare room of the block above.
// With tieRow, a block that would be pushed so far that its first line ends
// below its tie row is moved to untied instead, and pushes none below it.
void ResolveDescriptionOverlaps(std::vector<TLithItem> &intervals, bool moveUp, const TTieRow &tieRow = {},
                                std::vector<TLithItem> *untied = nullptr);
// The bottom of the block's first line.
int FirstLineBottom(const TLithItem &block);
// Places each comment of the page below the text of the interval block that
// holds its depth (pushing that block's base and all later blocks down when
// needed), or below the last block when it lies above that block's end.
void PlaceDescriptionComments(std::vector<TLithItem> &intervals, std::vector<TLithItem> &comments, int bodyTop,
                              int bodyBase, int gap);

class TQDLithologyDescription : public TQDBodyRect, public TPlacementReport {
public:
    // Top, Base (null for a description at a point), 8 bytes not read.
    static constexpr int RecordBytes = 24;

    TQDLithologyDescription();
    QString ClassName() const override { return QStringLiteral("TQDLithologyDescription"); }
    int RecordSize() const override { return RecordBytes; }

    void DrawColumn(TQDDraw &draw, TRect &r) override;
    bool Save(TQDWriter &writer) override;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override;

    // The text of record k's block (interval or comment) from its depths.
    QString BlockText(int record, double top, double base, const TQDDraw &draw) const;
    // A depth or thickness in the column's number format, without a sign.
    QString NumberText(double value) const;
    // The same with a minus sign for a negative value (that does not round to zero).
    QString SignedNumberText(double value) const;
    // The label of a depth: the depth, or with Elevation the elevation
    // kb - |depth| as a signed number.
    QString DepthLabel(double depth, double kb) const;

    // The records whose text cannot be placed whole above the log's base
    // depth, or only so far below its interval that a page break lies
    // between them, laid out as every page lays them out. The context needs
    // its canvas, resolution, scale and depth range; its page is set here.
    std::vector<int> UnplacedRecords(TQDDraw &draw) override;
    TUnplacedWording UnplacedWording() const override;
    // The two reasons apart: no room above the base, and no room on the
    // page of the interval.
    std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw) override;
    int PlacedRecordCount() const override { return int(Records().Count()); }
    double RecordTop(int record) const override { return Records().Double(record, 0); }
    double RecordBase(int record) const override { return Records().Double(record, 8); }

    TFont Font;
    unsigned Alignment = 0;  // 0 left, 1 centre, 2 right
    double Margin = 0.0;     // inches; 1/16 inch is added
    bool AutoOffset = false;
    bool MoveUp = false;
    bool PlotKeyword = false;
    bool PlotKeywordColon = false;
    bool PlotDescription = false;
    bool DrawLines = false;
    bool PlotParens = false;
    bool Elevation = false;
    bool Thickness = false;
    bool TrailingZeros = false;
    bool UseThickPrefix = false;
    bool NewLine = false;
    bool IntTop = false;
    bool IntBase = false;
    QString IntPrefix;
    QString IntSeparator;
    QString IntPostfix;
    QString ThickPrefix;
    int IntDecimals = 0;
    bool IntThousands = false;  // stored only
    TFontStyles KeyFontStyle;
    QStringList Contacts;  // the contact line at each interval's top (LType text)

private:
    struct TMeasure {
        int Height = 0;
        std::vector<int> Bottoms;
    };
    // What remembered heights hold for: the device kind and resolution, font, width and alignment.
    QString MeasureKey(const TQDDraw &draw, int width) const;
    // The block's height and line bottoms laid out in the given width on the
    // device of key; remembered, as pages drawn at once may ask for it.
    TMeasure Measure(TQDDraw &draw, const QString &key, const QString &text, int width) const;
    // r is the text area: the column inside its margins.
    void BuildBlocks(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals, std::vector<TLithItem> &comments,
                     int gap) const;
    // Blocks laid out for the current page; intervals whose text would run
    // past the log's base depth are moved to unplaced, those pushed off the
    // page of their interval to untied.
    void LayOut(TQDDraw &draw, const TRect &r, std::vector<TLithItem> &intervals, std::vector<TLithItem> &comments,
                std::vector<TLithItem> &unplaced, std::vector<TLithItem> &untied, int gap) const;
    // How far the text's ink reaches below its laid-out lines: formatted
    // text stands on the line bottoms, its descenders hang below them.
    int InkDrop(TQDDraw &draw) const;
    // Draws the whole lines of a block that belong to the current page.
    // Lines reach no lower than the row lowest.
    // The lines of the block this page shows, none below the row lowest.
    TBlockLines LinesOnPage(TQDDraw &draw, const TLithItem &block, int lowest, int gap) const;
    void DrawBlockText(TQDDraw &draw, const TLithItem &block, int left, int right, int lowest, int gap) const;
    void DrawLeaders(TQDDraw &draw, const std::vector<TLithItem> &intervals, size_t i, const TRect &outer, int l1,
                     int l2);

    // The blocks of the whole log as one body, in rows of Ppi pixels per
    // inch from the log's top depth, and the records left out.
    struct TWholeLogLayout {
        QString Key;
        int Ppi = 0;
        int Gap = 0;
        int Width = 0;  // the text's room, in which its lines broke
        int Ink = 0;    // how far the text's ink hangs below its lines
        std::vector<TLithItem> Intervals;
        std::vector<TLithItem> Comments;
        std::vector<int> Unplaced;  // ascending: no room above the base
        std::vector<int> Untied;    // ascending: no room on their interval's page
    };
    // What a layout holds for: the measuring device, the log's depths and
    // page breaks, and the column's width and font.
    QString LayoutKey(const TQDDraw &draw, bool painted) const;
    // The layout the drawing's device shows: painted devices share one made
    // on a device of the reference resolution; other canvases lay out on
    // themselves. Made once and kept while its key holds.
    std::shared_ptr<const TWholeLogLayout> WholeLogLayout(TQDDraw &draw) const;
    std::shared_ptr<const TWholeLogLayout> MakeWholeLogLayout(TQDDraw &layoutDraw, const QString &key) const;
    // The room on this device in which a text breaks where it broke in the
    // layout: its width there scaled, rounded to the same reference pixels.
    static int RoomOnDevice(const TQDDraw &draw, const TWholeLogLayout &layout);
    // The layout's blocks that reach the current page, in its pixels.
    std::vector<TLithItem> BlocksOnPage(const TQDDraw &draw, const TWholeLogLayout &layout,
                                        const std::vector<TLithItem> &blocks, int gap) const;

    mutable TCacheLock m_layoutLock;
    mutable std::shared_ptr<const TWholeLogLayout> m_layout;

    static constexpr qsizetype kMeasuredDevices = 6;
    mutable TCacheLock m_measuresLock;
    mutable QHash<QString, QHash<QString, TMeasure>> m_measures;  // by MeasureKey, then text
};
