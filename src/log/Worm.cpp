/*
 * Turns deviation stations into a chain of path nodes and answers depth, elevation and position
 * queries along it. Stations pile up first; the build then picks one of three shapes by their
 * count, and only the deviated shape makes nodes, taking a direction from the stations at each
 * node's depth and stepping straight on to the next. The queries branch on the shape chosen and,
 * for nodes, bracket the wanted value between two of them and interpolate. Nodes can also be
 * appended ready-made, and a bounding box is widened as points arise.
 */
#include "log/Worm.h"

#include "platform/Compat.h"
#include "shell/HXMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One tolerance serves lengths, degrees and sines alike.
constexpr double Epsilon = 1e-7;
constexpr int SurveyGrowth = 100;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

bool IsVertical(double inclination)
{
    // Much tighter than RoundsToVertical: -89.8 is not vertical here but is there.
    return std::fabs(inclination + 90.0) <= Epsilon;
}

// Rounds to the nearest whole degree -90 (the test for "straight down" of
// node directions read back from a path).
bool RoundsToVertical(double inclination)
{
    return Round(inclination) == -90;
}

// Each value weighted by the inverse square of its own distance.
double InverseSquare(double a, double da, double b, double db)
{
    // A value at its own point wins outright, which also keeps the divisions below from dividing
    // by zero. The distances may be signed, since they are squared: 10 at distance 10 and 20 at
    // distance -20 weigh 0.01 and 0.0025 and give 12.
    if (std::fabs(da) <= Epsilon)
        return a;
    if (std::fabs(db) <= Epsilon)
        return b;
    const double w = 1.0 / (da * da) + 1.0 / (db * db);
    if (w <= 1e-12)
        return 0.0;
    return (a / (da * da) + b / (db * db)) / w;
}

// Each value weighted by the other's share of the distance (da, db >= 0).
double LinearWeight(double a, double da, double b, double db)
{
    // Covers both distances being zero too, so sum is never zero below. With 100 at distance 1 and
    // 110 at distance 3 the result is 100 * 0.75 + 110 * 0.25 = 102.5.
    if (da == 0.0)
        return a;
    if (db == 0.0)
        return b;
    const double sum = da + db;
    return a * (1.0 - da / sum) + b * (1.0 - db / sum);
}

[[noreturn]] void IndexError(int index)
{
    throw Exception(Format(QStringLiteral("List index out of bounds (%d)"), {index}));
}

}  // namespace

TWorm::TWorm(double Increment, double TD) : TD(TD), fInc(Increment > Epsilon ? Increment : Epsilon)
{
    fOrigin.Inclination = -90.0;
    // Inverted seeds, so that the first Widen replaces both corners with its point.
    fMin = {MinMaxSeed, MinMaxSeed, MinMaxSeed};
    fMax = {-MinMaxSeed, -MinMaxSeed, -MinMaxSeed};
}

void TWorm::Widen(double x, double y, double z)
{
    fMin.X = std::min(fMin.X, x);
    fMin.Y = std::min(fMin.Y, y);
    fMin.Z = std::min(fMin.Z, z);
    fMax.X = std::max(fMax.X, x);
    fMax.Y = std::max(fMax.Y, y);
    fMax.Z = std::max(fMax.Z, z);
}

int TWorm::Add_Survey_Point(double Depth, double Azimuth, double Inclination)
{
    fWormCreated = false;
    auto store = [this](const TSurveyRec &rec) {
        // Survey.size() is the storage and fSurveyCnt the stations in it; until a build trims the
        // storage, the entries past the count are blank.
        if (fSurveyCnt >= int(Survey.size()))
            Survey.resize(Survey.size() + SurveyGrowth);
        Survey[size_t(fSurveyCnt)] = rec;
        ++fSurveyCnt;
    };
    // A first station at 50 with azimuth 30 and inclination -80 stores {0, 30, -90} and then
    // itself, and the answer is 2. A lone station therefore builds as otInclined only when it lies
    // at depth 0; any other gives a deviated path.
    if (fSurveyCnt == 0 && std::fabs(Depth) > Epsilon) {
        store({0.0, Azimuth, -90.0});
        fOrigin.Azimuth = Azimuth;
        fOrigin.Inclination = Inclination;
    }
    if (std::fabs(Depth) <= Epsilon) {
        fOrigin.Azimuth = Azimuth;
        fOrigin.Inclination = Inclination;
    }
    store({Depth, Azimuth, Inclination});
    return fSurveyCnt;
}

