// Pages from generated boreholes, as real data comes: rows in any order,
// tests repeated at one depth, samples and water levels at the log's top,
// its base and the page breaks, thin strata with long descriptions, deep
// wells at small scales. Each borehole is compiled at a random scale from
// 1:50 to 1:1000 and drawn through Qt as the pictures and the PDF draw it,
// at a random resolution, as the PDF and as the whole-log picture. For every
// value of the data, it is drawn at its depth (a description: starting on a
// page that shows its interval) or named as not drawn in the warnings that
// go with that output, never both; a value left out as running into another
// has a drawn one beside it; every warning lists its depths down the log;
// and a page break's depth reads the same at the foot of one page and the
// head of the next.
//
// The generator is seeded: QUENDAL_PAGES_SEED chooses the first seed and
// QUENDAL_PAGES_CASES how many boreholes follow from it; a failure names
// the seed that makes its borehole again.

#include "compile/DrawnTextSupport.h"
#include "compile/LogDocument.h"
#include "compile/PdfExport.h"
#include "compile/SampleTestSupport.h"
#include "compile/TextRunDevice.h"
#include "data/DataLoader.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "log/QDBaseList.h"
#include "log/QDBodyCurves.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "platform/PainterCanvas.h"
#include "support/RecordingCanvas.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>

using namespace outputtest;

namespace {

// ---------------------------------------------------------------------------
// The generated borehole
// ---------------------------------------------------------------------------

struct TInterval {
    double Top = 0;
    double Base = 0;
};

struct TBorehole {
    double Depth = 0;
    // The log's depth range (TOP= and BOTTOM=): the whole borehole, or a
    // part of it that cuts records.
    double Top = 0;
    double Bottom = 0;
    double Scale = 1;  // metres per centimetre: 1:100 is 1
    bool Continuous = false;
    int Dpi = 96;             // of the paged output
    double PictureScale = 1;  // of the whole-log picture
    std::vector<std::pair<TInterval, QString>> Strata;
    std::vector<std::pair<TInterval, int>> Blows;
    std::vector<std::pair<double, QString>> Samples;
    std::vector<double> Levels;
    // A gamma ray on a 0-150 track that wraps where it passes it, with
    // one-sample spikes far off the track, and its scale rows.
    std::vector<std::pair<double, double>> Gamma;
    struct {
        int Width = 1150;  // thousandths of an inch
        int Labels = 4;
        bool Turned = false;
        double Interval = 25;
        int FontSize = 6;
    } GammaLook;
    // Interval texts and the well's construction with its labels.
    std::vector<std::pair<TInterval, QString>> Notes;
    struct {
        int VAlign = 0;
        int HAlign = 0;
        bool Box = false;
        bool Offset = false;
    } NotesLook;
    struct TWellPart {
        TInterval At;
        double Inner = 0;
        double Outer = 0;
        QString Material;
        QString Label;
    };
    std::vector<TWellPart> Well;
};

class TGenerator {
public:
    explicit TGenerator(unsigned seed) : m_random(seed) {}

    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }
    int Between(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }
    bool Chance(double p) { return Uniform(0, 1) < p; }
    // A depth to the centimetre.
    static double Cm(double depth) { return std::round(depth * 100) / 100; }

    TBorehole Borehole()
    {
        TBorehole b;
        const bool deep = Chance(0.3);
        b.Depth = Cm(deep ? Uniform(200, 5000) : Uniform(3, 40));
        b.Bottom = b.Depth;
        // No more than some sixty pages: a deep well is drawn at a small scale.
        const double finest = std::max(0.5, b.Depth / 1200);
        b.Scale = std::round(Uniform(finest, 10) * 100) / 100;
        if (Chance(0.3))
            b.Scale = std::max(finest, std::vector<double>{0.5, 1, 2, 5, 10}[size_t(Between(0, 4))]);
        b.Continuous = Chance(0.25);
        b.Dpi = Between(6, 60) * 10;
        b.PictureScale = Chance(0.5) ? b.Scale : std::round(Uniform(finest, 10) * 100) / 100;
        MakeStrata(b, deep);
        MakeBlows(b);
        MakeSamples(b);
        MakeLevels(b);
        return b;
    }

    // Marks where the pages break: the log's worst places for them.
    void AddAtBreaks(TBorehole &b, const std::vector<double> &breaks)
    {
        for (double depth : breaks) {
            if (Chance(0.5))
                b.Samples.push_back({depth, QStringLiteral("K%1").arg(b.Samples.size())});
            if (Chance(0.3))
                b.Levels.push_back(depth);
        }
        std::shuffle(b.Samples.begin(), b.Samples.end(), m_random);
        std::shuffle(b.Levels.begin(), b.Levels.end(), m_random);
    }

    // The columns that came later, drawn from a generator of their own so
    // that the boreholes of the other columns stay as each seed made them.
    void AddColumns(TBorehole &b)
    {
        MakeGamma(b);
        MakeNotes(b);
        MakeWell(b);
    }

    // Spikes, texts and well parts where the pages break.
    void AddColumnsAtBreaks(TBorehole &b, const std::vector<double> &breaks)
    {
        for (double depth : breaks) {
            if (Chance(0.5) && !b.Gamma.empty()) {
                const auto at = std::lower_bound(b.Gamma.begin(), b.Gamma.end(), std::pair{depth, -1e300});
                if (at != b.Gamma.end())
                    at->second = Spike();
            }
            if (Chance(0.6)) {
                const double reach = Uniform(0.05, 1.5) * b.Scale;
                b.Notes.push_back({{Cm(std::max(0.0, depth - reach)), Cm(std::min(b.Depth, depth + reach))},
                                   NoteText(b.Notes.size())});
            }
        }
        std::shuffle(b.Notes.begin(), b.Notes.end(), m_random);
    }

