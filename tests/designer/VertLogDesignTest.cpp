// The design window on a sample design: what counts as a change of the
// design, the save question and closing, opening legacy and current files,
// zoom, the visible sections and the body-column names other windows ask for.

#include "VertLogDesignTestSupport.h"

#include "design/ldItemClasses.h"
#include "designer/DesignAlign.h"
#include "designer/ui/DesignItemView.h"
#include "designer/ui/SectionSurface.h"
#include "designer/ui/SnapShiftDlgs.h"
#include "platform/Compat.h"
#include "platform/XmlDoc.h"
#include "shell/FileHistory.h"
#include "shell/QdDna.h"
#include "support/ShippedLibraries.h"

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

namespace {

class VertLogDesignTest : public DesignWindowTest {
protected:
    // A point of the surface no item covers.
    QPoint EmptyPoint(TDesigner d)
    {
        TSectionSurface &s = Surface(d);
        for (int y = 10; y < s.height(); y += 7)
            for (int x = s.width() - 30; x > 10; x -= 7)
                if (!window->Controller().ItemAt(&s.Model(), {x, y}))
                    return {x, y};
        ADD_FAILURE() << "no empty point";
        return {};
    }
    // Makes the section active and selects its first n items.
    void SelectItems(TDesigner d, TLocId loc, int n)
    {
        window->Set_Designer(d);
        for (int i = 0; i < n; ++i)
            window->Controller().Selected->Add(FirstItemOf(loc, i));
    }
};

// ---------------------------------------------------------------------------
// Modified
// ---------------------------------------------------------------------------
class ModifiedTest : public VertLogDesignTest {
public:
    void Select(int n) { SelectItems(dHeader1, liHeader1, n); }
    void Drag(QPoint from, QPoint to)
    {
        TSectionSurface &s = Surface(dHeader1);
        QTest::mousePress(&s, Qt::LeftButton, {}, from);
        QTest::mouseMove(&s, (from + to) / 2);
        QTest::mouseMove(&s, to);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, to);
    }
    TldBase &Item(int i = 0) { return *FirstItemOf(liHeader1, i); }
    ScriptedUiServices &Ui() { return home.ui; }
    QPoint Empty() { return EmptyPoint(dHeader1); }
    using DesignWindowTest::Surface;
};

struct ChangeCase {
    const char *name;
    std::function<void(ModifiedTest &, TLogDesignVertFrm &)> prepare;  // before Modified is cleared
    std::function<void(ModifiedTest &, TLogDesignVertFrm &)> act;
    bool modifies;
};

