// Batch files: the value forms, round trips, what reading tolerates and
// refuses, and running entries with every kind of output.

#include "compile/BatchCompile.h"
#include "compile/BatchNotices.h"
#include "compile/BatchRun.h"
#include "compile/Btc8Batch.h"
#include "compile/CompileBuffers.h"
#include "data/DataLoader.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"
#include "design/ldTypes.h"
#include "log/QDBody.h"
#include "compile/LogDocument.h"
#include "compile/OutputViewer.h"
#include "log/QDBaseList.h"
#include "platform/Compat.h"
#include "platform/XmlDoc.h"
#include "resources/EnRasterTools.h"

#include "compile/SampleTestSupport.h"
#include "compile/PdfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QTextStream>

#include <functional>
#include <map>

using namespace outputtest;

namespace {

// Builds batch entries in code, takes them through a .btc8 file and back, and compiles them,
// checking fields, file text, messages and written files. The list tests put answers in a scripted
// UI service before a read that asks a question, then look at what was asked. The running tests
// call Compile on one entry and read its errors from a notice capture, or save a list and hand the
// file to RunBatchFile, which reports to a text stream and returns 0 or 1. Both kinds lean on the
// shared settings behind DNA(), so a test sets there what its expectations depend on.
class Btc8Batch : public OutputTest {
protected:
    void SetUp() override
    {
        OutputTest::SetUp();
        // The installed service owns the object and ui only borrows it. The base SetUp has to run
        // first, so that whatever it prepares cannot come after this service and leave ui pointing
        // at one no longer in use.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }

    QString Write(const QString &name, const QByteArray &bytes) const
    {
        // The file is closed when it goes out of scope at the return, so the caller gets a path
        // whose bytes are already on disk. Truncate lets a test write the same name again without
        // leftovers of longer, earlier content.
        const QString path = TempPath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // An entry away from every default.
    static std::unique_ptr<TBtc8Rec> Entry(const QString &data)
    {
        auto rec = std::make_unique<TBtc8Rec>(data);
        rec->DesignName = QStringLiteral("/designs/a & b.LDFX8");
        // These numbers are picked for their written form: 0.5 loses its leading zero (.5),
        // 1234.5678 stays plain and 0.005 turns to an exponent (5E-3). The round trip test looks
        // for exactly these texts, so a change here has to be made there too.
        rec->StartDepth = 0.5;
        rec->TotalDepth = 1234.5678;
        rec->Scale = 0.005;
        rec->UseCollar = true;
        rec->PageStyle = psContinuous;
        // The three headers are all different, and so are the three footers below. A reader or
        // writer that swapped the first, middle and last page would therefore show up in the
        // comparison.
        rec->Page1Header = hHeader2;
        rec->PageMidHeader = hNone;
        rec->PageNHeader = hHeader1;
        rec->Page1Footer = fFooter2;
        rec->PageMidFooter = fFooter1;
        rec->PageNFooter = fNone;
        rec->Report = true;
        rec->DateFilterType = ftRange;
        rec->UseTime = true;
        // A moment is a day number plus a fraction of a day, hence the sum. This one has a time
        // past noon and is written as 5/16/2023 1:45:30 PM, while StartDate has no time part and
        // is written as the date alone, 1/2/2022.
        rec->ExactDate = EncodeDate(2023, 5, 16) + EncodeTime(13, 45, 30, 0);
        rec->StartDate = EncodeDate(2022, 1, 2);
        rec->EndDate = EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 59, 0);
        rec->Actions.Include(baSave);
        rec->Actions.Include(baPdf);
        rec->Actions.Include(baTiff);
        rec->PdfDisplay = false;
        rec->DpiOut = 120;
        return rec;
    }

    ScriptedUiServices *ui = nullptr;
};

// --- value forms ---------------------------------------------------------------------------

TEST(BatchRealText, KeepsTheShapeWithEveryDigitItNeeds)
{
    // The pairs sit close to where the form changes: 0.01 stays plain but 0.005 becomes 5E-3, and
    // 99999999.5 stays plain but 1e8 becomes 1E8. A third needs sixteen digits to come back as the
    // same double, while 0.1 must not grow any digits beyond .1.
    const std::pair<double, const char *> cases[] = {
        {0.0, "0"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {0.005, "5E-3"},
        {0.01, ".01"},
        {1234.5678, "1234.5678"},
        {100.0, "100"},
        {1e8, "1E8"},
        {123456789.0, "1.23456789E8"},
        {2.5e-7, "2.5E-7"},
        {0.1, ".1"},
        {1.0 / 3, ".3333333333333333"},
        {-0.0045, "-4.5E-3"},
        {99999999.5, "99999999.5"},
    };
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(BatchRealText(value), QString::fromLatin1(text)) << value;
        // The text has to parse back to the identical double, so the comparison below is exact and
        // allows no tolerance. The check in between stops the test before an empty optional would
        // be dereferenced.
        const std::optional<double> back = XmlParseFloat(BatchRealText(value).toStdString());
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, value) << text;
    }
}

TEST_F(Btc8Batch, RoundTripKeepsEveryField)
{
    // The first entry differs from the defaults throughout; the second keeps them except for a
    // scale that has no short decimal form. Together they cover written values and values left as
    // constructed.
    TBtc8List list;
    list.Add(Entry(QStringLiteral("/wells/one.ldat8")));
    auto second = std::make_unique<TBtc8Rec>(QStringLiteral("/wells/two.ldat8"));
    second->Scale = 1.0 / 3;
    list.Add(std::move(second));
    const QString file = TempPath(QStringLiteral("list.btc8"));
    ASSERT_TRUE(list.SaveToFile(file));
    EXPECT_EQ(list.Filename, file);

    const QByteArray text = pdftest::ReadAll(file);
    EXPECT_TRUE(text.contains("<START_DEPTH>.5</START_DEPTH>"));
    EXPECT_TRUE(text.contains("<SCALE>5E-3</SCALE>"));
    EXPECT_TRUE(text.contains("<TOTAL_DEPTH>1234.5678</TOTAL_DEPTH>"));
    EXPECT_TRUE(text.contains("<DESIGN_NAME>/designs/a &amp; b.LDFX8</DESIGN_NAME>"));
    EXPECT_TRUE(text.contains("<COLLAR>true</COLLAR>"));
    EXPECT_TRUE(text.contains("<EXACT_DATE>5/16/2023 1:45:30 PM</EXACT_DATE>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<START_DATE>1/2/2022</START_DATE>"));
    // The elements in the file's order, the actions last in the action order.
    const QList<QByteArray> order{"DATA_FILE",  "DESIGN_NAME", "LOG_NAME", "START_DEPTH", "TOTAL_DEPTH", "SCALE",
                                  "COLLAR",     "PAGE_STYLE",  "P1HDR",    "P2HDR",       "PNHDR",       "P1TRR",
                                  "P2FTR",      "PNFTR",       "REPORT",   "DATE_STYLE",  "TIME",        "EXACT_DATE",
                                  "START_DATE", "END_DATE",    "PDF",      "PFD_DISPLAY", "DPI",         "ACTIONS",
                                  "Save",       "Pdf",         "Tiff"};
    // Each search starts where the previous name was found, so a name is accepted only further on
    // in the text. A name that is absent gives -1, which is not greater than the position and
    // fails as well. The search minds case, which keeps the PDF element apart from the Pdf action.
    qsizetype at = 0;
    for (const QByteArray &name : order) {
        const qsizetype next = text.indexOf("<" + name, at);
        EXPECT_GT(next, at) << name.toStdString();
        at = next;
    }

    ui->reply(mrOk).reply(mrOk);  // the data files do not exist: two warnings
    TBtc8List back;
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.Count(), 2);
    // Equality is decided by the operator of TBtc8Rec, so a field added to the entry is covered by
    // these two lines only once that operator compares it.
    EXPECT_TRUE(back.Items(0) == list.Items(0));
    EXPECT_TRUE(back.Items(1) == list.Items(1));
    EXPECT_EQ(back.Filename, file);
    EXPECT_TRUE(ui->asked().join(u'\n').contains(QStringLiteral("Unable to find the file: /wells/one.ldat8")));
}

