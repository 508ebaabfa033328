/*
 * Checks how the registry finds, closes and questions the open pages, and how it gathers data
 * names and window menu entries from them. Fake pages write each question they are asked into a
 * log shared with the fixture, and the fixture's closer adds each closing, so one list of strings
 * shows the order of both. The registry keeps pointers to the pages while the fixture owns them.
 * Closing runs from the registry through the closer, which has to call Remove for the page to
 * leave the list.
 */
#include "shell/PageRegistry.h"

#include "data/QDDataModule.h"
#include "data/OpenDataNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A page whose answers the test sets; it records the questions it was asked.
class FakePage : public TDocumentPage {
public:
    // The log is held by reference, so it must outlive the page.
    FakePage(TPage kind, QString caption, std::vector<QString> &log) : m_kind(kind), m_caption(caption), m_log(log) {}
    TPage PageKind() const override { return m_kind; }
    QString Caption() const override { return m_caption; }
    bool Modified() const override { return modified; }
    bool CloseQuery() override
    {
        // The question is logged before whileAsked runs, so anything closed inside it appears
        // after the question in the log.
        m_log.push_back(QStringLiteral("ask ") + m_caption);
        if (whileAsked)
            whileAsked();
        return agrees;
    }
    bool modified = false;
    bool agrees = true;
    // Runs inside the question, as events delivered meanwhile do.
    std::function<void()> whileAsked;

private:
    TPage m_kind;
    QString m_caption;
    std::vector<QString> &m_log;
};

// An editor that says what the test tells it to: empty and modified are plain flags, not worked
// out from the module. EditData dereferences the module, so a test must set one before anything
// calls it, while DataModule gives null without one.
class FakeEditor : public TDataEditorPage {
public:
    FakeEditor(QString caption, std::vector<QString> &log) : m_caption(caption), m_log(log) {}
    QString Caption() const override { return m_caption; }
    bool Modified() const override { return modified; }
    bool CloseQuery() override
    {
        m_log.push_back(QStringLiteral("ask ") + m_caption);
        return agrees;
    }
    bool OpenDataFile(const QString &, bool) override { return true; }
    bool OpenQD7(const QString &) override { return true; }
    bool OpenBhLog(const QString &) override { return true; }
    void LoadEditor(std::unique_ptr<TQDDataModule> data) override { module = std::move(data); }
    const TQDDataModule *DataModule() const override { return module.get(); }
    bool IsEmpty() const override { return empty; }
    TQDDataModule &EditData() override { return *module; }
    void DataChanged() override { modified = true; }

    bool modified = false;
    bool agrees = true;
    bool empty = false;
    std::unique_ptr<TQDDataModule> module;

private:
    QString m_caption;
    std::vector<QString> &m_log;
};

// A registry whose closer records the closing order and drops the page.
class PageRegistryTest : public ::testing::Test {
protected:
    PageRegistryTest()
    {
        // Dropping the page from the registry does not destroy it. It stays in owned, so
        // references held by a test remain valid after the page is closed.
        registry.SetCloser([this](TDocumentPage &page) {
            log.push_back(QStringLiteral("close ") + page.Caption());
            registry.Remove(page);
        });
    }
    // Builds a page with the fixture's log as its last constructor argument, stores it in owned
    // and registers it. Registration order is creation order, which the order checks below rely
    // on.
    template <class T, class... Args>
    T &make(Args &&...args)
    {
        auto page = std::make_unique<T>(std::forward<Args>(args)..., log);
        T &ref = *page;
        owned.push_back(std::move(page));
        registry.Add(ref);
        return ref;
    }
    FakePage &page(TPage kind, const char *caption) { return make<FakePage>(kind, QString::fromUtf8(caption)); }
    FakeEditor &editor(const char *caption) { return make<FakeEditor>(QString::fromUtf8(caption)); }

    // Members are destroyed in reverse order, so the registry goes first, then the pages, and the
    // log they refer to last.
    std::vector<QString> log;
    std::vector<std::unique_ptr<TDocumentPage>> owned;
    TPageRegistry registry;
};