TEST_F(ModifiedTest, EveryChangeOfTheDesignSetsModifiedAndSelectingDoesNot)
{
    using T = ModifiedTest;
    using W = TLogDesignVertFrm;
    auto none = [](T &, W &) {};
    const ChangeCase cases[] = {
        {"arrow-key nudge", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.FormKeyDown(Qt::Key_Right, {}); }, true},
        {"delete", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.DeleteSelection(); }, true},
        {"cut", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.Cut(); }, true},
        {"paste",
         [](T &t, W &w) {
             t.Select(1);
             w.Copy();
         },
         [](T &, W &w) { w.Paste(); }, true},
        {"undo",
         [](T &t, W &w) {
             t.Select(1);
             w.FormKeyDown(Qt::Key_Left, {});
         },
         [](T &, W &w) { w.Undo(); }, true},
        {"redo",
         [](T &t, W &w) {
             t.Select(1);
             w.FormKeyDown(Qt::Key_Left, {});
             w.Undo();
         },
         [](T &, W &w) { w.Redo(); }, true},
        {"bring to front", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.BringToFront(); }, true},
        {"send to back", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.SendToBack(); }, true},
        {"align", [](T &t, W &) { t.Select(2); }, [](T &, W &w) { w.AlignSelection(akTop); }, true},
        {"lock", none, [](T &, W &w) { w.LockBtnClick(true); }, true},
        {"units", none, [](T &, W &w) { w.SetUnits(false); }, true},
        {"apply of the Shift dialog", [](T &t, W &) { t.Select(1); },
         [](T &, W &w) {
             w.ShiftSelected();
             auto *shift = qobject_cast<TShiftDesignFrm *>(w.LastShiftDialog());
             ASSERT_NE(shift, nullptr);
             shift->HorzEd->setValue(0.25);
             shift->ApplyBtnClick();
             shift->close();
         },
         true},
        {"edit item applied", [](T &t, W &) { t.Select(1); },
         [](T &t, W &w) {
             t.Ui().reply(mrOk);
             w.EditItem();
         },
         true},
        {"move with the mouse",
         [](T &t, W &w) {
             w.Set_Designer(dHeader1);
             (void)t;
         },
         [](T &t, W &) { t.Drag(Centre(t.Item()), Centre(t.Item()) + QPoint(12, 8)); }, true},
        {"resize with a handle",
         [](T &t, W &w) {
             w.Set_Designer(dHeader1);
             (void)t;
         },
         [](T &t, W &) {
             const TRect r = t.Item(1).GetScreenBounds();
             const QPoint corner(r.Right, r.Bottom);
             t.Drag(corner, corner + QPoint(10, 6));
         },
         true},
        // Selecting, scrolling and zooming leave the design as it was.
        {"click on an item", [](T &, W &w) { w.Set_Designer(dHeader1); },
         [](T &t, W &) { QTest::mouseClick(&t.Surface(dHeader1), Qt::LeftButton, {}, Centre(t.Item(1))); }, false},
        {"rubber band", [](T &, W &w) { w.Set_Designer(dHeader1); }, [](T &t, W &) { t.Drag(t.Empty(), QPoint(2, 2)); },
         false},
        {"select all", none, [](T &, W &w) { w.SelectAll(); }, false},
        {"item list row", none, [](T &t, W &w) { w.ItemView()->OnRowSelected(&t.Item()); }, false},
        {"zoom in and out", none,
         [](T &, W &w) {
             w.SetZoomFactor(2);
             w.SetZoomFactor(1);
         },
         false},
        {"scroll", none, [](T &, W &w) { w.HorizontalScrollBar()->setValue(40); }, false},
        {"copy", [](T &t, W &) { t.Select(1); }, [](T &, W &w) { w.Copy(); }, false},
        {"edit item cancelled", [](T &t, W &) { t.Select(1); },
         [](T &t, W &w) {
             t.Ui().reply(mrCancel);
             w.EditItem();
         },
         false},
    };
    for (const ChangeCase &k : cases) {
        SCOPED_TRACE(k.name);
        OpenSample();
        k.prepare(*this, *window);
        window->SetModified(false);
        k.act(*this, *window);
        EXPECT_EQ(window->Modified(), k.modifies);
        EXPECT_EQ(window->ModifiedPanel()->text(), k.modifies ? QStringLiteral("Modified") : QStringLiteral("Saved"));
        window->SetModified(false);
    }
}

// ---------------------------------------------------------------------------
// The save question and closing
// ---------------------------------------------------------------------------
TEST_F(VertLogDesignTest, AnUntitledModifiedDesignIsAskedForAsUntitled)
{
    window->LockBtnClick(true);
    home.ui.reply(mrCancel);
    EXPECT_FALSE(window->CloseQuery());
    EXPECT_EQ(home.ui.messages().value(0), QStringLiteral("Save the new, untitled log design?"));
    EXPECT_TRUE(window->Modified());
}

