// The data editor's document without a window: data sources and captions,
// the modified state and the save question, saving and reopening.

#include "editor/DataEditorDoc.h"

#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "editor/DataPages.h"
#include "editor/DataSource.h"
#include "editor/FormLoader.h"
#include "editor/NewDataPage.h"
#include "editor/StringGrid.h"
#include "platform/HeadlessUiServices.h"
#include "shell/FileHistory.h"
#include "support/ShippedLibraries.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// ---------------------------------------------------------------------------
// Data sources
// ---------------------------------------------------------------------------

struct SourceCase {
    const char *given;
    const char *panel;
    const char *title;
    const char *fileName;
    const char *text;
};

class DataSourceTexts : public ::testing::TestWithParam<SourceCase> {};

TEST_P(DataSourceTexts, PanelTitleFileNameAndText)
{
    const SourceCase &c = GetParam();
    const TDataSource source = TDataSource::FromText(QString::fromUtf8(c.given));
    EXPECT_EQ(source.PanelText(), QString::fromUtf8(c.panel));
    EXPECT_EQ(source.Title(), QString::fromUtf8(c.title));
    EXPECT_EQ(source.FileName(), QString::fromUtf8(c.fileName));
    EXPECT_EQ(source.Text(), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DataSourceTexts,
    ::testing::Values(SourceCase{"untitled", "untitled", "untitled", "", ""},
                      SourceCase{"UnTitled", "untitled", "untitled", "", ""},
                      // Dots in the name: the title ends before the first one.
                      SourceCase{"/x/Bore.1.ldat8", "/x/Bore.1.ldat8", "Bore", "/x/Bore.1.ldat8", "/x/Bore.1.ldat8"},
                      // A previous-version file is shown as the data file beside it.
                      SourceCase{"/x/Bore.dat", "/x/Bore.ldat8", "Bore", "/x/Bore.ldat8", "/x/Bore.ldat8"},
                      SourceCase{"C:\\x\\Bore.dat", "C:\\x\\Bore.ldat8", "Bore", "C:\\x\\Bore.ldat8",
                                 "C:\\x\\Bore.ldat8"},
                      // A name that starts with a dot keeps it; a dotted folder is no extension.
                      SourceCase{"/x/.hidden", "/x/.ldat8", ".ldat8", "/x/.ldat8", "/x/.ldat8"},
                      SourceCase{"/a.b/Well", "/a.b/Well.ldat8", "Well", "/a.b/Well.ldat8", "/a.b/Well.ldat8"},
                      // A "$" in a folder's name is still a file.
                      SourceCase{"/data/a$b/Well.ldat8", "/data/a$b/Well.ldat8", "Well", "/data/a$b/Well.ldat8",
                                 "/data/a$b/Well.ldat8"}));

TEST(DataSource, BoreholeOfTheProjectDatabase)
{
    const TDataSource source = TDataSource::Borehole(QStringLiteral("/proj/"), QStringLiteral("BH-1"));
    EXPECT_EQ(source.PanelText(), "/proj$BH-1");
    EXPECT_EQ(source.Title(), "BH-1");
    EXPECT_EQ(source.FileName(), "/proj/BH-1.ldat8");
    EXPECT_EQ(source.SourceKind(), 1);
    // The title keeps at most 99 characters of a long name.
    EXPECT_EQ(TDataSource::Borehole(QStringLiteral("/p"), QString(120, u'x')).Title().size(), 99);
}

TEST(DataSource, SourceKindFollowsTheKindAndTheFile)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/a$b-XXXXXX"));
    const QString existing = dir.filePath(QStringLiteral("Well.ldat8"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(TDataSource().SourceKind(), 2);
    EXPECT_EQ(TDataSource::File(existing).SourceKind(), 0);  // the "$" in its folder changes nothing
    EXPECT_EQ(TDataSource::File(dir.filePath(QStringLiteral("Gone.ldat8"))).SourceKind(), 2);
    EXPECT_FALSE(TDataSource::FromText(QStringLiteral("Bare.ldat8")).HasFolder());
    EXPECT_TRUE(TDataSource::File(existing).HasFolder());
}

// ---------------------------------------------------------------------------
// The document
// ---------------------------------------------------------------------------

class DataEditorDocTest : public ::testing::Test {
protected:
    DataEditorDocTest()
    {
        settings.ProjectFolder = project.path();
        settings.RecentFiles = &recent;
    }

    QString sample() const { return project.filePath(QStringLiteral("MW-3.ldat8")); }
    ScriptedUiServices &ui() { return home.ui; }
    // The values as a test has set them at the moment the document asks.
    TDataEditorSettingsSource source()
    {
        return [this] { return settings; };
    }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    THistoryList recent{home.filePath(QStringLiteral("Recent data.txt"))};
    TDataEditorSettings settings;
    TGridPages pages;
    TDataEditorDoc doc{pages, source()};
};

TEST_F(DataEditorDocTest, NewDocumentIsUntitledUnmodifiedWithoutTheLastFilesDepths)
{
    settings.StartDepth = 5;
    settings.EndDepth = 50;
    TDataEditorDoc fresh(pages, source());
    EXPECT_TRUE(fresh.Source().IsUntitled());
    EXPECT_EQ(fresh.Caption(), "Data - untitled");
    EXPECT_FALSE(fresh.Modified());
    EXPECT_EQ(fresh.QdData(), nullptr);
    EXPECT_EQ(fresh.BhValue(bfStart), 0);
    EXPECT_EQ(fresh.BhValue(bfEnd), 0);
    EXPECT_EQ(fresh.LastModifiedText(), "Last Modified: ");
}

TEST_F(DataEditorDocTest, OpenedFileKeepsTheBoreholeNameAndIsNotModified)
{
    std::unique_ptr<TQDDataModule> onDisk;
    ASSERT_TRUE(LoadDataFile(sample(), onDisk));
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));

    EXPECT_FALSE(doc.Modified());  // although "BH Info" was filled
    EXPECT_EQ(doc.Source().Kind(), TDataSourceKind::File);
    EXPECT_EQ(doc.Caption(), "Data - MW-3");
    EXPECT_EQ(doc.Title(), onDisk->Name);  // the borehole's name, not the file's path
    EXPECT_EQ(doc.BhValue(bfEnd), onDisk->BaseDepth);
    EXPECT_EQ(doc.BhValue(bfCollar), onDisk->Collar);
    EXPECT_TRUE(doc.LastModifiedShown());
    EXPECT_EQ(recent.Entries(), QStringList{sample()});

    // Saved, the module still carries the borehole's name.
    doc.SaveEditor();
    EXPECT_EQ(doc.QdData()->Name, onDisk->Name);
}

