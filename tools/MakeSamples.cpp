// Builds the sample projects the program ships in share/quendal8/Samples: for
// each of three invented boreholes a data file, a log design and a command
// file that compiles it headless:
//
//   MW-3       a water well: lithology, descriptions, well construction and
//              water levels ("Lithology1.LDFX8", the settings' default design)
//   GB-12      a geotechnical borehole: samples, lithology, descriptions and
//              standard penetration test blow counts as bars and values
//   Kestrel-1  a deep well: gamma ray, resistivity, density and neutron
//              curves, lithology, a deviation survey and dipmeter tadpoles;
//              its logs and survey also as a LAS file (Kestrel-1.las)
//
// Beside them the AGS sample: GB-14 and GB-15 of the same site in an AGS 4
// file (Harrowgate-Bridge.ags) and an AGS 3.1 file, an import template for
// each and a design that draws the tables its import makes
// ("GeotechnicalAGS.LDFX8").
//
// The three boreholes are also written into a project database of the
// folder (Samples.sqlite), so the project tree lists them and a borehole can
// be opened from and written to a project database right away.
//
// Every number here is made up; the curves come from a small deterministic
// generator, so the files are the same at every build:
//
//     MakeSamples <samples folder> <keyword table>

#include "samples/HarrowgateBridge.h"
#include "data/BoreholeUnits.h"
#include "data/DataLoader.h"
#include "projectdb/DbDataLoader.h"
#include "projectdb/DbLoaderState.h"
#include "projectdb/ProjectDbSchema.h"
#include "projectdb/TransferOptions.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "design/XLDFHeader.h"
#include "design/ldBarColumns.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "design/ldLithColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "exchange/ULASExport.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "resources/Key99.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// ===========================================================================
// Data
// ===========================================================================

class DataBuilder {
public:
    // Elevation fills both the Elevation and the Collar cell, which suits a borehole measured from
    // ground level. A well measured from a point above the ground replaces Collar through Data()
    // afterwards, as MakeDeepWell does.
    DataBuilder(const QString &name, double top, double base, double elevation, double easting, double northing)
    {
        m_data.Name = name;
        m_data.TopDepth = top;
        m_data.BaseDepth = base;
        m_data.Elevation = elevation;
        m_data.Collar = elevation;
        m_data.Easting = easting;
        m_data.Northing = northing;
        // A fixed date instead of today's, so the saved data file does not depend on the day of
        // the build.
        m_data.LastModified = EncodeDate(2024, 3, 1);
    }

    TQDDataModule &Data() { return m_data; }

    // Creates a table in the module and returns it for filling. List has to be a type that the
    // list made for this kind really has, because the cast's result is dereferenced at once; the
    // calls here keep the default base type, which is enough for AddData.
    template <class List = TBaseDataList>
    List &Table(const QString &name, TQDData kind)
    {
        return *dynamic_cast<List *>(m_data.AddNewList(name, QString(), kind));
    }

    // The reference is taken before the pointer moves into the table, and it stays good because
    // the move hands over the heap object without relocating it. The row therefore joins its table
    // blank, and the caller fills its cells afterwards. Ownership lies with the table.
    template <class Item>
    Item &Row(TBaseDataList &table)
    {
        auto item = std::make_unique<Item>();
        Item &row = *item;
        table.AddData(std::move(item));
        return row;
    }

    // Writes the title block entries, numbering them from 0 in the order given. The first member
    // of each pair is the entry name that DesignBuilder::Field looks for, so a renamed entry needs
    // the same change in the design. The module's depth unit is also set here, so a new borehole
    // needs this call even if it has few texts.
    void Texts(const std::vector<std::pair<const char *, QString>> &entries)
    {
        TBaseDataList &table = Table(QString(), qdText);
        int order = 0;
        for (const auto &[field, text] : entries)
            table.AddData(
                std::make_unique<TEditData>(QStringLiteral("Edit-Text"), QString::fromUtf8(field), text, order++));
        // Every sample borehole is measured in metres.
        SetModuleDepthUnit(m_data, tuMeters);
    }

    // Adds a row through Row and sets its two depths; the remaining cells are left to the caller.
    // Top and base are taken as given, without a check that top lies above base.
    template <class Item>
    Item &Interval(TBaseDataList &table, double top, double base)
    {
        Item &row = Row<Item>(table);
        Real(row.Top, top);
        Real(row.Base, base);
        return row;
    }

    // The key is a keyword name, spelled as in the name lists given to PatternLegend, which looks
    // its patterns up by that name. The description is free text.
    void Lith(TBaseDataList &table, double top, double base, const char *key, const char *description)
    {
        auto &row = Interval<TLithologyData>(table, top, base);
        row.Key = QString::fromUtf8(key);
        row.Description = QString::fromUtf8(description);
    }

    // Static and public, so code outside the builder can fill a cell of a row it got from Row or
    // Interval in the same way. The value is stored marked as a real number.
    static void Real(TFloatValue &cell, double value) { cell.SetValue(value, fkReal); }

private:
    TQDDataModule m_data;
};

