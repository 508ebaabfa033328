/*
 * Checks the sample drawings and the XML form of the horizontal grid, the vertical grid and the
 * curve legend. Settings are saved under a parent element, turned into bytes and parsed again, so
 * a round trip covers the written text as well as the loaded values. Drawing goes to a recording
 * canvas, whose records are filtered by pen colour or text and compared with pixel positions
 * worked out by hand. Those numbers rest on the default intervals and on solid pens, so a change
 * to either shifts many expectations at once.
 */
#include "resources/GridSettings.h"

#include "support/RecordingCanvas.h"
#include "support/ScriptedUiServices.h"
#include "shell/HXStrings.h"
#include "shell/SettingsFacade.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Settings in a temporary home, so the remembered default font is our own.
class GridSettingsTest : public ::testing::Test {
protected:
    // No pointer to the script is kept, as none of these tests queues an answer.
    void SetUp() override { installUiServices(std::make_unique<ScriptedUiServices>()); }

    XmlElement Parse(const char *text)
    {
        // The document is kept in the fixture so that it outlives the returned element. The next
        // Parse or RoundTrip replaces it, so an earlier element should not be used after that.
        doc = XmlDoc::fromBytes(QByteArray(text));
        return doc.root();
    }
    // Saves through a parent element and returns the written child, parsed again.
    template <class Settings>
    XmlElement RoundTrip(const Settings &settings)
    {
        // Saving needs a parent to add its element to; COLUMN is just that parent, and the
        // settings are its first child.
        XmlDoc written;
        settings.SaveToXML(written.resetRoot("COLUMN"));
        // The bytes stay in text so that a test can also check how a number or flag was written.
        text = written.toBytes();
        doc = XmlDoc::fromBytes(text);
        return doc.root().firstChild();
    }

    // Where the lines of one pen colour were drawn: x of vertical lines, y of horizontal ones.
    static std::vector<int> LineXs(const RecordingCanvas &canvas, TColor colour)
    {
        // The first point is enough because grid lines run straight across the sample. The order
        // of drawing is kept, so the expected lists check it too.
        std::vector<int> xs;
        for (const TCanvasRecord *r : canvas.Shapes(TShapeKind::Line))
            if (r->State.Pen.Color == colour)
                xs.push_back(r->As<TShapeOp>()->Points[0].X);
        return xs;
    }
    static std::vector<int> LineYs(const RecordingCanvas &canvas, TColor colour)
    {
        std::vector<int> ys;
        for (const TCanvasRecord *r : canvas.Shapes(TShapeKind::Line))
            if (r->State.Pen.Color == colour)
                ys.push_back(r->As<TShapeOp>()->Points[0].Y);
        return ys;
    }
    static QStringList Labels(const RecordingCanvas &canvas)
    {
        QStringList labels;
        for (const TTextOp *t : canvas.Texts())
            labels << t->Text;
        return labels;
    }

    TestHome testSettings;
    XmlDoc doc;
    QByteArray text;
};

// Both pens solid, so every line is one Line record; majors black, minors grey.
THorzGrid PlottedGrid(bool linear)
{
    THorzGrid grid;
    // A new grid is not plotted, so this must be switched on before anything is drawn. The
    // intervals stay at their defaults, 5 major and 10 minor, on which the positions expected
    // below rest.
    grid.plotted = true;
    grid.linear = linear;
    grid.majPen.MakePen(psSolid, clBlack, 1, 0);
    grid.minPen.MakePen(psSolid, clGray, 1, 0);
    return grid;
}

TEST_F(GridSettingsTest, NewHorzGridSurvivesSaveAndLoad)
{
    const THorzGrid fresh;
    const XmlElement e = RoundTrip(fresh);
    EXPECT_TRUE(e.nameIs("HORZGRID"));
    // The order of the children is part of the written format, so the names are compared as a
    // list, not as a set.
    const QStringList order{"PLOT", "MIN", "MAJ", "MAJPEN", "MINPEN", "LINEAR"};
    QStringList names;
    for (const XmlElement child : e.children())
        names << child.nameString();
    EXPECT_EQ(names, order);
    EXPECT_TRUE(text.contains("<PLOT>false</PLOT>")) << text.constData();
    EXPECT_TRUE(text.contains("<MIN>10</MIN>"));

    THorzGrid loaded;
    // These values differ from the defaults, so the checks after loading can pass only if the
    // saved ones replace them.
    loaded.min = 1;
    loaded.maj = 2;
    loaded.plotted = true;
    loaded.linear = false;
    loaded.majPen.MakePen(psDash, clRed, 3, 1.0);
    loaded.LoadFromXML(e);
    EXPECT_EQ(loaded.min, 10);
    EXPECT_EQ(loaded.maj, 5);
    EXPECT_EQ(loaded.majPen, (TldPen{psSolid, clBlack, 0, 0.0}));
    EXPECT_EQ(loaded.minPen, (TldPen{psDot, clBlack, 0, 0.0}));  // every pen field, WaveAmp too
    EXPECT_TRUE(loaded.linear);
    EXPECT_FALSE(loaded.plotted);
}