TEST_F(VertLogDesignTest, ClosingAModifiedDesignAsksAndAFailedSaveKeepsItOpen)
{
    OpenSample();
    EXPECT_TRUE(window->CloseQuery());  // nothing to ask
    EXPECT_TRUE(home.ui.requests().empty());

    window->LockBtnClick(true);
    home.ui.reply(mrNo);
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_EQ(home.ui.messages().value(0), QStringLiteral("Save modifications to log design file [Lithology1.LDFX8]?"));

    home.ui.reply(mrCancel);
    EXPECT_FALSE(window->CloseQuery());

    // A save that cannot write (its folder is missing) keeps the page open and modified.
    window->SetFilename(dir.filePath(QStringLiteral("missing/Lithology1.LDFX8")));
    window->LockBtnClick(false);
    home.ui.reply(mrYes).reply(mrOk).reply(mrOk);
    EXPECT_FALSE(window->CloseQuery());
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(home.ui.messages().join(u'\n').contains(QStringLiteral("Error saving file")));

    // Yes with a save that works lets it close.
    while (home.ui.pendingReplies() > 0)
        home.ui.ask(MessageRequest{});
    QFile::remove(design);
    window->SetFilename(design);
    window->LockBtnClick(true);
    home.ui.reply(mrYes);
    EXPECT_TRUE(window->CloseQuery());
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(QFileInfo(design).isFile());
}

TEST_F(VertLogDesignTest, SaveOnAnUntitledDesignAsksForANameAndCancellingChangesNothing)
{
    window->LockBtnClick(true);
    home.ui.reply(FileAnswer{});
    window->File_Save();
    ASSERT_EQ(home.ui.requests().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<FileRequest>(home.ui.requests()[0]));
    EXPECT_TRUE(window->Modified());
    EXPECT_TRUE(window->Filename().isEmpty());
}

// ---------------------------------------------------------------------------
// Opening and saving
// ---------------------------------------------------------------------------
TEST_F(VertLogDesignTest, OpeningNamesThePageAndReopeningASavedDesignGivesTheSameItems)
{
    DNA().PageWidth = 1234;
    DNA().PageHeight = 5678;
    OpenSample();
    // The window remembers the page of the design it opened.
    EXPECT_EQ(DNA().PageWidth, ClampRound(window->Controller().Header->PageWidth));
    EXPECT_EQ(DNA().PageHeight, ClampRound(window->Controller().Header->PageHeight));
    EXPECT_NE(DNA().PageWidth, 1234);
    EXPECT_EQ(window->Caption(), QStringLiteral("LogDesigner - Lithology1"));
    EXPECT_EQ(window->FilenamePanel()->text(), QStringLiteral("Lithology1.LDFX8"));
    EXPECT_EQ(DNA().DesignFile, design);
    const std::vector<ItemKey> original = FileKeys(design);
    EXPECT_EQ(KeysOf(window->OList()), original);

    // Moved at zoom 2, saved (at zoom 1), read back.
    SelectItems(dHeader1, liHeader1, 1);
    window->FormKeyDown(Qt::Key_Right, Qt::ControlModifier);
    window->SetZoomFactor(2);
    const QString other = dir.filePath(QStringLiteral("Copy.ldfx"));
    home.ui.reply(FileAnswer{true, other, 1});
    window->File_SaveAs();
    EXPECT_EQ(window->Controller().ZoomFactor(), 2);
    EXPECT_FALSE(window->Modified());
    // The file is written under the name chosen, and the window takes that name.
    EXPECT_EQ(window->Filename(), other);
    EXPECT_EQ(FileKeys(other), KeysOf(window->OList()));
    EXPECT_NE(FileKeys(other), original);

    TLogDesignVertFrm second;
    ASSERT_TRUE(second.OpenLogDesign(other));
    EXPECT_EQ(KeysOf(second.OList()), KeysOf(window->OList()));
}