void TWorm::Polar_To_Cartesian(const TWormRec &From, double Distance, TWormRec &Pt)
{
    // With inclination -30, azimuth 90 and Distance 10, z falls by 5, x grows by 8.66 and y stays.
    const double inc = Radians(From.Inclination);
    const double az = Radians(From.Azimuth);
    const double h = Distance * std::cos(inc);
    Pt.z = From.z + Distance * std::sin(inc);
    Pt.x = From.x + h * std::sin(az);
    Pt.y = From.y + h * std::cos(az);
}

void TWorm::Interpolate(TWormRec &Node) const
{
    const TSurveyRec *upper = nullptr;
    const TSurveyRec *lower = nullptr;
    // Stops at the first deeper station, so the stations must be in increasing depth. A station
    // exactly at the node's depth becomes upper and gives its direction unchanged.
    for (int i = 0; i < fSurveyCnt; ++i) {
        const TSurveyRec &s = Survey[size_t(i)];
        if (s.Depth <= Node.Depth) {
            upper = &s;
        } else {
            lower = &s;
            break;
        }
    }
    if (!upper && !lower)
        throw Exception(QStringLiteral("Error: No survey points"));
    // Beyond the last station its direction is held, and before the first one the first's.
    if (!lower || !upper) {
        const TSurveyRec &only = upper ? *upper : *lower;
        Node.Azimuth = only.Azimuth;
        Node.Inclination = only.Inclination;
        return;
    }
    const double du = Node.Depth - upper->Depth;
    const double dl = Node.Depth - lower->Depth;
    double azU = upper->Azimuth;
    double azL = lower->Azimuth;
    // An azimuth means nothing on a vertical station, so it borrows its neighbour's; otherwise the
    // path would swing towards an arbitrary bearing.
    if (IsVertical(upper->Inclination))
        azU = azL;
    if (IsVertical(lower->Inclination))
        azL = azU;
    // Averages across north the short way round: 350 and 10 become 350 and 370, so midway gives
    // 360 rather than 180.
    if (std::fabs(azU - azL) > 180.0) {
        if (azU < azL)
            azU += 360.0;
        else
            azL += 360.0;
    }
    double az = InverseSquare(azU, du, azL, dl);
    while (az > 360.0)
        az -= 360.0;
    while (az < 0.0)
        az += 360.0;
    Node.Azimuth = az;
    Node.Inclination = InverseSquare(upper->Inclination, du, lower->Inclination, dl);
}