TEST_F(GridSettingsTest, OnlyThePresentChildrenChangeAndNamesIgnoreCase)
{
    THorzGrid grid;
    grid.LoadFromXML(Parse("<horzgrid><plot>true</plot><UNKNOWN>1</UNKNOWN></horzgrid>"));
    EXPECT_TRUE(grid.plotted);
    // Children that are absent leave their fields as they were, and an unknown child is skipped
    // without an error.
    EXPECT_EQ(grid.min, 10);
    EXPECT_EQ(grid.maj, 5);
    EXPECT_TRUE(grid.linear);

    EXPECT_THROW(grid.LoadFromXML(Parse("<HORZGRID><PLOT>maybe</PLOT></HORZGRID>")), EConvertError);
    // The intervals of this grid are whole numbers, so a fraction is an error here, while the
    // vertical grid below holds real ones.
    EXPECT_THROW(grid.LoadFromXML(Parse("<HORZGRID><MIN>1.5</MIN></HORZGRID>")), EConvertError);
}

TEST_F(GridSettingsTest, CopyingLeavesTheWaveAmplitude)
{
    THorzGrid source = PlottedGrid(false);
    source.min = 4;
    source.majPen.MakePen(psDash, clRed, 2, 1.2);
    THorzGrid target;
    target.CopyFrom(source);
    EXPECT_EQ(target.min, 4);
    EXPECT_FALSE(target.linear);
    EXPECT_TRUE(target.plotted);
    // Style, colour and width are taken over, but the amplitude 1.2 of the source is not; the
    // target keeps its own 0.0.
    EXPECT_EQ(target.majPen, (TldPen{psDash, clRed, 2, 0.0}));

    TVertGrid vSource;
    vSource.maj = 20;
    vSource.minPen.MakePen(psDashDot, clBlue, 1, 1.2);
    TVertGrid vTarget;
    // A value other than zero tells keeping the amplitude apart from resetting it: 0.5 must remain
    // although the source has 1.2.
    vTarget.minPen.WaveAmp = 0.5;
    vTarget.CopyFrom(vSource);
    EXPECT_EQ(vTarget.maj, 20);
    EXPECT_EQ(vTarget.minPen, (TldPen{psDashDot, clBlue, 1, 0.5}));
}

TEST_F(GridSettingsTest, VertGridNumbersWithSeparatorsAndUnreadableOnes)
{
    TVertGrid grid;
    grid.maj = 1250.5;
    // Called only for the text it leaves in the fixture; the returned element is not needed.
    RoundTrip(grid);
    EXPECT_TRUE(text.contains("<MIN>10.0</MIN>")) << text.constData();
    EXPECT_TRUE(text.contains("<MAJ>1,250.5</MAJ>"));

    // Real numbers are read with their thousands separators. Text that is no number becomes
    // UnreadableNumber instead of throwing, unlike in the horizontal grid.
    grid.LoadFromXML(Parse("<VERTGRID><MAJ>1,000.0</MAJ><MIN>abc</MIN><PLOT>TRUE</PLOT></VERTGRID>"));
    EXPECT_EQ(grid.maj, 1000.0);
    EXPECT_EQ(grid.min, UnreadableNumber);
    // The unreadable value stays what it is, also through another save and load.
    TVertGrid again;
    again.LoadFromXML(RoundTrip(grid));
    EXPECT_EQ(again.min, UnreadableNumber);

    // The sample then draws the major lines only.
    grid.minPen.MakePen(psSolid, clGray, 1, 0);
    RecordingCanvas canvas;
    grid.DrawGrid(Rect(0, 0, 100, 200), canvas);
    // The sample always covers four major intervals here: maj is 1000 now and the default in
    // DepthSample, and both give lines every 200 / 4 = 50 pixels.
    EXPECT_EQ(LineYs(canvas, clBlack), (std::vector<int>{50, 100, 150}));
    EXPECT_TRUE(LineYs(canvas, clGray).empty());
}