// The user may change the project folder and the recent list while the page
// is open (the options, another window): each use takes them as they are then.
TEST_F(DataEditorDocTest, EachUseTakesTheSettingsAsTheyAreThen)
{
    QTemporaryDir moved;
    THistoryList otherRecent(home.filePath(QStringLiteral("Other recent.txt")));
    settings.ProjectFolder = moved.path();
    settings.RecentFiles = &otherRecent;

    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    EXPECT_EQ(otherRecent.Entries(), QStringList{sample()});
    EXPECT_TRUE(recent.IsEmpty());

    const size_t asked = ui().requests().size();
    ui().reply(FileAnswer{false, QString(), 0});
    ui().reply(FileAnswer{false, QString(), 0});
    EXPECT_FALSE(doc.SaveAs());
    EXPECT_FALSE(doc.SaveAsTemplate());
    ASSERT_EQ(ui().requests().size(), asked + 2);
    for (size_t i = asked; i < ui().requests().size(); ++i)
        EXPECT_EQ(std::get<FileRequest>(ui().requests()[i]).initialDir, moved.path());
}

// Picture pages keep the files of the project folder by name alone: the
// pages laid out from a module and the new ones know the folder of then.
TEST_F(DataEditorDocTest, PicturePagesKnowTheProjectFolder)
{
    auto data = std::make_unique<TQDDataModule>();
    data->AddNewList(QStringLiteral("Pictures"), QString(), qdBitmap);
    doc.SetQdData(std::move(data));
    doc.LoadEditor();
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.PageGrid(0).DefaultDir, project.path());

    QTemporaryDir moved;
    settings.ProjectFolder = moved.path();
    const auto acceptName = [](QString &, QString &, const QStringList &, const QStringList *) { return true; };
    ASSERT_EQ(NewDataItem(doc, qdBitmap, {}, acceptName), 1);
    EXPECT_EQ(pages.PageGrid(1).DefaultDir, moved.path());
}

