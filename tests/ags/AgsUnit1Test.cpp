// The AGS import wizard driven as a user drives it: the pages and menu a
// file gives, files that are refused, the decimal separator, the close
// question, templates, a partial import, the project notes and the safe
// file names of imported boreholes.

#include "support/FakePages.h"
#include "ags/AgsTestFiles.h"
#include "ags/AgsWizardTestSupport.h"

#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/DataSaver.h"
#include "ags/ImportAGSReader.h"
#include "ags/ImportTemplate.h"
#include "ags/ui/AGSDataViewer.h"
#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "data/QDDataModule.h"
#include "editor/ui/DataEditor.h"
#include "exchange/ui/FLASImportQd.h"
#include "exchange/ui/HxWizardHeader.h"
#include "platform/Paths.h"
#include "resources/Key99.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFontInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using agswizard::AgsWizardTest;

namespace {

// One AGS 4 group: headings (the first the location id), its rows. Units and
// types follow the heading names: depths in metres with two decimals.
struct TestGroup {
    // Points to a string literal, so a group can be copied without owning its name.
    const char *name;
    QStringList headings;
    // Cells are matched to the headings by position and nothing checks their number, so a row
    // needs as many cells as there are headings.
    std::vector<QStringList> rows;
};

// Quotes inside a cell are not doubled, so test cells must not contain any. An empty cell still
// gives a pair of quotes and keeps its column.
QString Quoted(const QStringList &cells)
{
    QStringList quoted;
    for (const QString &cell : cells)
        quoted << u'"' + cell + u'"';
    return quoted.join(u',');
}

// Goes by the ending of the name: LOCA_FDEP and GEOL_TOP are depths, while LOCA_NATE is not and is
// written without a unit.
bool IsDepth(const QString &heading)
{
    return heading.endsWith(QLatin1String("_TOP")) || heading.endsWith(QLatin1String("_BASE")) ||
           heading.endsWith(QLatin1String("_FDEP"));
}

// Writes four heading lines per group, then one DATA line per row. Each line starts with its
// keyword, so the first heading stands in the second cell.
QString Ags4(const std::vector<TestGroup> &groups)
{
    QStringList lines;
    for (const TestGroup &g : groups) {
        QStringList units{QStringLiteral("UNIT")}, types{QStringLiteral("TYPE")};
        for (const QString &h : g.headings) {
            // GEOL_TOP gets the unit m and the type 2DP, LOCA_ID no unit and the type ID, and
            // GEOL_DESC no unit and the type X. One entry per heading goes into both lists, which
            // keeps them in step with the HEADING line.
            units << (IsDepth(h) ? QStringLiteral("m") : QString());
            types << (h.endsWith(QLatin1String("_ID")) ? QStringLiteral("ID")
                      : IsDepth(h)                     ? QStringLiteral("2DP")
                                                       : QStringLiteral("X"));
        }
        lines << Quoted({QStringLiteral("GROUP"), QString::fromLatin1(g.name)})
              << Quoted(QStringList{QStringLiteral("HEADING")} + g.headings) << Quoted(units) << Quoted(types);
        for (const QStringList &row : g.rows)
            lines << Quoted(QStringList{QStringLiteral("DATA")} + row);
        // The empty line parts the groups. After the last group it makes the join end the text
        // with a line end.
        lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

// AGS 3 has no keyword in front of headings and data and no line of types: the group name carries
// two asterisks, each heading one, and the rows follow as they are.
QString Ags3(const std::vector<TestGroup> &groups)
{
    QStringList lines;
    for (const TestGroup &g : groups) {
        QStringList headings, units{QStringLiteral("<UNITS>")};
        for (const QString &h : g.headings)
            headings << u'*' + h;
        // The <UNITS> mark takes the cell under the first heading, the location id, so the units
        // start at index 1. From 0 they would all stand one column too far right. An id, a top and
        // a description give <UNITS>, m and an empty cell.
        for (qsizetype i = 1; i < g.headings.size(); ++i)
            units << (IsDepth(g.headings[i]) ? QStringLiteral("m") : QString());
        lines << QStringLiteral("\"**%1\"").arg(QString::fromLatin1(g.name)) << Quoted(headings) << Quoted(units);
        for (const QStringList &row : g.rows)
            lines << Quoted(row);
        lines << QString();
    }
    return lines.join(QStringLiteral("\r\n"));
}

const TestGroup kProj{"PROJ", {"PROJ_ID", "PROJ_NAME"}, {{"P-7", "Quay wall"}}};
const TestGroup kTran{"TRAN", {"TRAN_ISNO", "TRAN_AGS"}, {{"1", "4.1"}}};
// The final depths 6.00 and 8.00 agree with the bases of the deepest strata in kGeol.
const TestGroup kLoca{"LOCA", {"LOCA_ID", "LOCA_NATE", "LOCA_FDEP"}, {{"BH1", "100", "6.00"}, {"BH2", "200", "8.00"}}};
// BH1 has two strata and BH2 one; the test of the failing import counts those of BH1.
const TestGroup kGeol{"GEOL",
                      {"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC"},
                      {{"BH1", "0.00", "2.00", "Soft CLAY"},
                       {"BH1", "2.00", "6.00", "Dense SAND"},
                       {"BH2", "0.00", "8.00", "Stiff CLAY"}}};
// There is no base heading, so a blow count has a single depth, and a mapping to interval data
// leaves Base without a heading.
const TestGroup kIspt{"ISPT", {"LOCA_ID", "ISPT_TOP", "ISPT_NVAL"}, {{"BH1", "1.50", "12"}, {"BH2", "3.00", "30"}}};
const TestGroup kSamp{"SAMP", {"LOCA_ID", "SAMP_TOP", "SAMP_REF"}, {{"BH1", "1.00", "B1"}, {"BH2", "2.00", "U2"}}};

// The location group after the data groups: its page still comes first.
QString Ags4File()
{
    return Ags4({kProj, kTran, kGeol, kLoca, kIspt});
}

// Takes its group by value, because the constants it is called with are shared by the AGS 4 tests.
// Headings are renamed one for one, so the rows still fit them.
TestGroup Ags3Group(TestGroup group)
{
    // Compared as text: two const char pointers to equal literals need not be equal themselves.
    if (QLatin1String(group.name) == QLatin1String("LOCA"))
        group.name = "HOLE";
    for (QString &heading : group.headings)
        heading = harrowgate::Ags3Name(heading);
    return group;
}

// Samples stand before strata here, the reverse of what a log would suggest, so a page order taken
// from the file can be told from a fixed one.
QString Ags3File()
{
    return Ags3({Ags3Group(kProj), Ags3Group(kLoca), Ags3Group(kSamp), Ags3Group(kGeol)});
}

// Reads the log as a whole; tests look for a text in it and don't depend on what surrounds it.
QString ImportLog()
{
    return QString::fromUtf8(ReadTestFile(QDir(DNA().ProjectFolder).filePath(QStringLiteral("ImportError.log"))));
}

}  // namespace

// ---------------------------------------------------------------------------
// Pages and menu
// ---------------------------------------------------------------------------

// The AGS wizard's heading reads as the LAS wizards' do: the same caption
// and comment sizes.
TEST_F(AgsWizardTest, TheHeadingFontsAreTheLasWizardsOnes)
{
    const auto *ags = wizard->findChild<THxWizardHeader *>(QStringLiteral("WizardHeader"));
    ASSERT_NE(ags, nullptr);
    TLASQdImportDlg las;
    ASSERT_NE(las.WizardHeader, nullptr);
    // QFontInfo gives the size of the font really used. QFont::pixelSize would be -1 for a font
    // set in points, and two such fonts would agree whatever their sizes.
    EXPECT_EQ(QFontInfo(ags->CommentFont()).pixelSize(), QFontInfo(las.WizardHeader->CommentFont()).pixelSize());
    EXPECT_EQ(QFontInfo(ags->CaptionFont()).pixelSize(), QFontInfo(las.WizardHeader->CaptionFont()).pixelSize());
}

TEST_F(AgsWizardTest, AnAgs4FileGivesTheLocationPageFirstThenItsGroupsInFileOrder)
{
    // Before a file is read there are just the two fixed pages, and nothing to go on to or to
    // view.
    EXPECT_EQ(Tabs(), (QStringList{"Source", "Summary/Import"}));
    EXPECT_FALSE(wizard->btnNext()->isEnabled());
    EXPECT_FALSE(wizard->btnViewPROJ()->isEnabled());

    const QString file = Write(QStringLiteral("quay.ags"), Ags4File());
    Choose(file);

    // The file has GEOL before LOCA, yet LOCA leads; the rest keep the file's order. PROJ and TRAN
    // are in the file too but get no page, as they are reached through the view buttons.
    EXPECT_EQ(Tabs(), (QStringList{"Source", "LOCA", "GEOL", "ISPT", "Summary/Import"}));
    EXPECT_EQ(MenuItems(), (QStringList{"Source", "Location Details", "Field Geological Descriptions",
                                        "Standard Penetration Test Results", "Summary/Import"}));
    // Loading moves the wizard on by itself from Source to the first group page.
    EXPECT_EQ(wizard->pcWizard()->currentIndex(), 1);
    for (const char *group : {"LOCA", "GEOL", "ISPT"}) {
        TfrAGSFieldMap *frame = Frame(QString::fromLatin1(group));
        ASSERT_NE(frame, nullptr) << group;
        // The page that holds a frame is named after its group, as tsLOCA for LOCA.
        EXPECT_EQ(frame->parentWidget()->objectName(), QStringLiteral("ts") + QString::fromLatin1(group));
        EXPECT_EQ(frame->ImportTable(), QString::fromLatin1(group));
        EXPECT_EQ(frame->cbQdDataType()->count(), wizard->QdDataNames().size());
    }
    // The location group is tied to the borehole's own details without any choice by the user.
    EXPECT_EQ(Frame(QStringLiteral("LOCA"))->HxTable(), BhInfoTableName());
    // isHidden tells whether the button itself was hidden, whatever page is in front; isVisible
    // would also depend on the page and the window around it.
    EXPECT_TRUE(wizard->btnViewTRAN()->isHidden() == false);
    EXPECT_TRUE(wizard->btnViewPROJ()->isEnabled());
    EXPECT_TRUE(wizard->btnSaveTemplate()->isEnabled());
    EXPECT_TRUE(wizard->btnNext()->isEnabled());

    // The same file again changes nothing.
    TfrAGSFieldMap *geol = Frame(QStringLiteral("GEOL"));
    Choose(file);
    // The same frame object must still be there: a rebuilt page would lose the mapping the user
    // has made on it.
    EXPECT_EQ(Frame(QStringLiteral("GEOL")), geol);

    // Each menu item shows its page; Next walks on to the summary.
    wizard->PopupMenu1()->actions()[3]->trigger();
    // Menu and pages share their positions: Source 0, LOCA 1, GEOL 2, ISPT 3. ISPT is the last
    // group, so the next click on Next must reach the summary.
    EXPECT_EQ(wizard->pcWizard()->currentIndex(), 3);
    wizard->btnNext()->click();
    EXPECT_EQ(wizard->pcWizard()->currentWidget(), wizard->tsSummary());
    // isVisibleTo asks whether the button would show if the wizard did. Import shows on the
    // summary page and goes again on Source.
    EXPECT_TRUE(wizard->btnImport()->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizard->btnImport()->isEnabled());
    wizard->PopupMenu1()->actions()[0]->trigger();
    EXPECT_EQ(wizard->pcWizard()->currentWidget(), wizard->tsSource());
    EXPECT_FALSE(wizard->btnImport()->isVisibleTo(wizard.get()));
}

// A path typed into the file field is read by Next as by Enter; a path that
// names no file is told, and the wizard stays on its first page.
TEST_F(AgsWizardTest, NextReadsATypedPathAsEnterDoes)
{
    const QString file = Write(QStringLiteral("quay.ags"), Ags4File());
    // The lambdas reach the wizard through the fixture when they are called, so each works on the
    // wizard made in its own round of the loop, not on the one that stood here when the table was
    // built.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Enter", [&] { emit wizard->edtFilename()->lineEdit()->returnPressed(); }},
        {"Next", [&] { wizard->btnNext()->click(); }},
    };
    for (const auto &[way, read] : ways) {
        // A new wizard for each way, or the pages loaded by Enter would make the check of Next
        // pass by themselves.
        wizard = std::make_unique<TdlgImportAGS>();
        wizard->show();
        EXPECT_FALSE(wizard->btnNext()->isEnabled()) << way;
        wizard->edtFilename()->setText(file);
        // The typed path enables Next but reads nothing yet; the pages come with the call that
        // follows.
        EXPECT_TRUE(wizard->btnNext()->isEnabled()) << way;
        read();
        EXPECT_EQ(Tabs(), (QStringList{"Source", "LOCA", "GEOL", "ISPT", "Summary/Import"})) << way;
        EXPECT_EQ(wizard->pcWizard()->currentIndex(), 1) << way;
    }

    wizard = std::make_unique<TdlgImportAGS>();
    wizard->show();
    const QString missing = work.filePath(QStringLiteral("missing.ags"));
    wizard->edtFilename()->setText(missing);
    // The answer has to be queued before the click, because the message asks for it while the
    // click is still running.
    home.ui.reply(mrOk);
    wizard->btnNext()->click();
    ASSERT_FALSE(home.ui.messages().isEmpty());
    EXPECT_EQ(home.ui.messages().last(), QStringLiteral("The file [") + missing + QStringLiteral("] cannot be found."));
    EXPECT_EQ(wizard->pcWizard()->currentWidget(), wizard->tsSource());
}

// The second file differs in edition, location group and data groups, so a page left over from the
// first would show: LOCA and ISPT must be gone, HOLE and SAMP must have come.
TEST_F(AgsWizardTest, AnAgs3FileAfterAnAgs4FileReplacesEveryPageAndHidesTheTransmission)
{
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    ASSERT_TRUE(wizard->btnViewTRAN()->isHidden() == false);
    Choose(Write(QStringLiteral("quay3.ags"), Ags3File()));

    EXPECT_EQ(Tabs(), (QStringList{"Source", "HOLE", "SAMP", "GEOL", "Summary/Import"}));
    EXPECT_EQ(MenuItems(), (QStringList{"Source", "Exploratory Hole Information", "Sample Information",
                                        "Field Geological Descriptions", "Summary/Import"}));
    EXPECT_EQ(Frame(QStringLiteral("LOCA")), nullptr);
    EXPECT_EQ(Frame(QStringLiteral("ISPT")), nullptr);
    // Read as a double negative: the button must now be hidden, as this file has no transmission
    // group.
    EXPECT_FALSE(wizard->btnViewTRAN()->isHidden() == false);
    // The reader must have been exchanged as well as the pages, since the two editions are read by
    // different classes.
    EXPECT_EQ(dynamic_cast<TAGS3Reader *>(wizard->ImportControl().Reader.get()) != nullptr, true);
}

TEST_F(AgsWizardTest, RefusedFilesAreReportedOnceAndLeaveOnlyTheFixedPages)
{
    struct Case {
        const char *name;
        QString text;
        const char *message;
    };
    // The first text has no AGS structure at all. The second is well-formed AGS 4 without a
    // location group, so its strata belong to no known borehole; there the message need only name
    // LOCA.
    const Case cases[] = {
        {"notes.ags", QStringLiteral("Borehole notes\r\nnothing tabular here\r\n"), "The file is not an AGS file."},
        {"nolocation.ags", Ags4({kProj, kGeol}), "LOCA"},
    };
    for (const Case &c : cases) {
        // A loaded file first: its pages go too.
        Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
        // Counted after the good file is loaded, so the difference of one below is the report of
        // the refused file alone and a second report would fail the test.
        const qsizetype asked = home.ui.messages().size();
        Choose(Write(QString::fromLatin1(c.name), c.text), {mrOk});
        EXPECT_EQ(Tabs(), (QStringList{"Source", "Summary/Import"})) << c.name;
        ASSERT_EQ(home.ui.messages().size(), asked + 1) << c.name;
        EXPECT_TRUE(home.ui.messages().last().contains(QString::fromLatin1(c.message))) << c.name;
        EXPECT_EQ(wizard->pcWizard()->currentWidget(), wizard->tsSource()) << c.name;
        // The same report is in the project's import log.
        EXPECT_TRUE(ImportLog().contains(QStringLiteral("Error assigning table"))) << c.name;
    }
}

TEST_F(AgsWizardTest, TheViewButtonsShowTheSpecialGroupsOrSayWhatIsMissing)
{
    home.ui.reply(mrOk);
    // Called directly because the button is disabled until a file is read, so a click would do
    // nothing.
    wizard->ViewGroup(QStringLiteral("PROJ"), true);
    EXPECT_EQ(home.ui.messages().last(), "No file has been read in.");

    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    QStringList shown;
    // While the runner lives it answers in place of a dialog's own event loop, which would
    // otherwise wait for a user. The cast to a reference throws if some other dialog opens.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &viewer = dynamic_cast<TfrmAGSDataViewer &>(dialog);
        shown << viewer.windowTitle() << QString::number(viewer.Grid()->rowCount());
        return int(QDialog::Accepted);
    });
    wizard->btnViewPROJ()->click();
    // One dialog adds two entries, its title and its row count, so 2 also says that the viewer
    // opened exactly once.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Project Information"))) << shown[0].toStdString();

    home.ui.reply(mrOk);
    // The file has no FILE group, so a message takes the place of the viewer.
    wizard->btnViewFILE()->click();
    EXPECT_EQ(home.ui.messages().last(), "Block 'FILE' was not found.");
}