TEST_F(GridSettingsTest, LinearValueGrid)
{
    const THorzGrid grid = PlottedGrid(true);
    RecordingCanvas canvas;
    grid.DrawGrid(Rect(100, 0, 200, 50), canvas, 0, 1, true);
    // Five major intervals on 100 pixels are 20 pixels each, which puts the inner lines at 120 to
    // 180. The edges at 100 and 200 get no line. Ten minor intervals are 10 pixels each, and every
    // second one falls on a major line.
    EXPECT_EQ(LineXs(canvas, clBlack), (std::vector<int>{120, 140, 160, 180}));
    EXPECT_EQ(LineXs(canvas, clGray), (std::vector<int>{110, 130, 150, 170, 190}));  // none on a major line
    // The first line drawn is the minor one at 110, ahead of the major at 120, and it runs from
    // the top edge to the bottom edge.
    const TShapeOp *first = canvas.Shapes(TShapeKind::Line).front()->As<TShapeOp>();
    EXPECT_EQ(first->Points, (std::vector<TPoint>{{110, 0}, {110, 50}}));

    // The default dotted minor pen draws dots, each line starting its own phase.
    THorzGrid dotted = PlottedGrid(true);
    dotted.minPen.MakePen(psDot, clGray, 1, 0);
    canvas.Clear();
    dotted.DrawGrid(Rect(100, 0, 200, 50), canvas, 0, 1, true);
    std::vector<int> topDots;
    // A dotted pen leaves pixel records, not Line shapes. As gives null for other kinds, so the
    // filter keeps the dots in the top row: one for each line if its pattern starts at the top.
    for (const TCanvasRecord &r : canvas.Records())
        if (const TPixelOp *p = r.As<TPixelOp>(); p && p->At.Y == 0)
            topDots.push_back(p->At.X);
    EXPECT_EQ(topDots, (std::vector<int>{110, 130, 150, 170, 190}));
}

TEST_F(GridSettingsTest, PenWidthsFollowTheCanvasResolution)
{
    THorzGrid grid = PlottedGrid(true);
    grid.majPen.Width = 2;
    // At 300 dots per inch a width of 2 becomes 2 * 300 / 96 = 6.25, so 6, and a width of 1
    // becomes 3.125, so 3.
    RecordingCanvas printer(300);
    grid.DrawGrid(Rect(0, 0, 100, 10), printer, 0, 1, true);
    for (const TCanvasRecord *r : printer.Shapes(TShapeKind::Line))
        EXPECT_EQ(r->State.Pen.Width, r->State.Pen.Color == clBlack ? 6 : 3);  // MulDiv(w, 300, 96)
}