TEST_F(DataEditorDocTest, TemplateOpensAsUntitledDataWithoutName)
{
    ASSERT_TRUE(doc.OpenDataFile(project.filePath(QStringLiteral("MW-3 template.ldat8x")), true));
    EXPECT_TRUE(doc.Source().IsUntitled());
    EXPECT_TRUE(doc.Title().isEmpty());
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DataEditorDocTest, UnreadableFileIsReportedAndLeavesThePageEmpty)
{
    const QString broken = project.filePath(QStringLiteral("Broken.ldat8"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><QuendalData><version>1</version><header/>"
               "<lithology><name>Rocks</name><columnWidth>wide</columnWidth></lithology></QuendalData>");
    file.close();
    ui().reply(mrOk);

    EXPECT_FALSE(doc.OpenDataFile(broken, false));
    ASSERT_EQ(ui().messages().size(), 1);
    EXPECT_TRUE(ui().messages()[0].startsWith("Loading the file \"" + broken + "\" failed.\r\n"))
        << ui().messages()[0].toStdString();
    EXPECT_TRUE(doc.Source().IsUntitled());
    EXPECT_EQ(doc.QdData(), nullptr);
    EXPECT_EQ(pages.PageCount(), 0);
}

TEST_F(DataEditorDocTest, SavedHeaderValuesAndCommentsComeBackFromTheFile)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    doc.SetBhValue(bfEasting, 1234.5);
    EXPECT_TRUE(doc.SetComments(QStringLiteral("Drilled <b>dry</b>")));
    EXPECT_TRUE(doc.BhInfoModified());

    const QString copy = project.filePath(QStringLiteral("Copy.ldat8"));
    ui().reply(FileAnswer{true, copy, 1});
    ASSERT_TRUE(doc.SaveAs());
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.Source().FileName(), copy);
    EXPECT_EQ(doc.Caption(), "Data - Copy");

    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(copy, back));
    EXPECT_EQ(back->Easting, 1234.5);
    EXPECT_EQ(back->Comments, "Drilled <b>dry</b>");
}

struct CommentsCase {
    const char *edited;
    const char *stored;
};
class CommentBreaks : public DataEditorDocTest, public ::testing::WithParamInterface<CommentsCase> {};

TEST_P(CommentBreaks, OnlyABreakAtTheVeryEndIsDropped)
{
    doc.SetComments(QString::fromUtf8(GetParam().edited));
    EXPECT_EQ(doc.Comments(), QString::fromUtf8(GetParam().stored));
}

INSTANTIATE_TEST_SUITE_P(Texts, CommentBreaks,
                         ::testing::Values(CommentsCase{"One line<br>", "One line"},
                                           CommentsCase{"One line<br> ", "One line "},
                                           CommentsCase{"One<br>two<br>", "One<br>two<br>"},
                                           CommentsCase{"No break", "No break"}));

TEST_F(DataEditorDocTest, UnchangedCommentsChangeNothing)
{
    EXPECT_FALSE(doc.SetComments(QString()));
    EXPECT_FALSE(doc.Modified());
}

TEST_F(DataEditorDocTest, ClearingWithoutFreeingKeepsTheDataAndCountsAsModified)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    const TQDDataModule *data = doc.QdData();
    doc.ClearEditor(false);
    EXPECT_EQ(doc.QdData(), data);
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(pages.PageCount(), 0);

    doc.ClearEditor(true);
    EXPECT_EQ(doc.QdData(), nullptr);
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(doc.Source().IsUntitled());
    EXPECT_EQ(doc.LastModifiedText(), "Last Modified: ");
}