// ---------------------------------------------------------------------------
// Numbers
// ---------------------------------------------------------------------------

TEST_F(AgsWizardTest, TheDecimalSeparatorNeverEqualsTheDigitGrouping)
{
    struct Case {
        QChar localDecimal, localThousands;
        const char *typed;
        QChar decimal, thousands;
        const char *shown;
    };
    // When the typed character is the one that groups digits, the grouping takes over the local
    // decimal separator: with a local point and comma, typing a comma gives decimal comma and
    // grouping point. A semicolon meets neither and leaves the grouping at the comma. An empty
    // edit keeps the point in use and shows it again.
    const Case cases[] = {
        {u'.', u',', ",", u',', u'.', ","},  // a comma in an English locale
        {u',', u'.', ".", u'.', u',', "."},  // a point in a German locale
        {u'.', u' ', " ", u' ', u'.', " "},  // a blank where blanks group digits
        {u'.', u',', ";", u';', u',', ";"},  // nothing to settle
        {u'.', u',', "", u'.', u',', "."},   // an emptied edit shows the separator in use
    };
    // LocalFormatSettings is shared by the whole program, so it is put back after the loop. Keep
    // to EXPECT in between: a failing ASSERT would return at once and leave later tests with the
    // settings of the last case.
    const TFormatSettings saved = LocalFormatSettings();
    for (const Case &c : cases) {
        // Set before the wizard is made, which takes its first separator from here.
        LocalFormatSettings().DecimalSeparator = c.localDecimal;
        LocalFormatSettings().ThousandSeparator = c.localThousands;
        // The old wizard goes first. Assigning the new one alone would construct it while the old
        // one still lives.
        wizard.reset();
        wizard = std::make_unique<TdlgImportAGS>();
        EXPECT_EQ(wizard->edtDecimalSeparator()->text(), QString(c.localDecimal));
        // Typing replaces the edit's one character.
        wizard->edtDecimalSeparator()->setText(QString::fromLatin1(c.typed));
        const TFormatSettings &format = wizard->ImportControl().FmtSettings;
        EXPECT_EQ(format.DecimalSeparator, c.decimal) << c.typed;
        EXPECT_EQ(format.ThousandSeparator, c.thousands) << c.typed;
        EXPECT_EQ(wizard->edtDecimalSeparator()->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    LocalFormatSettings() = saved;
}

TEST_F(AgsWizardTest, TheSeparatorTypedIsKeptForTheNextFile)
{
    // Typed before there is a file, so the load that follows must not fall back to the local
    // separator.
    wizard->edtDecimalSeparator()->setText(QStringLiteral(","));
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    EXPECT_EQ(wizard->ImportControl().FmtSettings.DecimalSeparator, u',');
}

// ---------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------

TEST_F(AgsWizardTest, ClosingAfterAFileWasLoadedAsksFirst)
{
    const QString question = QStringLiteral("You have not clicked on \"Import\" on the Summary page. \r\n\r\n"
                                            "Are you sure you want to exit without importing?");
    // Nothing loaded: Close closes at once.
    wizard->btnClose()->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(home.ui.messages().isEmpty());

    wizard->show();
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    // No must leave the wizard open with its file, so that the same question can be put again and
    // answered with Yes.
    home.ui.reply(mrNo);
    wizard->btnClose()->click();
    EXPECT_TRUE(wizard->isVisible());
    // One message in all, which also confirms that the first Close, with nothing loaded, asked
    // nothing.
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_EQ(home.ui.messages().last(), question);

    home.ui.reply(mrYes);
    wizard->btnClose()->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TEST_F(AgsWizardTest, ATemplateSavedWithoutTheFileNameAsksForAFileWhenOpenedAlone)
{
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    TfrAGSFieldMap *geol = Frame(QStringLiteral("GEOL"));
    // Sets the table by hand, so the saved template is checked for a known mapping and not for
    // what the wizard happens to propose.
    geol->SetHxTable(QStringLiteral("Lithology"));
    ASSERT_FALSE(wizard->cbxIncludeSource()->isChecked());

    const QString saved = work.filePath(QStringLiteral("mapping.xml"));
    home.ui.reply(FileAnswer{true, saved, 1});
    wizard->btnSaveTemplate()->click();
    const auto *request = std::get_if<FileRequest>(&home.ui.requests().back());
    // get_if gives null when the last request was not for a file name, so this also checks the
    // kind of dialog.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->title, "Select Filename for Template");
    EXPECT_EQ(request->fileName, "ImportTemplate.xml");
    EXPECT_EQ(request->defaultExt, "xml");
    EXPECT_TRUE(request->overwritePrompt);
    EXPECT_EQ(wizard->edtTemplateFile()->text(), saved);
    const QByteArray xml = ReadTestFile(saved);
    // With the box for the source unchecked, the template must not carry the path of the file.
    // This is what the second half of the test rests on: opened alone, it can't say which file it
    // is for.
    EXPECT_FALSE(xml.contains("ConnectionString")) << xml.constData();
    EXPECT_TRUE(xml.contains("<TableName>GEOL</TableName>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<HxTableName>Lithology</HxTableName>")) << xml.constData();

    // A fresh wizard without a file: the template cannot be applied.
    wizard = std::make_unique<TdlgImportAGS>();
    wizard->show();
    // The refusal must leave the wizard as it was: no group pages and an empty file field.
    ChooseTemplate(saved, {mrOk});
    EXPECT_EQ(home.ui.messages().last(), "The template does not contain the AGS filename and none has been defined.\r\n"
                                         "Please set the AGS filename then open the template.");
    EXPECT_EQ(Tabs(), (QStringList{"Source", "Summary/Import"}));
    EXPECT_TRUE(wizard->edtFilename()->text().isEmpty());
}

TEST_F(AgsWizardTest, ATemplateNamingAnotherFileOpensItOnlyWhenTheUserAgrees)
{
    const QString first = Write(QStringLiteral("first.ags"), Ags4File());
    const QString second = Write(QStringLiteral("second.ags"), Ags4({kLoca, kGeol, kSamp}));
    // The path is stored between quotes with blanks around them. The question below must show the
    // bare path, so the wizard has to strip both before it uses the name.
    auto mapping = harrowgate::Template(true, QStringLiteral("  \"") + second + QStringLiteral("\"  "));
    const QString templateFile = work.filePath(QStringLiteral("second.xml"));
    mapping->SaveToFile(templateFile);

    struct Case {
        ModalResult answer;
        QString loaded;
        QStringList tabs;
    };
    // The first file has ISPT where the second has SAMP, so the pages tell which one is loaded.
    // Yes has to stay the last case: the check after the loop needs the second file open.
    const Case cases[] = {
        {mrNo, first, {"Source", "LOCA", "GEOL", "ISPT", "Summary/Import"}},
        {mrYes, second, {"Source", "LOCA", "GEOL", "SAMP", "Summary/Import"}},
    };
    for (const Case &c : cases) {
        wizard = std::make_unique<TdlgImportAGS>();
        wizard->show();
        Choose(first);
        ChooseTemplate(templateFile, {c.answer});
        EXPECT_EQ(home.ui.messages().last(),
                  QStringLiteral("The template names the AGS file \"%1\". Open it?").arg(second));
        // Reader and edit are checked apart, since declining must leave both at the first file and
        // agreeing must move both.
        EXPECT_EQ(wizard->ImportControl().Reader->Filename(), c.loaded);
        EXPECT_EQ(wizard->edtFilename()->text(), c.loaded);
        EXPECT_EQ(wizard->cbxIncludeSource()->isChecked(), c.answer == mrYes);
        EXPECT_EQ(Tabs(), c.tabs);
        // Either way the template's tables are applied to the file loaded.
        EXPECT_EQ(Frame(QStringLiteral("GEOL"))->HxTable(), "Lithology");
    }
    // The file already loaded is not asked about again.
    const qsizetype asked = home.ui.messages().size();
    // The wizard of the last round already has the file the template names, so no question may
    // come.
    ChooseTemplate(templateFile);
    EXPECT_EQ(home.ui.messages().size(), asked);
}

TEST_F(AgsWizardTest, ABrokenTemplateSaysWhatIsWrongAndChangesNothing)
{
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    struct Case {
        const char *name;
        QByteArray xml;
        const char *message;
    };
    // An empty message means that its wording is not compared; some message must still appear. The
    // first text is sound XML with the wrong root, the second breaks off inside an element.
    const Case cases[] = {
        {"other.xml", "<?xml version=\"1.0\"?><Mapping/>",
         "The Template file is invalid (XML root should be \"ImportTemplate\".)"},
        {"broken.xml", "<?xml version=\"1.0\"?><ImportTemplate><Table>", ""},
    };
    // The table proposed on loading is noted first, as a template that fails must not replace it,
    // not even in part.
    const QString proposed = Frame(QStringLiteral("GEOL"))->HxTable();
    for (const Case &c : cases) {
        const QString path = work.filePath(QString::fromLatin1(c.name));
        WriteTestFile(path, c.xml);
        ChooseTemplate(path, {mrOk});
        ASSERT_FALSE(home.ui.messages().isEmpty());
        if (*c.message) {
            EXPECT_EQ(home.ui.messages().last(), QString::fromLatin1(c.message));
        }
        EXPECT_EQ(Frame(QStringLiteral("GEOL"))->HxTable(), proposed) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Summary and import
// ---------------------------------------------------------------------------

TEST_F(AgsWizardTest, TheSummaryNamesTheFilesAndEveryMappedGroup)
{
    // Without a file the summary says so and the Import button stays away.
    wizard->pmSummaryClick();
    EXPECT_EQ(wizard->memSummary()->toPlainText(), "No Input file assigned");
    EXPECT_FALSE(wizard->btnImport()->isVisibleTo(wizard.get()));

    const QString file = Write(QStringLiteral("say \"hi\".ags"), Ags4File());
    Choose(file);
    // Fills the field without opening a template; the summary shows the name as it stands there.
    wizard->edtTemplateFile()->setText(QStringLiteral("t.xml"));
    Frame(QStringLiteral("GEOL"))->SetHxTable(QStringLiteral("Lithology"));
    wizard->pmSummaryClick();
    const QStringList lines = wizard->memSummary()->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    // The name is put in quotes and those inside it are doubled, so say "hi".ags ends as say
    // ""hi"".ags before the closing quote.
    EXPECT_EQ(lines[0],
              QStringLiteral("Input file name: \"") + QString(file).replace(u'"', QStringLiteral("\"\"")) + u'"');
    EXPECT_EQ(lines[1], "Template file name: \"t.xml\"");
    EXPECT_TRUE(lines.contains(QStringLiteral("  Quendal Table: Lithology")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Quendal Table: BH Info")));
    EXPECT_TRUE(wizard->btnImport()->isEnabled());
}

TEST_F(AgsWizardTest, AnImportFailingInItsThirdGroupStillDeliversEveryBorehole)
{
    // ISPT comes last, so the two groups before it have been through the import when it fails.
    Choose(Write(QStringLiteral("quay.ags"), Ags4({kLoca, kGeol, kIspt})));
    Frame(QStringLiteral("GEOL"))->SetHxTable(QStringLiteral("Lithology"));
    // Interval data named by no value heading cannot be imported.
    TfrAGSFieldMap *ispt = Frame(QStringLiteral("ISPT"));
    ispt->SetHxTable(QStringLiteral("Interval Data"));
    // Column 2 holds the program field given to a heading. A cell without an item gives null, so
    // it is tested before its text is read. Clearing Value leaves the table chosen but with
    // nothing to take its values from.
    for (int row = 0; row < ispt->grdMappedFields()->rowCount(); ++row)
        if (ispt->grdMappedFields()->item(row, 2) &&
            ispt->grdMappedFields()->item(row, 2)->text() == QStringLiteral("Value"))
            ispt->grdMappedFields()->item(row, 2)->setText(QString());
    wizard->pmSummaryClick();
    // How many reports the failure gives is not fixed here: replies are queued ahead, and the
    // checks look for a text among all messages.
    for (int i = 0; i < 6; ++i)
        home.ui.reply(mrOk);
    wizard->btnImport()->click();

    // A failed group does not turn the import into a cancelled one: the wizard closes as accepted
    // and names the group in FailedGroups.
    EXPECT_EQ(wizard->result(), QDialog::Accepted);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->FailedGroups(), QStringList{QStringLiteral("ISPT")})
        << wizard->FailedGroups().join(u',').toStdString();
    // The user is told which group failed, and so is the import's log.
    EXPECT_TRUE(home.ui.messages().join(u'\n').contains(QStringLiteral("Imported with errors in: ISPT")))
        << home.ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(ImportLog().contains(QStringLiteral("Imported with errors in: ISPT")));

    std::vector<std::unique_ptr<TQDDataModule>> boreholes = wizard->TakeBoreholes();
    ASSERT_EQ(boreholes.size(), 2u);
    EXPECT_EQ(boreholes[0]->Name, "BH1");
    EXPECT_EQ(boreholes[1]->Name, "BH2");
    // The group before the failing one came in.
    const std::vector<TBaseDataList *> lith = boreholes[0]->FindDataLists(TQDDataSet{qdLithology});
    ASSERT_EQ(lith.size(), 1u);
    // The strata of BH1 from 0.00 to 2.00 and from 2.00 to 6.00.
    EXPECT_EQ(lith[0]->Count(), 2);
    // The first call handed the boreholes over to the caller, so nothing is left for a second.
    EXPECT_TRUE(wizard->TakeBoreholes().empty());
}

// ---------------------------------------------------------------------------
// What a file is given without a template
// ---------------------------------------------------------------------------

namespace {

// Each heading of a frame's grid with the program field given to it.
QStringList Mapping(const TfrAGSFieldMap &frame)
{
    // Gives entries such as GEOL_TOP=Top in the order of the grid's rows. Headings without a field
    // are left out, so comparing the whole list also catches a field given to a heading that
    // should have none.
    QStringList mapping;
    const QTableWidget &grid = *frame.grdMappedFields();
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QString field = grid.item(row, 2) ? grid.item(row, 2)->text() : QString();
        if (!field.isEmpty())
            mapping << grid.item(row, 0)->text() + u'=' + field;
    }
    return mapping;
}

}  // namespace

TEST_F(AgsWizardTest, WithoutATemplateEveryGroupTheStandardOrTheOpenDesignPairsIsProposed)
{
    // The two cases differ in ISPT alone. GEOL and SAMP are checked alike in both, as a design
    // that says nothing of them must leave their standard proposal.
    const struct {
        const char *what;
        std::vector<TAgsDesignTable> design;
        const char *isptTable;
        QStringList isptMapping;
    } cases[] = {
        {"no design open", {}, "Point Data", {"ISPT_TOP=Depth", "ISPT_NVAL=Value"}},
        {"a design drawing the blow counts as a histogram",
         {{{qdInterval, qdTmInterval}, QStringLiteral("ISPT_NVAL"), QString()}},
         "Interval Data",
         {"ISPT_TOP=Top", "ISPT_NVAL=Value"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        wizard = std::make_unique<TdlgImportAGS>();
        wizard->show();
        // Handed over before the file is chosen, because the proposals are made while it loads.
        wizard->SetDesignTables(c.design);
        Choose(Write(QStringLiteral("quay.ags"), Ags4({kProj, kLoca, kGeol, kSamp, kIspt})));

        EXPECT_EQ(Frame(QStringLiteral("GEOL"))->HxTable(), "Lithology");
        EXPECT_EQ(Frame(QStringLiteral("GEOL"))->cbQdDataType()->currentText(), "Lithology");
        // The group has no legend heading, so no field is given for the lithology itself, but the
        // table is still proposed.
        EXPECT_EQ(Mapping(*Frame(QStringLiteral("GEOL"))),
                  (QStringList{"GEOL_TOP=Top", "GEOL_BASE=Base", "GEOL_DESC=Description"}));
        EXPECT_EQ(Frame(QStringLiteral("SAMP"))->HxTable(), "Point Symbol");
        EXPECT_EQ(Mapping(*Frame(QStringLiteral("SAMP"))), (QStringList{"SAMP_TOP=Depth", "SAMP_REF=Description"}));
        EXPECT_EQ(Frame(QStringLiteral("ISPT"))->HxTable(), QString::fromLatin1(c.isptTable));
        // The same heading ISPT_TOP becomes Depth for point data and Top for interval data. The
        // file has no ISPT_BASE, so Base is absent from the second mapping.
        EXPECT_EQ(Mapping(*Frame(QStringLiteral("ISPT"))), c.isptMapping);

        // The summary lists them, and the import makes their tables.
        wizard->pmSummaryClick();
        EXPECT_TRUE(wizard->memSummary()->toPlainText().contains(QStringLiteral("  Quendal Table: Point Symbol")));
        wizard->btnImport()->click();
        EXPECT_TRUE(wizard->FailedGroups().isEmpty()) << wizard->FailedGroups().join(u',').toStdString();
        std::vector<std::unique_ptr<TQDDataModule>> boreholes = wizard->TakeBoreholes();
        ASSERT_EQ(boreholes.size(), 2u);
        EXPECT_EQ(boreholes[0]->FindDataLists(TQDDataSet{qdLithology}).size(), 1u);
        EXPECT_EQ(boreholes[0]->FindDataLists(TQDDataSet{qdPtSymbol}).size(), 1u);
        // The table made for the blow counts is named after its value heading. Either kind is
        // accepted, as it is point data in the first case and interval data in the second.
        EXPECT_NE(boreholes[1]->FindDataList(QStringLiteral("ISPT_NVAL"), TQDDataSet{qdPoint, qdInterval}), nullptr);
    }
}

TEST_F(AgsWizardTest, ATemplateOfTheSamplesFolderThatMapsTheFilesGroupsIsOffered)
{
    const QString samples = IncludeTrailingPathDelimiter(DNA().UsrData) + QStringLiteral("Samples");
    QDir().mkpath(samples);
    const QString ags4Template = QDir(samples).filePath(QStringLiteral("Harrowgate-Bridge-Template.xml"));
    const QString ags3Template = QDir(samples).filePath(QStringLiteral("Harrowgate-Bridge-AGS3-Template.xml"));
    // Both templates lie in the folder before a wizard is made, so each file has one that fits and
    // one of the other edition that must not be offered.
    harrowgate::Template(true, QString())->SaveToFile(ags4Template);
    harrowgate::Template(false, QString())->SaveToFile(ags3Template);
    // Other XML files of the folder are no templates.
    WriteTestFile(QDir(samples).filePath(QStringLiteral("Other.xml")), "<?xml version=\"1.0\"?><Mapping/>");

    const struct {
        const char *what;
        bool ags4;
        ModalResult answer;
        QString offered;  // empty: nothing asked
        // ISPT tells whether the template was applied: it maps the group to Interval Data, while
        // the standard alone proposes Point Data. GEOL is Lithology either way.
        const char *ispt;
    } cases[] = {
        {"the AGS 4 sample, taken", true, mrYes, ags4Template, "Interval Data"},
        {"the AGS 4 sample, declined", true, mrNo, ags4Template, "Point Data"},
        {"the AGS 3 sample, taken", false, mrYes, ags3Template, "Interval Data"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        wizard = std::make_unique<TdlgImportAGS>();
        wizard->show();
        const qsizetype asked = home.ui.messages().size();
        Choose(WriteSample(c.ags4), {c.answer});
        // Exactly one question, although the folder holds two templates and another XML file.
        ASSERT_EQ(home.ui.messages().size(), asked + 1);
        EXPECT_TRUE(home.ui.messages().last().contains(QFileInfo(c.offered).fileName()))
            << home.ui.messages().last().toStdString();
        // Declining leaves the field empty, so the summary can't name a template that was not
        // used.
        EXPECT_EQ(wizard->edtTemplateFile()->text(), c.answer == mrYes ? c.offered : QString());
        EXPECT_EQ(Frame(QStringLiteral("ISPT"))->HxTable(), QString::fromLatin1(c.ispt));
        EXPECT_EQ(Frame(QStringLiteral("GEOL"))->HxTable(), "Lithology");
    }

    // A file whose groups no sample template maps is asked nothing.
    wizard = std::make_unique<TdlgImportAGS>();
    wizard->show();
    const qsizetype asked = home.ui.messages().size();
    // This file shares ISPT with the sample, but some groups in common are not enough for an
    // offer.
    Choose(Write(QStringLiteral("quay.ags"), Ags4File()));
    EXPECT_EQ(home.ui.messages().size(), asked);
    EXPECT_TRUE(wizard->edtTemplateFile()->text().isEmpty());
}

TEST_F(AgsWizardTest, AnAgs31FileOfGroupsBeyondTheLogOpensWithTheirDescriptions)
{
    // The AGS 3 dictionary the program ships.
    WriteTestDictionary(DNA().PrgData, 3, Ags3Dictionary());
    // A question mark after the asterisks marks what the producer has added: the heading
    // PREF_XTRA, which the file's own DICT group describes, and the group SITE, which nothing
    // describes.
    const QString file =
        Write(QStringLiteral("site31.ags"), AgsText({"\"**PROJ\"",
                                                     "\"*PROJ_ID\",\"*PROJ_NAME\"",
                                                     "\"P-31\",\"Piezometers\"",
                                                     "\"**DICT\"",
                                                     "\"*DICT_TYPE\",\"*DICT_GRP\",\"*DICT_HDNG\",\"*DICT_DESC\"",
                                                     "\"HEADING\",\"PREF\",\"PREF_XTRA\",\"Tip filter\"",
                                                     "\"**HOLE\"",
                                                     "\"*HOLE_ID\",\"*HOLE_FDEP\"",
                                                     "\"<UNITS>\",\"m\"",
                                                     "\"BH1\",\"20.00\"",
                                                     "\"**PREF\"",
                                                     "\"*HOLE_ID\",\"*PREF_TDEP\",\"*?PREF_XTRA\"",
                                                     "\"<UNITS>\",\"m\",\"\"",
                                                     "\"BH1\",\"12.00\",\"Sand\"",
                                                     "\"**TRIX\"",
                                                     "\"*HOLE_ID\",\"*SAMP_TOP\",\"*TRIX_CU\"",
                                                     "\"<UNITS>\",\"m\",\"kPa\"",
                                                     "\"BH1\",\"3.00\",\"85\"",
                                                     "\"**?SITE\"",
                                                     "\"*HOLE_ID\",\"*?SITE_NOTE\"",
                                                     "\"BH1\",\"Windy\""}));
    // The warning that names the user group is answered.
    Choose(file, {mrOk});

    // The mark is not part of the name, so the page is called SITE. DICT is read for its
    // descriptions and gets no page.
    EXPECT_EQ(Tabs(), (QStringList{"Source", "HOLE", "PREF", "TRIX", "SITE", "Summary/Import"}));
    // SITE has no description to show, so its menu item falls back to the code.
    EXPECT_EQ(MenuItems(), (QStringList{"Source", "Exploratory Hole Information", "Piezometer Installation Details",
                                        "Triaxial Tests - Total Stress - Data", "SITE", "Summary/Import"}));
    EXPECT_TRUE(home.ui.messages().last().contains(QStringLiteral("SITE"))) << home.ui.messages().last().toStdString();
    const QTableWidget &pref = *Frame(QStringLiteral("PREF"))->grdMappedFields();
    // Three headings but two rows: the location id is not offered for mapping.
    ASSERT_EQ(pref.rowCount(), 2);
    // The first description comes from the shipped dictionary, the second from the file's DICT
    // group, so both sources must be joined in one grid.
    EXPECT_EQ(pref.item(0, 1)->text(), "Depth to piezometer tip");
    EXPECT_EQ(pref.item(1, 1)->text(), "Tip filter");
}

// ---------------------------------------------------------------------------
// The command
// ---------------------------------------------------------------------------

class AgsCommandTest : public AgsWizardTest {
protected:
    AgsCommandTest()
    {
        // The pages are registered before the window is made, so that it finds them when it opens
        // its documents.
        RegisterFakePages();  // the design and compiled logs open in light pages
        RegisterDataEditorPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
        // Leaves no editor page open, so that what Editors finds later was opened by the import.
        window->CloseAll(pEditor, false);
    }
    ~AgsCommandTest() override { window.reset(); }

    std::vector<TDataEditorFrm *> Editors() const
    {
        std::vector<TDataEditorFrm *> found;
        // A page that is no TDataEditorFrm would give null here, and the tests use the pointers
        // unchecked. Their order is kept, as a test matches them to BH1 and BH2 by index.
        for (TDocumentPage *page : window->FindAllForms(pEditor))
            found.push_back(dynamic_cast<TDataEditorFrm *>(page));
        return found;
    }

    // Runs the command on the file; addNotes collects the project details
    // as notes first.
    void Import(const QString &file, bool addNotes)
    {
        // The handler runs nested when notes are wanted. The command opens the wizard, which takes
        // the second half; the click on btnViewPROJ opens the viewer, which comes back into the
        // first half, saves the notes and returns; then the wizard goes on to Import.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            // The cast to a pointer gives null for the wizard and so chooses the branch; the cast
            // to a reference further down throws if the dialog is neither of the two.
            if (auto *viewer = dynamic_cast<TfrmAGSDataViewer *>(&dialog)) {
                home.ui.reply(mrOk);
                viewer->btnSaveNotesClick();
                return int(QDialog::Accepted);
            }
            auto &importer = dynamic_cast<TdlgImportAGS &>(dialog);
            importer.show();
            // Setting the text reads nothing, so the call after it does what follows a choice in
            // the file dialog.
            importer.edtFilename()->setText(file);
            importer.edtFilenameDialogExecute();
            if (addNotes)
                importer.btnViewPROJ()->click();
            importer.pmSummaryClick();
            importer.btnImport()->click();
            // Import has already closed the wizard with its result, which is passed on as if the
            // dialog had run, so a failed import reaches the command as one.
            return importer.result();
        });
        ExecuteAGSImport(*window);
    }

    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(AgsCommandTest, EveryBoreholeOpensInAPageNamedAfterItWithTheNotesAsComments)
{
    Import(Write(QStringLiteral("quay.ags"), Ags4({kProj, kLoca, kGeol})), true);
    const std::vector<TDataEditorFrm *> pages = Editors();
    ASSERT_EQ(pages.size(), 2u);
    const QString folder = IncludeTrailingPathDelimiter(DNA().ProjectFolder);
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString name = i == 0 ? QStringLiteral("BH1") : QStringLiteral("BH2");
        EXPECT_EQ(pages[i]->Doc().QdData()->Name, name);
        // The page has its full path in the project folder from the start, but counts as modified
        // since the borehole comes from the import and not from a saved file.
        EXPECT_EQ(pages[i]->GetFilename(), folder + name + QStringLiteral(".ldat8"));
        EXPECT_TRUE(pages[i]->Modified());
        // The notes, converted from rich text, with the project's values.
        const QString comments = pages[i]->Doc().QdData()->Comments;
        // The project's name shows that the notes came in, the missing rich text mark that they
        // were converted to plain text. Both boreholes must have them.
        EXPECT_TRUE(comments.contains(QStringLiteral("Quay wall"))) << comments.toStdString();
        EXPECT_FALSE(comments.contains(QStringLiteral("\\rtf"))) << comments.toStdString();
    }
}

TEST_F(AgsCommandTest, WithoutNotesTheCommentsStayAsTheImportLeftThem)
{
    // The file has no data group at all, so this also shows that locations alone are enough to
    // open a page for each.
    Import(Write(QStringLiteral("quay.ags"), Ags4({kProj, kLoca})), false);
    const std::vector<TDataEditorFrm *> pages = Editors();
    ASSERT_EQ(pages.size(), 2u);
    for (TDataEditorFrm *page : pages)
        EXPECT_TRUE(page->Doc().QdData()->Comments.isEmpty());
}

TEST_F(AgsCommandTest, ACancelledWizardOpensNothing)
{
    // Returns without touching the wizard, as if the user had closed it at once.
    ScopedDialogRunner runner([](QDialog &) { return int(QDialog::Rejected); });
    ExecuteAGSImport(*window);
    EXPECT_TRUE(Editors().empty());
}

TEST_F(AgsCommandTest, TheDataEditorOffersTheCommandInItsImportMenu)
{
    TDataEditorFrm editor;
    QAction *command = editor.Action(QStringLiteral("cmdImportAGS"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), "AGS ...");
    QMenu *import = editor.MenuBar()->findChild<QMenu *>(QStringLiteral("miImport"));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->title(), "Import");
    // The menu must hold the very action found above, not another one with the same text.
    EXPECT_TRUE(import->actions().contains(command));
}

// ---------------------------------------------------------------------------
// What the wizard holds
// ---------------------------------------------------------------------------

TEST_F(AgsWizardTest, TheDataKindsOfferedAreThoseOfTheNewDataPageListButPercent)
{
    QStringList expected;
    // The expected names are built from the list the new data page uses, so the order is checked
    // along with the names.
    for (TQDData kind : NewDataPageOrder)
        if (kind != qdBase && kind != qdPercentage)
            expected << DataTypeName(kind);
    EXPECT_EQ(wizard->QdDataNames(), expected);
    // The fixed number and the two ends guard the list itself, which would otherwise be compared
    // with its own copy. A data kind added to NewDataPageOrder has to be counted here.
    EXPECT_EQ(expected.size(), 21);
    EXPECT_EQ(expected.first(), "Edit Note");
    EXPECT_EQ(expected.last(), "Scale Table");
}

TEST_F(AgsWizardTest, TheSharedObjectsLiveAsLongAsTheWizardAndNewKeywordsAreKept)
{
    // Both are reached through global functions but live and die with the wizard, so a pointer to
    // them must not be kept beyond it.
    ASSERT_NE(dmAGS(), nullptr);
    ASSERT_NE(ImportKeyWords(), nullptr);
    EXPECT_EQ(ErrorObj().ErrFilename(), QDir(project.path()).filePath(QStringLiteral("ImportError.log")));
    EXPECT_EQ(ErrorObj().Mode(), elmScreenAndFile);
    ImportKeyWords()->AddKeyWord(std::make_unique<TKeyPattern>(QStringLiteral("Harrowgate Peat")), false);

    // Destroying the wizard is what writes the keywords to the file; until then the new one is
    // held in memory.
    wizard.reset();
    EXPECT_EQ(dmAGS(), nullptr);
    EXPECT_EQ(ImportKeyWords(), nullptr);
    // Read back into a list of its own, as the wizard's list no longer exists.
    TKeyList saved;
    ASSERT_TRUE(saved.LoadKeysFromFile(keywordFile));
    EXPECT_GE(saved.IndexOfName(QStringLiteral("Harrowgate Peat")), 0);
}

TEST_F(AgsWizardTest, AnUnreadableKeywordFileIsNeverReplacedByTheImportsKeywords)
{
    // The fixture's wizard has to go before the file is written: it saves its keywords when
    // destroyed and could otherwise replace the text of this test.
    wizard.reset();
    WriteTestFile(keywordFile, "not a keyword table\n");
    wizard = std::make_unique<TdlgImportAGS>();
    // Gives the wizard a new keyword to save, so that leaving the file alone is a decision and not
    // just a lack of changes.
    ImportKeyWords()->AddKeyWord(std::make_unique<TKeyPattern>(QStringLiteral("Harrowgate Peat")), false);
    wizard.reset();
    EXPECT_EQ(ReadTestFile(keywordFile), "not a keyword table\n");
}

TEST(AgsBoreholeFileName, ABoreholeNameBecomesOneSafePathComponent)
{
    // Slashes of both kinds become underscores, control characters go, and dots and blanks at the
    // start are dropped, while those inside stay, as in TP 1.5. So ../../etc/passwd first turns
    // into .._.._etc_passwd and then loses its two leading dots. A name of which nothing remains
    // becomes Borehole, so the result is never empty.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("GB-14"), QStringLiteral("GB-14")},
        {QStringLiteral("BH/1"), QStringLiteral("BH_1")},
        {QStringLiteral("BH\\2"), QStringLiteral("BH_2")},
        {QStringLiteral(".."), QStringLiteral("Borehole")},
        {QStringLiteral(""), QStringLiteral("Borehole")},
        {QStringLiteral(" . "), QStringLiteral("Borehole")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("_.._etc_passwd")},
        {QStringLiteral("BH\x01\t3\n"), QStringLiteral("BH3")},
        {QStringLiteral("\x01\x02"), QStringLiteral("Borehole")},
        {QStringLiteral("TP 1.5"), QStringLiteral("TP 1.5")},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(AgsBoreholeFileName(name), expected) << name.toStdString();
}