TEST_F(GridSettingsTest, LogarithmicValueGrid)
{
    const THorzGrid grid = PlottedGrid(false);
    RecordingCanvas canvas;
    grid.DrawGrid(Rect(0, 0, 300, 20), canvas, 1, 1000, true);
    // From 1 to 1000 there are three decades of 100 pixels each, and unlike in the linear grid
    // both edges carry a major line.
    EXPECT_EQ(LineXs(canvas, clBlack), (std::vector<int>{0, 100, 200, 300}));
    std::vector<int> minors = LineXs(canvas, clGray);
    ASSERT_EQ(minors.size(), 3u * 8u);
    // The values 2 to 9 lie at 100 * log10(n): 30.1 for 2, 47.7 for 3, up to 95.4 for 9, rounded
    // to pixels. The next decade repeats them 100 further on, hence 130.
    EXPECT_EQ(std::vector<int>(minors.begin(), minors.begin() + 8), (std::vector<int>{30, 48, 60, 70, 78, 85, 90, 95}));
    EXPECT_EQ(minors[8], 130);

    // Values growing to the left: 9 down to 2, measured back from the next decade.
    canvas.Clear();
    grid.DrawGrid(Rect(0, 0, 300, 20), canvas, 1, 1000, false);
    minors = LineXs(canvas, clGray);
    // These are the distances above taken from 100: 9 lies at 100 - 95.4 = 4.6, so 5, and 2 at 100
    // - 30.1 = 69.9, so 70.
    EXPECT_EQ(std::vector<int>(minors.begin(), minors.begin() + 8), (std::vector<int>{5, 10, 15, 22, 30, 40, 52, 70}));

    // A minimum not above 0 counts as 0.1; a range rounding to no decade draws nothing.
    canvas.Clear();
    grid.DrawGrid(Rect(0, 0, 300, 20), canvas, 0, 100, true);
    // From 0.1 to 100 there are again three decades, giving four major lines and eight minor ones
    // in each decade.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 4u + 3u * 8u);
    // From 2 to 5 is log10(2.5), about 0.4 of a decade, which rounds to none. The other two pairs
    // have an upper end of zero and an unreadable one.
    for (const auto &[low, high] : {std::pair{2.0, 5.0}, std::pair{1.0, 0.0}, std::pair{1.0, UnreadableNumber}}) {
        canvas.Clear();
        grid.DrawGrid(Rect(0, 0, 300, 20), canvas, low, high, true);
        EXPECT_TRUE(canvas.Records().empty()) << low << " " << high;
    }
}

TEST_F(GridSettingsTest, DamagedCountsNeitherHangNorDivideByZero)
{
    THorzGrid grid = PlottedGrid(true);
    // A column narrower than its major divisions: the skip position cannot advance.
    grid.min = 10;
    grid.maj = 50;
    RecordingCanvas canvas;
    grid.DrawGrid(Rect(0, 0, 2, 10), canvas, 0, 1, true);
    // The number of lines does not matter here; the point is that the call returns and still draws
    // something.
    EXPECT_FALSE(canvas.Records().empty());

    // The largest int and a negative count together must end in an empty drawing, neither a long
    // loop nor an overflow.
    grid.min = 2147483647;
    grid.maj = -5;
    canvas.Clear();
    grid.DrawGrid(Rect(0, 0, 100, 10), canvas, 0, 1, true);
    EXPECT_TRUE(canvas.Records().empty());

    // Minor intervals far too small for the sample: left out, the majors stay.
    TVertGrid depth;
    depth.plotted = true;
    depth.min = 1e-300;
    depth.minPen.MakePen(psSolid, clGray, 1, 0);
    canvas.Clear();
    depth.DrawGrid(Rect(0, 0, 100, 200), canvas);
    EXPECT_EQ(LineYs(canvas, clGray).size(), 0u);
    EXPECT_EQ(LineYs(canvas, clBlack), (std::vector<int>{50, 100, 150}));
}

TEST_F(GridSettingsTest, DepthSample)
{
    TVertGrid grid;
    grid.plotted = true;
    grid.minPen.MakePen(psSolid, clGray, 1, 0);
    RecordingCanvas canvas;
    grid.DrawGrid(Rect(0, 0, 100, 200), canvas);
    const std::vector<int> minors = LineYs(canvas, clGray);
    // Four major intervals on 200 pixels give 50 each, and the default minor interval comes to 10
    // pixels.
    EXPECT_EQ(LineYs(canvas, clBlack), (std::vector<int>{50, 100, 150}));
    ASSERT_EQ(minors.size(), 16u);  // 20 intervals less the three majors and the bottom edge
    for (int y : minors)
        EXPECT_TRUE(y % 10 == 0 && y % 50 != 0 && y < 200) << y;

    grid.min = 0;
    canvas.Clear();
    grid.DrawGrid(Rect(0, 0, 100, 200), canvas);
    // A minor interval of zero drops the minor lines without a division by it; the three majors
    // stay.
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 3u);

    // No major interval: min is taken as pixels, 2 to 100 lines.
    grid.min = 30;
    grid.maj = 0;
    canvas.Clear();
    grid.DrawGrid(Rect(0, 0, 100, 200), canvas);
    EXPECT_EQ(canvas.Shapes(TShapeKind::Line).size(), 7u);
}