    // What real data brings beside: a log range that cuts records (TOP= and
    // BOTTOM=), depths above the ground, rows without a base or of no
    // thickness, re-tests of the very same depths, deep wells of irregular
    // formations at small scales, curves coming back from spikes, and well
    // parts cut by the log's base.
    void AddAwkward(TBorehole &b)
    {
        if (Chance(0.3) && b.Depth > 200) {
            b.Scale = std::max(std::max(0.5, b.Depth / 1200), Chance(0.5) ? 5.0 : 10.0);
            b.PictureScale = b.Scale;
            MakeIrregularStrata(b);
        }
        if (Chance(0.6)) {
            b.Top = Chance(0.4) ? 0.0 : Cm(Uniform(0, 0.3 * b.Depth));
            b.Bottom = Chance(0.3) ? b.Depth : Cm(Uniform(std::max(b.Top + 1, 0.5 * b.Depth), b.Depth));
        }
        const double thickness = 0.45;
        // Tests cut by the log's top and base, and wholly outside them.
        for (double edge : {b.Top, b.Bottom}) {
            for (const double top : {edge - Uniform(0.05, 0.4), edge + Uniform(-3, 3)})
                if (Chance(0.6))
                    b.Blows.push_back({{Cm(top), Cm(top + thickness)}, Between(1, 60)});
        }
        if (Chance(0.3))
            b.Blows.push_back({{Cm(-Uniform(0.1, 0.4)), Cm(Uniform(0, 0.3))}, Between(1, 60)});
        for (int k = Between(0, 3); k > 0; --k) {
            const double top = Cm(Uniform(b.Top, b.Bottom));
            // A row without its base, one of no thickness, a re-test of the
            // very same depths.
            b.Blows.push_back({{top, std::nan("")}, Between(1, 60)});
            b.Blows.push_back({{top, top}, Between(1, 60)});
        }
        for (int k = Between(0, 6); k > 0 && !b.Blows.empty(); --k) {
            const auto original = b.Blows[size_t(Between(0, int(b.Blows.size()) - 1))];
            b.Blows.push_back({original.first, Between(1, 60)});
        }
        std::shuffle(b.Blows.begin(), b.Blows.end(), m_random);
        // Levels above the ground (an artesian head), at the log's top and
        // base and outside them.
        if (Chance(0.4))
            b.Levels.push_back(-Cm(Uniform(0.01, 2)));
        for (double edge : {b.Top, b.Bottom}) {
            if (Chance(0.3))
                b.Levels.push_back(edge);
            if (Chance(0.3))
                b.Levels.push_back(Cm(edge + Uniform(-2, 2)));
        }
        std::shuffle(b.Levels.begin(), b.Levels.end(), m_random);
        // A one-sample spike right before the track's own range again.
        for (int k = Between(0, 4); k > 0 && b.Gamma.size() > 2; --k) {
            const size_t at = size_t(Between(0, int(b.Gamma.size()) - 2));
            b.Gamma[at].second = Spike();
            b.Gamma[at + 1].second = std::round(Uniform(10, 140));
        }
        // Well parts and labels cut by the log's base.
        if (b.Bottom < b.Depth && Chance(0.7))
            b.Well.push_back({{Cm(std::max(0.0, b.Bottom - Uniform(0.1, 3) * b.Scale)),
                               Cm(std::min(b.Depth, b.Bottom + Uniform(0.1, 8) * b.Scale))},
                              0,
                              8,
                              QStringLiteral("Sand"),
                              QStringLiteral("W9999: cut by the base ") + Words(Between(8, 60))});
    }

private:
    // Formations 1 to 60 m thick, as a deep well's are.
    void MakeIrregularStrata(TBorehole &b)
    {
        b.Strata.clear();
        double top = 0;
        for (int k = 0; top < b.Depth; ++k) {
            const double base = std::min(b.Depth, Cm(top + Uniform(1, 60)));
            b.Strata.push_back(
                {{top, base}, QStringLiteral("D%1: ").arg(k, 4, 10, QChar(u'0')) + Words(Between(10, 120))});
            top = base;
        }
        std::shuffle(b.Strata.begin(), b.Strata.end(), m_random);
    }

    QString Words(int characters)
    {
        static const char *const words[] = {"firm",   "grey",  "silty", "CLAY",     "with",      "occasional",
                                            "gravel", "sandy", "loose", "brown",    "fine",      "to",
                                            "medium", "SAND",  "weak",  "MUDSTONE", "fragments", "shell"};
        QString text;
        while (text.size() < characters)
            text += QString::fromLatin1(words[Between(0, 17)]) + u' ';
        return text.trimmed();
    }

    void MakeStrata(TBorehole &b, bool deep)
    {
        std::vector<double> cuts{0, b.Depth};
        const int count = deep ? Between(20, 250) : Between(3, 60);
        for (int k = 0; k < count; ++k)
            cuts.push_back(Cm(Uniform(0, b.Depth)));
        // Thin strata: a few centimetres each, in a run.
        if (Chance(0.4)) {
            double at = Cm(Uniform(0, b.Depth * 0.8));
            for (int k = Between(5, 80); k > 0 && at < b.Depth; --k, at = Cm(at + Uniform(0.02, 0.1)))
                cuts.push_back(at);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const int length = Chance(0.2) ? Between(150, 600) : Between(10, 80);
            b.Strata.push_back(
                {{cuts[k], cuts[k + 1]}, QStringLiteral("D%1: ").arg(k, 4, 10, QChar(u'0')) + Words(length)});
        }
        std::shuffle(b.Strata.begin(), b.Strata.end(), m_random);
    }

    void MakeBlows(TBorehole &b)
    {
        // A test every metre or so, some repeated at their depth or just
        // below it.
        const double step = std::max(1.0, std::round(b.Depth / 150));
        for (double top = step / 2; top + 0.45 <= b.Depth; top += step) {
            b.Blows.push_back({{Cm(top), Cm(top + 0.45)}, Between(1, 60)});
            if (Chance(0.15))
                b.Blows.push_back({{Cm(top), Cm(top + 0.45)}, Between(1, 60)});
            else if (Chance(0.1))
                b.Blows.push_back({{Cm(top + 0.1), Cm(top + 0.55)}, Between(1, 60)});
        }
        std::shuffle(b.Blows.begin(), b.Blows.end(), m_random);
    }

    void MakeSamples(TBorehole &b)
    {
        std::vector<double> depths{0, b.Depth};
        for (int k = Between(3, 40); k > 0; --k)
            depths.push_back(Cm(Uniform(0, b.Depth)));
        for (double depth : depths) {
            b.Samples.push_back({depth, QStringLiteral("S%1").arg(b.Samples.size())});
            if (Chance(0.15))  // another sample taken at the same depth
                b.Samples.push_back({depth, QStringLiteral("R%1").arg(b.Samples.size())});
        }
        std::shuffle(b.Samples.begin(), b.Samples.end(), m_random);
    }

    void MakeLevels(TBorehole &b)
    {
        if (Chance(0.5))
            b.Levels.push_back(0);  // groundwater at ground level
        if (Chance(0.3))
            b.Levels.push_back(Cm(Uniform(0, 0.3)));
        if (Chance(0.3))
            b.Levels.push_back(b.Depth);
        for (int k = Between(0, 3); k > 0; --k)
            b.Levels.push_back(Cm(Uniform(0, b.Depth)));
    }

    double Spike() { return std::round(Uniform(1000, 6000)); }

    QString NoteText(size_t k)
    {
        return QStringLiteral("N%1: ").arg(k, 4, 10, QChar(u'0')) +
               Words(Chance(0.3) ? Between(80, 250) : Between(8, 60));
    }

    void MakeGamma(TBorehole &b)
    {
        auto &look = b.GammaLook;
        look.Width = Between(7, 20) * 100;
        look.Labels = Between(2, 5);
        look.Turned = Chance(0.2);
        look.FontSize = Between(5, 8);
        // Rows every few centimetres of paper, some closer than a row.
        look.Interval = std::max(0.01, Cm(b.Scale * std::vector<double>{0.2, 0.5, 1, 2, 5, 10}[size_t(Between(0, 5))]));
        const double step = std::max(0.05, Cm(b.Depth / 3000));
        double value = Uniform(30, 120);
        int wrapped = 0;  // samples left of a stretch above the track
        for (double depth = 0; depth <= b.Depth; depth = Cm(depth + step)) {
            value = std::clamp(value + Uniform(-8, 8), 5.0, 145.0);
            if (wrapped == 0 && Chance(0.002))
                wrapped = Between(3, 40);
            double shown = wrapped > 0 ? value + 150 * Between(1, 2) : value;
            wrapped = std::max(0, wrapped - 1);
            if (Chance(0.004))
                shown = Spike();
            b.Gamma.push_back({depth, std::round(shown * 10) / 10});
        }
    }

    void MakeNotes(TBorehole &b)
    {
        b.NotesLook = {Between(0, 2), Between(0, 2), Chance(0.5), Chance(0.5)};
        for (int k = Between(3, 40); k > 0; --k) {
            const double top = Cm(Uniform(0, b.Depth));
            const double base = Cm(std::min(b.Depth, top + Uniform(0.02, 3) * b.Scale));
            b.Notes.push_back({{top, std::max(base, top)}, NoteText(b.Notes.size())});
        }
    }