// A module with tables of one kind in several groups, unnamed groups, and
// two tables of one name and kind.
std::unique_ptr<TQDDataModule> GroupedModule()
{
    auto data = std::make_unique<TQDDataModule>();
    const struct {
        const char *name;
        const char *group;
        TQDData kind;
    } tables[] = {{"GR", "A", qdPoint},         {"Rocks", "", qdLithology},   {"SP", "A", qdPoint},
                  {"Caliper", "B", qdPoint},    {"Rocks 2", "", qdLithology}, {"Temp", "Default", qdPoint},
                  {"Cond", "default", qdPoint}, {"pH", "", qdPoint},          {"Eh", "", qdPoint}};
    for (const auto &t : tables) {
        TBaseDataList *list = data->AddNewList(QString::fromUtf8(t.name), QString::fromUtf8(t.group), t.kind);
        auto item = DataItemClasses[t.kind].NewItem();
        list->AddData(std::move(item));
    }
    // Two lithology tables of the same name.
    data->FindDataList(QStringLiteral("Rocks 2"), TQDDataSet{qdLithology})->TableName = QStringLiteral("Rocks");
    return data;
}

TEST_F(DataEditorDocTest, GroupedKindsSharePagesByGroupOthersHaveOneEach)
{
    doc.SetQdData(GroupedModule());
    doc.LoadEditor();
    EXPECT_FALSE(doc.Modified());
    QStringList captions;
    std::vector<TQDData> kinds;
    for (int i = 0; i < pages.PageCount(); ++i) {
        captions << pages.PageCaption(i);
        kinds.push_back(pages.PageKind(i));
    }
    EXPECT_EQ(captions, (QStringList{"A", "Rocks", "B", "Rocks", "Point Data", "Point Data 1", "Point Data 2"}));
    EXPECT_EQ(kinds, (std::vector<TQDData>{qdPoint, qdLithology, qdPoint, qdLithology, qdPoint, qdPoint, qdPoint}));
    // Depth and one value column per table of the group.
    QStringList columns;
    QStringList groups;
    pages.GetGroupList(qdPoint, groups, &columns);
    EXPECT_EQ(columns, (QStringList{"GR", "SP", "Caliper", "Temp", "Cond", "pH", "Eh"}));

    // Back in a module: the same tables, the unnamed groups named as shown.
    doc.SaveEditor();
    QStringList tables;
    for (int i = 0; i < doc.QdData()->Count(); ++i) {
        const TBaseDataList *list = (*doc.QdData())[i];
        tables << QStringLiteral("%1/%2/%3").arg(DataTypeName(list->TableType()), list->GroupName, list->TableName);
    }
    tables.sort();
    // The two pages of one caption and kind come back as one table.
    EXPECT_EQ(tables, (QStringList{"Lithology//Rocks", "Point Data/A/GR", "Point Data/A/SP", "Point Data/B/Caliper",
                                   "Point Data/Point Data 1/pH", "Point Data/Point Data 2/Eh",
                                   "Point Data/Point Data/Cond", "Point Data/Point Data/Temp"}));
}

TEST_F(DataEditorDocTest, GridPageCaptionedBhInfoIsSavedLikeAnyOther)
{
    TStringGrid &grid = doc.AddNewSheet(QStringLiteral("BH Info"), qdLithology);
    std::unique_ptr<TLoadBase> loader = CreateSheetLoader(qdLithology);
    loader->InitializeGrid(grid);
    grid.SetCell(0, 1, QStringLiteral("1"));
    grid.SetCell(1, 1, QStringLiteral("2"));
    doc.SaveEditor();
    ASSERT_NE(doc.QdData()->FindDataList(QStringLiteral("BH Info"), TQDDataSet{qdLithology}), nullptr);
}

TEST_F(DataEditorDocTest, LoadingOneKindAddsItsPagesAsModified)
{
    doc.SetQdData(GroupedModule());
    doc.LoadEditor();
    doc.RemoveKindPages(qdLithology);
    EXPECT_EQ(pages.PageCount(), 5);
    doc.SetModified(false);
    doc.LoadEditor(qdLithology);
    EXPECT_EQ(pages.PageCount(), 7);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(pages.PageGrid(5).Modified());
    EXPECT_EQ(pages.PageCaption(6), "Rocks");
}