TEST_F(Btc8Batch, NamesInAnyCaseAndFieldsFromTheSettings)
{
    // The file written below has no scale, header or resolution element. These three settings are
    // what the entry must pick up in their place, which the checks for 42, hHeader2 and 600
    // confirm.
    DNA().ScaleY = 42;
    DNA().Page1Header = hHeader2;
    DNA().PdfDpi = 600;
    // The data file is really created, because reading an entry whose data file is missing asks a
    // question, and no answer is queued here.
    const QString data = Write(QStringLiteral("bh.ldat8"), "<x/>");
    const QString file =
        Write(QStringLiteral("lower.btc8"), "<?xml version=\"1.0\"?><batch8><batch><data_file>" + data.toUtf8() +
                                                "</data_file><actions><save/><PRINT/><unknown/></actions>"
                                                "<other>skipped</other></batch></batch8>");
    TBtc8List list;
    ASSERT_TRUE(list.LoadFromFile(file));
    ASSERT_EQ(list.Count(), 1);
    const TBtc8Rec &rec = list.Items(0);
    EXPECT_EQ(rec.DataName, data);
    // Output names are not made up from the data file on reading: an entry without these elements
    // keeps them empty. That differs from the scale and the header, which fall back to the
    // settings.
    EXPECT_TRUE(rec.LogName.isEmpty());
    EXPECT_TRUE(rec.PdfName.isEmpty());
    EXPECT_EQ(rec.Scale, 42.0);
    EXPECT_EQ(rec.Page1Header, hHeader2);
    EXPECT_EQ(rec.DpiOut, 600);
    EXPECT_TRUE(rec.Actions.Contains(baSave));
    EXPECT_TRUE(rec.Actions.Contains(baPrint));
    EXPECT_FALSE(rec.Actions.Contains(baPdf));
}