TEST_F(GridSettingsTest, LegendLabelsInBothDirections)
{
    TCurveLegend legend;
    RecordingCanvas canvas;
    // The upper end of the range comes before the lower one. The two flags are linear scale and
    // values growing to the right.
    legend.DrawLegend(canvas, Rect(0, 0, 400, 40), 100, 0, true, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"0", "25", "50", "75", "100"}));
    const auto texts = canvas.Texts();
    // The first label starts one pixel inside the left edge at mid height, inner ones are centred
    // on their position, and the last ends one pixel before the right edge. With five labels the
    // step is 400 / 4 = 100 pixels.
    EXPECT_EQ(texts[0]->Origin, Point(1, 20));
    EXPECT_EQ(texts[1]->Origin.X, 1 + 100 - canvas.TextWidth(QStringLiteral("25")) / 2);
    EXPECT_EQ(texts[4]->Origin.X, 399 - canvas.TextWidth(QStringLiteral("100")));
    EXPECT_EQ(canvas.Records().front().State.BkMode, bkOpaque);
    EXPECT_EQ(canvas.Records().front().State.BkColor, clWhite);

    canvas.Clear();
    legend.DrawLegend(canvas, Rect(0, 0, 400, 40), 100, 0, true, false);
    EXPECT_EQ(Labels(canvas), (QStringList{"100", "75", "50", "25", "0"}));

    canvas.Clear();
    // Decimals is an upper limit, not a fixed width: 0.25 keeps both digits, 0.5 loses its
    // trailing zero, and whole numbers keep one, as in 1.0.
    legend.decimals = 2;
    legend.Transparency = true;
    legend.DrawLegend(canvas, Rect(0, 0, 400, 40), 1, 0, true, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"0.0", "0.25", "0.5", "0.75", "1.0"}));
    EXPECT_EQ(canvas.Records().front().State.BkMode, bkTransparent);
}

TEST_F(GridSettingsTest, LegendLabelsUseTheUsersNumberFormat)
{
    TFormatSettings comma = TFormatSettings::Invariant();
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    // The format is shared state read by the drawing code, so it has to be set before the legend
    // is drawn.
    SetLocalFormatSettings(comma);
    TCurveLegend legend;
    legend.decimals = 1;
    // Three labels make two steps of 1500. The thousands point and the decimal comma then both
    // show in the last two.
    legend.labels = 3;
    RecordingCanvas canvas;
    legend.DrawLegend(canvas, Rect(0, 0, 400, 40), 3000, 0, true, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"0,0", "1.500,0", "3.000,0"}));
}

TEST_F(GridSettingsTest, LogarithmicLegendAndTurnedLabels)
{
    TCurveLegend legend;
    legend.angle = 90;
    RecordingCanvas canvas;
    legend.DrawLegend(canvas, Rect(0, 0, 300, 40), 1000, 1, false, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"1", "10", "100", "1,000.0"}));  // the last with up to 9 decimals
    const auto texts = canvas.Texts();
    const TCanvasRecord &first = canvas.Records().front();
    // The font escapement counts tenths of a degree, and the angle goes in negated, so 90 becomes
    // -900.
    EXPECT_EQ(first.State.Font.Escapement, -900);
    // A turned label takes its text height as width, so the first one is moved right by that
    // height to stay inside the sample.
    EXPECT_EQ(texts[0]->Origin.X, canvas.TextHeight(QStringLiteral("0")));
    EXPECT_EQ(texts[3]->Origin.X, 299);      // no width subtracted for a turned label
    EXPECT_EQ(canvas.Font().Escapement, 0);  // the turned font is given up again
}

TEST_F(GridSettingsTest, LegendsThatCannotBeLaidOutDrawWhatTheyCan)
{
    TCurveLegend legend;
    RecordingCanvas canvas;
    // Five labels make four steps, but one label makes none and would divide by zero. Below two
    // labels just the minimum is written.
    for (int labels : {1, 0, -3}) {
        legend.labels = labels;
        canvas.Clear();
        legend.DrawLegend(canvas, Rect(0, 0, 300, 40), 100, 0, true, true);
        EXPECT_EQ(Labels(canvas), QStringList{"0"}) << labels;
    }
    // Less than half a decade: no step, the two ends of the range.
    canvas.Clear();
    // The same kind of range gives an empty value grid, whereas the legend still writes both ends.
    legend.DrawLegend(canvas, Rect(0, 0, 300, 40), 5, 2, false, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"2", "5.0"}));
    // A minimum of 0 on a logarithmic scale counts as 0.1, as the value grid does.
    canvas.Clear();
    // labels is still -3 from the loop above. Three labels appear all the same, because a
    // logarithmic scale takes them from its decades and not from that count.
    legend.DrawLegend(canvas, Rect(0, 0, 300, 40), 10, 0, false, true);
    EXPECT_EQ(Labels(canvas), (QStringList{"0", "1", "10.0"}));  // 0.1 with 0 decimals, 1, 10
    // Unreadable or impossible ranges draw nothing.
    for (const auto &[high, low, linear] :
         {std::tuple{UnreadableNumber, 0.0, true}, std::tuple{100.0, UnreadableNumber, false},
          std::tuple{-5.0, 1.0, false}, std::tuple{std::nan(""), 0.0, true}}) {
        canvas.Clear();
        legend.DrawLegend(canvas, Rect(0, 0, 300, 40), high, low, linear, true);
        EXPECT_TRUE(canvas.Texts().empty()) << high << " " << low;
    }
}