int TWorm::BuildWorm()
{
    int result = 0;
    if (fSurveyCnt == 0) {
        fOrientation = otVertical;
        Widen(fOrigin.x, fOrigin.y, fOrigin.z);
        Widen(fOrigin.x, fOrigin.y, fOrigin.z - TD);
    } else if (fSurveyCnt == 1) {
        fOrientation = otInclined;
        Widen(fOrigin.x, fOrigin.y, fOrigin.z);
        TWormRec end;
        Polar_To_Cartesian(fOrigin, TD, end);
        Widen(end.x, end.y, end.z);
        Survey.clear();
        fSurveyCnt = 0;
    } else {
        // The constructor raises an increment of 0 to Epsilon, so that case is refused here and
        // not when the object is made.
        if (fInc <= Epsilon)
            throw Exception(QStringLiteral("The value of the increment is too small"));
        // Counted as a double so that the limit is tested before the conversion to int, which a
        // huge quotient would overflow. TD 100 with step 30 gives 3 + 1 = 4 steps and 5 nodes, at
        // depths 0 to 120 from an origin at depth 0, so the path reaches past TD.
        const double steps = std::max(0.0, std::trunc(TD / fInc)) + 1.0;
        if (!(steps < double(MaxNodeCount)))
            throw Exception(QStringLiteral("The value of the increment is too small"));
        fOrientation = otDeviated;
        // Leading vertical stations take the azimuth of the first inclined one.
        int firstInclined = 0;
        while (firstInclined < fSurveyCnt && IsVertical(Survey[size_t(firstInclined)].Inclination))
            ++firstInclined;
        if (firstInclined > 0 && firstInclined < fSurveyCnt)
            for (int i = 0; i < firstInclined; ++i)
                Survey[size_t(i)].Azimuth = Survey[size_t(firstInclined)].Azimuth;
        const int n = int(steps);
        fWorm.assign(size_t(n) + 1, TWormRec{});
        // Drops the blank entries before the callback, so SurveyCount() is then the true number of
        // stations.
        Survey.resize(size_t(fSurveyCnt));
        if (OnAdjustAzimuths)
            OnAdjustAzimuths(*this);
        fWorm[0] = fOrigin;
        if (IsVertical(Survey[0].Inclination))
            fWorm[0].Azimuth = Survey[1].Azimuth;
        // The order matters: a node needs its depth before Interpolate can find its direction, and
        // its direction before the step to the next node. The whole step runs straight along the
        // direction at its upper end.
        for (int i = 0; i < n; ++i) {
            TWormRec &node = fWorm[size_t(i)];
            TWormRec &next = fWorm[size_t(i) + 1];
            Interpolate(node);
            Polar_To_Cartesian(node, fInc, next);
            Widen(next.x, next.y, next.z);
            next.Depth = node.Depth + fInc;
        }
        // The last node needs a direction but no step. This has to come before the stations are
        // cleared, as Interpolate raises without any.
        Interpolate(fWorm[size_t(n)]);
        Survey.clear();
        fSurveyCnt = 0;
        result = n;
    }
    fWormCreated = true;
    return result;
}

void TWorm::BracketDepth(double Depth, int &Upper, int &Lower) const
{
    // With nodes at depths 0, 10 and 20, depth 10 gives 1 and 1, 15 gives 1 and 2, 25 gives 2 and
    // -1, and -5 gives -1 and 0. Equal indexes thus mean the depth is on a node; Epsilon lets a
    // depth a hair past a node count as on it.
    const int count = int(fWorm.size());
    Upper = -1;
    for (int i = 0; i < count && fWorm[size_t(i)].Depth <= Depth; ++i)
        Upper = i;
    Lower = -1;
    for (int i = count - 1; i >= 0; --i) {
        const double d = fWorm[size_t(i)].Depth;
        if (d >= Depth || std::fabs(d - Depth) <= Epsilon)
            Lower = i;
        else
            break;
    }
}

void TWorm::BracketElevation(double Elevation, int &Upper, int &Lower) const
{
    // The same search on z, with the comparisons turned round because elevation falls as depth
    // grows. The two answers are neighbours only where z falls from node to node.
    const int count = int(fWorm.size());
    Upper = -1;
    for (int i = 0; i < count && fWorm[size_t(i)].z >= Elevation; ++i)
        Upper = i;
    Lower = -1;
    for (int i = count - 1; i >= 0; --i) {
        const double z = fWorm[size_t(i)].z;
        if (z <= Elevation || std::fabs(z - Elevation) <= Epsilon)
            Lower = i;
        else
            break;
    }
}

// Outside the nodes a path goes on straight along its end node's direction.
double TWorm::Depth_To_Elevation(double Depth) const
{
    if (fOrientation == otInclined)
        return fOrigin.z - Depth * std::sin(Radians(std::fabs(fOrigin.Inclination)));
    if (fOrientation == otVertical || fWorm.empty())
        return fOrigin.z - Depth;
    int upper, lower;
    BracketDepth(Depth, upper, lower);
    if (upper >= 0 && upper == lower)
        return fWorm[size_t(upper)].z;
    if (upper >= 0 && lower >= 0) {
        const TWormRec &u = fWorm[size_t(upper)];
        const TWormRec &l = fWorm[size_t(lower)];
        return LinearWeight(u.z, std::fabs(Depth - u.Depth), l.z, std::fabs(Depth - l.Depth));
    }
    // Only one side was found, so the depth is above the first node or below the last. From an end
    // node at depth 120, z -110 and inclination -30, depth 130 gives -110 + 10 * -0.5 = -115.
    const TWormRec &end = fWorm[size_t(upper >= 0 ? upper : lower)];
    return end.z + (Depth - end.Depth) * std::sin(Radians(end.Inclination));
}