// A value rounded to the decimals it is given with.
double RoundTo(double value, int decimals)
{
    // Scales, rounds to a whole number and scales back: 2.4567 with 2 decimals becomes 245.67,
    // then 246, then 2.46. std::round takes halves away from zero, so negative values round
    // symmetrically to positive ones.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// A small deterministic generator of smooth noise.
class Noise {
public:
    // Equal seeds give equal sequences. The arithmetic is unsigned, so the product wraps modulo
    // 2^32 by definition of the language and gives the same start on every platform.
    explicit Noise(uint32_t seed) : m_state(seed * 2654435761u + 97u) {}
    double Uniform()  // -1 .. 1
    {
        // One step of a linear congruential generator, modulo 2^32 by unsigned wrap-around. Each
        // call advances the state, so one draw more or less changes every later value of the same
        // generator and with it the sample files.
        m_state = m_state * 1664525u + 1013904223u;
        // Drops the low 8 bits, which are the least random ones in a generator with a power-of-two
        // modulus, and maps the remaining 24 to a range that includes -1 but not 1. A shifted
        // state of 2^23, half the range, gives 0.5 * 2 - 1 = 0.
        return double(m_state >> 8) / double(1u << 24) * 2.0 - 1.0;
    }
    // A value that wanders: each step moves part of the way to a new random target.
    double Walk(double step)
    {
        // With a step of 0 to 1 the new level lies between the old one and the target, so the walk
        // stays within -1 to 1 and callers can scale it to a known amplitude. With step 0.5, a
        // level of 0 and a draw of 0.8 give 0.4; a following draw of -0.6 gives -0.1.
        m_level += (Uniform() - m_level) * step;
        return m_level;
    }

private:
    uint32_t m_state;
    double m_level = 0.0;
};

// ===========================================================================
// Designs
// ===========================================================================

constexpr int U = 1000;  // design units per inch

int Units(double inches)
{
    // Rounds instead of truncating, because decimal inches are seldom exact in binary and a
    // truncated product could end one unit short. 0.25 inches become 250 units.
    return int(std::lround(inches * U));
}

// Bold is added to the style set only on request; the other style flags keep the defaults of
// TFont.
TFont Font(int points, bool bold = false, TColor color = clBlack, const char *name = "Arial")
{
    TFont font;
    font.Name = QString::fromUtf8(name);
    font.SetSize(points);
    font.Color = color;
    if (bold)
        font.Style.Include(fsBold);
    return font;
}

// Assembles one design in a controller it owns. Callers give positions in inches and the methods
// convert them, with most item setters returning a reference so that a caller can override the
// defaults just applied. Nothing reaches the disk before Save.
class DesignBuilder {
public:
    DesignBuilder() : m_controller(std::make_unique<TldController>())
    {
        TXLDFHeader &h = *m_controller->Header;
        // US letter in portrait: 8500 by 11000 units at 1000 units per inch. The frames of the
        // title block and footer run from 0.25 to 8.25 inches, which leaves a quarter inch on
        // either side.
        h.PageWidth = 8500;
        h.PageHeight = 11000;
        h.Inchs = true;
        h.Orientation = poPortrait;
    }

    TldController &Controller() { return *m_controller; }

    template <class T>
    T &Add(TLocId section, TRect place)
    {
        // The item is created with its list, controller and section, then handed to the list as a
        // raw pointer; the builder does not delete it. The returned reference must not be used
        // after the builder, and with it the controller, is gone.
        auto *item = new T(m_controller->OList.get(), m_controller.get(), section);
        item->Location = place;
        m_controller->OList->Add(item);
        return *item;
    }

    // A framed box (inches), optionally filled.
    TldRectangle &Box(TLocId section, double l, double t, double r, double b, int penWidth = 1, TColor fill = clNone)
    {
        auto &box = Add<TldRectangle>(section, {Units(l), Units(t), Units(r), Units(b)});
        box.ldPen.MakePen(psSolid, clBlack, penWidth, 0);
        // clNone serves as the marker for an unfilled box. Background still receives a definite
        // colour, white, in that case, so the marker itself is not stored as a fill colour.
        box.FillBG = fill != clNone;
        box.Background = fill == clNone ? clWhite : fill;
        return box;
    }

    void HLine(TLocId section, double l, double r, double y, int width = 1)
    {
        auto &line = Add<TldLine>(section, {Units(l), Units(y), Units(r), Units(y)});
        line.ldPen.MakePen(psSolid, clBlack, width, 0);
        // The end points are given twice, once as the item's rectangle, which has no height for a
        // horizontal line, and once here as the line itself. Both must be changed together.
        line.SetLine(Units(l), Units(y), Units(r), Units(y));
    }

    // The upright counterpart of HLine: x is fixed and the rectangle has no width. Its arguments
    // run x, top, bottom, whereas HLine takes left, right, y.
    void VLine(TLocId section, double x, double t, double b, int width = 1)
    {
        auto &line = Add<TldLine>(section, {Units(x), Units(t), Units(x), Units(b)});
        line.ldPen.MakePen(psSolid, clBlack, width, 0);
        line.SetLine(Units(x), Units(t), Units(x), Units(b));
    }

    // One line of text anchored at (x, y) inches: align 0 left, 1 centre, 2 right.
    template <class T = TldStaticText>
    T &Text(TLocId section, double x, double y, const QString &text, const TFont &font, int align = 0, int angle = 0)
    {
        // The rectangle is only a start of 10 by 10 units at the anchor. Its size is not computed
        // from the text here.
        auto &item = Add<T>(section, {Units(x), Units(y), Units(x) + 10, Units(y) + 10});
        item.Text = text;
        item.Font = font;
        item.TextAlign = align;
        item.Angle = angle;
        // SetLocPt takes the anchor in 96ths of an inch, not in the thousandths used by Location.
        // An x of 0.4 inches is 38.4 and is rounded to 38, so text positions have a grain of about
        // a hundredth of an inch. The text, font, alignment and angle are in place by the time it
        // is called.
        item.SetLocPt({int(std::lround(x * 96)), int(std::lround(y * 96))});
        return item;
    }

    // "Label:" and the data file's entry of that name beside it.
    void Field(double x, double y, const char *label, const char *entry, double valueOffset = 0.95)
    {
        // The label and the entry name are separate because they may differ: MW-3 shows \"Water
        // Level\" for the entry \"Static Level\". The value starts valueOffset inches right of the
        // label's own x, so a longer label needs a larger offset.
        Text(liHeader1, x, y, QString::fromUtf8(label) + u':', Font(7, true));
        auto &value = Text<TldEditText>(liHeader1, x + valueOffset, y, QStringLiteral("-"), Font(7));
        // The link to the data is this name alone; the dash is only the text the item starts with.
        // The name has to match one of those passed to DataBuilder::Texts or, for the AGS design,
        // one made by its import.
        value.EntName = QString::fromUtf8(entry);
    }

    // A body column between l and r inches.
    template <class T>
    T &Column(double l, double r)
    {
        // Only the left and right edges mean something here; top and bottom are both 0, since a
        // body column has no fixed height in the design. Equal edges are allowed and are used for
        // a plain vertical line.
        return Add<T>(liBody, {Units(l), 0, Units(r), 0});
    }

    // The title block shared by the three designs: company, title, fields.
    void TitleBlock(const QString &title, double height)
    {
        // The height is in inches and has to reach the bottom of the column headings below the
        // fields, 2.15 for the two shallow logs and 2.30 for the deep well. The frame is drawn
        // with a heavier pen than the lines inside it.
        Box(liHeader1, 0.25, 0.05, 8.25, height, 2);
        Text(liHeader1, 0.4, 0.13, QStringLiteral("BRINDLEWOOD GEOSCIENCE"), Font(11, true, RGB(20, 60, 120)));
        Text(liHeader1, 0.4, 0.36, QStringLiteral("Field and Borehole Services"), Font(7, false, RGB(20, 60, 120)));
        Text(liHeader1, 8.1, 0.13, title, Font(12, true), 2);
        Text(liHeader1, 8.1, 0.36, QStringLiteral("Page #P of #T"), Font(7), 2);
        HLine(liHeader1, 0.25, 8.25, 0.58, 1);
    }

    // Framed column headings between the x edges, a text per column.
    void Headings(const std::vector<double> &edges, const std::vector<QStringList> &titles, double top, double bottom)
    {
        // Expects at least one edge, in rising order from left to right, and one title more or
        // less per gap between edges: nine edges make eight columns. The box spans from the first
        // edge to the last.
        Box(liHeader1, edges.front(), top, edges.back(), bottom, 1, RGB(238, 242, 247));
        // Starts at the second edge and stops before the last, because the box already draws the
        // outer two. The test is written as i + 1 < size so that the unsigned arithmetic cannot
        // wrap below zero.
        for (size_t i = 1; i + 1 < edges.size(); ++i)
            VLine(liHeader1, edges[i], top, bottom);
        // Surplus columns without a title, or titles without a column, are passed over. An empty
        // string list leaves its cell blank, which the geotechnical design uses for the column
        // where it places its own text and scale.
        for (size_t i = 0; i + 1 < edges.size() && i < titles.size(); ++i) {
            const double centre = (edges[i] + edges[i + 1]) / 2;
            const QStringList &lines = titles[i];
            const double lineHeight = 0.13;
            // Centres the block of lines in the height of the box. Between 1.4 and 2.15 the middle
            // is 1.775, so two lines start at 1.645 and 1.775, and a single one starts at 1.71.
            double y = (top + bottom) / 2 - lines.size() * lineHeight / 2;
            for (const QString &line : lines) {
                Text(liHeader1, centre, y, line, Font(7, true), 1);
                y += lineHeight;
            }
        }
    }

    // A curve scale above its column: the curve's name, units, and its range.
    TldLegend &CurveLegend(const QString &table, double l, double r, double top, double bottom, const QString &title,
                           const QString &units, int decimals = 0)
    {
        auto &legend = Add<TldLegend>(liHeader1, {Units(l), Units(top), Units(r), Units(bottom)});
        // The table name is the link to the curve below; the scale's limits are not passed or set
        // in this method. The name given here has to be the one given to the column drawing that
        // table.
        legend.EntName = table;
        legend.Title1 = title;
        legend.Title2 = units;
        legend.Decimals = decimals;
        legend.Font1 = Font(7, true);
        legend.Font2 = Font(6);
        legend.FontMM = Font(6);
        legend.Border = true;
        legend.Graphic = true;
        return legend;
    }

    // The pattern legend of the footer, from keyword names.
    void PatternLegend(const TKeyList &keys, const QStringList &names, double l, double t, double r, double b,
                       int columns)
    {
        auto &legend = Add<TldPatternLegend>(liFooter1, {Units(l), Units(t), Units(r), Units(b)});
        legend.Title = QStringLiteral("Legend");
        legend.TitleFont = Font(7, true);
        legend.Font = Font(6);
        legend.Columns = columns;
        legend.RowHeight = 160;
        legend.RowMargin = 40;
        legend.ColumnMargin = 120;
        legend.Margins = {60, 50, 60, 50};
        legend.Frame = false;
        for (const QString &name : names) {
            // A name that the keyword table does not hold is left out of the legend without an
            // error, so a misspelt name shows up only as a missing row.
            const int index = keys.IndexOfName(name);
            if (index < 0)
                continue;
            const TKeyPattern &key = *keys.Items(index);
            TPatLegend row;
            row.Border = true;
            // The pattern is built from the keyword's own index, density, colours and line width,
            // so the legend swatch follows the keyword table instead of repeating its settings
            // here.
            row.PatRec = MakePatternRec(key.Index, key.Density, key.Background, key.Foreground, key.LineWidth);
            row.Caption = name;
            legend.Table.push_back(row);
        }
    }

    void Footer(const QString &note, double height)
    {
        Box(liFooter1, 0.25, 0.0, 8.25, height, 2);
        Text(liFooter1, 6.0, 0.1, QStringLiteral("Notes"), Font(7, true));
        // Given directly in design units: the note runs from 6.0 to 8.2 inches, to the right of
        // the pattern legends, which end at 5.9. With a height of 1.0 its bottom is 1000 - 40 =
        // 960, just inside the frame.
        auto &text = Add<TldStaticNote>(liFooter1, {6000, 240, 8200, Units(height) - 40});
        text.Text = note;
        text.Font = Font(6);
        text.Options = TNoteOptionsSet{};
        text.Margins = {0, 0, 0, 0};
    }

    bool Save(const QString &fn) { return m_controller->SaveFile(fn, true); }

private:
    std::unique_ptr<TldController> m_controller;
};

// Places a scale on a vertical axis line given in inches. The ticks point right by default, and
// callers change the returned scale where the axis closes a column on its right side. The survey
// name is needed only for the true vertical depth scale; the depth and elevation scales leave it
// out.
TldScalebar &DepthScale(DesignBuilder &d, double axis, TScaleBarType kind, double major, double minor,
                        const QString &survey = QString())
{
    auto &scale = d.Add<TldScalebar>(liBody, {});
    // The axis position is in 96ths of an inch, so 0.85 becomes 81.6 and is rounded to 82. It is
    // set before AxisLocation is asked for the rectangle, which replaces the empty one the scale
    // was added with.
    scale.Xpos = int(std::lround(axis * 96));
    scale.Location = scale.AxisLocation();
    scale.ScaleStyle = kind;
    scale.EntName = survey;
    scale.MajTickInc = major;
    scale.MinTickInc = minor;
    scale.MajTickLeft = 0;
    scale.MajTickRight = 12;
    scale.MinTickLeft = 0;
    scale.MinTickRight = 6;
    scale.LblLocation = llRight;
    scale.Font = Font(7);
    scale.Decimals = 0;
    return scale;
}

TldLithology &Lithology(DesignBuilder &d, const QString &table, double l, double r)
{
    auto &lith = d.Column<TldLithology>(l, r);
    lith.EntName = table;
    lith.Border = true;
    return lith;
}

// Normally given the same table as the Lithology column beside it, so patterns and texts come from
// the same rows. The keyword is printed with a colon in front of the description.
TldDescription &Description(DesignBuilder &d, const QString &table, double l, double r)
{
    auto &desc = d.Column<TldDescription>(l, r);
    desc.EntName = table;
    desc.Font = Font(7);
    desc.Margin = 0.05;
    desc.PlotKeyword = true;
    desc.PlotKeywordColon = true;
    desc.PlotDescription = true;
    desc.DrawLines = true;
    return desc;
}

// Adds one curve with the grid and border common to the deep well's tracks. The minimum is the
// value at the left edge and may be larger than the maximum, which gives a reversed scale as for
// the neutron curve. Where two curves share a track, the caller switches off the horizontal grid
// of the second.
TldCurve &Curve(DesignBuilder &d, const QString &table, double l, double r, double min, double max, TColor color,
                int width, bool linear = true)
{
    auto &curve = d.Column<TldCurve>(l, r);
    curve.EntName = table;
    curve.MinVal = min;
    curve.MaxVal = max;
    curve.Linear = linear;
    curve.ldPen.MakePen(psSolid, color, width, 0);
    curve.Border = true;
    curve.HorzGrid.plotted = true;
    curve.HorzGrid.linear = linear;
    // On the logarithmic scale the four major divisions are the four decades from 0.2 to 2000. A
    // logarithmic curve over another number of decades needs another count here.
    curve.HorzGrid.maj = linear ? 5 : 4;
    curve.HorzGrid.min = linear ? 10 : 9;  // two minor divisions per major one
    curve.HorzGrid.majPen.MakePen(psSolid, RGB(170, 170, 170), 1, 0);
    curve.HorzGrid.minPen.MakePen(psDot, RGB(200, 200, 200), 1, 0);
    curve.VertGrid.plotted = true;
    // These steps suit the 1400 m of the deep well, the one design that uses this helper. The
    // histogram of the geotechnical log, 15.5 m deep, sets its own steps of 1 and 0.5.
    curve.VertGrid.maj = 50;
    curve.VertGrid.min = 10;
    curve.VertGrid.majPen.MakePen(psSolid, RGB(170, 170, 170), 1, 0);
    curve.VertGrid.minPen.MakePen(psDot, RGB(210, 210, 210), 1, 0);
    curve.WrapStyle = 1;
    return curve;
}

// ===========================================================================
// MW-3: a water well
// ===========================================================================

void MakeWaterWell(const QString &folder, const TKeyList &keys)
{
    // The numbers given here are typed again as text below, such as the elevation and the total
    // depth, and nothing derives one from the other. Change both together, or the title block and
    // the scales will disagree.
    DataBuilder b(QStringLiteral("MW-3"), 0.0, 30.5, 112.40, 512340.0, 6204870.0);
    b.Texts({{"Project", QStringLiteral("Alder Flats Groundwater Survey")},
             {"Client", QStringLiteral("Brennock Valley Water Board")},
             {"Borehole", QStringLiteral("MW-3")},
             {"Site", QStringLiteral("Alder Flats, east paddock")},
             {"Drilled", QStringLiteral("12 - 14 May 2023")},
             {"Contractor", QStringLiteral("Tollan Drilling Ltd.")},
             {"Method", QStringLiteral("Sonic, 150 mm core")},
             {"Logged By", QStringLiteral("R. Okafor")},
             {"Elevation", QStringLiteral("112.40 m (ground)")},
             {"Coordinates", QStringLiteral("E 512 340   N 6 204 870")},
             {"Total Depth", QStringLiteral("30.5 m")},
             {"Static Level", QStringLiteral("5.12 m below ground, 16 May 2023")}});

    // The layers follow each other without gap or overlap from 0 to 30.5 m: each base is the next
    // top, and the last base is the depth of the borehole.
    TBaseDataList &lith = b.Table(QStringLiteral("Lithology"), qdLithology);
    b.Lith(lith, 0.0, 0.6, "Topsoil", "Dark brown organic silty topsoil with roots.");
    b.Lith(lith, 0.6, 3.2, "Silty Clay", "Firm, brown mottled grey, low plasticity, trace fine sand.");
    b.Lith(lith, 3.2, 7.9, "Sandy Gravel",
           "Loose to medium dense, fine to coarse subrounded gravel in coarse sand, brown. Wet below 5.1 m.");
    b.Lith(lith, 7.9, 12.4, "Medium Sand", "Medium dense, well sorted, grey-brown, occasional gravel lenses.");
    b.Lith(lith, 12.4, 14.0, "Silt", "Stiff, grey, laminated, slightly clayey. Confining layer.");
    b.Lith(lith, 14.0, 22.5, "Coarse Sand", "Dense, grey, clean, rounded quartz grains. Principal aquifer.");
    b.Lith(lith, 22.5, 26.0, "Sandy Gravel", "Dense, grey, subangular gravel with cobbles to 90 mm.");
    b.Lith(lith, 26.0, 30.5, "Shale", "Grey-green shale bedrock, weathered and fractured in the upper metre.");

    auto &well = b.Table(QStringLiteral("Well"), qdWellConstruction);
    struct WellRow {
        double top, base, inner, outer;
        const char *key, *text;
    };
    // Rows may share depths as long as they differ in radius. The fill around the pipe lies
    // between diameters 2.4 and 8.0 and the pipe itself between 0 and 2.4, so the screen from 15
    // to 21 m sits inside the filter pack from 14 to 22.5 m. Below 22.5 m there is no pipe, so the
    // backfill starts at diameter 0.
    const WellRow rows[] = {
        {0.0, 0.9, 2.4, 8.0, "Concrete", "Concrete surface pad and seal"},
        {0.9, 12.5, 2.4, 8.0, "Grout", "Cement-bentonite grout"},
        {12.5, 14.0, 2.4, 8.0, "Bentonite", "Bentonite chip seal"},
        {14.0, 22.5, 2.4, 8.0, "Filter Pack", "10-20 silica sand filter pack"},
        {22.5, 30.5, 0.0, 8.0, "Backfill", "Formation collapse"},
        {0.0, 15.0, 0.0, 2.4, "Blank Casing", "50 mm PVC riser, flush threaded"},
        {15.0, 21.0, 0.0, 2.4, "Screen", "50 mm PVC screen, 0.5 mm slot"},
        {21.0, 21.5, 0.0, 2.4, "Blank Casing", "Sump with end cap"},
    };
    for (const WellRow &r : rows) {
        auto &row = b.Interval<TWellConstructionData>(well, r.top, r.base);
        DataBuilder::Real(row.InnerDiam, r.inner);
        DataBuilder::Real(row.OuterDiam, r.outer);
        DataBuilder::Real(row.Offset, 0.0);
        row.Key = QString::fromUtf8(r.key);
        row.Description = QString::fromUtf8(r.text);
    }

    // Two dated readings: 5.40 m on the day drilling began and 5.12 m four days later. The second
    // is repeated as text in the \"Static Level\" entry above, so the two have to be kept equal.
    auto &water = b.Table(QStringLiteral("Water Level"), qdWaterLevel);
    auto &strike = b.Row<TWaterLevelData>(water);
    DataBuilder::Real(strike.Top, 5.40);
    strike.Key = QStringLiteral("Water");
    strike.SampleDate = EncodeDate(2023, 5, 12);
    auto &level = b.Row<TWaterLevelData>(water);
    DataBuilder::Real(level.Top, 5.12);
    level.Key = QStringLiteral("Water");
    level.SampleDate = EncodeDate(2023, 5, 16);
    // The design below refers to the data by table and entry names and does not need this file.
    // MakeProjectDatabase does: it reads the saved file back later, and the command file names it
    // too.
    SaveDataFile(folder + QStringLiteral("/MW-3.ldat8"), &b.Data());

    // The design: depth, lithology, descriptions, well, water, elevation.
    DesignBuilder d;
    d.TitleBlock(QStringLiteral("WATER WELL COMPLETION LOG"), 2.15);
    d.Field(0.4, 0.68, "Project", "Project");
    d.Field(0.4, 0.84, "Client", "Client");
    d.Field(0.4, 1.00, "Site", "Site");
    d.Field(0.4, 1.16, "Coordinates", "Coordinates");
    d.Field(3.5, 0.68, "Borehole", "Borehole", 0.8);
    d.Field(3.5, 0.84, "Drilled", "Drilled", 0.8);
    d.Field(3.5, 1.00, "Contractor", "Contractor", 0.8);
    d.Field(3.5, 1.16, "Method", "Method", 0.8);
    // The third row starts early enough for the longest value, the water level with its date.
    d.Field(5.6, 0.68, "Elevation", "Elevation", 0.85);
    d.Field(5.6, 0.84, "Total Depth", "Total Depth", 0.85);
    d.Field(5.6, 1.00, "Logged By", "Logged By", 0.85);
    d.Field(5.6, 1.16, "Water Level", "Static Level", 0.85);
    // The same edges come back as numbers in the body columns below, for instance 0.85 to 1.75 for
    // the lithology. Moving an edge means changing both places, or headings and columns no longer
    // line up.
    const std::vector<double> edges{0.25, 0.85, 1.75, 4.95, 6.95, 7.55, 8.25};
    d.Headings(edges,
               {{QStringLiteral("Depth"), QStringLiteral("(m)")},
                {QStringLiteral("Lithology")},
                {QStringLiteral("Description")},
                {QStringLiteral("Well Construction")},
                {QStringLiteral("Water"), QStringLiteral("Level")},
                {QStringLiteral("Elevation"), QStringLiteral("(m)")}},
               1.4, 2.15);

    // The axis is the right edge of the depth column, so the labels go to its left, into the
    // column from 0.25 to 0.85. The elevation scale further down stands on a left edge and has its
    // labels on the right.
    DepthScale(d, 0.85, sbDepth, 1.0, 0.2).LblLocation = llLeft;
    Lithology(d, QStringLiteral("Lithology"), 0.85, 1.75);
    Description(d, QStringLiteral("Lithology"), 1.75, 4.95);
    auto &wellColumn = d.Column<TldWellColumn>(4.95, 6.95);
    wellColumn.EntName = QStringLiteral("Well");
    // Equal to the largest outer diameter among the rows of the \"Well\" table, so the
    // construction fits the column's width.
    wellColumn.Diameter = 8.0;
    wellColumn.PlotText = true;
    wellColumn.Split = 45;
    wellColumn.Labels = Font(6);
    wellColumn.Leaders.MakePen(psSolid, RGB(90, 90, 90), 1, 0);
    auto &aquifer = d.Column<TldAquifer>(6.95, 7.55);
    aquifer.EntName = QStringLiteral("Water Level");
    aquifer.Pen.MakePen(psSolid, clBlue, 2, 0);
    aquifer.Foreground = clBlue;
    aquifer.Background = RGB(200, 225, 255);
    aquifer.Fill = TQDFillType::ftStock;
    auto &elevation = DepthScale(d, 7.55, sbElevation, 1.0, 0.2);
    elevation.LblLocation = llRight;
    // A column of no width that closes the log at its right edge. The elevation scale beside it is
    // an axis at 7.55 and brings no border at 8.25.
    d.Column<TldVertLine>(8.25, 8.25).ldPen.MakePen(psSolid, clBlack, 1, 0);

    d.Footer(QStringLiteral("Depths in metres below ground level. Water level measured with an electric dip meter "
                            "two days after development. Elevation from GNSS survey."),
             1.0);
    // Backfill and Blank Casing occur in the well column but are not listed here, so they get no
    // row in the legend. The twelve names fill four columns of three.
    d.PatternLegend(keys,
                    {QStringLiteral("Topsoil"), QStringLiteral("Silty Clay"), QStringLiteral("Sandy Gravel"),
                     QStringLiteral("Medium Sand"), QStringLiteral("Silt"), QStringLiteral("Coarse Sand"),
                     QStringLiteral("Shale"), QStringLiteral("Concrete"), QStringLiteral("Grout"),
                     QStringLiteral("Bentonite"), QStringLiteral("Filter Pack"), QStringLiteral("Screen")},
                    0.3, 0.05, 5.9, 0.95, 4);
    d.Save(folder + QStringLiteral("/Lithology1.LDFX8"));
}

// The table and entry names a geotechnical design draws from: those of
// GB-12 by default; the AGS sample design names the tables its import makes.
struct GeotechnicalNames {
    // The defaults are the names of the tables MakeGeotechnical creates. Renaming a table there
    // without changing it here would leave its column with nothing to draw.
    QString strata = QStringLiteral("Strata");         // lithology: patterns and descriptions
    QString blowCounts = QStringLiteral("SPT N");      // interval data: SPT N bars and values
    QString samples = QStringLiteral("Samples");       // point symbols
    QString sampleIds = QStringLiteral("Sample Ids");  // point texts; empty: no sample number column
    QString groundwater = QStringLiteral("Groundwater");
    // The title block's values, in the order of its labels.
    std::array<const char *, 12> fields = {"Project",    "Client", "Site",      "Coordinates", "Borehole",  "Drilled",
                                           "Contractor", "Method", "Elevation", "Total Depth", "Logged By", "Hammer"};
    // This default describes GB-12 itself, with the water strike at 2.30 m as in its data, so a
    // design for other data has to supply its own text.
    QString footer = QStringLiteral("B bulk, U undisturbed U100, S standard penetration test, W water sample. "
                                    "Groundwater struck at 2.30 m, rose to 2.05 m after 20 minutes.");
};

// Draws the layout shared by GB-12 and the AGS sample; what differs between them comes in through
// the names. An empty sampleIds changes the layout itself: the sample number column goes and the
// symbol column widens into its place.
void MakeGeotechnicalDesign(const QString &file, const TKeyList &keys, const GeotechnicalNames &names)
{
    DesignBuilder d;
    d.TitleBlock(QStringLiteral("BOREHOLE LOG"), 2.15);
    // Three columns of four fields: label, value offset, and the entry
    // that holds the value.
    static constexpr const char *labels[] = {"Project",   "Client",  "Site",       "Coordinates",
                                             "Borehole",  "Drilled", "Contractor", "Method",
                                             "Elevation", "Depth",   "Logged By",  "SPT Hammer"};
    static constexpr double columnX[] = {0.4, 3.9, 6.3};
    static constexpr double valueOffsets[] = {0.95, 0.8, 0.75};
    // The quotient f / 4 picks the column and the remainder f % 4 the row. For f = 6 that is
    // column 1 and row 2: \"Contractor\" at x 3.9 and y 0.68 + 0.32 = 1.00. The labels and
    // names.fields are matched by position alone, so an entry inserted in one needs its partner in
    // the other.
    for (int f = 0; f < 12; ++f)
        d.Field(columnX[f / 4], 0.68 + 0.16 * (f % 4), labels[f], names.fields[size_t(f)], valueOffsets[f / 4]);
    // Without sample numbers the sample column takes their place.
    const bool ids = !names.sampleIds.isEmpty();
    // Without the numbers, the symbols take the room up to 1.65, where the lithology begins, so no
    // gap stays in the body.
    const double samplesRight = ids ? 1.20 : 1.65;
    std::vector<double> edges{0.25, 0.75, 1.20, 1.65, 2.45, 5.35, 7.40, 7.80, 8.25};
    std::vector<QStringList> titles{{QStringLiteral("Depth"), QStringLiteral("(m)")},
                                    {QStringLiteral("Sam-"), QStringLiteral("ples")},
                                    {QStringLiteral("Sample"), QStringLiteral("No.")},
                                    {QStringLiteral("Legend")},
                                    {QStringLiteral("Description of Strata")},
                                    {},
                                    {QStringLiteral("N")},
                                    {QStringLiteral("Water")}};
    if (!ids) {
        // Removes the edge at 1.20 and, below, the title \"Sample No.\", both at index 2. Eight
        // edges and seven titles remain, so every later title still stands over its own column.
        // Removing only one of them would shift the headings.
        edges.erase(edges.begin() + 2);
        titles[1] = {QStringLiteral("Samples")};
        titles.erase(titles.begin() + 2);
    }
    d.Headings(edges, titles, 1.4, 2.15);
    // Fills the heading cell left blank in the titles above: the text stands in its upper part and
    // the scale takes the lower part, from 1.75 to 2.15.
    d.Text(liHeader1, (5.35 + 7.40) / 2, 1.52, QStringLiteral("SPT N-value"), Font(7, true), 1);
    auto &sptLegend =
        d.CurveLegend(names.blowCounts, 5.35, 7.40, 1.75, 2.15, QString(), QStringLiteral("blows / 300 mm"));
    // Overrides what CurveLegend has just switched on, since this table is drawn as bars and not
    // as a curve.
    sptLegend.Graphic = false;

    DepthScale(d, 0.75, sbDepth, 1.0, 0.25).LblLocation = llLeft;
    auto &symbols = d.Column<TldSymbolColumn>(0.75, samplesRight);
    symbols.EntName = names.samples;
    if (ids) {
        auto &numbers = d.Column<TldTextColumn>(1.20, 1.65);
        numbers.EntName = names.sampleIds;
        numbers.Font = Font(6);
        numbers.DepthAlign = 1;
    }
    Lithology(d, names.strata, 1.65, 2.45);
    Description(d, names.strata, 2.45, 5.35);
    auto &bars = d.Column<TldHistogram>(5.35, 7.40);
    bars.EntName = names.blowCounts;
    bars.minVal = 0;
    // The scale ends at 50, the highest blow count in GB-12 and the value at which the AGS sample
    // shows a refusal. With five major divisions each one stands for 10 blows, and each of the ten
    // minor ones for 5.
    bars.maxVal = 50;
    bars.ldBrush = {bsSolid, RGB(70, 110, 170)};
    bars.ldPen.MakePen(psSolid, RGB(30, 50, 90), 1, 0);
    bars.HorzGrid.plotted = true;
    bars.HorzGrid.maj = 5;
    bars.HorzGrid.min = 10;  // two minor divisions per major one
    bars.HorzGrid.majPen.MakePen(psSolid, RGB(170, 170, 170), 1, 0);
    bars.HorzGrid.minPen.MakePen(psDot, RGB(200, 200, 200), 1, 0);
    bars.VertGrid.plotted = true;
    bars.VertGrid.maj = 1;
    bars.VertGrid.min = 0.5;
    bars.VertGrid.majPen.MakePen(psSolid, RGB(190, 190, 190), 1, 0);
    bars.VertGrid.minPen.MakePen(psDot, RGB(215, 215, 215), 1, 0);
    // Reads the same table as the bars, so each bar has its count printed next to it. Blow counts
    // are whole numbers, hence no decimals.
    auto &values = d.Column<TldHistText>(7.40, 7.80);
    values.EntName = names.blowCounts;
    values.Font = Font(7, true);
    values.Decimals = 0;
    values.OpaqueBG = false;
    auto &aquifer = d.Column<TldAquifer>(7.80, 8.25);
    aquifer.EntName = names.groundwater;
    aquifer.Pen.MakePen(psSolid, clBlue, 2, 0);
    aquifer.Foreground = clBlue;
    aquifer.Background = RGB(200, 225, 255);
    aquifer.Fill = TQDFillType::ftStock;

    d.Footer(names.footer, 1.0);
    d.PatternLegend(keys,
                    {QStringLiteral("Made Ground"), QStringLiteral("Sandy Clay"), QStringLiteral("Silty Sand"),
                     QStringLiteral("Peat"), QStringLiteral("Sandy Gravel"), QStringLiteral("Clay"),
                     QStringLiteral("Mudstone")},
                    0.3, 0.05, 5.9, 0.95, 4);
    d.Save(file);
}

// ===========================================================================
// GB-12: a geotechnical borehole
// ===========================================================================

void MakeGeotechnical(const QString &folder, const TKeyList &keys)
{
    // As for MW-3, depth, elevation and coordinates appear again as text in the entries below and
    // have to agree with these numbers. The strata run without a gap from 0 to the same 15.5 m.
    DataBuilder b(QStringLiteral("GB-12"), 0.0, 15.5, 46.85, 433105.0, 5871260.0);
    b.Texts({{"Project", QStringLiteral("Harrowgate Road Bridge Replacement")},
             {"Client", QStringLiteral("Fenmoor County Highways")},
             {"Borehole", QStringLiteral("GB-12")},
             {"Site", QStringLiteral("North abutment, chainage 1+240")},
             {"Drilled", QStringLiteral("4 September 2023")},
             {"Contractor", QStringLiteral("Quarrel & Sons Site Investigation")},
             {"Method", QStringLiteral("Cable percussion, 150 mm")},
             {"Logged By", QStringLiteral("M. Ferris")},
             {"Elevation", QStringLiteral("46.85 m")},
             {"Coordinates", QStringLiteral("E 433 105   N 5 871 260")},
             {"Total Depth", QStringLiteral("15.5 m")},
             {"Hammer", QStringLiteral("Auto trip, ER 72 %")}});

    TBaseDataList &lith = b.Table(QStringLiteral("Strata"), qdLithology);
    b.Lith(lith, 0.0, 0.4, "Made Ground", "Dark brown sandy gravelly topsoil with brick fragments and roots.");
    b.Lith(lith, 0.4, 2.1, "Sandy Clay", "Soft becoming firm, brown, slightly gravelly sandy CLAY.");
    b.Lith(lith, 2.1, 4.6, "Silty Sand", "Loose, brown, silty fine to medium SAND with occasional shell.");
    b.Lith(lith, 4.6, 6.3, "Peat", "Very soft, dark brown, fibrous spongy PEAT. Strong organic odour.");
    b.Lith(lith, 6.3, 9.8, "Sandy Gravel",
           "Medium dense becoming dense, grey, sandy fine to coarse subrounded GRAVEL of flint.");
    b.Lith(lith, 9.8, 13.2, "Clay", "Stiff to very stiff, fissured, blue-grey CLAY with rare pyrite nodules.");
    b.Lith(lith, 13.2, 15.5, "Mudstone", "Weak, grey, thinly bedded MUDSTONE, recovered as gravel-size lithorelicts.");

    auto &spt = b.Table(QStringLiteral("SPT N"), qdInterval);
    // Pairs of the depth where a test starts and its blow count. The tests stand one metre apart,
    // and each has an SPT sample at the same depth in the list of samples below, so both lists
    // change together.
    const std::pair<double, double> blows[] = {{1.5, 4},   {2.5, 6},   {3.5, 8},   {4.5, 9},  {5.5, 2},
                                               {6.5, 18},  {7.5, 27},  {8.5, 34},  {9.5, 41}, {10.5, 22},
                                               {11.5, 26}, {12.5, 31}, {13.5, 46}, {14.5, 50}};
    // Each test becomes an interval of 0.45 m, the usual length of the drive: the first runs from
    // 1.5 to 1.95 m with a count of 4. The interval gives the bar its extent along the depth.
    for (const auto &[depth, n] : blows)
        DataBuilder::Real(b.Interval<TIntervalData>(spt, depth, depth + 0.45).Value, n);

    auto &samples = b.Table(QStringLiteral("Samples"), qdPtSymbol);
    struct Sample {
        double depth;
        int symbol;
        TColor color;
        const char *text;
    };
    // Symbols of the default library: 5 diamond (bulk), 13 hatched square
    // (undisturbed), 6 triangle (SPT), 31 drop (water).
    const TColor bulk = RGB(140, 90, 40), sptColor = RGB(200, 30, 30), waterColor = RGB(0, 90, 180);
    // One list feeds both the symbols and the numbers, so a symbol and its label cannot end up at
    // different depths. The samples are in order of depth and the numbers run on from 1 to 22
    // whatever the sample type; the letter gives the type.
    const Sample taken[] = {{0.3, 5, bulk, "B1"},         {1.0, 13, clBlack, "U2"},   {1.5, 6, sptColor, "S3"},
                            {2.0, 13, clBlack, "U4"},     {2.5, 6, sptColor, "S5"},   {3.5, 6, sptColor, "S6"},
                            {4.5, 6, sptColor, "S7"},     {5.0, 13, clBlack, "U8"},   {5.5, 6, sptColor, "S9"},
                            {6.5, 6, sptColor, "S10"},    {7.0, 5, bulk, "B11"},      {7.5, 6, sptColor, "S12"},
                            {8.5, 6, sptColor, "S13"},    {9.5, 6, sptColor, "S14"},  {10.0, 13, clBlack, "U15"},
                            {10.5, 6, sptColor, "S16"},   {11.5, 6, sptColor, "S17"}, {12.0, 13, clBlack, "U18"},
                            {12.5, 6, sptColor, "S19"},   {13.5, 6, sptColor, "S20"}, {14.5, 6, sptColor, "S21"},
                            {15.2, 31, waterColor, "W22"}};
    // First pass over the list: the symbol with its colour, and the label as the row's text. A
    // second pass below writes depth and label again into a table of texts, because the symbol
    // column and the number column each draw a table of their own.
    for (const Sample &s : taken) {
        auto &row = b.Row<TPtSymbolData>(samples);
        DataBuilder::Real(row.Depth, s.depth);
        row.Symbol.SetNumber(s.symbol);
        row.Symbol.SetColor(s.color);
        row.Text = QString::fromUtf8(s.text);
    }
    auto &labels = b.Table(QStringLiteral("Sample Ids"), qdPointText);
    for (const Sample &s : taken) {
        auto &row = b.Row<TPointTextData>(labels);
        DataBuilder::Real(row.Depth, s.depth);
        row.Text = QString::fromUtf8(s.text);
    }
    auto &water = b.Table(QStringLiteral("Groundwater"), qdWaterLevel);
    auto &strike = b.Row<TWaterLevelData>(water);
    // The strike depth also stands in the default footer of GeotechnicalNames, which is plain text
    // and does not follow a change made here.
    DataBuilder::Real(strike.Top, 2.30);
    strike.Key = QStringLiteral("Water");
    strike.SampleDate = EncodeDate(2023, 9, 4);
    SaveDataFile(folder + QStringLiteral("/GB-12.ldat8"), &b.Data());

    MakeGeotechnicalDesign(folder + QStringLiteral("/Geotechnical1.LDFX8"), keys, GeotechnicalNames{});
}

// ===========================================================================
// Kestrel-1: a deep well
// ===========================================================================

// The deep well's logs with the units and descriptions of their LAS file;
// the data file holds them too, as a LAS import would have kept them.
struct DeepWellCurve {
    // Shared by the data file and the LAS file, so units and descriptions are written down once.
    const char *name, *units, *description;
};
// The names are those of the point tables MakeDeepWell creates, and MakeDeepWellLas uses them to
// pick its columns. The order of this list is the order of the log columns in the LAS file.
const DeepWellCurve kDeepWellLogs[] = {{"GR", "GAPI", "Gamma Ray"},
                                       {"ILD", "OHMM", "Deep Induction Resistivity"},
                                       {"SFL", "OHMM", "Spherically Focused Resistivity"},
                                       {"RHOB", "G/C3", "Bulk Density"},
                                       {"NPHI", "V/V", "Neutron Porosity"}};
// The dipmeter's angles, as its tool reports them.
const DeepWellCurve kDeepWellDips[] = {{"Dipmeter_Dip", "DEG", "Dip Angle"},
                                       {"Dipmeter_Azimuth", "DEG", "Dip Azimuth"}};

// A rock unit with its depths and the level each log settles to inside it: gamma in API units,
// resistivity in ohm metres, density in g/cc and neutron porosity as a fraction. MakeDeepWell adds
// the noise and the gradual change at the boundaries.
struct Unit {
    double top, base;
    const char *key;
    double gamma, resistivity, density, neutron;  // typical responses
    const char *text;
};

void MakeDeepWell(const QString &folder, const TKeyList &keys)
{
    const double top = 400.0, base = 1800.0;
    DataBuilder b(QStringLiteral("Kestrel-1"), top, base, 268.3, 388120.0, 7402515.0);
    // Depths count from the kelly bushing; the hole's top is the ground, as
    // the well's own LAS file gives it (EGL).
    b.Data().Collar = 262.1;
    // The well's name, operator and location are held as a LAS import holds
    // them: under the mnemonics of the well section.
    b.Texts({{"Project", QStringLiteral("Orrin Basin Exploration")},
             {"COMP", QStringLiteral("Corvane Energy")},
             {"WELL", QStringLiteral("Kestrel-1")},
             {"LOC", QStringLiteral("Orrin Basin, licence block 7")},
             {"Drilled", QStringLiteral("2 - 27 February 2024")},
             {"Contractor", QStringLiteral("Stalwart Rig 12")},
             {"Method", QStringLiteral("Rotary, 216 mm hole, water-based mud")},
             {"Logged By", QStringLiteral("A. Lindqvist")},
             {"Elevation", QStringLiteral("KB 268.3 m, GL 262.1 m")},
             {"Coordinates", QStringLiteral("E 388 120   N 7 402 515")},
             {"Total Depth", QStringLiteral("1800 m MD")},
             {"Logs", QStringLiteral("GR, dual induction, density-neutron, dipmeter")}});

    // Must stay in order of depth and without gaps from 400 to 1800, since unitAt takes the first
    // unit whose base lies deeper than the depth asked for and does not look at the tops.
    const Unit units[] = {
        {400, 470, "Shale", 105, 3.0, 2.42, 0.36, "Grey calcareous shale, soft."},
        {470, 515, "Sandstone", 42, 18.0, 2.30, 0.18, "Fine grained, well sorted quartz sandstone."},
        {515, 600, "Shale", 110, 2.6, 2.45, 0.38, "Dark grey shale with silty laminae."},
        {600, 640, "Siltstone", 80, 6.0, 2.50, 0.26, "Argillaceous siltstone."},
        {640, 700, "Sandstone", 38, 45.0, 2.26, 0.17, "Medium grained porous sandstone, gas shows."},
        {700, 712, "Coal", 25, 400.0, 1.45, 0.55, "Bright banded coal seam."},
        {712, 820, "Mudstone", 115, 2.2, 2.48, 0.40, "Red-brown mudstone."},
        {820, 905, "Limestone", 18, 250.0, 2.68, 0.04, "Bioclastic limestone, tight."},
        {905, 990, "Shale", 108, 3.2, 2.50, 0.34, "Grey shale."},
        {990, 1060, "Sandstone", 45, 25.0, 2.33, 0.19, "Fine to medium sandstone, water wet."},
        {1060, 1180, "Shale", 118, 3.5, 2.52, 0.33, "Dark grey organic-rich shale."},
        {1180, 1240, "Dolomite", 22, 600.0, 2.80, 0.03, "Crystalline dolomite, vuggy porosity."},
        {1240, 1330, "Siltstone", 85, 8.0, 2.55, 0.24, "Siltstone with thin sand beds."},
        {1330, 1420, "Sandstone", 40, 60.0, 2.35, 0.16, "Coarse sandstone, oil shows."},
        {1420, 1560, "Shale", 112, 4.0, 2.55, 0.31, "Silty shale."},
        {1560, 1640, "Limestone", 20, 350.0, 2.66, 0.05, "Micritic limestone."},
        {1640, 1800, "Granite", 160, 2000.0, 2.64, 0.02, "Weathered granite basement."},
    };
    TBaseDataList &lith = b.Table(QStringLiteral("Cuttings"), qdLithology);
    for (const Unit &u : units)
        b.Lith(lith, u.top, u.base, u.key, u.text);

    auto &gamma = b.Table(QStringLiteral("GR"), qdPoint);
    auto &deep = b.Table(QStringLiteral("ILD"), qdPoint);
    auto &shallow = b.Table(QStringLiteral("SFL"), qdPoint);
    auto &density = b.Table(QStringLiteral("RHOB"), qdPoint);
    auto &neutron = b.Table(QStringLiteral("NPHI"), qdPoint);
    // One generator per disturbance, each with its own seed, so the curves do not wander in step
    // and a change to one leaves the draws of the others as they were. The resistivity noise r
    // reaches both ILD and SFL, because the shallow reading is derived from the deep one.
    Noise g(1), r(2), s(3), rho(4), n(5);
    // A depth on a boundary belongs to the lower unit: 470 is not less than 470, so it falls to
    // the sandstone below the first shale. The bottom depth of 1800 is below no base in this test,
    // which is why the last unit is returned after the loop.
    auto unitAt = [&](double depth) -> const Unit & {
        for (const Unit &u : units)
            if (depth < u.base)
                return u;
        return units[std::size(units) - 1];
    };
    // Values keep the decimals a logging tool reports, as a real file would.
    auto add = [&](TBaseDataList &table, double depth, double value, int decimals) {
        auto &row = b.Row<TPointData>(table);
        DataBuilder::Real(row.Depth, depth);
        DataBuilder::Real(row.Value, RoundTo(value, decimals));
    };
    // A response smoothed over about a metre so that boundaries look logged, not drawn.
    double sg = units[0].gamma, sr = std::log10(units[0].resistivity), sd = units[0].density, sn = units[0].neutron;
    // From 400 to 1800 in quarter metres this gives 5601 samples. The small tolerance makes sure
    // the last depth is included.
    for (double depth = top; depth <= base + 1e-9; depth += 0.25) {
        const Unit &u = unitAt(depth);
        // Each sample closes 35 percent of the distance to the unit's level, so after four
        // samples, one metre, 0.65^4 or about 18 percent is left. Going from shale at 105 to
        // sandstone at 42, the first reading in the sandstone is about 83 and the fourth about 53,
        // before noise.
        sg += (u.gamma - sg) * 0.35;
        sr += (std::log10(u.resistivity) - sr) * 0.35;
        sd += (u.density - sd) * 0.35;
        sn += (u.neutron - sn) * 0.35;
        // The lowest gamma level is 18 and the noise takes away at most 12, so the floor of 5
        // comes into play only if a unit with a lower level is added.
        add(gamma, depth, std::max(5.0, sg + 12.0 * g.Walk(0.5)), 1);
        // Noise of up to 0.12 added to the logarithm multiplies the resistivity by a factor
        // between about 0.76 and 1.32, so the scatter is in proportion in tight and in conductive
        // beds alike. The unrounded result also feeds the shallow curve.
        const double rt = std::pow(10.0, sr + 0.12 * r.Walk(0.4));
        add(deep, depth, rt, 2);
        // The shallow reading is 0.30 to 0.80 of the deep one, so the two curves keep a varying
        // separation and SFL stays the lower.
        add(shallow, depth, std::max(0.3, rt * (0.55 + 0.25 * s.Walk(0.3))), 2);
        add(density, depth, sd + 0.035 * rho.Walk(0.5), 3);
        // No floor here: in the granite, at a level of 0.02, noise can bring the value down to
        // about -0.005. The scale of the neutron curve reaches to -0.15 and still shows it.
        add(neutron, depth, sn + 0.025 * n.Walk(0.5), 3);
    }

    auto &survey = b.Table(QStringLiteral("Survey"), qdOrientation);
    // The stations start at the surface although the logs start at 400 m, because true vertical
    // depth is added up along the whole hole. Steps of 30 m give 61 stations, the last at 1800 m.
    for (double depth = 0.0; depth <= base + 1e-9; depth += 30.0) {
        auto &row = b.Row<TOrientationData>(survey);
        DataBuilder::Real(row.Depth, depth);
        // Vertical to 600 m, then building 1.5 degrees per 30 m to 24 degrees.
        const double inclination = depth <= 600 ? 0.3 : std::min(24.0, (depth - 600) / 30.0 * 1.5);
        DataBuilder::Real(row.Dip, RoundTo(inclination, 1));
        // Below 600 m the direction turns slowly with depth, from 135.3 degrees at 630 m to 147.0
        // at 1800 m.
        DataBuilder::Real(row.Azimuth, depth <= 600 ? 0.0 : RoundTo(135.0 + 0.01 * (depth - 600), 1));
        DataBuilder::Real(row.Value, 0.0);
    }

    auto &dips = b.Table(QStringLiteral("Dipmeter"), qdTadpole);
    Noise dipNoise(6), aziNoise(7);
    // Starts 4 m below the top and stays strictly above the base, so the readings run from 404 to
    // 1799 m.
    for (double depth = top + 4; depth < base; depth += 9.0) {
        auto &row = b.Row<TTadpoleData>(dips);
        DataBuilder::Real(row.Depth, depth);
        // The steep range covers the dolomite and the siltstone, 1180 to 1330 m. Dips there lie
        // between 14 and 22 degrees and elsewhere between 3 and 11, and the row's colour marks the
        // difference. If the boundaries of these units move, this test has to move with them.
        const bool steep = depth > 1180 && depth < 1330;
        DataBuilder::Real(row.Dip, RoundTo(std::max(1.0, (steep ? 18.0 : 7.0) + 4.0 * dipNoise.Uniform()), 1));
        double azimuth = (depth < 900 ? 215.0 : 250.0) + 25.0 * aziNoise.Uniform();
        // Adding a full turn before fmod keeps a negative angle from staying negative, as fmod
        // keeps the sign of its first argument. The present values, 190 to 275, are already in
        // range, so this matters only for other base directions.
        DataBuilder::Real(row.Azimuth, RoundTo(std::fmod(azimuth + 360.0, 360.0), 1));
        row.Color = steep ? RGB(200, 30, 30) : RGB(20, 40, 140);
        DataBuilder::Real(row.Value, 1.0);
    }
    std::vector<std::pair<QString, TColumnInfo>> curveInfo;
    // The parameter is generic because the two lists are arrays of different lengths; taken by
    // reference they keep their size, which the range loop needs.
    const auto describe = [&](const auto &curves) {
        for (const DeepWellCurve &curve : curves)
            curveInfo.emplace_back(QLatin1String(curve.name),
                                   TColumnInfo{QLatin1String(curve.units), QLatin1String(curve.description)});
    };
    describe(kDeepWellLogs);
    describe(kDeepWellDips);
    // Has to come before the save, or the units and descriptions would not be in the file that the
    // later steps read back.
    SetModuleColumnInfos(b.Data(), curveInfo);
    SaveDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), &b.Data());

    DesignBuilder d;
    d.TitleBlock(QStringLiteral("COMPOSITE WELL LOG"), 2.30);
    // The well fields read the entries a LAS import makes of the well
    // section, which are named by their mnemonics.
    d.Field(0.4, 0.68, "Well", "WELL", 0.6);
    d.Field(0.4, 0.84, "Operator", "COMP", 0.6);
    d.Field(0.4, 1.00, "Project", "Project", 0.6);
    d.Field(3.3, 0.68, "Location", "LOC", 0.7);
    d.Field(3.3, 0.84, "Coordinates", "Coordinates", 0.7);
    d.Field(3.3, 1.00, "Elevation", "Elevation", 0.7);
    d.Field(6.0, 0.68, "Rig", "Contractor", 0.6);
    d.Field(6.0, 0.84, "Spud - TD", "Drilled", 0.6);
    d.Field(6.0, 1.00, "Geologist", "Logged By", 0.6);
    d.Field(0.4, 1.16, "Logs run", "Logs", 0.6);

    // Column edges: MD | GR | lithology | cuttings description | resistivity | density-neutron | dips | TVD
    const double md0 = 0.25, md1 = 0.70, gr1 = 1.85, li1 = 2.30, de1 = 3.55, rs1 = 4.95, dn1 = 6.45, dp1 = 7.60,
                 tv1 = 8.25;
    // The heading is split at mid height so that two scales fit above one another in the tracks
    // that carry two curves, resistivity and density-neutron. Its bottom equals the height given
    // to TitleBlock.
    const double legendTop = 1.30, legendBottom = 2.30, legendMid = 1.80;
    d.Box(liHeader1, md0, legendTop, tv1, legendBottom, 1, RGB(238, 242, 247));
    for (double x : {md1, gr1, li1, de1, rs1, dn1, dp1})
        d.VLine(liHeader1, x, legendTop, legendBottom);
    d.Text(liHeader1, (md0 + md1) / 2, 1.65, QStringLiteral("MD"), Font(7, true), 1);
    d.Text(liHeader1, (md0 + md1) / 2, 1.80, QStringLiteral("(m)"), Font(7, true), 1);
    d.Text(liHeader1, (gr1 + li1) / 2, 1.72, QStringLiteral("Lith."), Font(7, true), 1);
    d.Text(liHeader1, (li1 + de1) / 2, 1.65, QStringLiteral("Cuttings"), Font(7, true), 1);
    d.Text(liHeader1, (li1 + de1) / 2, 1.80, QStringLiteral("and shows"), Font(7, true), 1);
    d.Text(liHeader1, (dn1 + dp1) / 2, 1.50, QStringLiteral("Dipmeter"), Font(7, true), 1);
    d.Text(liHeader1, (dn1 + dp1) / 2, 1.65, QStringLiteral("0 - 90 deg"), Font(6), 1);
    d.Text(liHeader1, (dp1 + tv1) / 2, 1.65, QStringLiteral("TVDSS"), Font(7, true), 1);
    d.Text(liHeader1, (dp1 + tv1) / 2, 1.80, QStringLiteral("(m)"), Font(7, true), 1);
    d.CurveLegend(QStringLiteral("GR"), md1, gr1, legendMid, legendBottom, QStringLiteral("Gamma Ray"),
                  QStringLiteral("API"));
    d.CurveLegend(QStringLiteral("ILD"), de1, rs1, legendTop, legendMid, QStringLiteral("Deep Induction"),
                  QStringLiteral("ohm.m"), 1);
    d.CurveLegend(QStringLiteral("SFL"), de1, rs1, legendMid, legendBottom, QStringLiteral("Shallow Focused"),
                  QStringLiteral("ohm.m"), 1);
    d.CurveLegend(QStringLiteral("RHOB"), rs1, dn1, legendTop, legendMid, QStringLiteral("Bulk Density"),
                  QStringLiteral("g/cc"), 2);
    d.CurveLegend(QStringLiteral("NPHI"), rs1, dn1, legendMid, legendBottom, QStringLiteral("Neutron Porosity"),
                  QStringLiteral("v/v"), 2);

    DepthScale(d, md1, sbDepth, 10.0, 2.0).LblLocation = llLeft;
    auto &gr = Curve(d, QStringLiteral("GR"), md1, gr1, 0, 150, RGB(0, 130, 0), 2);
    // The granite basement (about 160 API) lies above the scale: the curve
    // wraps back into the track on 150 to 300 API, leaving it at the right
    // edge and coming back at the left (a line, as only a line or a block
    // wraps), and a row of scale labels where it wraps and every 25 m gives
    // the range it is read on there, so that the granite never reads as 10
    // to 20 API.
    gr.WrapStyle = 2;
    gr.Legend.enabled = true;
    gr.Legend.on_change = true;
    gr.Legend.depth_interval = 25.0;
    gr.Legend.offset = 0.0;
    gr.Legend.labels = 4;
    gr.Legend.decimals = 0;
    gr.Legend.font = Font(6, false, RGB(0, 130, 0));
    Lithology(d, QStringLiteral("Cuttings"), gr1, li1);
    Description(d, QStringLiteral("Cuttings"), li1, de1);
    Curve(d, QStringLiteral("ILD"), de1, rs1, 0.2, 2000, clBlack, 2, false);
    // Same limits as the deep curve, so the distance between the two can be read directly. The
    // grid of the track is already drawn with ILD and is switched off here; the neutron curve
    // below does the same for its track.
    Curve(d, QStringLiteral("SFL"), de1, rs1, 0.2, 2000, clRed, 1, false).HorzGrid.plotted = false;
    // Density rises to the right while the neutron scale is reversed, the usual overlay in which
    // the two curves run close together in limestone. A density of 2.70 lies at (2.70 - 1.95) /
    // 1.00 = 0.75 of the width, and a porosity of 0 at 0.45 / 0.60 = 0.75 as well. Changing one
    // scale alone breaks that match.
    auto &rhob = Curve(d, QStringLiteral("RHOB"), rs1, dn1, 1.95, 2.95, clRed, 2);
    rhob.VertGrid.plotted = true;
    auto &nphi = Curve(d, QStringLiteral("NPHI"), rs1, dn1, 0.45, -0.15, clBlue, 1);
    // Replaces the solid pen that Curve has set, so the neutron curve can be told from the density
    // curve by its dashes as well as its colour.
    nphi.ldPen.MakePen(psDash, clBlue, 1, 0);
    nphi.HorzGrid.plotted = false;
    auto &tadpoles = d.Column<TldTadpole>(dn1, dp1);
    tadpoles.EntName = QStringLiteral("Dipmeter");
    tadpoles.Size = 0.14;
    tadpoles.ValueColor = true;
    tadpoles.HorzGrid.plotted = true;
    // Nine divisions over the 0 to 90 degrees announced in the heading, so the lines stand 10
    // degrees apart.
    tadpoles.HorzGrid.maj = 9;
    tadpoles.HorzGrid.min = 0;  // major lines only
    tadpoles.HorzGrid.majPen.MakePen(psDot, RGB(190, 190, 190), 1, 0);
    tadpoles.HorzGrid.minPen.MakePen(psClear, RGB(190, 190, 190), 1, 0);
    // On the log's right edge: ticks and labels point into the log.
    auto &tvd = DepthScale(d, tv1, sbTVDabs, 10.0, 2.0, QStringLiteral("Survey"));
    tvd.LblLocation = llLeft;
    tvd.MajTickLeft = -12;
    tvd.MajTickRight = 0;
    tvd.MinTickLeft = -6;
    tvd.MinTickRight = 0;

    d.Footer(QStringLiteral("Depths measured along hole from kelly bushing. True vertical depth computed from the "
                            "deviation survey (minimum curvature). Curves are the composite of two logging runs."),
             1.0);
    d.PatternLegend(keys,
                    {QStringLiteral("Shale"), QStringLiteral("Sandstone"), QStringLiteral("Siltstone"),
                     QStringLiteral("Coal"), QStringLiteral("Mudstone"), QStringLiteral("Limestone"),
                     QStringLiteral("Dolomite"), QStringLiteral("Granite")},
                    0.3, 0.05, 5.9, 0.95, 4);
    d.Save(folder + QStringLiteral("/DeepWell1.LDFX8"));
}