    void MakeWell(TBorehole &b)
    {
        static const char *const materials[] = {"Concrete", "Bentonite", "Sand", "Gravel", "Grout"};
        std::vector<double> cuts{0, b.Depth};
        for (int k = Between(2, 30); k > 0; --k)
            cuts.push_back(Cm(Uniform(0, b.Depth)));
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        for (size_t k = 0; k + 1 < cuts.size(); ++k) {
            const QString label = Chance(0.15) ? QString()
                                               : QStringLiteral("W%1: ").arg(k, 4, 10, QChar(u'0')) +
                                                     Words(Chance(0.2) ? Between(60, 160) : Between(8, 50));
            b.Well.push_back({{cuts[k], cuts[k + 1]},
                              Chance(0.3) ? 0.0 : 2.4,
                              8,
                              QString::fromLatin1(materials[Between(0, 4)]),
                              label});
        }
        std::shuffle(b.Well.begin(), b.Well.end(), m_random);
    }

    std::mt19937 m_random;
};

// An empty cell where the depth is not a number (a row without its base).
QString DepthText(double depth)
{
    return std::isnan(depth) ? QString() : QString::number(depth, 'f', 2);
}

// The geotechnical design with the columns of the gamma ray, the interval
// texts and the well beside its own on a wider page.
void WriteDesign(const QString &folder, const TBorehole &b)
{
    QFile sample(folder + QStringLiteral("/Geotechnical1.LDFX8"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QString design = QString::fromUtf8(sample.readAll());
    const auto &gamma = b.GammaLook;
    const auto &notes = b.NotesLook;
    const int curveLeft = 8250;
    const int notesLeft = curveLeft + gamma.Width;
    const int wellLeft = notesLeft + 1200;
    const int right = wellLeft + 2000;
    const auto location = [](int left, int right) {
        return QStringLiteral("<LOCATION LEFT=\"%1\" TOP=\"0\" RIGHT=\"%2\" BOTTOM=\"0\" LOCID=\"0\" />")
            .arg(left)
            .arg(right);
    };
    const auto font = [](int size) {
        return QStringLiteral("<FONT NAME=\"Arial\" SIZE=\"%1\"><FONTSTYLE Bold=\"false\" Italic=\"false\" "
                              "Underline=\"false\" Strikeout=\"false\" /><COLOR RED=\"0\" GREEN=\"0\" "
                              "BLUE=\"0\" /></FONT>")
            .arg(size);
    };
    const QString columns =
        QStringLiteral("<CURVE>%1<ENTNAME>GR</ENTNAME><Border>true</Border>"
                       "<PEN Width=\"1\" STYLE=\"0\" WavAmp=\"0\"><COLOR RED=\"0\" GREEN=\"130\" BLUE=\"0\" /></PEN>"
                       "<LEFTMIN>true</LEFTMIN><MIN>0.0</MIN><MAX>150.0</MAX><LINEAR>true</LINEAR><ONTOP>false</ONTOP>"
                       "<WRAP>2</WRAP><STYLE>0</STYLE><LEGEND><ENABLED>true</ENABLED>%2<INTERVAL>%3</INTERVAL>"
                       "<LABELS>%4</LABELS><ANGLE>%5</ANGLE><TRANSPARENT>false</TRANSPARENT><DECIMALS>0</DECIMALS>"
                       "<ONCHANGE>true</ONCHANGE><OFFSET>0.0</OFFSET></LEGEND><SCALE>0</SCALE><BREAK>true</BREAK>"
                       "</CURVE>")
            .arg(location(curveLeft, notesLeft), font(gamma.FontSize))
            .arg(gamma.Interval)
            .arg(gamma.Labels)
            .arg(gamma.Turned ? 90 : 0) +
        QStringLiteral("<INTERVALTEXT>%1<ENTNAME>Notes</ENTNAME><Border>true</Border>%2<VALIGN>%3</VALIGN>"
                       "<HALIGN>%4</HALIGN><BOX>%5</BOX><MARGINS>0.03</MARGINS><cAUTO_OFFSET>%6</cAUTO_OFFSET>"
                       "</INTERVALTEXT>")
            .arg(location(notesLeft, wellLeft), font(6))
            .arg(notes.VAlign)
            .arg(notes.HAlign)
            .arg(notes.Box ? u"true" : u"false")
            .arg(notes.Offset ? u"true" : u"false") +
        QStringLiteral("<WELL>%1<ENTNAME>Well</ENTNAME><Border>true</Border><MARGINS>0.0625</MARGINS>"
                       "<DIAMETER>8.0</DIAMETER><TEXT>true</TEXT><SPLIT>40</SPLIT><LEADERS>true</LEADERS>"
                       "<PEN Width=\"1\" STYLE=\"0\" WavAmp=\"0\"><COLOR RED=\"90\" GREEN=\"90\" BLUE=\"90\" /></PEN>"
                       "%2<ARROW>true</ARROW></WELL>")
            .arg(location(wellLeft, right), font(6));
    design.replace(QStringLiteral("<PAGEWIDTH>8500</PAGEWIDTH>"),
                   QStringLiteral("<PAGEWIDTH>%1</PAGEWIDTH>").arg(right + 250));
    design.replace(QStringLiteral("</BODY>"), columns + QStringLiteral("</BODY>"));
    QFile file(folder + QStringLiteral("/Generated.LDFX8"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(design.toUtf8());
}

// Writes the borehole as GB-12 with its data replaced, its design and its
// command file.
void WriteBorehole(const QString &folder, const TBorehole &b)
{
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/GB-12.ldat8"), data));
    const auto table = [&](const char *name, TQDData kind) {
        TBaseDataList *list = data->FindDataList(QString::fromLatin1(name), kind);
        EXPECT_NE(list, nullptr) << name;
        list->Clear();
        return list;
    };
    TBaseDataList *strata = table("Strata", qdLithology);
    TBaseDataList *blows = table("SPT N", qdInterval);
    TBaseDataList *samples = table("Sample Ids", qdPointText);
    TBaseDataList *levels = table("Groundwater", qdWaterLevel);
    table("Samples", qdPtSymbol);
    ASSERT_TRUE(strata && blows && samples && levels);
    for (const auto &[interval, text] : b.Strata) {
        auto row = std::make_unique<TLithologyData>();
        row->Top.SetValue(DepthText(interval.Top));
        row->Base.SetValue(DepthText(interval.Base));
        row->Key = QStringLiteral("Sand");
        row->Description = text;
        strata->AddData(std::move(row));
    }
    for (const auto &[interval, n] : b.Blows) {
        auto row = std::make_unique<TIntervalData>();
        row->Top.SetValue(DepthText(interval.Top));
        row->Base.SetValue(DepthText(interval.Base));
        row->Value.SetValue(QString::number(n));
        blows->AddData(std::move(row));
    }
    for (const auto &[depth, name] : b.Samples) {
        auto row = std::make_unique<TPointTextData>();
        row->Depth.SetValue(DepthText(depth));
        row->Text = name;
        samples->AddData(std::move(row));
    }
    for (double depth : b.Levels) {
        auto row = std::make_unique<TWaterLevelData>();
        row->Top.SetValue(DepthText(depth));
        row->Key = QStringLiteral("Water");
        levels->AddData(std::move(row));
    }
    TBaseDataList *gamma = data->AddNewList(QStringLiteral("GR"), QString(), qdPoint);
    for (const auto &[depth, value] : b.Gamma) {
        auto row = std::make_unique<TPointData>();
        row->Depth.SetValue(DepthText(depth));
        row->Value.SetValue(QString::number(value));
        gamma->AddData(std::move(row));
    }
    TBaseDataList *notes = data->AddNewList(QStringLiteral("Notes"), QString(), qdIntervalText);
    for (const auto &[interval, text] : b.Notes) {
        auto row = std::make_unique<TIntervalTextData>();
        row->Top.SetValue(DepthText(interval.Top));
        row->Base.SetValue(DepthText(interval.Base));
        row->Text = text;
        notes->AddData(std::move(row));
    }
    TBaseDataList *well = data->AddNewList(QStringLiteral("Well"), QString(), qdWellConstruction);
    for (const TBorehole::TWellPart &part : b.Well) {
        auto row = std::make_unique<TWellConstructionData>();
        row->Top.SetValue(DepthText(part.At.Top));
        row->Base.SetValue(DepthText(part.At.Base));
        row->InnerDiam.SetValue(QString::number(part.Inner));
        row->OuterDiam.SetValue(QString::number(part.Outer));
        row->Offset.SetValue(QStringLiteral("0"));
        row->Key = part.Material;
        row->Description = part.Label;
        well->AddData(std::move(row));
    }
    data->BaseDepth = b.Depth;
    SaveDataFile(folder + QStringLiteral("/Generated.ldat8"), data.get());
    WriteDesign(folder, b);
    QFile commands(folder + QStringLiteral("/Generated.txt"));
    ASSERT_TRUE(commands.open(QIODevice::WriteOnly));
    commands.write(QStringLiteral("DATAFILE=Generated.ldat8\nFORMATFILE=Generated.LDFX8\nTOP=%1\nBOTTOM=%2\n"
                                  "P1_HDR=1\nP_HDR=1\nPN_HDR=1\nP1_FTR=1\nP_FTR=1\nPN_FTR=1\nMARGIN=0.1\n")
                       .arg(DepthText(b.Top), DepthText(b.Bottom))
                       .toUtf8());
}

// ---------------------------------------------------------------------------
// What the warnings name
// ---------------------------------------------------------------------------

struct TRange {
    double From = 0;
    double To = 0;
};

// The records of one kind of item ("bar values") that warnings name as not
// drawn: how many, and the depth ranges; faults where a warning's ranges do
// not read down the log.
struct TNamed {
    int Count = 0;
    std::vector<TRange> Ranges;

    bool Covers(double top, double base) const
    {
        return std::any_of(Ranges.begin(), Ranges.end(),
                           [&](const TRange &r) { return top <= r.To + 0.005 && base >= r.From - 0.005; });
    }
    // Whether a range holds the whole of top-base, not only touches it.
    bool Holds(double top, double base) const
    {
        return std::any_of(Ranges.begin(), Ranges.end(),
                           [&](const TRange &r) { return top >= r.From - 0.005 && base <= r.To + 0.005; });
    }
};

const QRegularExpression &WarningPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("The (.+?) of (\\d+) of \\d+ (\\S+) \\((.*)\\) ([^()]*): [^()]*$"));
    return pattern;
}

// unit: the records' unit ("intervals"), where two kinds of item share a name.
TNamed NamedAsNotDrawn(const QStringList &warnings, const QString &items, const QString &unit = {})
{
    static const QRegularExpression run(
        QStringLiteral("(-?\\d+(?:\\.\\d+)?)(?:-(-?\\d+(?:\\.\\d+)?))?(?: \\(\\d+ \\w+\\))?"));
    TNamed named;
    for (const QString &warning : warnings) {
        const QRegularExpressionMatch match = WarningPattern().match(warning);
        if (!match.hasMatch() || match.captured(1) != items || (!unit.isEmpty() && match.captured(3) != unit) ||
            !match.captured(5).contains(QStringLiteral("not drawn")))
            continue;
        named.Count += match.captured(2).toInt();
        for (auto it = run.globalMatch(match.captured(4)); it.hasNext();) {
            const QRegularExpressionMatch r = it.next();
            const double from = r.captured(1).toDouble();
            named.Ranges.push_back({from, r.captured(2).isEmpty() ? from : r.captured(2).toDouble()});
        }
    }
    return named;
}

// Warnings whose ranges do not read down the log.
QStringList RangesOutOfOrder(const QStringList &warnings)
{
    static const QRegularExpression run(
        QStringLiteral("(-?\\d+(?:\\.\\d+)?)(?:-(-?\\d+(?:\\.\\d+)?))?(?: \\(\\d+ \\w+\\))?"));
    QStringList faults;
    for (const QString &warning : warnings) {
        const QRegularExpressionMatch match = WarningPattern().match(warning);
        if (!match.hasMatch())
            continue;
        double last = -1e300;
        for (auto it = run.globalMatch(match.captured(4)); it.hasNext();) {
            const QRegularExpressionMatch r = it.next();
            const double from = r.captured(1).toDouble();
            const double to = r.captured(2).isEmpty() ? from : r.captured(2).toDouble();
            if (from < last || to < from)
                faults << QStringLiteral("ranges not in depth order: ") + warning.left(200);
            last = from;
        }
    }
    return faults;
}

// ---------------------------------------------------------------------------
// What an output draws
// ---------------------------------------------------------------------------

// A value drawn as a line of text at a row: bar values and sample numbers.
struct TLabelAudit {
    const TQDBodyRect *Column = nullptr;
    QString Items;
    QString Unit;
    std::vector<bool> Drawn;
    // Per record: the page that holds it and its row there.
    std::vector<int> Page;
    std::vector<double> Row;
    std::vector<double> LineHeight;
    // The drawn labels' rows by page.
    std::map<int, std::vector<double>> DrawnRows;
};

// A column that writes each record as a block of formatted lines:
// descriptions, interval texts and well labels.
struct TBlockAudit {
    TQDBodyRect *Column = nullptr;
    QString Items;
    QString Unit;
    bool Tied = false;  // starts on a page that shows its interval
    // Per page: the text its runs show, in order and without spaces, and
    // the lines that stand by its head and by its foot.
    std::vector<QString> PageTexts;
    std::vector<std::pair<QStringList, QStringList>> Edges;
};

// A block column's text of a record as its pages show it.
QString BlockText(const TQDBodyRect &column, int record)
{
    if (const auto *well = dynamic_cast<const TQDWellColumn *>(&column))
        return well->PlotText ? Simplified(TextLineOf(well->DText, 2 * record + 1)) : QString();
    return DataText(column, record);
}

// Where a wrapping curve draws a value: on the track's range, or on the
// range it wrapped into.
double CurveX(const TQDCurve &curve, const TRect &column, double value)
{
    const double xMin = curve.LeftMin ? column.Left : column.Right;
    const double xMax = curve.LeftMin ? column.Right : column.Left;
    const double range = curve.MaxVal - curve.MinVal;
    double lo = curve.MinVal;
    if (value < curve.MinVal)
        return xMin;
    if (value > curve.MaxVal)
        lo += std::floor((value - curve.MinVal) / range) * range;
    return xMin + (value - lo) * (xMax - xMin) / range;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length = QPointF::dotProduct(ab, ab);
    const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
    const QPointF off = p - (a + t * ab);
    return std::hypot(off.x(), off.y());
}

// The middle of the part of an interval the log shows: where a reader looks
// for the value of a test cut by the log's top or base.
double ShownMiddle(const TQDDraw &draw, double top, double base)
{
    return (std::max(std::min(top, base), draw.StartDepth) + std::min(std::max(top, base), draw.TotalDepth)) / 2;
}

struct TOutput {
    QString Name;
    int Dpi = 96;
    bool Pdf = false;
    bool Picture = false;
};

// Whether the text's words show in order from its tag on: a line that a
// page break repeats at the top of the next page does not hide a text.
bool ShowsInOrder(const QString &shown, const QString &text)
{
    qsizetype at = shown.indexOf(text.left(text.indexOf(u':') + 1));
    if (at < 0)
        return false;
    const qsizetype end = at + 2 * text.size();
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        at = shown.indexOf(word, at);
        if (at < 0 || at > end)
            return false;
        at += word.size();
    }
    return true;
}

class GeneratedPages : public SampleTest {
protected:
    // Compiles the borehole; the commands hold the document.
    std::unique_ptr<TCommands> Compile(const TBorehole &b)
    {
        WriteBorehole(folder, b);
        return CompileSample(QStringLiteral("Generated.txt"),
                             {QStringLiteral("INCHES=N"), QStringLiteral("SCALE=%1").arg(b.Scale),
                              QStringLiteral("CONTINUOUS=%1").arg(b.Continuous ? u'Y' : u'N'),
                              QStringLiteral("SAVEFILE=generated.QDT8")});
    }

    QStringList Audit(TLogDocument &log, const TBorehole &b, const TOutput &output, const QStringList &warnings);
    // Makes the borehole of the seed, compiles it and audits every output.
    void AuditSeed(unsigned seed);
    void DrawPages(TLogDocument &log, const TLVPages &pages, const TOutput &output,
                   const std::function<void(TQDDraw &, int, TTextRunDevice &)> &eachPage);
};

void GeneratedPages::DrawPages(TLogDocument &log, const TLVPages &pages, const TOutput &output,
                               const std::function<void(TQDDraw &, int, TTextRunDevice &)> &eachPage)
{
    const int dpi = output.Pdf ? DNA().PdfDpi : output.Dpi;
    const int xMargin = output.Pdf ? DNA().ExportXMargin : 0;
    const int yMargin = output.Pdf ? DNA().ExportYMargin : 0;
    const int xm = MulDiv(xMargin, dpi, 1000);
    const int ym = MulDiv(yMargin, dpi, 1000);
    const QSize size(MulDiv(log.ScreenDraw().fPageWidth, dpi, 1000), MulDiv(log.ScreenDraw().fPageHeight, dpi, 1000));
    for (int index = 0; index < pages.Count(); ++index) {
        TTextRunDevice device(dpi, size + QSize(2 * xm, 2 * ym));
        PainterCanvas canvas(device);
        canvas.SetDpi(dpi, dpi);
        TQDDraw draw =
            log.PageDraw(canvas, dpi, pages, index, {xm, ym, xm + size.width(), ym + size.height()}, xMargin, yMargin);
        draw.SetBodyClipRegions(draw.CurrPageRect);
        eachPage(draw, index, device);
        draw.DeleteBodyClipRegions();
    }
}

QStringList GeneratedPages::Audit(TLogDocument &log, const TBorehole &b, const TOutput &output,
                                  const QStringList &warnings)
{
    QStringList faults = RangesOutOfOrder(warnings);
    log.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log.CalculatePages();
    std::vector<TLabelAudit> labels;
    std::vector<TBlockAudit> blocks;
    std::vector<TQDCurve *> curves;
    std::vector<TqdAquifer *> aquifers;
    std::vector<TQDScaleBar *> scales;
    std::vector<const TQDHistogram *> bars;
    for (int i = 0; i < log.Log().Count(); ++i) {
        TQDBase *object = log.Log().Items(i);
        if (auto *scale = dynamic_cast<TQDScaleBar *>(object)) {
            scales.push_back(scale);
        } else if (auto *values = dynamic_cast<TQDHistText *>(object)) {
            labels.push_back({values, QStringLiteral("bar values"), QStringLiteral("intervals"), {}, {}, {}, {}, {}});
            labels.back().Drawn.assign(size_t(values->PlacedRecordCount()), false);
        } else if (auto *texts = dynamic_cast<TQDTextColumn *>(object)) {
            labels.push_back({texts, QStringLiteral("texts"), QStringLiteral("points"), {}, {}, {}, {}, {}});
            labels.back().Drawn.assign(size_t(texts->PlacedRecordCount()), false);
        } else if (auto *column = dynamic_cast<TQDLithologyDescription *>(object); column && column->PlotDescription) {
            blocks.push_back({column, QStringLiteral("descriptions"), QStringLiteral("intervals"), true, {}, {}});
        } else if (auto *notes = dynamic_cast<TQDIntervaltext *>(object)) {
            blocks.push_back({notes, QStringLiteral("texts"), QStringLiteral("intervals"), false, {}, {}});
        } else if (auto *well = dynamic_cast<TQDWellColumn *>(object); well && well->PlotText) {
            blocks.push_back(
                {well, QStringLiteral("well construction labels"), QStringLiteral("intervals"), false, {}, {}});
        } else if (auto *curve = dynamic_cast<TQDCurve *>(object)) {
            curves.push_back(curve);
        } else if (auto *levels = dynamic_cast<TqdAquifer *>(object)) {
            aquifers.push_back(levels);
        } else if (auto *histogram = dynamic_cast<const TQDHistogram *>(object)) {
            bars.push_back(histogram);
        }
    }
    // The value of the bar a reader sees at a depth: the last drawn over it.
    const auto barValueAt = [&](const TQDDraw &draw, double depth) -> std::optional<double> {
        if (bars.size() != 1)
            return std::nullopt;
        const TRecordView records = bars.front()->Records();
        std::optional<double> seen;
        for (int r = 0; r < records.Count(); ++r) {
            const double lo = std::min(records.Double(r, 0), records.Double(r, 8));
            const double hi = std::max(records.Double(r, 0), records.Double(r, 8));
            const bool inLog = lo == hi ? lo >= draw.StartDepth && lo <= draw.TotalDepth
                                        : lo < draw.TotalDepth && hi > draw.StartDepth;
            if (inLog && lo <= depth && depth <= hi)
                seen = records.Double(r, 16);
        }
        return seen;
    };
    for (TLabelAudit &audit : labels) {
        audit.Page.assign(audit.Drawn.size(), -1);
        audit.Row.assign(audit.Drawn.size(), 0);
        audit.LineHeight.assign(audit.Drawn.size(), 0);
    }
    std::vector<std::pair<double, double>> pageDepths;  // top and base of each page
    std::vector<double> rowsPerMetre;
    std::map<const TqdAquifer *, std::vector<bool>> levelsShown;
    // Per page: the depth labels nearest its body's top and foot rows, empty
    // where none stands within a line of them.
    std::vector<std::pair<QString, QString>> edgeLabels;
    for (TqdAquifer *levels : aquifers)
        levelsShown[levels].assign(size_t(levels->Records().Count()), false);

    DrawPages(log, *pages, output, [&](TQDDraw &draw, int page, TTextRunDevice &device) {
        pageDepths.emplace_back(draw.CurrPage.Top, draw.CurrPage.Base);
        rowsPerMetre.push_back(draw.DepthToPixels(draw.StartDepth + 1) - draw.DepthToPixels(draw.StartDepth));
        for (TLabelAudit &audit : labels) {
            device.Runs().clear();
            const_cast<TQDBodyRect *>(audit.Column)->Draw(draw);
            const bool values = dynamic_cast<const TQDHistText *>(audit.Column) != nullptr;
            const TRecordView records = audit.Column->Records();
            // The records this page holds and the row each is drawn about.
            std::vector<int> here;
            for (int r = 0; r < int(audit.Drawn.size()); ++r) {
                const double top = records.Double(r, 0);
                const double base = records.Double(r, 8);
                // A value stands by the part of its interval the log shows.
                if (values && !IsPresent(base))
                    continue;
                const double depth = values ? ShownMiddle(draw, top, base) : top;
                if (depth < draw.StartDepth || !PageHoldsPoint(draw, depth))
                    continue;
                here.push_back(r);
                audit.Page[size_t(r)] = page;
                audit.Row[size_t(r)] = draw.DepthToPixels(depth);
            }
            for (const TTextRunEngine::TRun &run : device.Runs()) {
                if (!run.Shown || run.Text.trimmed().isEmpty())
                    continue;
                const double h = run.Box.height();
                const double centre = run.Box.center().y();
                int best = -1;
                for (int r : here)
                    if (!audit.Drawn[size_t(r)] && audit.Column->DText.value(r).trimmed() == run.Text.trimmed() &&
                        std::abs(audit.Row[size_t(r)] - centre) <= 1.5 * h &&
                        (best < 0 ||
                         std::abs(audit.Row[size_t(r)] - centre) < std::abs(audit.Row[size_t(best)] - centre)))
                        best = r;
                if (best < 0) {
                    faults << QStringLiteral("%1, page %2: '%3' drawn away from the depth of any of its %4")
                                  .arg(output.Name)
                                  .arg(page + 1)
                                  .arg(run.Text, audit.Items);
                    continue;
                }
                audit.Drawn[size_t(best)] = true;
                audit.DrawnRows[page].push_back(centre);
                // The value printed beside a bar is the value of the bar
                // drawn there, not of one drawn over.
                if (values) {
                    const double depth = ShownMiddle(draw, records.Double(best, 0), records.Double(best, 8));
                    const std::optional<double> seen = barValueAt(draw, depth);
                    if (seen && std::abs(*seen - run.Text.trimmed().toDouble()) > 1e-9)
                        faults << QStringLiteral("%1, page %2: the value '%3' at %4 is printed beside a bar of %5")
                                      .arg(output.Name)
                                      .arg(page + 1)
                                      .arg(run.Text.trimmed())
                                      .arg(depth)
                                      .arg(*seen);
                }
                for (int r : here)
                    audit.LineHeight[size_t(r)] = h;
            }
        }
        for (TBlockAudit &block : blocks) {
            device.Runs().clear();
            block.Column->Draw(draw);
            QString text;
            QStringList head, foot;
            // Well labels stand beside the well, above the log's base line.
            const double baseLine = draw.DepthToPixels(draw.TotalDepth);
            const bool well = dynamic_cast<const TQDWellColumn *>(block.Column) != nullptr;
            for (const TTextRunEngine::TRun &run : device.Runs()) {
                if (!run.Shown || run.ShownPart < 0.5)
                    continue;
                if (well && run.Box.bottom() > baseLine + 2 && !run.Text.trimmed().isEmpty())
                    faults << QStringLiteral("%1, page %2: the well label line '%3' stands below the log's base line")
                                  .arg(output.Name)
                                  .arg(page + 1)
                                  .arg(run.Text.left(30));
                text += run.Text;
                // Lines long enough not to repeat by chance.
                const QString line = run.Text.simplified();
                if (line.size() < 16)
                    continue;
                if (run.Box.top() <= draw.BodyRect.Top + 3 * run.Box.height())
                    head << line;
                if (run.Box.bottom() >= draw.BodyRect.Bottom - 3 * run.Box.height())
                    foot << line;
            }
            block.PageTexts.push_back(WithoutSpaces(text));
            block.Edges.emplace_back(head, foot);
        }
        for (TQDCurve *curve : curves) {
            device.Runs().clear();
            curve->Draw(draw);
            // Its scale rows: no label runs into another.
            std::vector<const TTextRunEngine::TRun *> shown;
            for (const TTextRunEngine::TRun &run : device.Runs())
                if (run.Shown && !run.Text.trimmed().isEmpty())
                    shown.push_back(&run);
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    const QRectF meet = shown[i]->Box.intersected(shown[j]->Box);
                    if (meet.width() > 0.5 && meet.height() > 0.5)
                        faults << QStringLiteral("%1, page %2: the scale label '%3' at row %4 runs into '%5' at row %6")
                                      .arg(output.Name)
                                      .arg(page + 1)
                                      .arg(shown[i]->Text)
                                      .arg(shown[i]->Box.top())
                                      .arg(shown[j]->Text)
                                      .arg(shown[j]->Box.top());
                }
            // Its scale rows level across the track, each with the range it
            // reads from its first label to its last.
            struct TScaleRow {
                double Top = 0;
                double Height = 0;
                double Min = 0;
                double Max = 0;
            };
            std::vector<TScaleRow> scaleRows;
            if (!b.GammaLook.Turned) {
                std::map<int, std::vector<const TTextRunEngine::TRun *>> byRow;
                for (const TTextRunEngine::TRun *run : shown)
                    byRow[int(std::lround(run->Box.top()))].push_back(run);
                for (auto &[top, runs] : byRow) {
                    std::sort(runs.begin(), runs.end(),
                              [](const auto *a, const auto *c) { return a->Box.left() < c->Box.left(); });
                    // Decimals 0: anything but digits and a sign groups thousands.
                    const auto number = [](const QString &text) {
                        return QString(text).remove(QRegularExpression(QStringLiteral("[^0-9-]"))).toDouble();
                    };
                    scaleRows.push_back({double(top), runs.front()->Box.height(), number(runs.front()->Text),
                                         number(runs.back()->Text)});
                }
            }
            // Its values: each on the line drawn, at its depth.
            RecordingCanvas recording(draw.DPI());
            TQDDraw recorded = draw;
            recorded.fCanvas = &recording;
            curve->Draw(recorded);
            std::vector<std::pair<QPointF, QPointF>> segments;
            for (const TCanvasRecord *record : recording.Shapes(TShapeKind::Polyline)) {
                const std::vector<TPoint> &points = record->As<TShapeOp>()->Points;
                for (size_t k = 0; k < points.size(); ++k) {
                    const TPoint &a = points[k];
                    const TPoint &z = points[std::min(k + 1, points.size() - 1)];
                    segments.push_back({QPointF(a.X, a.Y), QPointF(z.X, z.Y)});
                }
            }
            const TRect column = curve->ColumnRect(draw);
            const TRecordView records = curve->Records();
            for (int r = 0; r < records.Count(); ++r) {
                const double depth = records.Double(r, 0);
                const double value = records.Double(r, 8);
                if (!IsPresent(value) || depth > draw.TotalDepth || depth < draw.CurrPage.Top ||
                    depth > draw.CurrPage.Base || !PageHoldsPoint(draw, depth))
                    continue;
                const QPointF at(CurveX(*curve, column, value), draw.DepthToPixels(depth));
                const bool drawn = std::any_of(segments.begin(), segments.end(), [&](const auto &segment) {
                    return DistanceToSegment(at, segment.first, segment.second) <= 1.5;
                });
                // The last scale row above a value reads the range it is
                // drawn in; only right below a row, where the next one had
                // no room yet, or by the body's foot, may it not.
                const auto governing = std::find_if(scaleRows.rbegin(), scaleRows.rend(),
                                                    [&](const TScaleRow &row) { return row.Top <= at.y() + 0.5; });
                const double range = curve->MaxVal - curve->MinVal;
                const double lo = value > curve->MaxVal
                                      ? curve->MinVal + std::floor((value - curve->MinVal) / range) * range
                                      : curve->MinVal;
                if (drawn && governing != scaleRows.rend() && std::abs(governing->Min - lo) > 0.5 &&
                    at.y() - governing->Top > 2 * governing->Height &&
                    at.y() < draw.BodyRect.Bottom - 2 * governing->Height)
                    faults << QStringLiteral("%1, page %2: the curve's value %3 at %4 is drawn in %5-%6, the scale "
                                             "row above it at row %7 reads %8-%9")
                                  .arg(output.Name)
                                  .arg(page + 1)
                                  .arg(value)
                                  .arg(depth)
                                  .arg(lo)
                                  .arg(lo + range)
                                  .arg(governing->Top)
                                  .arg(governing->Min)
                                  .arg(governing->Max);
                if (!drawn)
                    faults << QStringLiteral("%1, page %2: the curve's value %3 at %4 is not drawn at (%5, %6)")
                                  .arg(output.Name)
                                  .arg(page + 1)
                                  .arg(value)
                                  .arg(depth)
                                  .arg(at.x())
                                  .arg(at.y());
            }
        }
        for (TQDScaleBar *scale : scales) {
            device.Runs().clear();
            scale->Draw(draw);
            const double topRow = draw.DepthToPixels(std::max(draw.StartDepth, draw.CurrPage.Top));
            const double footRow = draw.DepthToPixels(std::min(draw.TotalDepth, draw.CurrPage.Base));
            const auto nearest = [&](double row) {
                QString text;
                double best = 0;
                for (const TTextRunEngine::TRun &run : device.Runs()) {
                    const double off = std::abs(run.Box.center().y() - row);
                    if (run.Shown && off <= run.Box.height() && (text.isEmpty() || off < best)) {
                        text = run.Text.trimmed();
                        best = off;
                    }
                }
                return text;
            };
            edgeLabels.emplace_back(nearest(topRow), nearest(footRow));
        }
        for (TqdAquifer *levels : aquifers) {
            device.Shapes().clear();
            levels->Draw(draw);
            // A level outside the log has no mark of its own to be seen: the
            // mark of a level a few centimetres away is not its.
            const TRecordView records = levels->Records();
            const auto inLog = [&](double level) { return level >= draw.StartDepth && level <= draw.TotalDepth; };
            for (const TTextRunEngine::TShape &shape : device.Shapes())
                for (int r = 0; r < records.Count(); ++r)
                    if (shape.Box.height() >= 2 && inLog(records.Double(r, 0)) &&
                        std::abs(shape.Box.bottom() - draw.DepthToPixels(records.Double(r, 0))) <= 2 &&
                        shape.Shown >= 0.45)
                        levelsShown[levels][size_t(r)] = true;
        }
    });

    const auto pageOf = [&](double depth) {
        int page = 0;
        while (page + 1 < int(pageDepths.size()) && pageDepths[size_t(page)].second <= depth)
            ++page;
        return page;
    };
    const auto where = [&](double top, double base) { return QStringLiteral("%1-%2").arg(top).arg(base); };

    // A break reads alike on its two pages.
    for (size_t page = 0; scales.size() == 1 && page + 1 < edgeLabels.size(); ++page) {
        const QString &foot = edgeLabels[page].second;
        const QString &head = edgeLabels[page + 1].first;
        if (!foot.isEmpty() && !head.isEmpty() && foot != head)
            faults << QStringLiteral("%1: the break below page %2 reads %3 there and %4 on the next page")
                          .arg(output.Name)
                          .arg(page + 1)
                          .arg(foot, head);
    }

    // Labels: drawn at their depth or named; one left out meets a drawn one.
    for (const TLabelAudit &audit : labels) {
        const TNamed named = NamedAsNotDrawn(warnings, audit.Items, audit.Unit);
        // Those named as having no room on their page run into nothing.
        const TNamed roomless =
            NamedAsNotDrawn(warnings.filter(QStringLiteral("have no room on the page")), audit.Items, audit.Unit);
        // Those left out for a reason of their own (no base, outside the
        // log, under a later test's bar) need no drawn value beside them.
        const TNamed ownReason = NamedAsNotDrawn(warnings.filter(QRegularExpression(
                                                     QStringLiteral("have no base|lie outside|lie under the bar"))),
                                                 audit.Items, audit.Unit);
        const bool values = audit.Items == QStringLiteral("bar values");
        const TRecordView records = audit.Column->Records();
        // Every row of tests is a value of the log, even one without a base.
        if (values && audit.Drawn.size() != b.Blows.size())
            faults << QStringLiteral("%1: the log holds %2 of %3 rows of tests")
                          .arg(output.Name)
                          .arg(audit.Drawn.size())
                          .arg(b.Blows.size());
        int undrawn = 0;
        for (size_t r = 0; r < audit.Drawn.size(); ++r) {
            // A value or text no page holds (outside the log, without a
            // base) is named as one.
            if (audit.Drawn[r])
                continue;
            ++undrawn;
            const double top = records.Double(int(r), 0);
            const double base = values && IsPresent(records.Double(int(r), 8)) ? records.Double(int(r), 8) : top;
            if (!named.Covers(top, base))
                faults << QStringLiteral("%1: %2 '%3' at %4 drawn nowhere, not named")
                              .arg(output.Name, audit.Items, audit.Column->DText.value(int(r)), where(top, base));
            if (audit.Page[r] < 0 || ownReason.Covers(top, base))
                continue;
            const auto drawn = audit.DrawnRows.find(audit.Page[r]);
            const double reach = 2.0 * std::max(audit.LineHeight[r], 1.0);
            const bool meets = drawn != audit.DrawnRows.end() &&
                               std::any_of(drawn->second.begin(), drawn->second.end(),
                                           [&](double row) { return std::abs(row - audit.Row[r]) <= reach; });
            if (!meets && !roomless.Covers(top, base))
                faults << QStringLiteral("%1: %2 '%3' at %4 left out with room around it")
                              .arg(output.Name, audit.Items, audit.Column->DText.value(int(r)), where(top, base));
        }
        if (undrawn != named.Count)
            faults << QStringLiteral("%1: %2 %3 not drawn, the warnings name %4")
                          .arg(output.Name)
                          .arg(undrawn)
                          .arg(audit.Items)
                          .arg(named.Count);
    }

    // Blocks of text: each drawn whole once, a description starting on a
    // page that shows its interval, or named; no line at a break drawn on
    // both its pages.
    for (const TBlockAudit &block : blocks) {
        const TNamed named = NamedAsNotDrawn(warnings, block.Items, block.Unit);
        const std::vector<QString> &texts = block.PageTexts;
        QString all;
        for (const QString &text : texts)
            all += text;
        int undrawn = 0;
        int outsideHeld = 0;
        const TRecordView records = block.Column->Records();
        for (int r = 0; r < records.Count(); ++r) {
            const QString text = BlockText(*block.Column, r);
            const double top = records.Double(r, 0);
            const double base = records.Double(r, 8);
            // A text at the log's base depth belongs to it as one at its top
            // does: drawn there or named. A well label outside the log is
            // named; a description or interval text there is not the log's.
            const bool outside = top > b.Bottom || base < b.Top || (base == b.Top && top < base);
            if (text.isEmpty())
                continue;
            if (outside && block.Items != QStringLiteral("well construction labels")) {
                outsideHeld += named.Holds(top, base) ? 1 : 0;
                continue;
            }
            const qsizetype times = all.count(WithoutSpaces(text));
            if (times > 1)
                faults << QStringLiteral("%1: %2 '%3' at %4 drawn %5 times")
                              .arg(output.Name, block.Items, text.left(20), where(top, base))
                              .arg(times);
            if (times == 0 && !ShowsInOrder(all, text)) {
                ++undrawn;
                if (!named.Covers(top, base))
                    faults << QStringLiteral("%1: %2 '%3' at %4 drawn nowhere, not named")
                                  .arg(output.Name, block.Items, text.left(20), where(top, base));
                continue;
            }
            if (!block.Tied)
                continue;
            const QString tag = text.left(text.indexOf(u':') + 1);
            const auto first =
                std::find_if(texts.begin(), texts.end(), [&](const QString &page) { return page.contains(tag); });
            const int page = int(first - texts.begin());
            // Its interval shows on that page, or ends within a few lines
            // above it (a text that starts at its interval's top and runs on
            // over the break).
            const double lines = 3.0 * 12 / std::max(1.0, rowsPerMetre[size_t(page)]) * output.Dpi / 96;
            const bool tied = (page >= pageOf(top) && page <= pageOf(base)) ||
                              (page == pageOf(base) + 1 && pageDepths[size_t(page)].first - base <= lines);
            if (!tied)
                faults << QStringLiteral("%1: %2 '%3' of %4 starts on page %5, its interval on pages %6-%7")
                              .arg(output.Name, block.Items, tag, where(top, base))
                              .arg(page + 1)
                              .arg(pageOf(top) + 1)
                              .arg(pageOf(base) + 1);
        }
        // Texts outside the log that a warning's range holds may be named
        // or not.
        if (named.Count < undrawn || named.Count > undrawn + outsideHeld)
            faults << QStringLiteral("%1: %2 %3 not drawn, the warnings name %4")
                          .arg(output.Name)
                          .arg(undrawn)
                          .arg(block.Items)
                          .arg(named.Count);
        // A line the data holds twice (random words repeat) may stand on
        // both sides of a break as two lines.
        QString data;
        for (int r = 0; r < records.Count(); ++r)
            data += WithoutSpaces(BlockText(*block.Column, r));
        for (size_t page = 0; page + 1 < block.Edges.size(); ++page)
            for (const QString &line : block.Edges[page].second)
                if (block.Edges[page + 1].first.contains(line) && data.count(WithoutSpaces(line)) < 2)
                    faults << QStringLiteral("%1: %2 line '%3' drawn at the foot of page %4 and the head of the next")
                                  .arg(output.Name, block.Items, line)
                                  .arg(page + 1);
    }

    // Water levels: their mark seen at the level, or named.
    const TNamed namedLevels = NamedAsNotDrawn(warnings, QStringLiteral("water level marks"));
    int unseen = 0;
    for (TqdAquifer *levels : aquifers) {
        const TRecordView records = levels->Records();
        for (int r = 0; r < records.Count(); ++r) {
            const double level = records.Double(r, 0);
            if (levelsShown[levels][size_t(r)])
                continue;
            ++unseen;
            if (!namedLevels.Covers(level, level))
                faults << QStringLiteral("%1: water level at %2 seen nowhere, not named").arg(output.Name).arg(level);
        }
    }
    if (unseen != namedLevels.Count)
        faults << QStringLiteral("%1: %2 water levels not seen, the warnings name %3")
                      .arg(output.Name)
                      .arg(unseen)
                      .arg(namedLevels.Count);
    return faults;
}

