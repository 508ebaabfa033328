#pragma once
// Columns whose texts or symbols cannot all find a place of their own at the
// log's scale say which records those are, and the compile names them in a
// warning of the run (and the status window), so that nothing is lost or
// drawn into a black bar without a word.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/CacheLock.h"

#include <functional>
#include <vector>

class Canvas;
class TQDBaseList;
class TQDDraw;

// How the warning names what could not be placed: "The <Items> of 3 of 40
// <Unit> (10.00-10.20 (2 intervals), 12.50) <Fate>: <Advice>".
struct TUnplacedWording {
    QString Items;   // "descriptions"
    QString Unit;    // "intervals"
    QString Fate;    // "do not fit above the log's base depth and are not drawn"
    QString Advice;  // "choose a larger scale, a smaller font or a deeper base depth"
};

// Records of a column that share one reason for not being placed.
struct TUnplacedGroup {
    TUnplacedWording Wording;
    std::vector<int> Records;  // ascending
};

class TPlacementReport {
public:
    virtual ~TPlacementReport() = default;

    // The records (ascending) whose texts or symbols no page shows apart,
    // laid out as every page lays them out. The context needs its canvas,
    // resolution, scale and depth range; its page is set here (the whole log
    // as one body, see SetWholeLogPage).
    virtual std::vector<int> UnplacedRecords(TQDDraw &draw) = 0;
    virtual TUnplacedWording UnplacedWording() const = 0;
    // Every reason the column has for leaving records unplaced, with the
    // records of each (a group may be empty): by default the one above.
    virtual std::vector<TUnplacedGroup> UnplacedGroups(TQDDraw &draw);
    // The column's record count and a record's depths (a base that is not
    // present marks a record at one depth).
    virtual int PlacedRecordCount() const = 0;
    virtual double RecordTop(int record) const = 0;
    virtual double RecordBase(int record) const = 0;
    // Every record of the column, placed or not: records are neighbours in
    // a warning when no other one lies between them in depth.
    virtual int StoredRecordCount() const { return PlacedRecordCount(); }
    // The decimals the column's depths are given in (0 to 4): as many as the
    // most precise of them needs, so that every depth of a warning reads
    // alike, a whole depth reads "4980" and 0.02 never reads as 0.
    int DepthDecimals() const;
};

// A depth as the warnings write it, with the column's decimals.
QString WarningDepthText(double depth, int decimals);

// The warning that names the records, down the log whatever the order of
// the rows; empty when there are none. Records next to one another in depth
// are named as one run.
QString UnplacedWarning(const TPlacementReport &column, const std::vector<int> &records);
QString UnplacedGroupWarning(const TPlacementReport &column, const TUnplacedGroup &group);
// The warnings of every group of the column that names records.
QStringList UnplacedWarnings(TPlacementReport &column, TQDDraw &draw);
// The records ordered down the log: by top, then base, then as stored.
std::vector<int> InDepthOrder(const TPlacementReport &column, std::vector<int> records);

// The warnings of every column of the log that leaves records unplaced,
// laid out on measure at the compile's resolution over the log's pages as
// its header sets them; empty when the log cannot be paged (that is
// reported where it is paged).
QStringList UnplacedWarningsOfLog(TQDBaseList &log, Canvas &measure);

// Makes the context's current page the whole log as one body, widthUnits
// wide: blocks lie there as they do on every page.
void SetWholeLogPage(TQDDraw &draw, int widthUnits);

// Whether the canvas is one Qt paints on (screen, pictures, prints, PDF):
// those lay texts out in reference pixels and show one layout between them.
bool IsPaintedCanvas(const Canvas &canvas);
// Calls layOut with a copy of draw that measures on a painted device of the
// reference resolution: what every painted output shows is decided there,
// once. The copy keeps draw's log geometry and libraries.
void OnReferenceDevice(const TQDDraw &draw, const std::function<void(TQDDraw &)> &layOut);
// The records a column leaves out of every painted output, laid out once on
// the reference device and again only when what the layout depends on (its
// key) changes. Pages drawn at once ask together: one lays out, the others
// wait for it and take its result.
// A column may keep more of the layout beside the records: Values holds a
// value of the reference layout per record (a row, a reason; its use is the
// column's).
struct TReferenceLayout {
    std::vector<int> Records;
    std::vector<double> Values;
};
class TReferenceRecords {
public:
    std::vector<int> Get(const TQDDraw &draw, const QString &key,
                         const std::function<std::vector<int>(TQDDraw &reference)> &layOut);
    TReferenceLayout GetLayout(const TQDDraw &draw, const QString &key,
                               const std::function<TReferenceLayout(TQDDraw &reference)> &layOut);

private:
    TCacheLock m_lock;
    QString m_key;
    TReferenceLayout m_layout;
};
// The values a whole-log layout depends on beside the column's own: the
// log's depth range, scale, reference elevation and page breaks.
QString LogGeometryKey(const TQDDraw &draw);
// A column's records and text lines as a layout's key holds them: a column
// whose data change is laid out anew.
QString ContentKey(const QByteArray &data, const QStringList &text);