// ===========================================================================
// Command files
// ===========================================================================

void WriteText(const QString &fn, const QString &text)
{
    // Opened without text mode, so line ends are written as they stand in the string and the files
    // are the same on every platform. An existing file is emptied first. Closing is left to the
    // destructor of QFile.
    QFile file(fn);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot write ") + fn);
    file.write(text.toUtf8());
}

// ===========================================================================
// The AGS sample: Harrowgate Bridge in both editions, its import template and
// the geotechnical design drawing the tables its import makes
// ===========================================================================

void MakeAgsSamples(const QString &folder, const TKeyList &keys)
{
    WriteText(folder + QStringLiteral("/Harrowgate-Bridge.ags"), harrowgate::Ags4Text());
    WriteText(folder + QStringLiteral("/Harrowgate-Bridge-AGS3.ags"), harrowgate::Ags3Text());
    // Without the file's path: a template is opened after its file is chosen,
    // or offered by the import for a file of its groups.
    harrowgate::Template(true, QString())->SaveToFile(folder + QStringLiteral("/Harrowgate-Bridge-Template.xml"));
    harrowgate::Template(false, QString())->SaveToFile(folder + QStringLiteral("/Harrowgate-Bridge-AGS3-Template.xml"));

    // Starts from the GB-12 defaults and replaces what the import names differently. Clearing
    // sampleIds drops the sample number column from the layout. The field names must come in the
    // order of the labels in MakeGeotechnicalDesign, since they are matched by position.
    GeotechnicalNames names;
    names.strata = QStringLiteral("GEOL");
    names.blowCounts = QStringLiteral("ISPT_NVAL");
    names.samples = QStringLiteral("SAMP");
    names.sampleIds.clear();
    names.fields = harrowgate::DesignFields();
    names.footer = QStringLiteral("B bulk, D small disturbed, U undisturbed, W water sample. "
                                  "SPT N-values from the ISPT group; a refusal shows as 50.");
    MakeGeotechnicalDesign(folder + QStringLiteral("/GeotechnicalAGS.LDFX8"), keys, names);
}

