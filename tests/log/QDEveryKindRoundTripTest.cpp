// Every kind of compiled object that a compiled-log file can name, with
// settings away from their defaults, drawn on every page of a log, saved to a
// ".QDT8" stream, loaded and drawn again. The two drawings of each object must
// be the same, so a setting the file loses shows as a difference. The kinds
// come from the class registry: a registered kind without an object in the
// log fails the test, so a new kind cannot be added without being covered.

#include "log/CompiledLogFixture.h"
#include "log/QDBaseList.h"
#include "log/QDBodyScale.h"
#include "log/QDClassRegistry.h"
#include "log/QDHeaderLegend.h"
#include "log/QDPrimitives.h"
#include "log/QDStreamBytes.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"

#include <QSet>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

TQDLegend &AddLegend(TQDBaseList &log, DesignType kind, const TRect &bound)
{
    auto &legend = AddObject<TQDLegend>(log, liHeaderR, bound);
    legend.PType = kind;
    legend.Title1 = QStringLiteral("Sample");
    legend.min = 1;
    legend.max = 9;
    legend.Graphic = true;
    legend.Border = true;
    legend.FontMM = MakeFont("Arial", 7);
    legend.Pen() = {clNavy, 2, psSolid};
    return legend;
}

TQDPolygon &AddTriangle(TQDBaseList &log, int left, TQDFillType fill)
{
    auto polygon = std::make_unique<TQDPolygon>();
    polygon->AddPoint(left, 7000);
    polygon->AddPoint(left + 800, 7000);
    polygon->AddPoint(left + 400, 7600);
    polygon->FillType = fill;
    TQDPolygon &ref = *polygon;
    log.Add(std::move(polygon));
    return ref;
}

// The log of BuildLog and EveryColumn, the keywords the columns name, an
// object of the base class, and the settings those leave at their defaults:
// legend sample rows (a curve's line and symbols, a hatched bar, a colour
// ramp), a scale bar without its axis line, and filled polygons.
void BuildEveryKindLog(TQDBaseList &log)
{
    BuildLog(log);
    TKeyList &keywords = *log.Header().KeyWordList;
    keywords.AddKeyWord(QStringLiteral("SAND"), 1, 3, 0x00FFFF, 0, 60, true, 1, 1.0, true);
    keywords.AddKeyWord(QStringLiteral("CLAY"), 1, 3, 0xFF8080, 0, 100, false, 1, 1.0, true);
    keywords.AddKeyWord(QStringLiteral("upper"), 1, 3, 0x00FF00, 0, 100, true, 1, 1.0, true);
    for (auto &column : EveryColumn()) {
        if (auto *scale = dynamic_cast<TQDScaleBar *>(column.get()))
            scale->HideAxis = true;
        log.Add(std::move(column));
    }
    log.Add(std::make_unique<TQDBase>());

    auto &curve = AddLegend(log, ldCurve, {500, 2500, 2500, 3400});
    curve.Style = 5;  // line and symbols
    curve.Symbol = csTriCross;
    curve.SymbolColor = clRed;
    curve.SymbolSize = 8;
    auto &hatched = AddLegend(log, ldHistogram, {3000, 2500, 5000, 3400});
    hatched.BarBrushStyle = bsDiagCross;
    hatched.BarBrushColor = clGreen;
    auto &ramp = AddLegend(log, ldHistogram, {5500, 2500, 7500, 3400});
    ramp.ValColor = true;
    ramp.MinColor = clYellow;
    ramp.MaxColor = clPurple;

    auto &stock = AddTriangle(log, 2000, TQDFillType::ftStock);
    stock.SetBrushStyle(bsFDiagonal);
    stock.SetBrushColor(clTeal);
    auto &patterned = AddTriangle(log, 3000, TQDFillType::ftHalvorix);
    patterned.HXPattern = MakePatternRec(1, 1.5, clWhite, clMaroon, 1);
}

// Every page as a view shows them, drawing only the object at index i.
std::vector<std::string> DrawOnly(TQDBaseList &log, int i, int dpi)
{
    TQDBaseList alone(false);
    alone.AddSelected(log.Items(i));
    log.Items(i)->SetSelected(false);
    return DrawAllPages(log.Header(), alone, dpi);
}