unsigned FirstSeed()
{
    bool ok = false;
    const unsigned seed = qEnvironmentVariable("QUENDAL_PAGES_SEED").toUInt(&ok);
    return ok ? seed : 8400u;
}

int CaseCount()
{
    bool ok = false;
    const int count = qEnvironmentVariable("QUENDAL_PAGES_CASES").toInt(&ok);
    return ok && count > 0 ? count : 8;
}

void GeneratedPages::AuditSeed(unsigned seed)
{
    TGenerator generator(seed);
    TBorehole b = generator.Borehole();
    TGenerator more(seed ^ 0x9e3779b9u);
    more.AddColumns(b);
    TGenerator awkward(seed ^ 0x85ebca6bu);
    awkward.AddAwkward(b);
    const std::string what = QStringLiteral("seed %1: %2 m (log %12-%13 m) at 1:%3%4, %5 strata, %6 tests, %7 samples, "
                                            "%8 levels, %9 gamma samples, %10 notes, %11 well parts")
                                 .arg(seed)
                                 .arg(b.Depth)
                                 .arg(b.Scale * 100)
                                 .arg(b.Continuous ? QStringLiteral(" continuous") : QString())
                                 .arg(b.Strata.size())
                                 .arg(b.Blows.size())
                                 .arg(b.Samples.size())
                                 .arg(b.Levels.size())
                                 .arg(b.Gamma.size())
                                 .arg(b.Notes.size())
                                 .arg(b.Well.size())
                                 .arg(b.Top)
                                 .arg(b.Bottom)
                                 .toStdString();
    SCOPED_TRACE(what);
    // Compiled once to find where the pages break, then with marks there.
    std::vector<double> breaks;
    {
        std::unique_ptr<TCommands> first = Compile(b);
        ASSERT_NE(first->Document(), nullptr);
        breaks = first->Document()->CalculatePages()->BreakDepths();
    }
    generator.AddAtBreaks(b, breaks);
    more.AddColumnsAtBreaks(b, breaks);
    std::unique_ptr<TCommands> commands = Compile(b);
    TLogDocument *log = commands->Document();
    ASSERT_NE(log, nullptr);

    QStringList faults;
    for (const TOutput &output : {TOutput{QStringLiteral("%1 dpi").arg(b.Dpi), b.Dpi, false, false},
                                  TOutput{QStringLiteral("the PDF"), DNA().PdfDpi, true, false}})
        faults << Audit(*log, b, output, commands->warnings);

    // The whole-log picture says what it leaves out beside the pages.
    QStringList leavings;
    log->OnePageToRaster(1, 1, b.PictureScale, 10, 0, 0, &leavings);
    QStringList pictureWarnings = commands->warnings;
    if (!leavings.isEmpty())
        pictureWarnings = leavings.filter(QStringLiteral("In the whole-log picture"));
    faults << RangesOutOfOrder(leavings);
    const TOutput picture{QStringLiteral("the whole-log picture"), 96, false, true};
    log->WithOnePage(1, 1, b.PictureScale, picture.Dpi,
                     [&](const TLVPages &) { faults << Audit(*log, b, picture, pictureWarnings); });
    EXPECT_TRUE(faults.isEmpty()) << what << ": " << faults.size() << " faults, first:\n"
                                  << faults.mid(0, 12).join(u'\n').toStdString();
}

TEST_F(GeneratedPages, EveryValueIsDrawnAtItsDepthOrNamedInEveryOutput)
{
    for (unsigned seed = FirstSeed(), end = seed + unsigned(CaseCount()); seed < end; ++seed)
        AuditSeed(seed);
}

// Boreholes that once broke the rule, each for a fault of its own kind.
TEST_F(GeneratedPages, BoreholesThatOnceFailedStayDrawnOrNamed)
{
    static const std::pair<unsigned, const char *> seeds[] = {
        {30001, "an interval text at the log's base depth"},
        {20019, "interval texts whose tops round to one row, offset in another order at another resolution"},
        {30043, "an interval text running on over a page break"},
        {30031, "an interval text's line by a break given to both pages by their own rounding"},
        {30000, "a description whose first line a resolution's rounding pushed over a break"},
        {20052, "descriptions by the log's base in the whole-log picture"},
        {20032, "well labels that whole pixels made too tall together for their page"},
        {20075, "point texts on a sliver of a page above the log's base"},
        {8424, "an interval text whose interval the log's top cuts"},
    };
    for (const auto &[seed, fault] : seeds) {
        SCOPED_TRACE(fault);
        AuditSeed(seed);
    }
}

}  // namespace
