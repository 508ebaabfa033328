/*
 * Checks the setup dialog shared by symbol columns and percent columns, from its captions to its
 * effect on a compiled log. Tests either build the dialog directly on an item and call Apply, or
 * go through the controller, which adds undo and reports whether anything was applied. Items come
 * from a sample design or are added to its body. Byte snapshots of an item, taken before and
 * after, show that closing, refusal or undo leaves it as it was.
 */
#include "SymWellTextTestSupport.h"

#include "design/ldPatternSymbolColumns.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/fSymPercDLG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>

#include <functional>

namespace {

class SymPercDlgTest : public ItemDialogTest {
protected:
    // Opens the sample anew, so each test starts from the column as stored in the file. The
    // reference belongs to the opened design.
    TldSymbolColumn &SampleSymbolColumn()
    {
        OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
        auto *item = dynamic_cast<TldSymbolColumn *>(FirstOf(ldSymCol));
        EXPECT_NE(item, nullptr);
        return *item;
    }
};

TEST_F(SymPercDlgTest, CaptionHelpAndFrameFollowTheColumnKind)
{
    OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
    struct Case {
        DesignType kind;
        const char *caption;
        const char *help;
    } const cases[] = {
        {ldSymCol, "Symbol Column Setup", "log_designer_body_symbol"},
        {ldPatPerc, "Percent Column Setup", "log_designer_body_percent"},
    };
    // Both kinds run through the same dialog class, and the item's kind alone decides the caption
    // and the help topic.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.caption);
        auto &item = static_cast<TldBody &>(AddItem(k.kind, liBody, {8000, 0, 8800, 0}));
        // Apply refuses a blank entity name, so the new item needs one before the frame setting
        // can be tested.
        item.EntName = QStringLiteral("Column");
        TSymPercSetupDlg dialog(item);
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(k.caption));
        EXPECT_EQ(dialog.HelpTopic(), QString::fromLatin1(k.help));
        // Both kinds start framed; the box shows and sets the kind's own flag.
        EXPECT_TRUE(dialog.FrameCb->isChecked());
        dialog.FrameCb->setChecked(false);
        ASSERT_TRUE(dialog.Apply());
        // The two classes each have their own Border member, so the flag has to be read through
        // the matching type.
        const bool border = k.kind == ldSymCol ? static_cast<TldSymbolColumn &>(item).Border
                                               : static_cast<TldPatternPercent &>(item).Border;
        EXPECT_FALSE(border);
    }
}

// Each case opens a new dialog on the same column, so changes from earlier cases stay in place.
// Edges typed in inches are stored in thousandths: 1.25 becomes 1250.
TEST_F(SymPercDlgTest, ControlsSetTheColumn)
{
    TldSymbolColumn &item = SampleSymbolColumn();
    struct Case {
        const char *name;
        std::function<void(TSymPercSetupDlg &)> change;
        std::function<bool(const TldSymbolColumn &)> holds;
    } const cases[] = {
        {"name, trimmed", [](TSymPercSetupDlg &d) { d.EntNameEd->setCurrentText(QStringLiteral("  Cores  ")); },
         [](const TldSymbolColumn &c) { return c.EntName == QStringLiteral("Cores"); }},
        {"edges in inches",
         [](TSymPercSetupDlg &d) {
             d.Position->LeftIe->setValue(1.25);
             d.Position->RightIe->setValue(2.5);
         },
         [](const TldSymbolColumn &c) { return c.Location.Left == 1250 && c.Location.Right == 2500; }},
        {"frame", [](TSymPercSetupDlg &d) { d.FrameCb->setChecked(!d.FrameCb->isChecked()); },
         [](const TldSymbolColumn &c) { return !c.Border; }},
    };
    // The frame case toggles the box and expects the border to be off, which holds only if the
    // column starts with one.
    ASSERT_TRUE(item.Border);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TSymPercSetupDlg dialog(item);
        k.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        EXPECT_TRUE(k.holds(item));
    }
}

