#pragma once
// A well path: the deviation survey of a borehole (stations of measured depth,
// azimuth and inclination) resampled into a three-dimensional path of nodes a
// fixed depth step apart, with the conversions between measured depth,
// elevation and position along it.
//
// Conventions: z is an elevation (up), x grows to the east and y to the north;
// azimuths are degrees clockwise from north; inclinations are degrees from the
// horizontal, negative downward (-90 is straight down). All lengths are in the
// caller's depth unit.
//
// Calling order: construct, optionally SetOrigin, add the stations in
// increasing depth, BuildWorm, then query. A build consumes the stations.

#include "shell/TypeDefs.h"

#include <functional>
#include <vector>

struct TSurveyRec {
    double Depth = 0.0;
    double Azimuth = 0.0;
    double Inclination = 0.0;
};

struct TWormRec {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double Depth = 0.0;
    double Azimuth = 0.0;
    double Inclination = 0.0;
};

enum TOrientationType {
    otVertical,  // no stations: straight down from the origin
    otInclined,  // one station: a straight line along the origin's direction
    otDeviated,  // two or more: a resampled path of nodes
};

class TWorm {
public:
    // No path is built with more nodes than this: a step that small for the
    // total depth is refused instead of allocating without bound.
    static constexpr int MaxNodeCount = 20'000'000;

    // The step is Increment, or 1e-7 when Increment is not above that.
    TWorm(double Increment, double TD);

    // Appends a station and answers the station count. A first station below
    // depth 0 is preceded by a vertical one at depth 0.
    int Add_Survey_Point(double Depth, double Azimuth, double Inclination);
    // Builds the path from the stations added since the last build; answers
    // the index of the last node (0 without nodes). Raises Exception for a
    // step that is too small (the stations then stay).
    int BuildWorm();

    double Depth_To_Elevation(double Depth) const;
    double Elevation_To_Depth(double Elevation) const;
    void Depth_To_XYZ(double Depth, TWormRec &Rec) const;

    // The point at Distance from From along its azimuth and inclination; only
    // Pt's x, y and z are written.
    static void Polar_To_Cartesian(const TWormRec &From, double Distance, TWormRec &Pt);

    // Raise Exception "List index out of bounds (n)" outside the arrays.
    TWormRec GetWormRec(int Index) const;
    TSurveyRec GetSurveyRec(int Index) const;
    // Unchecked beyond the storage (the caller keeps Index inside Survey); an
    // index outside it is ignored rather than written past the array.
    void SetSurveyRec(int Index, const TSurveyRec &Value);

    // Appends a ready-made node instead of building; answers its index.
    int Add_Worm_Rec(const TWormRec &Node);
    // Rescales a built path: every length times ZConvert, then shifted to Orig.
    void Convert_Worm(double ZConvert, const xyz_type &Orig, double StickupH);

    void Get_XYZ_Max(xyz_type &Value) const;
    void Get_XYZ_Max(TWormRec &Value) const;
    void Get_XYZ_Min(xyz_type &Value) const;
    void Get_XYZ_Min(TWormRec &Value) const;

    const TWormRec &Origin() const { return fOrigin; }
    void SetOrigin(const TWormRec &Value) { fOrigin = Value; }
    double Increment() const { return fInc; }
    TOrientationType Orientation() const { return fOrientation; }
    // The station storage (it grows 100 entries at a time; a build empties it).
    int SurveyCount() const { return int(Survey.size()); }
    int WormCount() const { return int(fWorm.size()); }

    int BhId = 0;
    QString BhName;
    double Stickup = 0.0;
    double TD = 0.0;
    // Called during a build, before the nodes are made; may change station azimuths.
    std::function<void(TWorm &)> OnAdjustAzimuths;

    std::vector<TSurveyRec> Survey;  // the stations in the order added

private:
    void Widen(double x, double y, double z);
    // The direction of a node at its depth from the stations.
    void Interpolate(TWormRec &Node) const;
    // The nodes around a depth (or elevation); -1 where there is none.
    void BracketDepth(double Depth, int &Upper, int &Lower) const;
    void BracketElevation(double Elevation, int &Upper, int &Lower) const;

    std::vector<TWormRec> fWorm;
    TWormRec fOrigin;
    xyz_type fMax;
    xyz_type fMin;
    double fInc = 1.0;
    int fSurveyCnt = 0;
    TOrientationType fOrientation = otVertical;
    bool fWormCreated = false;
};