void WriteCommandFiles(const QString &folder)
{
    // The data and design names must be those under which MakeWaterWell saved its files. At two
    // metres per inch the 30.5 m of the borehole take 15.25 inches, more than one page, so the log
    // shows its headers and footers across page breaks.
    WriteText(folder + QStringLiteral("/MW-3.txt"),
              QStringLiteral(": MW-3, water well completion log, two metres per inch, page breaks.\n"
                             ": Relative names are taken from this file's folder.\n"
                             "DATAFILE=MW-3.ldat8\n"
                             "FORMATFILE=Lithology1.LDFX8\n"
                             "INCHES=Y\n"
                             "SCALE=2\n"
                             "CONTINUOUS=N\n"
                             "P1_HDR=1\nP_HDR=1\nPN_HDR=1\nP1_FTR=1\nP_FTR=1\nPN_FTR=1\n"
                             "MARGIN=0.1\n"
                             "DPI=150\n"
                             "SAVEFILE=MW-3.QDT8\n"
                             "PDF=MW-3.pdf\n"
                             "HTMLFILE=MW-3.html\n"
                             "PNG=MW-3.png\n"));
    // One metre in 0.0254 m gives the ratio of 1:39.4 named in the text. The 15.5 m of the
    // borehole therefore take 15.5 inches of log.
    WriteText(folder + QStringLiteral("/GB-12.txt"),
              QStringLiteral(": GB-12, geotechnical borehole log at one metre per inch (1:39.4).\n"
                             "DATAFILE=GB-12.ldat8\n"
                             "FORMATFILE=Geotechnical1.LDFX8\n"
                             "INCHES=Y\n"
                             "SCALE=1\n"
                             "CONTINUOUS=N\n"
                             "P1_HDR=1\nP_HDR=1\nPN_HDR=1\nP1_FTR=1\nP_FTR=1\nPN_FTR=1\n"
                             "MARGIN=0.1\n"
                             "DPI=150\n"
                             "SAVEFILE=GB-12.QDT8\n"
                             "PDF=GB-12.pdf\n"
                             "HTMLFILE=GB-12.html\n"
                             "PNG=GB-12.png\n"));
    // The 1400 m between TOP and BOTTOM take 140 inches at this scale, or 21000 pixels at 150 DPI,
    // which is why there is no PNG line as in the other two files. TOP and BOTTOM repeat the
    // depths used in MakeDeepWell.
    WriteText(folder + QStringLiteral("/Kestrel-1.txt"),
              QStringLiteral(": Kestrel-1, composite well log, ten metres per inch (1:394).\n"
                             ": The whole well on one picture would be too tall: its pages are the\n"
                             ": PNG pictures of the HTML page.\n"
                             "DATAFILE=Kestrel-1.ldat8\n"
                             "FORMATFILE=DeepWell1.LDFX8\n"
                             "INCHES=Y\n"
                             "SCALE=10\n"
                             "TOP=400\n"
                             "BOTTOM=1800\n"
                             "CONTINUOUS=N\n"
                             "P1_HDR=1\nP_HDR=1\nPN_HDR=1\nP1_FTR=1\nP_FTR=1\nPN_FTR=1\n"
                             "MARGIN=0.1\n"
                             "DPI=150\n"
                             "SAVEFILE=Kestrel-1.QDT8\n"
                             "PDF=Kestrel-1.pdf\n"
                             "HTMLFILE=Kestrel-1.html\n"));
}