// Without Apply the edits are dropped and the controller call returns false. With it, everything
// done in one dialog session forms a single undo step.
TEST_F(SymPercDlgTest, CloseKeepsTheColumnAndUndoRestoresIt)
{
    TldSymbolColumn &item = SampleSymbolColumn();
    const QByteArray before = Snapshot(item);
    EXPECT_FALSE(EditThroughController<TSymPercSetupDlg>(item, [](TSymPercSetupDlg &d) {
        d.EntNameEd->setCurrentText(QStringLiteral("Other"));
        d.FrameCb->setChecked(false);
    }));
    EXPECT_EQ(Snapshot(item), before);

    EXPECT_TRUE(EditThroughController<TSymPercSetupDlg>(item, [](TSymPercSetupDlg &d) {
        d.EntNameEd->setCurrentText(QStringLiteral("Other"));
        d.Position->RightIe->setValue(d.Position->RightIe->value() + 0.5);
        // Applied twice on purpose, with a different change before each, so that one Undo has to
        // take back both.
        d.ApplyBtn->click();
        d.FrameCb->setChecked(false);
        d.ApplyBtn->click();
    }));
    EXPECT_NE(Snapshot(item), before);
    window->Undo();
    // Looked up again after the undo, so the check does not rely on the earlier object still being
    // the one in the design.
    TldBase *restored = FirstOf(ldSymCol);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(Snapshot(*restored), before);
}

// A refused Apply shows the message, puts the focus on the field at fault, and leaves both the
// column and the dialog's applied state untouched. Equal edges are refused as well, although the
// message speaks of a greater left edge.
TEST_F(SymPercDlgTest, RefusalsNameTheFieldAndFocusIt)
{
    TldSymbolColumn &item = SampleSymbolColumn();
    const QByteArray before = Snapshot(item);
    struct Case {
        const char *name;
        std::function<void(TSymPercSetupDlg &)> change;
        const char *message;
        // Finds the expected control in the dialog at hand, since each case builds its own.
        std::function<QWidget *(TSymPercSetupDlg &)> control;
    } const cases[] = {
        {"empty name", [](TSymPercSetupDlg &d) { d.EntNameEd->setCurrentText(QString()); },
         "The Entity Name can't be blank.", [](TSymPercSetupDlg &d) { return d.EntNameEd; }},
        {"name of blanks", [](TSymPercSetupDlg &d) { d.EntNameEd->setCurrentText(QStringLiteral("   ")); },
         "The Entity Name can't be blank.", [](TSymPercSetupDlg &d) { return d.EntNameEd; }},
        {"equal edges", [](TSymPercSetupDlg &d) { d.Position->RightIe->setValue(d.Position->LeftIe->value()); },
         "The left edge value cannot be greater than the right edge value.",
         [](TSymPercSetupDlg &d) { return d.Position->LeftIe; }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TSymPercSetupDlg dialog(item);
        // Shown because a widget has to be visible before it can take the focus.
        dialog.show();
        k.change(dialog);
        // The answer is queued before Apply, which raises the message and needs a reply to go on.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(LastMessageIs(ui, QString::fromLatin1(k.message)));
        EXPECT_TRUE(HasFocus(dialog, k.control(dialog)));
        EXPECT_FALSE(dialog.Applied());
    }
    // Compared once after all the cases, so a change left by any of them would show.
    EXPECT_EQ(Snapshot(item), before);
}

// The entity name picks the data table that feeds the column. The same data is compiled before and
// after renaming it to a table that does not exist, and the second drawing must hold fewer
// records.
TEST_F(SymPercDlgTest, TheCompiledColumnShowsTheTableNamed)
{
    TldSymbolColumn &item = SampleSymbolColumn();
    auto before = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(before, nullptr);
    // The count taken with the original name is the baseline.
    const size_t drawn = before->Records().size();
    {
        TSymPercSetupDlg dialog(item);
        dialog.EntNameEd->setCurrentText(QStringLiteral("No Such Table"));
        ASSERT_TRUE(dialog.Apply());
    }
    auto after = DrawPages(CompileWith(QStringLiteral("GB-12.ldat8")));
    ASSERT_NE(after, nullptr);
    // The sample's symbols are gone with their table.
    EXPECT_LT(after->Records().size(), drawn);
}

// Goes through the controller rather than building the dialog, so it checks which dialog an edit
// opens for each kind.
TEST_F(SymPercDlgTest, EditingEitherKindOpensThisDialog)
{
    OpenSample(QStringLiteral("Geotechnical1.LDFX8"));
    for (DesignType kind : {ldSymCol, ldPatPerc}) {
        SCOPED_TRACE(int(kind));
        TldBase *item = FirstOf(kind);
        // Covers a sample that has no item of this kind by adding one to the body.
        if (!item)
            item = &AddItem(kind, liBody, {8000, 0, 8800, 0});
        QString title;
        // The title is copied out while the dialog is open, for use after the edit has ended.
        EditThroughController<TSymPercSetupDlg>(*item, [&title](TSymPercSetupDlg &d) { title = d.windowTitle(); });
        EXPECT_EQ(title,
                  kind == ldSymCol ? QStringLiteral("Symbol Column Setup") : QStringLiteral("Percent Column Setup"));
    }
}

}  // namespace