TEST_F(Btc8Batch, AFailedReadLeavesTheListAsItWas)
{
    // The list starts with one entry and a file name of its own, so a failed read that cleared,
    // appended to or renamed the list would be noticed after any of the cases.
    TBtc8List list;
    list.Add(Entry(QStringLiteral("/wells/keep.ldat8")));
    list.Filename = QStringLiteral("/lists/kept.btc8");
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *message;  // empty: no message at all
    };
    // The cases fail at different depths: a wrong root element, text that breaks off, a value that
    // is no number, a number outside the choices, and a well formed file without entries. The last
    // one also answers false, but without a word to the user.
    const Case cases[] = {
        {"wrong.btc8", "<?xml version=\"1.0\"?><LIST/>", "Not a valid batch file - Unable to open [wrong.btc8]."},
        {"broken.btc8", "<BATCH8><BATCH><DATA_FILE>x", " - Unable to open [broken.btc8]."},
        {"value.btc8", "<BATCH8><BATCH><SCALE>ten</SCALE></BATCH></BATCH8>", "'ten' is not a valid floating point"},
        {"choice.btc8", "<BATCH8><BATCH><PAGE_STYLE>9</PAGE_STYLE></BATCH></BATCH8>", "is not a valid choice"},
        {"empty.btc8", "<BATCH8/>", ""},
    };
    for (const Case &c : cases) {
        const QString file = Write(QString::fromLatin1(c.name), c.bytes);
        // An answer is queued only when a message is expected. That no answer is left over after
        // the read proves the message was really shown.
        if (*c.message)
            ui->reply(mrOk);
        EXPECT_FALSE(list.LoadFromFile(file)) << c.name;
        EXPECT_EQ(ui->pendingReplies(), 0) << c.name;
        if (*c.message) {
            EXPECT_TRUE(ui->asked().last().contains(QString::fromLatin1(c.message)))
                << ui->asked().last().toStdString();
        }
        ASSERT_EQ(list.Count(), 1) << c.name;
        EXPECT_EQ(list.Items(0).DataName, QStringLiteral("/wells/keep.ldat8"));
        EXPECT_EQ(list.Filename, QStringLiteral("/lists/kept.btc8"));
    }
}

TEST_F(Btc8Batch, AnElementThatIsNoEntryIsSkipped)
{
    // With the data file present, the JOB element is the only thing left to ask about, so the
    // single answer queued below is enough. The entry after it must still be read, which the count
    // of 1 shows.
    const QString data = Write(QStringLiteral("bh.ldat8"), "<x/>");
    const QString file = Write(QStringLiteral("mixed.btc8"),
                               "<BATCH8><JOB/><BATCH><DATA_FILE>" + data.toUtf8() + "</DATA_FILE></BATCH></BATCH8>");
    ui->reply(mrOk);
    TBtc8List list;
    ASSERT_TRUE(list.LoadFromFile(file));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(ui->asked().first().contains(QStringLiteral("Invalid batch entry.")));
}

// --- running entries ---------------------------------------------------------------------------

class Btc8Run : public SampleTest {
protected:
    void SetUp() override
    {
        SampleTest::SetUp();
        // Low resolution and zero margins keep the pictures small and their width easy to work
        // out: 8500 * 30 / 1000 gives 255 pixels, the width expected of the bitmaps.
        DNA().ExportDpi = 30;
        DNA().OnePageScale = 4;
        DNA().ExportXMargin = DNA().ExportYMargin = 0;
    }

    std::unique_ptr<TBtc8Rec> Entry(const QString &data)
    {
        // No action is included here; a test adds those it needs. Log and PDF names come from the
        // constructor, which is why outputs such as MW-3.pdf appear without a test naming them,
        // and why a test for a nameless log has to clear LogName.
        auto rec = std::make_unique<TBtc8Rec>(folder + u'/' + data);
        rec->DesignName = folder + QStringLiteral("/Lithology1.LDFX8");
        rec->StartDepth = 0;
        rec->TotalDepth = 30.5;
        rec->Scale = 2;
        rec->PageStyle = psPaged;
        rec->PdfDisplay = false;
        rec->DpiOut = 40;
        return rec;
    }
};