TEST_F(DataEditorDocTest, TemplateModuleHasThePagesTablesWithoutRows)
{
    settings.StartDepth = 2;
    settings.EndDepth = 20;
    doc.SetQdData(GroupedModule());
    doc.LoadEditor();
    const TQDDataModule *data = doc.QdData();
    const std::unique_ptr<TQDDataModule> tmplt = doc.BuildTemplateModule();
    EXPECT_EQ(doc.QdData(), data);
    EXPECT_EQ(tmplt->Count(), 8);
    for (int i = 0; i < tmplt->Count(); ++i)
        EXPECT_EQ((*tmplt)[i]->Count(), 0);
    EXPECT_EQ(tmplt->TopDepth, 2);
    EXPECT_EQ(tmplt->BaseDepth, 20);
    EXPECT_TRUE(tmplt->Name.isEmpty());
}

TEST_F(DataEditorDocTest, PagesAreFoundByCaptionAndKindTogether)
{
    doc.AddNewSheet(QStringLiteral("GR"), qdPoint);
    doc.AddNewSheet(QStringLiteral("GR"), qdLithology);
    EXPECT_EQ(doc.FindPage(QStringLiteral("gr"), qdLithology), 1);
    EXPECT_EQ(doc.FindPage(QStringLiteral("GR"), qdSymbol), -1);

    bool isNew = true;
    TStringGrid &found = doc.GetGrid(QStringLiteral("Gr"), qdPoint, isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(&found, &pages.PageGrid(0));
    doc.GetGrid(QStringLiteral("SP"), qdPoint, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(pages.PageCount(), 3);

    doc.RemoveKindPages(qdPoint);
    ASSERT_EQ(pages.PageCount(), 1);
    EXPECT_EQ(pages.PageKind(0), qdLithology);
}

TEST_F(DataEditorDocTest, NewPagesAreModifiedAndSetUpForTheirKind)
{
    TStringGrid &points = doc.AddNewSheet(QStringLiteral("Point Data"), qdPoint);
    TStringGrid &notes = doc.AddNewSheet(QStringLiteral("Notes"), qdNote);
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(points.Modified());
    EXPECT_EQ(points.Tag, qdPoint);
    EXPECT_EQ(points.FixedRows(), 1);
    EXPECT_TRUE(points.AutoRowAdd);
    EXPECT_FALSE(notes.AutoRowAdd);  // entries are added by name only

    // Any change of a grid makes the page modified again.
    doc.SetModified(false);
    points.SetModified(false);
    EXPECT_TRUE(doc.Modified());
}

// ---------------------------------------------------------------------------
// The save question and the saves behind it
// ---------------------------------------------------------------------------

TEST_F(DataEditorDocTest, QuestionNamesBhInfoWhenOnlyItChanged)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    doc.SetBhValue(bfNorthing, 7);
    EXPECT_EQ(doc.ModifiedPageName(), "BH Info");
    ui().reply(mrCancel);
    EXPECT_FALSE(doc.CloseQuery());
    ASSERT_EQ(ui().requests().size(), 1u);
    const auto &question = std::get<MessageRequest>(ui().requests()[0]);
    EXPECT_EQ(question.caption, "Save Changes");
    EXPECT_EQ(question.kind, MessageKind::Confirmation);
    EXPECT_EQ(question.text, "The data file \"MW-3.ldat8\" has been modified (page \"BH Info\"). Would you like "
                             "to save it before closing?");
    EXPECT_TRUE(doc.Modified());
}

TEST_F(DataEditorDocTest, QuestionNamesTheFirstChangedGridPage)
{
    doc.AddNewSheet(QStringLiteral("Depths"), qdPoint).SetModified(false);
    doc.AddNewSheet(QStringLiteral("Rocks"), qdLithology);
    EXPECT_EQ(doc.ModifiedPageName(), "Rocks");
}

TEST_F(DataEditorDocTest, UnmodifiedPageClosesWithoutAsking)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    EXPECT_TRUE(doc.CloseQuery());
    EXPECT_TRUE(ui().requests().empty());
}