TEST_F(PageRegistryTest, FindsTheFirstPageOfAKindAndAllOfThemInOrder)
{
    page(pVertDesigner, "Design");
    FakePage &view1 = page(pLogview, "Log 1");
    editor("Data");
    FakePage &view2 = page(pLogview, "Log 2");

    EXPECT_EQ(registry.FindForm(pLogview), &view1);
    EXPECT_EQ(registry.FindForm(pHorzDesigner), nullptr);
    EXPECT_EQ(registry.FindAllForms(pLogview), (std::vector<TDocumentPage *>{&view1, &view2}));
    EXPECT_TRUE(registry.FindAllForms(pHorzDesigner).empty());
    // With the first viewer removed, the next one in order becomes the answer.
    registry.Remove(view1);
    EXPECT_EQ(registry.FindForm(pLogview), &view2);
}

// The editors are modified, yet no question is logged, since the second argument turns asking off.
// The viewer between them is of another kind and stays.
TEST_F(PageRegistryTest, CloseAllWithoutQueryClosesEveryPageOfTheKindLastFirstWithoutAsking)
{
    editor("A").modified = true;
    page(pLogview, "Log");
    editor("B").modified = true;

    registry.CloseAll(pEditor, false);

    EXPECT_EQ(log, (std::vector<QString>{"close B", "close A"}));
    ASSERT_EQ(registry.Pages().size(), 1u);
    EXPECT_EQ(registry.Pages()[0]->Caption(), "Log");
}

// A refusal keeps just that page open: L2 says no, and L1 is still asked and closed. CloseQueryAll
// differs, as it stops at the first refusal.
TEST_F(PageRegistryTest, CloseAllWithQueryClosesOnlyThePagesThatAgree)
{
    page(pLogview, "L1");
    page(pLogview, "L2").agrees = false;
    page(pLogview, "L3");

    registry.CloseAll(pLogview, true);

    EXPECT_EQ(log, (std::vector<QString>{"ask L3", "close L3", "ask L2", "ask L1", "close L1"}));
    ASSERT_EQ(registry.Pages().size(), 1u);
    EXPECT_EQ(registry.Pages()[0]->Caption(), "L2");
}

// Neither designer kind is closed here, with asking or without, and the log shows that the
// designer is not even asked.
TEST_F(PageRegistryTest, CloseAllOfADesignerKindClosesNothing)
{
    page(pVertDesigner, "D");
    registry.CloseAll(pVertDesigner, false);
    registry.CloseAll(pHorzDesigner, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry.Pages().size(), 1u);
}

TEST_F(PageRegistryTest, ClosingTheProgramAsksEveryKindInOrderAndStopsAtTheFirstRefusal)
{
    page(pVertDesigner, "Design");
    page(pHorzDesigner, "Horizontal");
    editor("Data").agrees = false;
    page(pLogview, "Log");

    // The editor refuses, so the viewer after it gets no question. Asking closes nothing, even for
    // the pages that agreed.
    EXPECT_FALSE(registry.CloseQueryAll());
    EXPECT_EQ(log, (std::vector<QString>{"ask Design", "ask Horizontal", "ask Data"}));
    EXPECT_EQ(registry.Pages().size(), 4u);  // nothing closed

    log.clear();
    // The cast holds because the one editor registered here is a FakeEditor.
    static_cast<FakeEditor *>(registry.FindForm(pEditor))->agrees = true;
    EXPECT_TRUE(registry.CloseQueryAll());
    // All four are asked again, so consent given in the broken-off round does not carry over.
    EXPECT_EQ(log.size(), 4u);
}

// A question lets events through: a hand-off delivered inside it may close a
// page that is still to be asked (its window destroyed with it).
TEST_F(PageRegistryTest, ClosingTheProgramNeverAsksAPageClosedWhileAnotherWasAsked)
{
    FakePage &asking = page(pLogview, "Log");
    editor("Untitled").empty = true;
    page(pVertDesigner, "Design");
    // While the viewer is being asked, the empty editor is closed and leaves the registry. The
    // walk must notice this and go on to the designer without touching the closed page.
    asking.whileAsked = [this] { registry.CloseEmptyEditor(); };

    EXPECT_TRUE(registry.CloseQueryAll());
    EXPECT_EQ(log, (std::vector<QString>{"ask Log", "close Untitled", "ask Design"}));
}