TEST_F(Btc8Run, EveryActionOfAnEntryIsPerformed)
{
    auto rec = Entry(QStringLiteral("MW-3.ldat8"));
    for (TBatchAction action : {baSave, baPdf, baHtml, baBmp, baJpg, baPng, baTiff})
        rec->Actions.Include(action);
    rec->PdfDisplay = true;  // nobody watches a batch run: nothing is opened
    QStringList opened;
    // Files that would be opened for viewing are collected in a list instead while this object
    // lives. The entry asks for its PDF to be shown, so an empty list means the request was
    // ignored, not that it was never made.
    const ScopedOutputOpener opener([&](const QString &file) { opened.append(file); });
    TNoticeCapture capture;
    const TBtc8Rec::TRun run = rec->Compile();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(capture.Errors().isEmpty()) << capture.Errors().join(u'\n').toStdString();
    ASSERT_TRUE(run.Succeeded);
    ASSERT_TRUE(run.Document);
    // The log is compiled with the entry's choices, not those the settings held before.
    const TLVHeader &header = run.Document->Header();
    // The scale in the header is stored apart from its unit factor, so only the product of the two
    // can be compared with the entry's 2.
    EXPECT_DOUBLE_EQ(header.YScale * header.UnitScalar, 2.0);
    EXPECT_DOUBLE_EQ(header.BaseDepth, 30.5);
    EXPECT_EQ(header.PageStyle, psPaged);
    // The page count of the compiled document is the yardstick for the files: the PDF must have as
    // many page boxes, and the HTML page as many IMG tags.
    const int pages = run.Document->GetPageCount();

    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MW-3.QDT8")));
    EXPECT_EQ(int(pdftest::PageBoxes(pdftest::ReadAll(folder + QStringLiteral("/MW-3.pdf"))).size()), pages);
    const QString html = QString::fromUtf8(pdftest::ReadAll(rec->OutputName(baHtml)));
    EXPECT_EQ(html.count(QStringLiteral("<IMG")), pages);
    for (TBatchAction action : {baBmp, baJpg, baPng, baTiff}) {
        const QImage picture = LoadGraphicFromFile(rec->OutputName(action));
        EXPECT_FALSE(picture.isNull()) << rec->OutputName(action).toStdString();
        EXPECT_EQ(picture.width(), MulDiv(8500, 30, 1000));
    }
    // The entry's page choices stay in the settings.
    EXPECT_EQ(DNA().ScaleY, 2.0);
    EXPECT_EQ(DNA().PdfDpi, 40);
}

TEST_F(Btc8Run, ANameLessSaveStillWritesThePdf)
{
    auto rec = Entry(QStringLiteral("MW-3.ldat8"));
    // Without a name there is nowhere to save the log. The save is passed over without failing the
    // entry, and the PDF action still runs.
    rec->LogName.clear();
    rec->Actions.Include(baSave);
    rec->Actions.Include(baPdf);
    EXPECT_TRUE(rec->Compile().Succeeded);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MW-3.pdf")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/MW-3.QDT8")));
}

// The compile names the texts that pages cannot place at the resolution the
// entry's own PDF is drawn at, not at the one the settings held before.
TEST_F(Btc8Run, TheCompileChecksThePlacesOfTextsAtTheEntrysPdfResolution)
{
    DNA().PdfDpi = 600;
    int checkedAt = 0;
    // This stands in for the real compile and only notes the resolution it is handed. Its null
    // result fails the entry, so the test ends before outputs are drawn. The 600 set above differs
    // from the entry's 40, which shows which of the two arrived.
    SetLogCompileFn([&checkedAt](TQDDataModule &, TldBaseList &, const TLogCompileSettings &settings, const QString &,
                                 TTimeDateFilter &, QStringList &) -> std::unique_ptr<TQDBaseList> {
        checkedAt = settings.PdfDpi;
        return nullptr;
    });
    auto rec = Entry(QStringLiteral("MW-3.ldat8"));
    rec->Actions.Include(baPdf);
    EXPECT_FALSE(rec->Compile().Succeeded);
    EXPECT_EQ(checkedAt, 40);
}