// Kestrel-1 as a LAS file, laid out as the LAS export wizard writes one:
// the five logs and the survey every half metre, fixed columns of ten.
void MakeDeepWellLas(const QString &folder)
{
    std::unique_ptr<TQDDataModule> data;
    // Reads the saved file instead of taking the module from MakeDeepWell, so the LAS file holds
    // what a user would export from the sample. MakeDeepWell has to run first. A false result and
    // an empty pointer both count as failure.
    if (!LoadDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), data) || !data)
        throw Exception(QStringLiteral("Cannot read Kestrel-1.ldat8 back"));
    // Makes one line of a LAS header. The section letter sorts it: C for curves, W for the well
    // and P for parameters. The parameter called data is the line's value and has nothing to do
    // with the module of the same name outside.
    auto rec = [](const char *mnemonic, const char *units, const QString &data, const char *description,
                  const char *section) {
        return std::make_unique<TMNEMRec>(QLatin1String(mnemonic), QLatin1String(units), data,
                                          QLatin1String(description), QLatin1String(section));
    };
    // Two lists kept in step: each column has a curve record at the same place in info, starting
    // with depth. One depth, five logs and two survey columns make eight, so a column added to one
    // list needs its record in the other.
    TDataRecList columns;
    TMNEMRecList info;
    columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Depth"), QString(), qdBase));
    info.push_back(rec("Depth", "M", QString(), "Depth", "C"));
    for (const DeepWellCurve &log : kDeepWellLogs) {
        columns.push_back(std::make_unique<TDataRec>(QLatin1String(log.name), QString(), qdPoint));
        info.push_back(rec(log.name, log.units, QString(), log.description, "C"));
    }
    // Both survey columns come from the one table \"Survey\", told apart by the column name; the
    // logs above have a table each and leave the second argument empty.
    columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Azimuth"), QStringLiteral("Survey"), qdOrientation));
    columns.push_back(std::make_unique<TDataRec>(QStringLiteral("Dip"), QStringLiteral("Survey"), qdOrientation));
    info.push_back(rec("Azimuth", "DEG", QString(), "Survey Azimuth", "C"));
    info.push_back(rec("Dip", "DEG", QString(), "Survey Inclination", "C"));
    // Runs after the last column is added, so that depth, logs and survey all get the same width.
    // The null value, seven characters long, fits.
    for (const auto &column : columns)
        column->ColWidth = 10;

    // Start, stop, step and null value are given as text for the header here and again as
    // arguments of InitData below. They must agree, or the header would describe other rows than
    // those that follow. The step of 0.5 m is twice the spacing of the logs in the data file.
    info.push_back(rec("STRT", "M", QStringLiteral("400.00"), "Start Depth", "W"));
    info.push_back(rec("STOP", "M", QStringLiteral("1800.00"), "Stop Depth", "W"));
    info.push_back(rec("STEP", "M", QStringLiteral("0.50"), "Step", "W"));
    info.push_back(rec("NULL", "", QStringLiteral("-999.25"), "NULL Value", "W"));
    info.push_back(rec("COMP", "", QStringLiteral("Corvane Energy"), "Company Name", "W"));
    info.push_back(rec("WELL", "", QStringLiteral("Kestrel-1"), "Well Name", "W"));
    info.push_back(rec("FLD", "", QStringLiteral("Orrin Basin"), "Field Name", "W"));
    info.push_back(rec("LOC", "", QStringLiteral("Licence block 7, E 388120 N 7402515"), "Location / Lease", "W"));
    info.push_back(rec("CTRY", "", QStringLiteral("Norvania"), "Country Name", "W"));
    info.push_back(rec("SRVC", "", QStringLiteral("Stalwart Wireline"), "Service Company", "W"));
    info.push_back(rec("DATE", "", QStringLiteral("27-FEB-2024"), "Service Date", "W"));
    info.push_back(rec("EKB", "M", QStringLiteral("268.3"), "Kelly Bushing Elevation", "P"));
    info.push_back(rec("EGL", "M", QStringLiteral("262.1"), "Ground Level Elevation", "P"));
    info.push_back(rec("BS", "MM", QStringLiteral("216"), "Bit Size", "P"));
    info.push_back(rec("MUD", "", QStringLiteral("Water based"), "Mud Type", "P"));

    TLASExport writer(folder + QStringLiteral("/Kestrel-1.las"), 2, 4);
    // The date of the data, so the file is the same at every build.
    writer.WrittenOn = QDate(2024, 3, 1);
    writer.InitData(400, 1800, 0.5, QStringLiteral("-999.25"), true, true, QStringLiteral("M"), int(columns.size()));
    writer.ExportLas(*data, columns, info, false);
}