TEST_F(GridSettingsTest, NewLegendTakesButNeverChangesTheRememberedFont)
{
    // The default must be set before a legend is built, since the constructor takes the font from
    // it.
    SetDefaultFont(QStringLiteral("Verdana"), 15, clNavy, TFontStyles{fsItalic});
    const TCurveLegend legend;
    EXPECT_EQ(legend.font.Name, QStringLiteral("Verdana"));
    EXPECT_EQ(legend.font.Size(), 15);
    EXPECT_EQ(legend.font.Color, clNavy);
    EXPECT_EQ(legend.font.Style, TFontStyles{fsItalic});
    EXPECT_EQ(legend.labels, 5);
    EXPECT_EQ(legend.depth_interval, 100.0);
    EXPECT_TRUE(legend.on_change);
    EXPECT_FALSE(legend.enabled);

    TCurveLegend changed;
    // Editing the font of one legend must work on its own copy; reading the default back below
    // shows that nothing was written through.
    changed.font.Name = QStringLiteral("Courier New");
    changed.font.SetSize(30);
    QString name;
    int size = 0;
    TColor color = 0;
    TFontStyles style;
    GetDefaultFont(name, size, color, style);
    EXPECT_EQ(name, QStringLiteral("Verdana"));
    EXPECT_EQ(size, 15);
    EXPECT_EQ(color, clNavy);
    EXPECT_EQ(style, TFontStyles{fsItalic});
}

TEST_F(GridSettingsTest, LegendRoundTripAndCopy)
{
    TCurveLegend legend;
    // The flags, the interval and the label count are all moved away from their defaults, so a
    // field left out of saving or loading would show up as its default value.
    legend.enabled = true;
    legend.depth_interval = 1250.5;
    legend.labels = 7;
    legend.font.Name = QStringLiteral("Arial");
    legend.font.SetSize(9);
    legend.font.Style = {fsBold};
    legend.angle = 90;
    legend.Transparency = true;
    legend.decimals = 3;
    legend.on_change = false;
    legend.offset = 0.5;
    const XmlElement e = RoundTrip(legend);
    EXPECT_TRUE(e.nameIs("LEGEND"));
    EXPECT_TRUE(text.contains("<INTERVAL>1,250.5</INTERVAL>")) << text.constData();
    EXPECT_TRUE(text.contains("<OFFSET>0.5</OFFSET>"));

    TCurveLegend loaded;
    loaded.LoadFromXML(e);
    TCurveLegend copied;
    // The copy is made from the loaded legend, not from the original. A field lost in loading
    // therefore fails for both, and one lost in copying fails for the copy alone.
    copied.CopyFrom(loaded);
    for (const TCurveLegend *l : {&loaded, &copied}) {
        EXPECT_TRUE(l->enabled);
        EXPECT_EQ(l->depth_interval, 1250.5);
        EXPECT_EQ(l->labels, 7);
        EXPECT_EQ(l->font.Name, QStringLiteral("Arial"));
        EXPECT_EQ(l->font.Size(), 9);
        EXPECT_EQ(l->font.Style, TFontStyles{fsBold});
        EXPECT_EQ(l->angle, 90);
        EXPECT_TRUE(l->Transparency);
        EXPECT_EQ(l->decimals, 3);
        EXPECT_FALSE(l->on_change);
        EXPECT_EQ(l->offset, 0.5);
    }
}

}  // namespace