TEST_F(Btc8Run, AMissingFileEndsTheEntryAndTheRunFails)
{
    auto rec = Entry(QStringLiteral("none.ldat8"));
    rec->Actions.Include(baPdf);
    {
        // The capture lives only in this block. The batch runs further down are judged by the text
        // stream given to RunBatchFile instead.
        TNoticeCapture capture;
        EXPECT_FALSE(rec->Compile().Succeeded);
        EXPECT_EQ(capture.Errors(), QStringList{QStringLiteral("Error: missing file [none.ldat8].")});
    }

    TBtc8List list;
    list.Add(Entry(QStringLiteral("MW-3.ldat8")));
    list.Items(0).Actions.Include(baPdf);
    list.Add(std::move(rec));
    const QString file = TempPath(QStringLiteral("two.btc8"));
    ASSERT_TRUE(list.SaveToFile(file));
    QString text;
    QTextStream err(&text);
    // One failed entry is enough for a result of 1. The report counts entries from 1, so the entry
    // at index 1 of the list is called entry 2.
    EXPECT_EQ(RunBatchFile(file, err), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR: entry 2: Error: missing file [none.ldat8].")))
        << text.toStdString();
    // The first entry ran all the same.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/MW-3.pdf")));

    // With the failing entry taken out and the list saved again, the same file must now end with
    // 0. The text is cleared first so that a failure prints the report of this run alone.
    list.Delete(1);
    ASSERT_TRUE(list.SaveToFile(file));
    text.clear();
    EXPECT_EQ(RunBatchFile(file, err), 0) << text.toStdString();
}

// A design none of whose columns finds data in the entry's file: the run's
// report warns of it, nobody is asked, and the entry's outputs are written.
TEST_F(Btc8Run, ADesignThatFindsNoDataIsAWarningOfTheRun)
{
    const QString warning =
        QStringLiteral("WARNING: entry 1: No column of the log design [DeepWell1.LDFX8] finds data in [GB-12.ldat8]");
    const struct {
        const char *design;
        bool warned;
    } cases[] = {{"DeepWell1.LDFX8", true}, {"Geotechnical1.LDFX8", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design);
        // Both rounds write the same log name. Without this removal the log of the first round
        // would satisfy the existence check of the second.
        QFile::remove(folder + QStringLiteral("/GB-12.QDT8"));
        TBtc8List list;
        list.Add(Entry(QStringLiteral("GB-12.ldat8")));
        list.Items(0).DesignName = folder + u'/' + QString::fromLatin1(c.design);
        list.Items(0).Actions.Include(baSave);
        const QString file = TempPath(QStringLiteral("gb.btc8"));
        ASSERT_TRUE(list.SaveToFile(file));
        QString text;
        QTextStream err(&text);
        // A warning leaves the result at 0, unlike an ERROR line. The second design runs through
        // the same steps to show that the warning is not given to a design that does find data.
        EXPECT_EQ(RunBatchFile(file, err), 0) << text.toStdString();
        EXPECT_EQ(text.contains(warning), c.warned) << text.toStdString();
        EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/GB-12.QDT8")));
    }
}

TEST_F(Btc8Run, AnOutputThatIsAnInputEndsTheEntry)
{
    // The bytes are kept from before the cases, as a refusal alone would not show that the inputs
    // were left untouched. They are compared once all cases have run.
    const QByteArray data = pdftest::ReadAll(folder + QStringLiteral("/MW-3.ldat8"));
    const QByteArray design = pdftest::ReadAll(folder + QStringLiteral("/Lithology1.LDFX8"));
    const struct {
        const char *what;
        std::function<void(TBtc8Rec &)> ask;
    } cases[] = {
        {"log over the data",
         [this](TBtc8Rec &r) {
             r.LogName = folder + QStringLiteral("/MW-3.ldat8");
             r.Actions.Include(baSave);
         }},
        {"PDF over the design",
         [this](TBtc8Rec &r) {
             // The path goes up and back down to the same design, so a plain comparison of the two
             // names would find them different. The check has to compare the files the names lead
             // to.
             r.PdfName = folder + QStringLiteral("/../samples/Lithology1.LDFX8");
             r.Actions.Include(baPdf);
         }},
        {"control character",
         [this](TBtc8Rec &r) {
             // The escape ends at the dot, since a dot is no hexadecimal digit; a letter from a to
             // f in its place would be taken into the number. The last check of the test looks for
             // a file called a, which a name cut off at the control character would leave behind.
             r.PdfName = folder + QStringLiteral("/a\x01.pdf");
             r.Actions.Include(baPdf);
         }},
    };
    for (const auto &c : cases) {
        auto rec = Entry(QStringLiteral("MW-3.ldat8"));
        c.ask(*rec);
        TNoticeCapture capture;
        EXPECT_FALSE(rec->Compile().Succeeded) << c.what;
        ASSERT_EQ(capture.Errors().size(), 1) << c.what;
        EXPECT_TRUE(capture.Errors()[0].startsWith(QStringLiteral("Error: The output")))
            << capture.Errors()[0].toStdString();
    }
    EXPECT_EQ(pdftest::ReadAll(folder + QStringLiteral("/MW-3.ldat8")), data);
    EXPECT_EQ(pdftest::ReadAll(folder + QStringLiteral("/Lithology1.LDFX8")), design);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/a")));
}

// Two files of one entry, given or derived (the HTML page's pictures), that
// are one file end the entry before it writes anything.
TEST_F(Btc8Run, TwoFilesOfAnEntryThatMeetEndItBeforeAnythingIsWritten)
{
    // Names in a fixed order are enough here, because the question is whether a new file appeared.
    // The list is taken before the cases and compared after each.
    const auto entryFiles = [this] { return QDir(folder).entryList(QDir::Files, QDir::Name); };
    const QStringList before = entryFiles();
    const struct {
        const char *what;
        std::function<void(TBtc8Rec &)> ask;
    } cases[] = {
        {"log and PDF",
         [this](TBtc8Rec &r) {
             r.LogName = r.PdfName = folder + QStringLiteral("/one.out");
             r.Actions.Include(baSave);
             r.Actions.Include(baPdf);
         }},
        {"PDF over the HTML page's first picture",
         [this](TBtc8Rec &r) {
             // The HTML page numbers its pictures after the data file's name, so this is a name
             // the entry never states but would still write. The next case does the same with
             // picture 2, spelled with an extra ./ in the path.
             r.PdfName = folder + QStringLiteral("/MW-3_1.png");
             r.Actions.Include(baHtml);
             r.Actions.Include(baPdf);
         }},
        {"log over the HTML page's second picture",
         [this](TBtc8Rec &r) {
             r.LogName = folder + QStringLiteral("/./MW-3_2.png");
             r.Actions.Include(baSave);
             r.Actions.Include(baHtml);
         }},
        {"PDF over the PNG picture",
         [this](TBtc8Rec &r) {
             r.PdfName = r.OutputName(baPng);
             r.Actions.Include(baPdf);
             r.Actions.Include(baPng);
         }},
    };
    for (const auto &c : cases) {
        auto rec = Entry(QStringLiteral("MW-3.ldat8"));
        c.ask(*rec);
        TNoticeCapture capture;
        EXPECT_FALSE(rec->Compile().Succeeded) << c.what;
        ASSERT_EQ(capture.Errors().size(), 1) << c.what;
        // The meeting may be put in either of two wordings, depending on which check finds it, so
        // both are accepted. The error count above still demands exactly one message.
        EXPECT_TRUE(
            capture.Errors()[0].contains(QStringLiteral("names the same file as the output [")) ||
            capture.Errors()[0].contains(QStringLiteral("] is asked for twice: two outputs of the run name it.")))
            << capture.Errors()[0].toStdString();
        EXPECT_EQ(entryFiles(), before) << c.what;
    }
}

// The whole batch is checked before its first entry runs: an output of one
// entry that is a file another entry reads or writes (given or derived from
// the data file's name), the batch file itself or a library refuses the
// run, which writes nothing, names both entries and ends 1.
TEST_F(Btc8Run, AnOutputMeetingAFileOfAnotherEntryRefusesTheWholeBatch)
{
    const QString batch = TempPath(QStringLiteral("both.btc8"));
    // The settings point to a copy of the keyword table in the temporary folder, so the case that
    // aims a PDF at the table never has the shipped one as its target.
    const QString keywords = TempPath(QStringLiteral("Keys.qdkey"));
    QFile::copy(ShippedData(QStringLiteral("Quendal8.qdkey")), keywords);
    DNA().SetQdKeyWords(keywords);
    const struct {
        const char *what;
        std::function<void(TBtc8Rec &first, TBtc8Rec &second)> ask;
        // The marker %1 stands for the sample folder, known only when the test runs. The check
        // below replaces all of its occurrences, as some of the texts hold it twice.
        const char *said;  // in the refusal
    } cases[] = {
        {"the first PDF over the second data file",
         [this](TBtc8Rec &first, TBtc8Rec &) {
             first.PdfName = folder + QStringLiteral("/./GB-12.ldat8");
             first.Actions.Include(baPdf);
         },
         "The output [%1/./GB-12.ldat8] of entry 1 is the data file [%1/GB-12.ldat8] of entry 2"},
        {"a PDF over the batch file",
         [&batch](TBtc8Rec &, TBtc8Rec &second) {
             second.PdfName = batch;
             second.Actions.Include(baPdf);
         },
         "of entry 2 is the batch file ["},
        {"the first log over the second design",
         [this](TBtc8Rec &first, TBtc8Rec &second) {
             second.DesignName = folder + QStringLiteral("/Geotechnical1.LDFX8");
             first.LogName = second.DesignName;
             first.Actions.Include(baSave);
         },
         "of entry 1 is the design ["},
        {"one PDF name for both",
         [this](TBtc8Rec &first, TBtc8Rec &second) {
             first.PdfName = second.PdfName = folder + QStringLiteral("/both.pdf");
             first.Actions.Include(baPdf);
             second.Actions.Include(baPdf);
         },
         "of entry 2 is also an output of entry 1"},
        {"one borehole with two designs, each with its picture",
         [this](TBtc8Rec &first, TBtc8Rec &second) {
             // The second entry was constructed for GB-12 but is given the first one's data file
             // here. Its picture name follows the new data name, so both come to MW-3.png. The two
             // PDF names are set apart to leave the pictures as the one pair that meets.
             second.DataName = first.DataName;
             second.DesignName = folder + QStringLiteral("/Geotechnical1.LDFX8");
             first.PdfName = folder + QStringLiteral("/one.pdf");
             second.PdfName = folder + QStringLiteral("/two.pdf");
             for (TBtc8Rec *entry : {&first, &second}) {
                 entry->Actions.Include(baPdf);
                 entry->Actions.Include(baPng);
             }
         },
         "The PNG picture [%1/MW-3.png] of entry 2 names the same file as the PNG picture [%1/MW-3.png] of entry 1"},
        {"a PDF over a picture of the other entry's HTML page",
         [this](TBtc8Rec &first, TBtc8Rec &second) {
             // The message says "may be", since the check runs before anything is compiled and the
             // number of pages, and so of pictures, is not known yet.
             first.PdfName = folder + QStringLiteral("/GB-12_2.png");
             first.Actions.Include(baPdf);
             second.Actions.Include(baHtml);
         },
         "may be one of the pictures the HTML page [%1/GB-12.html] of entry 2 writes"},
        {"a PDF over the keyword table",
         [&keywords](TBtc8Rec &, TBtc8Rec &second) {
             second.PdfName = keywords;
             second.Actions.Include(baPdf);
         },
         "of entry 2 is the keyword table ["},
    };
    // The contents are kept along with the names, so a file that was overwritten is noticed as
    // well as a new one. Subfolders are not looked into.
    const auto folderFiles = [this] {
        std::map<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            files[name] = pdftest::ReadAll(folder + u'/' + name);
        return files;
    };
    for (const auto &c : cases) {
        TBtc8List list;
        list.Add(Entry(QStringLiteral("MW-3.ldat8")));
        list.Add(Entry(QStringLiteral("GB-12.ldat8")));
        c.ask(list.Items(0), list.Items(1));
        ASSERT_TRUE(list.SaveToFile(batch));
        // This snapshot has to follow the save above, which rewrites the batch file for each case.
        // The batch file and the keyword table are compared on their own because they are named by
        // TempPath, not taken from the sample folder's listing.
        const QByteArray batchBefore = pdftest::ReadAll(batch);
        const QByteArray keywordsBefore = pdftest::ReadAll(keywords);
        const auto before = folderFiles();
        QString text;
        QTextStream err(&text);
        EXPECT_EQ(RunBatchFile(batch, err), 1) << c.what;
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.said).replace(QStringLiteral("%1"), folder)))
            << c.what << "\n"
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("ERROR: The run was refused: none of its outputs was written.")))
            << c.what;
        EXPECT_FALSE(text.contains(QStringLiteral("Entry 1:"))) << c.what << ": an entry ran";
        EXPECT_TRUE(folderFiles() == before) << c.what << ": a file was written or changed";
        EXPECT_EQ(pdftest::ReadAll(batch), batchBefore) << c.what;
        EXPECT_EQ(pdftest::ReadAll(keywords), keywordsBefore) << c.what;
    }
}