// The three boreholes in a new project database of the samples folder,
// written the way the data editor writes a page to a project database.
void MakeProjectDatabase(const QString &folder, const QString &dictionary)
{
    // Runs after the three data files are saved, since it loads each one back and passes it to the
    // database loader. A file that cannot be read or written ends the run with an exception, so a
    // database with a borehole missing is not reported as a success.
    const QString database = folder + QStringLiteral("/Samples.sqlite");
    TProjectDbSchema::Create(database);
    // The field dictionary the transfer reads lives in the program-data folder.
    QDir().mkpath(DNA().PrgData);
    // QFile::copy does not overwrite, so a dictionary left at the target would make it fail. The
    // file name is appended to PrgData directly, which therefore has to end in a separator.
    QFile::remove(DNA().PrgData + QStringLiteral("LocFields.sqlite"));
    if (!QFile::copy(dictionary, DNA().PrgData + QStringLiteral("LocFields.sqlite")))
        throw Exception(QStringLiteral("Cannot copy the field dictionary ") + dictionary);
    // Supplies the transfer options from code, so the write can run without anyone to choose them.
    // Each call makes a new object; the factory is taken out again after the loop.
    SetTransferOptionsFactory([] {
        auto options = std::make_unique<TPlainTransferOptions>();
        options->ReplaceOpts = lroReplace;
        options->FieldMap = ofmComment;
        return options;
    });
    for (const char *name : {"MW-3", "GB-12", "Kestrel-1"}) {
        std::unique_ptr<TQDDataModule> data;
        const QString file = folder + u'/' + QLatin1String(name) + QStringLiteral(".ldat8");
        if (!LoadDataFile(file, data) || !data)
            throw Exception(QStringLiteral("Cannot read ") + file + QStringLiteral(" back"));
        // Loader and settings are made anew for each borehole, so nothing of one write carries
        // over into the next.
        TDBLoader loader;
        TLoaderSettings settings;
        settings.FileFldr = folder + u'/';
        settings.BhName = QLatin1String(name);
        if (!loader.DB_Write(settings, *data))
            throw Exception(QStringLiteral("Cannot write ") + QLatin1String(name) + QStringLiteral(" to ") + database);
    }
    SetTransferOptionsFactory({});
    // Removes import logs the transfer may have left in the samples folder, so they do not end up
    // among the samples. entryList returns bare names, hence the folder in front.
    for (const QString &log : QDir(folder).entryList({QStringLiteral("ImportError*.log")}, QDir::Files))
        QFile::remove(folder + u'/' + log);
}

}  // namespace