// A compile beside the window takes a copy of the design as it is edited:
// the items and section heights a save would write, which later edits leave
// alone.
TEST_F(VertLogDesignTest, TheDesignsCopyIsTheDesignAsEditedAndOfItsOwn)
{
    OpenSample();
    SelectItems(dHeader1, liHeader1, 1);
    window->FormKeyDown(Qt::Key_Right, Qt::ControlModifier);
    const std::vector<ItemKey> edited = KeysOf(window->OList());
    ASSERT_NE(edited, FileKeys(design));
    const std::unique_ptr<TldBaseList> copy = window->DesignCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(KeysOf(*copy), edited);
    EXPECT_EQ(copy->Hdr1Ht, window->OList().Hdr1Ht);
    EXPECT_EQ(copy->Ftr1Ht, window->OList().Ftr1Ht);

    window->FormKeyDown(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NE(KeysOf(window->OList()), edited);
    EXPECT_EQ(KeysOf(*copy), edited);
}

// Saved as a name of the previous version's extension, the design stays under
// that name: the next Save writes the same file, in the current form.
TEST_F(VertLogDesignTest, SaveAsAnOlderDesignNameKeepsThatNameForTheNextSave)
{
    OpenSample();
    const QString chosen = dir.filePath(QStringLiteral("x.ldfx"));
    home.ui.reply(FileAnswer{true, chosen, 2});
    window->File_SaveAs();
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->Filename(), chosen);
    EXPECT_EQ(window->FilenamePanel()->text(), QStringLiteral("x.ldfx"));
    EXPECT_EQ(window->Caption(), QStringLiteral("LogDesigner - x"));
    EXPECT_EQ(DNA().DesignFile, chosen);
    ASSERT_TRUE(DNA().QdVertHistory && DNA().QdVertHistory->Count() > 0);
    EXPECT_EQ((*DNA().QdVertHistory)[0], chosen);

    // A change, then Save.
    SelectItems(dHeader1, liHeader1, 1);
    window->FormKeyDown(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_TRUE(window->Modified());
    window->File_Save();
    EXPECT_FALSE(window->Modified());
    EXPECT_EQ(window->Filename(), chosen);
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("x.*")}, QDir::Files), QStringList{QStringLiteral("x.ldfx")});
    const XmlDoc written = XmlDoc::fromFile(chosen);
    EXPECT_EQ(written.root().child("LDFX_HEADER").childText("ID").toString(), QStringLiteral("8.0"));
    EXPECT_EQ(FileKeys(chosen), KeysOf(window->OList()));

    // It reopens as the same design, without the conversion question of an older one.
    TLogDesignVertFrm second;
    ASSERT_TRUE(second.OpenLogDesign(chosen));
    EXPECT_EQ(KeysOf(second.OList()), KeysOf(window->OList()));
    EXPECT_FALSE(second.Modified());
    EXPECT_EQ(home.ui.pendingReplies(), 0);
}

TEST_F(VertLogDesignTest, ALegacyDesignOpensUntitledAndModifiedWithNoTemporaryFileLeft)
{
    // A legacy file with its header and settings block and no items.
    QByteArray bytes(53 + 256, '\0');
    const QByteArray version("LDF2005");
    bytes[0] = char(version.size());
    std::memcpy(bytes.data() + 1, version.constData(), size_t(version.size()));
    const double page[] = {11, 8.5, 2, 1.5, 1};
    std::memcpy(bytes.data() + 12, page, sizeof page);
    bytes[52] = 1;  // landscape
    // The settings block: grid 125, snapping on, a 0.75 inch margin, a 3.25 inch scale column.
    const int grid = 125;
    std::memcpy(bytes.data() + 53, &grid, sizeof grid);
    bytes[53 + 5] = 1;
    const double margin = 0.75, scale = 3.25;
    std::memcpy(bytes.data() + 53 + 7, &margin, sizeof margin);
    bytes[53 + 15] = 1;
    std::memcpy(bytes.data() + 53 + 16, &scale, sizeof scale);
    for (const char *name : {"old.ldf", "OLD2.LDF"}) {
        SCOPED_TRACE(name);
        const QString fn = dir.filePath(QString::fromLatin1(name));
        QFile file(fn);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        window->SetModified(false);
        DNA().PageWidth = DNA().PageHeight = 1234;
        DNA().PageOrientation = poPortrait;
        home.ui.reply(mrOk).reply(mrOk);
        EXPECT_TRUE(window->OpenLogDesign(fn));
        EXPECT_EQ(window->Caption(), QStringLiteral("LogDesigner - untitled"));
        // The window remembers the page of the design it imported.
        EXPECT_EQ(DNA().PageWidth, 8500);
        EXPECT_EQ(DNA().PageHeight, 11000);
        EXPECT_EQ(DNA().PageOrientation, poLandscape);
        EXPECT_TRUE(window->Modified());
        EXPECT_EQ(window->ModifiedPanel()->text(), QStringLiteral("Modified"));
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        while (home.ui.pendingReplies() > 0)
            home.ui.ask(MessageRequest{});
    }
}