::testing::AssertionResult SameDrawing(const std::vector<std::string> &before, const std::vector<std::string> &after)
{
    for (size_t i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i])
            return ::testing::AssertionFailure()
                   << "primitive " << i << " was\n  " << before[i] << "\nand is\n  " << after[i];
    if (before.size() != after.size())
        return ::testing::AssertionFailure() << before.size() << " primitives before, " << after.size() << " after";
    return ::testing::AssertionSuccess();
}

class EveryKindRoundTrip : public LogTest {};

TEST_F(EveryKindRoundTrip, EveryRegisteredKindHasAnObjectInTheLog)
{
    TQDBaseList log(true);
    BuildEveryKindLog(log);
    QSet<QString> present;
    for (int i = 0; i < log.Count(); ++i)
        present.insert(log.Items(i)->ClassName());
    for (const QString &name : TQDClassRegistry::instance().ClassNames())
        EXPECT_TRUE(present.contains(name)) << name.toStdString() << " has no object in the log";
}

TEST_F(EveryKindRoundTrip, EveryObjectDrawsAlikeAfterASaveAndALoad)
{
    for (TPageStyle style : {psPaged, psContinuous}) {
        TQDBaseList log(true);
        BuildEveryKindLog(log);
        log.Header().PageStyle = style;
        const QByteArray bytes = SaveToBytes(log);
        TQDBaseList loaded(true);
        LoadFromBytes(loaded, bytes);
        ASSERT_EQ(loaded.Count(), log.Count());

        for (int i = 0; i < log.Count(); ++i) {
            const std::string name = log.Items(i)->ClassName().toStdString();
            SCOPED_TRACE("object " + std::to_string(i) + ", " + name + (style == psPaged ? ", paged" : ", continuous"));
            ASSERT_EQ(loaded.Items(i)->ClassName().toStdString(), name);
            for (int dpi : {96, 300}) {
                const auto before = DrawOnly(log, i, dpi);
                if (name != "TQDBase") {  // the base class draws nothing
                    EXPECT_FALSE(before.empty()) << "at " << dpi << " dpi";
                }
                EXPECT_TRUE(SameDrawing(before, DrawOnly(loaded, i, dpi))) << "at " << dpi << " dpi";
            }
        }
        // What was read is all that was written: saved again, the file is the same.
        EXPECT_EQ(Spaced(SaveToBytes(loaded)), Spaced(bytes));
    }
}