// Returns 2 for missing arguments, 1 when a step throws and 0 on success. The order of the steps
// matters: the LAS file and the database are made from data files written before them, and the
// environment is set before the application object exists.
int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. With
    // the offscreen plugin the tool runs on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings of its own, so the user's are never touched.
    QTemporaryDir home;
    qputenv("QUENDAL_HOME", home.path().toUtf8());
    // QApplication takes argc by reference and removes the options it knows itself, so the
    // arguments are counted only afterwards. The temporary folder is declared earlier and is
    // therefore removed after the application object is gone.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeSamples <samples folder> <keyword table>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    try {
        QDir().mkpath(folder);
        // Previews are switched off before the first file is saved, since the builders below save
        // through the program's own routines.
        DNA().CreateLdfPreviews = false;
        DNA().CreatePreviews = false;
        // Written afresh: no backups of earlier builds beside the samples.
        for (const char *name : {"MW-3.ldat8", "GB-12.ldat8", "Kestrel-1.ldat8", "Lithology1.LDFX8",
                                 "Geotechnical1.LDFX8", "DeepWell1.LDFX8", "GeotechnicalAGS.LDFX8"})
            QFile::remove(folder + u'/' + QLatin1String(name));
        // This list serves the pattern legends of the designs. It is loaded before anything is
        // built, so a wrong path stops the run before the first sample is written.
        TKeyList keys;
        if (!keys.LoadKeysFromFile(QString::fromLocal8Bit(argv[2])))
            throw Exception(QStringLiteral("Cannot read the keyword table ") + QString::fromLocal8Bit(argv[2]));
        MakeWaterWell(folder, keys);
        MakeGeotechnical(folder, keys);
        MakeDeepWell(folder, keys);
        MakeDeepWellLas(folder);
        MakeAgsSamples(folder, keys);
        // Its keyword table copied, so the transfer never changes the shipped one.
        const QString keywordCopy = home.filePath(QStringLiteral("Quendal8.qdkey"));
        // The copy lies in the temporary folder and disappears with it. It is made the program's
        // keyword table only now, as the project database is the step that needs one it may
        // change.
        QFile::copy(QString::fromLocal8Bit(argv[2]), keywordCopy);
        DNA().SetQdKeyWords(keywordCopy);
        // The field dictionary is expected beside the keyword table given on the command line, so
        // MakeLocFields must have written it there before this tool runs.
        MakeProjectDatabase(folder, QFileInfo(QString::fromLocal8Bit(argv[2])).absolutePath() +
                                        QStringLiteral("/LocFields.sqlite"));
        WriteCommandFiles(folder);
        // Clears the subfolders that saving may have created, so the samples folder holds only the
        // files meant to be shipped. Removing a folder that does not exist does no harm.
        for (const char *sub : {"Backup", "Previews"})
            QDir(folder + u'/' + QLatin1String(sub)).removeRecursively();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "MakeSamples: %s\n", e.what());
        // Done on the failure path as on the normal one, so the shared program state is released
        // while the application object and the temporary folder still exist, and not later during
        // static destruction.
        AppContext::instance().reset();
        return 1;
    }
    AppContext::instance().reset();
    return 0;
}