// Every route prints last: an entry that saves, prints and writes its PDF
// where there is no printer writes the log and the PDF, and the print's
// failure fails the entry.
TEST_F(Btc8Run, ThePrintComesAfterEveryFileOfTheEntry)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers; nothing is printed by a test";
    auto rec = Entry(QStringLiteral("MW-3.ldat8"));
    // The print is included before the PDF and the picture, yet their files must exist although
    // the print fails. The order therefore comes from Compile and not from the order in which
    // actions are added.
    for (TBatchAction action : {baSave, baPrint, baPdf, baPng})
        rec->Actions.Include(action);
    TNoticeCapture capture;
    EXPECT_FALSE(rec->Compile().Succeeded);
    EXPECT_EQ(capture.Errors(), QStringList{QStringLiteral("No printers are installed.")});
    for (TBatchAction action : {baSave, baPdf, baPng})
        EXPECT_TRUE(QFile::exists(rec->OutputName(action))) << rec->OutputName(action).toStdString();
}

TEST_F(Btc8Run, SkippedDesignItemsFailTheUnattendedRun)
{
    QByteArray design = pdftest::ReadAll(folder + QStringLiteral("/Lithology1.LDFX8"));
    // An element with an unknown name is put at the start of the header. The rest of the design
    // stays as it was, so the entry can still be compiled and give its PDF.
    design.replace("<HEADER_1>", "<HEADER_1>\n\t\t<MYSTERY_ITEM />");
    {
        // The block closes the file, so the whole design is on disk before the entry reads it.
        QFile file(folder + QStringLiteral("/odd.LDFX8"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(design);
    }
    auto rec = Entry(QStringLiteral("MW-3.ldat8"));
    rec->DesignName = folder + QStringLiteral("/odd.LDFX8");
    rec->Actions.Include(baPdf);
    {
        // The entry itself runs as before: the skip was answered.
        const TBtc8Rec::TRun run = rec->Compile();
        // Skipped items do not fail Compile; it reports success and lists them in Skipped. It is
        // RunBatchFile that turns them into errors and a result of 1, as the second half of the
        // test shows. A caller of Compile has to look at Skipped itself.
        EXPECT_TRUE(run.Succeeded);
        ASSERT_FALSE(run.Skipped.isEmpty());
        EXPECT_EQ(run.Skipped.front(), QStringLiteral("MYSTERY_ITEM"));
    }
    TBtc8List list;
    list.Add(std::move(rec));
    const QString file = TempPath(QStringLiteral("odd.btc8"));
    ASSERT_TRUE(list.SaveToFile(file));
    QString text;
    QTextStream err(&text);
    EXPECT_EQ(RunBatchFile(file, err), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR: entry 1: the design item [MYSTERY_ITEM] was skipped")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ERROR: entry 1: the design item [HEADER_STATIC_TEXT] was skipped")));
}

}  // namespace