double TWorm::Elevation_To_Depth(double Elevation) const
{
    if (fOrientation == otInclined) {
        const double s = std::sin(Radians(std::fabs(fOrigin.Inclination)));
        const double dz = std::fabs(Elevation - fOrigin.z);
        // Inclination -30 and an elevation 50 below the origin give 50 / 0.5 = 100. A horizontal
        // hole has no such quotient and answers the height difference itself.
        return std::fabs(s) <= Epsilon ? dz : dz / s;
    }
    if (fOrientation == otVertical || fWorm.empty())
        return fOrigin.z - Elevation;
    int upper, lower;
    BracketElevation(Elevation, upper, lower);
    if (upper >= 0 && upper == lower)
        return fWorm[size_t(upper)].Depth;
    if (upper >= 0 && lower >= 0) {
        const TWormRec &u = fWorm[size_t(upper)];
        const TWormRec &l = fWorm[size_t(lower)];
        return LinearWeight(u.Depth, std::fabs(Elevation - u.z), l.Depth, std::fabs(Elevation - l.z));
    }
    const TWormRec &end = fWorm[size_t(upper >= 0 ? upper : lower)];
    const double s = std::sin(Radians(end.Inclination));
    if (std::fabs(s) <= Epsilon)
        return end.Depth;  // a horizontal end never reaches another elevation
    // Inverse of the extension in Depth_To_Elevation: from depth 120, z -110 and inclination -30,
    // elevation -115 gives 120 + -5 / -0.5 = 130.
    return end.Depth + (Elevation - end.z) / s;
}

void TWorm::Depth_To_XYZ(double Depth, TWormRec &Rec) const
{
    // Above the origin the point lies straight over it, so depth -2 is 2 higher. The azimuth comes
    // from the first node that is not vertical, if there is one.
    if (Depth < 0.0) {
        Rec.Azimuth = fOrigin.Azimuth;
        Rec.Inclination = -90.0;
        for (size_t i = 1; i < fWorm.size(); ++i)
            if (!RoundsToVertical(fWorm[i].Inclination)) {
                Rec.Azimuth = fWorm[i].Azimuth;
                break;
            }
        Rec.x = fOrigin.x;
        Rec.y = fOrigin.y;
        Rec.z = fOrigin.z - Depth;
        Rec.Depth = Depth;
        return;
    }
    // Unlike Depth_To_Elevation, this does not extend a deviated path past its last node, and
    // Rec.Depth then holds the limited depth.
    if (fOrientation == otDeviated && !fWorm.empty())
        Depth = std::min(Depth, fWorm.back().Depth);
    if (fOrientation == otInclined) {
        Rec.Azimuth = fOrigin.Azimuth;
        Rec.Inclination = fOrigin.Inclination;
        Polar_To_Cartesian(fOrigin, Depth, Rec);
    } else if (fOrientation == otVertical || fWorm.empty()) {
        Rec = fOrigin;
        Rec.z = fOrigin.z - Depth;
    } else {
        int b = 0;
        for (size_t i = 0; i < fWorm.size() && fWorm[i].Depth <= Depth; ++i)
            b = int(i);
        int upper, k;
        BracketDepth(Depth, upper, k);
        if (k < 0)
            k = b;
        const TWormRec &nb = fWorm[size_t(b)];
        const TWormRec &nk = fWorm[size_t(k)];
        // The direction is that of the node at or above the depth, not a blend of two.
        Rec.Azimuth = nb.Azimuth;
        Rec.Inclination = nb.Inclination;
        // A vertical stretch reports the azimuth the hole takes where it first turns away further
        // down, and keeps its own if it never does.
        if (RoundsToVertical(nb.Inclination))
            for (size_t i = size_t(k); i < fWorm.size(); ++i)
                if (!RoundsToVertical(fWorm[i].Inclination)) {
                    Rec.Azimuth = fWorm[i].Azimuth;
                    break;
                }
        // The fraction of a step past nb, which relies on the nodes being fInc apart. With step
        // 10, depth 25 lies 0.5 of the way from node 2 to node 3.
        const double f = (Depth - nb.Depth) / fInc;
        if (std::fabs(f) < 0.001) {
            Rec.x = nb.x;
            Rec.y = nb.y;
            Rec.z = nb.z;
        } else {
            Rec.x = nb.x + (nk.x - nb.x) * f;
            Rec.y = nb.y + (nk.y - nb.y) * f;
            Rec.z = nb.z + (nk.z - nb.z) * f;
        }
        // Clears rounding residue: the cosine of -90 degrees comes out as a tiny number and not as
        // zero.
        for (double *c : {&Rec.x, &Rec.y, &Rec.z})
            if (std::fabs(*c) < 1e-6)
                *c = 0.0;
    }
    Rec.Depth = Depth;
}