struct CloseCase {
    const char *name;
    ModalResult answer;
    bool chooserAnswers;  // Save As runs (untitled data)
    bool chooserAccepts;
    bool closes;
    bool modifiedAfter;
};
class CloseQuestion : public DataEditorDocTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, ClosesOnlyWhenTheChangesAreSavedOrDropped)
{
    const CloseCase &c = GetParam();
    doc.SetBhValue(bfElevation, 12.5);  // untitled data with a change
    ui().reply(c.answer);
    const QString target = project.filePath(QStringLiteral("Saved.ldat8"));
    if (c.chooserAnswers)
        ui().reply(FileAnswer{c.chooserAccepts, c.chooserAccepts ? target : QString(), 1});

    EXPECT_EQ(doc.CloseQuery(), c.closes);
    EXPECT_EQ(doc.Modified(), c.modifiedAfter);
    EXPECT_EQ(QFile::exists(target), c.chooserAccepts);
    EXPECT_EQ(ui().pendingReplies(), 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         ::testing::Values(CloseCase{"Yes", mrYes, true, true, true, false},
                                           // A cancelled Save As keeps the page open with its changes.
                                           CloseCase{"YesCancelledSaveAs", mrYes, true, false, false, true},
                                           CloseCase{"No", mrNo, false, false, true, true},
                                           CloseCase{"Cancel", mrCancel, false, false, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DataEditorDocTest, FailedSaveIsReportedAndKeepsThePageOpenAndModified)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    doc.SetBhValue(bfStart, 1);
    // Its folder has gone: the file cannot be written.
    doc.SetSource(TDataSource::File(project.filePath(QStringLiteral("gone/MW-3.ldat8"))));
    ui().reply(mrYes).reply(mrOk);

    EXPECT_FALSE(doc.CloseQuery());
    EXPECT_TRUE(doc.Modified());
    ASSERT_EQ(ui().requests().size(), 2u);
    const auto &notice = std::get<MessageRequest>(ui().requests()[1]);
    EXPECT_EQ(notice.caption, "Data Save Failure");
    EXPECT_TRUE(notice.text.startsWith("Saving the file \"" + project.filePath(QStringLiteral("gone/MW-3.ldat8")) +
                                       "\" failed.\r\n"))
        << notice.text.toStdString();
}

TEST_F(DataEditorDocTest, SaveAsWithoutANameSavesNothing)
{
    doc.SetBhValue(bfStart, 1);
    ui().reply(FileAnswer{true, QString(), 1}).reply(mrOk);
    EXPECT_FALSE(doc.Save());  // untitled: Save runs Save As
    EXPECT_EQ(ui().messages().last(), "Saving the file \"untitled\" failed.\r\nThe file must have a name");
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.Source().IsUntitled());
}

TEST_F(DataEditorDocTest, SaveOfAFileWritesItWithoutAsking)
{
    ASSERT_TRUE(doc.OpenDataFile(sample(), false));
    doc.SetBhValue(bfCollar, 99.25);
    EXPECT_TRUE(doc.Save());
    EXPECT_FALSE(doc.Modified());
    EXPECT_TRUE(ui().requests().empty());
    std::unique_ptr<TQDDataModule> back;
    ASSERT_TRUE(LoadDataFile(sample(), back));
    EXPECT_EQ(back->Collar, 99.25);
}

// A page of its own on a copy of the sample, with a change of its collar
// (99.25), whose file then got another collar (113) from elsewhere.
struct PageOnChangedFile {
    TGridPages pages;
    TDataEditorDoc doc{pages, {}};
};

double CollarOnDisk(const QString &path)
{
    std::unique_ptr<TQDDataModule> back;
    return LoadDataFile(path, back) && back ? back->Collar : -1.0;
}

std::unique_ptr<PageOnChangedFile> OpenThenChangedElsewhere(const QString &sample, const QString &path)
{
    auto page = std::make_unique<PageOnChangedFile>();
    std::unique_ptr<TQDDataModule> other;
    if (!QFile::copy(sample, path) || !page->doc.OpenDataFile(path, false) || !LoadDataFile(path, other))
        return nullptr;
    page->doc.SetBhValue(bfCollar, 99.25);
    other->Collar = 113;
    SaveDataFile(path, other.get());
    return page;
}

// Another program (or another page) changed the file after this page read
// it: the save asks, and only the user's choice replaces that change.
TEST_F(DataEditorDocTest, ASaveOverAFileChangedSinceItWasReadAsksFirst)
{
    struct Case {
        const char *name;
        ModalResult answer;
        bool saved;
        double onDisk;  // the collar the file holds afterwards
    };
    const Case cases[] = {
        {"Cancel", mrCancel, false, 113},
        {"Overwrite", mrYes, true, 99.25},
        {"Save As", mrRetry, true, 113},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = project.filePath(QString::fromUtf8(c.name) + QStringLiteral(".ldat8"));
        const QString elsewhere = project.filePath(QString::fromUtf8(c.name) + QStringLiteral(" copy.ldat8"));
        const auto changed = OpenThenChangedElsewhere(sample(), path);
        ASSERT_TRUE(changed);
        TDataEditorDoc &page = changed->doc;

        const size_t asked = ui().requests().size();
        ui().reply(c.answer);
        if (c.answer == mrRetry)
            ui().reply(FileAnswer{true, elsewhere, 1});
        EXPECT_EQ(page.Save(), c.saved);
        ASSERT_GT(ui().requests().size(), asked);
        const auto &question = std::get<MessageRequest>(ui().requests()[asked]);
        EXPECT_TRUE(question.text.contains(path)) << question.text.toStdString();
        EXPECT_EQ(CollarOnDisk(path), c.onDisk);
        EXPECT_EQ(page.Modified(), !c.saved);
        if (c.answer == mrRetry) {
            EXPECT_EQ(CollarOnDisk(elsewhere), 99.25);
            EXPECT_EQ(page.Source().FileName(), elsewhere);
        }
        if (c.saved) {  // saved, the file is this page's again: the next save asks nothing
            page.SetBhValue(bfCollar, 5);
            EXPECT_TRUE(page.Save());
        }
    }
    EXPECT_EQ(ui().pendingReplies(), 0);

    // Nobody to ask: the save is refused with the file named.
    const QString path = project.filePath(QStringLiteral("Unattended.ldat8"));
    const auto changed = OpenThenChangedElsewhere(sample(), path);
    ASSERT_TRUE(changed);
    QStringList logged;
    auto headless = std::make_unique<HeadlessUiServices>();
    headless->addLogSink([&logged](const QString &line) { logged << line; });
    installUiServices(std::move(headless));
    EXPECT_FALSE(changed->doc.Save());
    installUiServices(std::make_unique<ScriptedUiServices>());
    EXPECT_EQ(CollarOnDisk(path), 113);
    EXPECT_TRUE(logged.join(u'\n').contains(path)) << logged.join(u'\n').toStdString();
}

// A file only touched since it was read (its time changed, not one byte)
// holds nothing another program could lose: the save asks nothing.
TEST_F(DataEditorDocTest, ASaveOverAFileOnlyTouchedSinceItWasReadAsksNothing)
{
    const QString path = project.filePath(QStringLiteral("Touched.ldat8"));
    ASSERT_TRUE(QFile::copy(sample(), path));
    PageOnChangedFile page;
    ASSERT_TRUE(page.doc.OpenDataFile(path, false));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    file.close();
    page.doc.SetBhValue(bfCollar, 42.5);
    const size_t asked = ui().requests().size();
    EXPECT_TRUE(page.doc.Save());
    EXPECT_EQ(ui().requests().size(), asked);
    EXPECT_EQ(CollarOnDisk(path), 42.5);
}

TEST_F(DataEditorDocTest, PreviousVersionFileBecomesModifiedDataBesideIt)
{
    const QString old = project.filePath(QStringLiteral("Old well.dat"));
    ui().reply(mrNo);  // not saved now
    ASSERT_TRUE(doc.OpenQD7(old));
    EXPECT_TRUE(ui().messages().first().startsWith(
        "This file has been converted to a Quendal 8 format. Do you want to save it now?"));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(doc.Source().FileName(), project.filePath(QStringLiteral("Old well.ldat8")));
    EXPECT_EQ(doc.Source().SourceKind(), 2);  // not written yet

    ui().reply(mrYes);
    TGridPages otherPages;
    TDataEditorDoc other(otherPages, source());
    ASSERT_TRUE(other.OpenQD7(old));
    EXPECT_FALSE(other.Modified());
    EXPECT_EQ(other.Source().SourceKind(), 0);
}

}  // namespace