// Both conditions must hold: "changed" is empty but modified, and "full" is unmodified but not
// empty, so these two stay. The others are closed last first.
TEST_F(PageRegistryTest, CloseEmptyEditorClosesOnlyUnmodifiedEmptyEditors)
{
    editor("empty").empty = true;
    FakeEditor &changed = editor("changed");
    changed.empty = true;
    changed.modified = true;
    editor("full");
    editor("empty too").empty = true;

    registry.CloseEmptyEditor();

    EXPECT_EQ(log, (std::vector<QString>{"close empty too", "close empty"}));
    EXPECT_EQ(registry.FindAllForms(pEditor).size(), 2u);
}

TEST_F(PageRegistryTest, APageBeingFilledIsNeitherClosedNorCountedEmptyAndClosesWhenFilled)
{
    FakeEditor &loading = editor("loading");
    loading.empty = true;  // a file is on its way into it
    editor("idle").empty = true;
    {
        // While this guard lives the page counts as being filled. A request to close it is
        // remembered and carried out when the guard is destroyed at the end of the block.
        const TPageRegistry::TFilling filling(registry, loading);
        registry.CloseEmptyEditor();
        EXPECT_EQ(log, (std::vector<QString>{"close idle"}));

        // Two requests reach the page during the filling, one for its kind and one for the page
        // itself, yet a single close follows.
        registry.CloseAll(pEditor, false);
        registry.Close(loading);
        EXPECT_EQ(log.size(), 1u);
        EXPECT_TRUE(registry.Contains(&loading));
    }
    // The close asked for meanwhile happens once, when the filling ends.
    EXPECT_EQ(log, (std::vector<QString>{"close idle", "close loading"}));
    EXPECT_FALSE(registry.Contains(&loading));
}

// The inner guard ends with a close already requested, but the outer one still holds the page, so
// the close waits for the outer one.
TEST_F(PageRegistryTest, NestedFillingsOfOnePageEndWithTheOuterOne)
{
    FakeEditor &loading = editor("loading");
    {
        const TPageRegistry::TFilling outer(registry, loading);
        {
            const TPageRegistry::TFilling inner(registry, loading);
            registry.Close(loading);
        }
        EXPECT_TRUE(registry.Filling(&loading));
        EXPECT_TRUE(log.empty());
    }
    EXPECT_FALSE(registry.Filling(&loading));
    EXPECT_EQ(log, (std::vector<QString>{"close loading"}));
}

// Gamma is in both editors but is listed once, and Density comes before it although it was added
// later. Names are picked by data type, so Lith is missing from the point data, and a type without
// lists gives an empty result.
TEST_F(PageRegistryTest, DataNamesComeSortedOnceFromEditorsWithDataInMemory)
{
    FakeEditor &a = editor("A");
    a.module = std::make_unique<TQDDataModule>();
    a.module->AddNewList(QStringLiteral("Gamma"), QStringLiteral("Logs"), qdPoint);
    a.module->AddNewList(QStringLiteral("Density"), QStringLiteral("Logs"), qdPoint);
    FakeEditor &b = editor("B");
    b.module = std::make_unique<TQDDataModule>();
    b.module->AddNewList(QStringLiteral("Gamma"), QStringLiteral("Other"), qdPoint);
    b.module->AddNewList(QStringLiteral("Lith"), QStringLiteral("Geo"), qdLithology);
    editor("grid only");  // its data lives in its grids: contributes nothing

    EXPECT_EQ(GetDataNames(registry, qdPoint), (QStringList{"Density", "Gamma"}));
    EXPECT_EQ(GetGroupNames(registry, qdPoint), (QStringList{"Logs", "Other"}));
    EXPECT_EQ(GetDataNames(registry, qdLithology), (QStringList{"Lith"}));
    EXPECT_TRUE(GetDataNames(registry, qdFill).isEmpty());
}

TEST_F(PageRegistryTest, WindowMenuListsDesignersEditorsAndViewersNumberedFromOne)
{
    page(pVertDesigner, "Design.LDFX8");
    page(pHorzDesigner, "Horizontal");
    editor("Well.ldat8");
    page(pLogview, "Log");

    // The horizontal designer is left out before numbering, so the editor, third in the registry,
    // becomes number 2.
    EXPECT_EQ(registry.WindowMenuCaptions(), (QStringList{"1 - Design.LDFX8", "2 - Well.ldat8", "3 - Log"}));
    EXPECT_EQ(registry.WindowMenuPages().size(), 3u);
}

}  // namespace