TEST_F(VertLogDesignTest, TheUntitledNameIsKnownInAnyCase)
{
    OpenSample();
    window->SetFilename(QStringLiteral("UNTITLED"));
    EXPECT_TRUE(window->Filename().isEmpty());
    EXPECT_EQ(window->FilenamePanel()->text(), QStringLiteral("untitled"));
}

TEST_F(VertLogDesignTest, AnEmptyNameShowsTheOpenDialog)
{
    home.ui.reply(FileAnswer{});
    EXPECT_FALSE(window->OpenLogDesign(QString()));
    ASSERT_EQ(home.ui.requests().size(), 1u);
    EXPECT_EQ(std::get<FileRequest>(home.ui.requests()[0]).title, QStringLiteral("Open a Template"));
}

// ---------------------------------------------------------------------------
// Zoom and sections
// ---------------------------------------------------------------------------
TEST_F(VertLogDesignTest, ZoomingInAndOutKeepsEveryLocation)
{
    OpenSample();
    const std::vector<ItemKey> before = KeysOf(window->OList());
    const int width = Surface(dHeader1).width();
    TldBase &item = *FirstItemOf(liHeader1);
    const TRect atOne = item.GetScreenBounds();
    window->SetZoomFactor(2);
    EXPECT_EQ(Surface(dHeader1).width(), 2 * width);
    EXPECT_EQ(item.GetScreenBounds().Left, 2 * atOne.Left);
    window->SetZoomFactor(1);
    EXPECT_EQ(Surface(dHeader1).width(), width);
    EXPECT_EQ(KeysOf(window->OList()), before);
    EXPECT_FALSE(window->Modified());
}

TEST_F(VertLogDesignTest, VisibilityBoxesShowTheSectionsAndMoveTheActiveOne)
{
    for (TDesigner d : {dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2})
        if (window->Part(d).ShowBox->isChecked())
            window->Part(d).ShowBox->click();
    for (TDesigner d : {dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2})
        EXPECT_FALSE(window->Part(d).Panel->isVisible()) << int(d);

    window->Part(dFooter2).ShowBox->click();
    EXPECT_TRUE(window->Part(dFooter2).Panel->isVisible());
    EXPECT_EQ(window->ActiveDesigner(), dFooter2);

    window->Part(dHeader1).ShowBox->click();
    EXPECT_EQ(window->ActiveDesigner(), dHeader1);
    // Clearing an inactive box leaves the active section; clearing the active one hands it on.
    window->Part(dFooter2).ShowBox->click();
    EXPECT_EQ(window->ActiveDesigner(), dHeader1);
    window->Part(dBody).ShowBox->click();  // a box ticked makes its section active
    EXPECT_EQ(window->ActiveDesigner(), dBody);
    window->Part(dBody).ShowBox->click();
    EXPECT_EQ(window->ActiveDesigner(), dHeader1);
    window->Part(dBody).ShowBox->click();
    window->Part(dHeader1).ShowBox->click();
    EXPECT_EQ(window->ActiveDesigner(), dBody);
    EXPECT_FALSE(window->Part(dHeader1).Panel->isVisible());
    EXPECT_EQ(window->OptionsGroup()->title(), QStringLiteral("Body Tools"));
}