namespace {

// Two entries over the same data are compiled one after the other with shared buffers. The large
// streams of the second log must lie at the addresses the first log's had, and both saved files
// must be the same byte for byte.
TEST_F(Btc8Batch, AnEntryCompiledAfterAnotherWritesItsLogWhereThatOnesWas)
{
    UseShippedLibraries();
    // A gamma ray curve long enough for its stream to be worth keeping.
    const QString folder = CopySamples();
    std::unique_ptr<TQDDataModule> data;
    ASSERT_TRUE(LoadDataFile(folder + QStringLiteral("/Kestrel-1.ldat8"), data));
    TBaseDataList *gamma = data->FindDataList(QStringLiteral("GR"), ldCurve);
    ASSERT_NE(gamma, nullptr);
    gamma->Clear();
    // The rows run from depth 400 to 1399.9 in steps of 0.1, inside the 400 to 1800 the entries
    // ask for. The values go from 20 to 132 and start over after 113 rows. Ownership of a row
    // passes to the list.
    for (int i = 0; i < 10000; ++i) {
        auto row = std::make_unique<TPointData>();
        row->Depth.SetValue(400 + i * 0.1, fkReal);
        row->Value.SetValue(20 + i % 113, fkReal);
        gamma->AddData(std::move(row));
    }
    const QString dataFile = folder + QStringLiteral("/Kestrel long GR.ldat8");
    SaveDataFile(dataFile, data.get());
    const auto entry = [&](const QString &logName) {
        TBtc8Rec rec(dataFile);
        rec.DesignName = folder + QStringLiteral("/DeepWell1.LDFX8");
        rec.StartDepth = 400;
        rec.TotalDepth = 1800;
        rec.LogName = folder + u'/' + logName;
        rec.Actions.Include(baSave);
        return rec;
    };
    // Where the large streams of a log lie.
    const auto places = [](const TQDBaseList &log) {
        // Only streams with at least SmallestKept bytes of capacity count, as smaller ones are not
        // kept for reuse. The address is read with constData because data() on a shared byte array
        // could make a copy and answer with a new address.
        std::vector<const char *> found;
        for (int i = 0; i < log.Count(); ++i)
            if (const auto *column = dynamic_cast<const TQDBodyRect *>(log.Items(i));
                column && column->Data.capacity() >= TCompileBuffers::SmallestKept)
                found.push_back(column->Data.constData());
        return found;
    };

    // The buffers are declared before both runs and so outlive them, which matters because the
    // compiles are given a plain pointer to them.
    TCompileBuffers buffers;
    TBtc8Rec first = entry(QStringLiteral("first.QDT8"));
    TBtc8Rec::TRun firstRun = first.Compile(&buffers);
    ASSERT_TRUE(firstRun.Succeeded && firstRun.Document);
    const std::vector<const char *> firstPlaces = places(firstRun.Document->Log());
    // Two empty lists would compare equal and prove nothing, so the test goes no further unless
    // the first log has at least one large stream.
    ASSERT_FALSE(firstPlaces.empty());
    // The first log has to give up its list before the second compile starts, otherwise its memory
    // would still be in use and could not be offered again. The addresses were noted beforehand
    // because the document no longer holds the list after this.
    buffers.Reclaim(firstRun.Document->TakeList());

    TBtc8Rec second = entry(QStringLiteral("second.QDT8"));
    const TBtc8Rec::TRun secondRun = second.Compile(&buffers);
    ASSERT_TRUE(secondRun.Succeeded && secondRun.Document);
    // These are pointers, so the vectors are compared by address and order, not by the bytes found
    // there. The contents are compared separately through the two saved files.
    EXPECT_EQ(places(secondRun.Document->Log()), firstPlaces);
    // The same data gives the same log file, whatever memory it was compiled into.
    const QByteArray firstFile = pdftest::ReadAll(first.LogName);
    ASSERT_FALSE(firstFile.isEmpty());
    EXPECT_EQ(pdftest::ReadAll(second.LogName), firstFile);
}

}  // namespace