TWormRec TWorm::GetWormRec(int Index) const
{
    if (Index < 0 || Index >= int(fWorm.size()))
        IndexError(Index);
    return fWorm[size_t(Index)];
}

TSurveyRec TWorm::GetSurveyRec(int Index) const
{
    // Checked against the storage, so an index past the last station but inside the storage
    // answers a blank record. After a build the storage is empty and any index raises.
    if (Index < 0 || Index >= int(Survey.size()))
        IndexError(Index);
    return Survey[size_t(Index)];
}

void TWorm::SetSurveyRec(int Index, const TSurveyRec &Value)
{
    if (Index >= 0 && Index < int(Survey.size()))
        Survey[size_t(Index)] = Value;
}

int TWorm::Add_Worm_Rec(const TWormRec &Node)
{
    // One added station already grows the storage to 100, so stations still waiting for a build
    // are dropped here.
    if (Survey.size() >= 2) {
        Survey.clear();
        fSurveyCnt = 0;
    }
    fOrientation = otDeviated;
    fWorm.push_back(Node);
    Widen(Node.x, Node.y, Node.z);
    // A node at depth 0 gives the origin its direction but not its position.
    if (std::fabs(Node.Depth) <= Epsilon) {
        fOrigin.Azimuth = Node.Azimuth;
        fOrigin.Inclination = Node.Inclination;
    }
    return int(fWorm.size()) - 1;
}

void TWorm::Convert_Worm(double ZConvert, const xyz_type &Orig, double StickupH)
{
    for (TWormRec &node : fWorm) {
        // Scaled first, then shifted: x 10 with factor 0.5 and Orig.X 100 becomes 105.
        node.x = node.x * ZConvert + Orig.X;
        node.y = node.y * ZConvert + Orig.Y;
        node.z = node.z * ZConvert + Orig.Z;
        node.Depth *= ZConvert;
    }
    // The origin is replaced, not scaled, so it agrees with the first node only if the path was
    // built from 0, 0, 0.
    fOrigin.x = Orig.X;
    fOrigin.y = Orig.Y;
    fOrigin.z = Orig.Z;
    Stickup = StickupH;
    // The step must scale with the node depths, because Depth_To_XYZ divides by it.
    fInc *= ZConvert;
    TD *= ZConvert;
    // The corners keep their roles only for a positive factor; a negative one would swap minimum
    // and maximum.
    for (xyz_type *corner : {&fMin, &fMax}) {
        corner->X = corner->X * ZConvert + Orig.X;
        corner->Y = corner->Y * ZConvert + Orig.Y;
        corner->Z = corner->Z * ZConvert + Orig.Z;
    }
}

void TWorm::Get_XYZ_Max(xyz_type &Value) const
{
    Value = fMax;
}
void TWorm::Get_XYZ_Min(xyz_type &Value) const
{
    Value = fMin;
}

void TWorm::Get_XYZ_Max(TWormRec &Value) const
{
    // Only the position is written; Value keeps its depth and direction.
    Value.x = fMax.X;
    Value.y = fMax.Y;
    Value.z = fMax.Z;
}

void TWorm::Get_XYZ_Min(TWormRec &Value) const
{
    Value.x = fMin.X;
    Value.y = fMin.Y;
    Value.z = fMin.Z;
}