// Records as a log saved without the sample row, the axis switch and the
// polygon fill holds them: the objects load with the settings they had then.
TEST_F(EveryKindRoundTrip, LogsSavedWithoutTheNewerSettingsLoadWithTheirDefaults)
{
    TQDLegend legend;
    legend.LocID = liHeader1;
    TQDScaleBar scale;
    TQDPolygon polygon;
    for (TPoint p : {TPoint{0, 0}, TPoint{100, 0}, TPoint{0, 100}})
        polygon.AddPoint(p.X, p.Y);

    const struct {
        TQDBase *object;
        std::function<void(TQDWriter &)> writeOwnPart;
        std::function<void(const TQDBase &)> check;
    } cases[] = {
        {&legend,
         [&](TQDWriter &w) {
             legend.TQDHeaderRectangle::Save(w);
             w.SaveInteger(TQDFlag::qdDType, ldHistogram);
             w.SaveBoolean(TQDFlag::qdGraphic, true);
         },
         [](const TQDBase &o) {
             const auto &back = static_cast<const TQDLegend &>(o);
             EXPECT_EQ(back.PType, ldHistogram);
             EXPECT_EQ(back.Style, 0);
             EXPECT_EQ(back.Symbol, csSqSolid);
             EXPECT_EQ(back.SymbolSize, 0);
             EXPECT_EQ(back.BarBrushStyle, bsSolid);
             EXPECT_EQ(back.BarBrushColor, clBlack);
             EXPECT_FALSE(back.ValColor);
         }},
        {&scale,
         [&](TQDWriter &w) {
             scale.TQDBodyRect::Save(w);
             w.SaveFloat(TQDFlag::qdMajorInc, 10);
         },
         [](const TQDBase &o) {
             const auto &back = static_cast<const TQDScaleBar &>(o);
             EXPECT_EQ(back.MajTickInc, 10);
             EXPECT_FALSE(back.HideAxis);
         }},
        {&polygon, [&](TQDWriter &w) { polygon.TQDPolyline::Save(w); },
         [](const TQDBase &o) {
             const auto &back = static_cast<const TQDPolygon &>(o);
             EXPECT_EQ(back.Count(), 3);
             EXPECT_EQ(back.FillType, TQDFillType::ftNone);
             EXPECT_EQ(back.HXPattern.Number, 0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.object->ClassName().toStdString());
        const QByteArray record = WriteBytes([&](TQDWriter &w) {
            c.writeOwnPart(w);
            w.SaveFlag(TQDFlag::qdEnd);
        });
        ReadFrom(record, [&](TQDReader &r) {
            auto back = TQDClassRegistry::instance().CreateObjectByName(r.ReadString());
            ASSERT_TRUE(back->Load(r));
            EXPECT_EQ(r.Remaining(), 0);
            c.check(*back);
        });
    }
}

// The tags a saved object holds, in the order written.
template <class T>
struct TagSpy : T {
    std::vector<TQDFlag> seen;
    void LoadProperty(TQDFlag flag, TQDReader &reader) override
    {
        seen.push_back(flag);
        T::LoadProperty(flag, reader);
    }
};

template <class T>
std::vector<TQDFlag> SavedTags(T &object)
{
    const QByteArray record = WriteBytes([&](TQDWriter &w) {
        object.Save(w);
        w.SaveFlag(TQDFlag::qdEnd);
    });
    TagSpy<T> spy;
    ReadFrom(record, [&](TQDReader &r) {
        r.ReadString();
        spy.Load(r);
    });
    return spy.seen;
}

// The sample row, the axis switch and the polygon fill came after the file
// version: an object that keeps them at their defaults is written without
// their tags, so a reader that stops at a tag it does not know still reads
// it; a setting away from its default is written.
TEST_F(EveryKindRoundTrip, NewerTagsAreWrittenOnlyAwayFromTheirDefaults)
{
    const std::vector<TQDFlag> sampleTags = {TQDFlag::qdCrvSym,      TQDFlag::qdSymColor,    TQDFlag::qdSymSize,
                                             TQDFlag::qdBrushStyle1, TQDFlag::qdBrushColor1, TQDFlag::qdValColor};
    const auto holdsAny = [](const std::vector<TQDFlag> &tags, const std::vector<TQDFlag> &wanted) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&](TQDFlag f) { return std::find(tags.begin(), tags.end(), f) != tags.end(); });
    };
    const auto holds = [](const std::vector<TQDFlag> &tags, TQDFlag f) {
        return std::find(tags.begin(), tags.end(), f) != tags.end();
    };

    TQDLegend legend;
    legend.LocID = liHeader1;
    EXPECT_FALSE(holdsAny(SavedTags(legend), sampleTags));
    legend.SymbolColor = clRed;
    legend.ValColor = true;
    const std::vector<TQDFlag> legendTags = SavedTags(legend);
    EXPECT_TRUE(holds(legendTags, TQDFlag::qdSymColor));
    EXPECT_TRUE(holds(legendTags, TQDFlag::qdValColor));
    EXPECT_FALSE(holds(legendTags, TQDFlag::qdCrvSym));

    TQDScaleBar scale;
    EXPECT_FALSE(holds(SavedTags(scale), TQDFlag::qdHideAxis));
    scale.HideAxis = true;
    EXPECT_TRUE(holds(SavedTags(scale), TQDFlag::qdHideAxis));

    TQDPolygon polygon;
    for (TPoint p : {TPoint{0, 0}, TPoint{100, 0}, TPoint{0, 100}})
        polygon.AddPoint(p.X, p.Y);
    EXPECT_FALSE(holdsAny(SavedTags(polygon), {TQDFlag::qdFill, TQDFlag::qdPattern}));
    polygon.FillType = TQDFillType::ftStock;
    EXPECT_TRUE(holds(SavedTags(polygon), TQDFlag::qdFill));
}

}  // namespace