TEST_F(VertLogDesignTest, ARememberedSectionOutsideTheSixFallsBackToTheBody)
{
    window.reset();
    DNA().ActivePage = dNone;
    window = std::make_unique<TLogDesignVertFrm>();
    EXPECT_EQ(window->ActiveDesigner(), dBody);
    window->Set_Designer(dFooter1);
    window.reset();  // closing remembers the active section
    EXPECT_EQ(DNA().ActivePage, dFooter1);
    EXPECT_TRUE(DNA().Footer1PageEnabled);
}

TEST_F(VertLogDesignTest, ARowOfTheItemListSelectsItsItemInItsSection)
{
    OpenSample();
    window->Part(dHeader1).ShowBox->click();  // hidden
    TldBase *item = FirstItemOf(liHeader1);
    window->ItemView()->OnRowSelected(item);
    EXPECT_EQ(window->ActiveDesigner(), dHeader1);
    EXPECT_TRUE(window->Part(dHeader1).ShowBox->isChecked());
    ASSERT_EQ(window->Controller().Selected->Count(), 1);
    EXPECT_EQ((*window->Controller().Selected)[0], item);
}

// In a window of the size a screen at 1.5 times scale gives by default (a
// 1080-line one, and a 864-line one whose whole 1024x576 the window takes),
// the body keeps 300 pixels to design in, and the shown headers and footers
// show every item they hold as far as the rest of the room allows.
TEST_F(VertLogDesignTest, TheBodyKeepsRoomToDesignInAndTheHeadersShowTheirItems)
{
    // Drawing the sections at their sizes needs the libraries.
    const ShippedLibraries libraries;
    auto *sections = qobject_cast<QSplitter *>(window->Part(dBody).Panel->parentWidget());
    ASSERT_NE(sections, nullptr);
    for (const char *sample : {"Lithology1.LDFX8", "DeepWell1.LDFX8"}) {
        const QString copy = dir.filePath(QString::fromLatin1(sample));
        QFile::copy(QDir(SampleProject::SamplesFolder()).filePath(QString::fromLatin1(sample)), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(window->OpenLogDesign(copy));
        for (const QSize size : {QSize(1200, 820), QSize(1024, 576)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                             .arg(QString::fromLatin1(sample))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            window->resize(size);
            QApplication::processEvents();
            EXPECT_GE(window->Part(dBody).Panel->height(), 300);
            // What the headers and footers hold, where it is more than they are given, is shared evenly.
            int room = sections->height() - window->Part(dBody).Panel->height();
            int shown = 0;
            for (const TDesigner d : {dTitle, dHeader1, dHeader2, dFooter1, dFooter2})
                if (window->Part(d).ShowBox->isChecked()) {
                    room -= sections->handleWidth();
                    ++shown;
                }
            for (const TDesigner d : {dTitle, dHeader1, dHeader2, dFooter1, dFooter2}) {
                const TPart &part = window->Part(d);
                if (!part.ShowBox->isChecked())
                    continue;
                // Design units are thousandths of an inch, drawn at 96 pixels an inch.
                const int reach = MulDiv(window->Controller().GetExtents(&part.PaintBox->Model()), 96, 1000);
                EXPECT_GE(part.Scroll_Box->viewport()->height(), std::min(reach, room / shown - 2))
                    << part.Title.toStdString();
            }
        }
    }
}

// However small the window and however many sections are shown, each
// section shows a whole title beside it, written upwards: its own where
// there is room (a window of 1200x820, or the page a 1366x768 screen gives
// the design window), else its short form. With the sections shown by
// default the body still keeps 300 pixels.
TEST_F(VertLogDesignTest, EverySectionShowsAWholeTitle)
{
    // Drawing the sections at their sizes needs the libraries.
    const ShippedLibraries libraries;
    OpenSample();
    const std::array<TDesigner, 6> all{dTitle, dHeader1, dHeader2, dBody, dFooter1, dFooter2};
    const struct {
        QSize window;
        bool everySection;
        bool wholeTitles;
    } cases[] = {{{1200, 820}, false, true},  {{1200, 820}, true, false}, {{1110, 700}, false, true},
                 {{1110, 630}, false, false}, {{1110, 630}, true, false}, {{1024, 576}, false, false},
                 {{1024, 576}, true, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2, %3")
                         .arg(k.window.width())
                         .arg(k.window.height())
                         .arg(k.everySection ? QStringLiteral("every section") : QStringLiteral("the default ones"))
                         .toStdString());
        for (const TDesigner d : all) {
            const bool shown = k.everySection || d == dHeader1 || d == dBody || d == dFooter1;
            if (window->Part(d).ShowBox->isChecked() != shown)
                window->Part(d).ShowBox->click();
        }
        window->resize(k.window);
        QApplication::processEvents();
        for (const TDesigner d : all) {
            const QWidget &label = *window->Part(d).Image_Panel;
            const std::string title = window->Part(d).Title.toStdString();
            if (!window->Part(d).ShowBox->isChecked())
                continue;
            ASSERT_TRUE(label.isVisible()) << title;
            // The short form's length is the least a title needs.
            EXPECT_GE(label.height(), label.heightForWidth(label.width())) << title;
            if (k.wholeTitles) {
                EXPECT_GE(label.height(), label.sizeHint().height()) << title;
            }
        }
        if (!k.everySection) {
            EXPECT_GE(window->Part(dBody).Panel->height(), 300);
        }
    }
}

// The item list shows each item as it is after an undo and a redo.
TEST_F(VertLogDesignTest, TheItemListFollowsUndoAndRedo)
{
    OpenSample();
    SelectItems(dHeader1, liHeader1, 1);
    TldBase *item = FirstItemOf(liHeader1);
    const auto rowText = [&] {
        // The list shows the rows in the order the controller keeps them.
        const int row = window->ItemView()->EntList().Find(item);
        const QTableWidget *list = window->ItemView()->List();
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << (list->item(row, c) ? list->item(row, c)->text() : QString());
        return cells.join(u'|');
    };
    const QString before = rowText();
    window->FormKeyDown(Qt::Key_Right, {});
    const QString moved = rowText();
    ASSERT_NE(moved, before);
    window->Action(QStringLiteral("Edit_Undo_Action"))->trigger();
    EXPECT_EQ(rowText(), before);
    window->Action(QStringLiteral("Edit_Redo_Action_"))->trigger();
    EXPECT_EQ(rowText(), moved);
}

// ---------------------------------------------------------------------------
// Names of body columns
// ---------------------------------------------------------------------------
TEST_F(VertLogDesignTest, GetNameListGivesTheBodyColumnsOfADataKind)
{
    TldController &c = window->Controller();
    auto add = [&c](DesignType kind, const char *name) {
        std::unique_ptr<TldBase> item = CreateItemOfKind(kind, c.OList.get(), &c, liBody);
        ASSERT_NE(item, nullptr) << int(kind);
        item->EntName = QString::fromLatin1(name);
        c.OList->Add(item.release());
    };
    add(ldCurve, "Gamma");
    add(ldTextCol, "remarks");
    add(ldTadpole, "Dips");
    add(ldFracture, "Breaks");
    add(ldHistogram, "Blows");
    add(ldLith, "Rock");
    const struct {
        TQDData kind;
        QStringList names;
    } cases[] = {
        {qdPoint, {"Gamma", "remarks"}},
        {qdFracture, {"Breaks", "Dips"}},
        {qdTadpole, {"Dips"}},
        {qdInterval, {"Blows"}},
        {qdTmInterval, {"Blows"}},
        {qdLithology, {"Rock"}},
        {qdInterbed, {"Rock"}},
        {qdOrientation, {"Gamma"}},
        {qdPointText, {"remarks"}},
        {qdText, {}},
        {qdNote, {}},
        {qdBitmap, {}},  // no such column
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(int(k.kind));
        EXPECT_EQ(window->GetNameList(k.kind), k.names);
    }
}

}  // namespace
