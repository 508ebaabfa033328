// The note dialog of static and edit notes: what each control writes into
// the note, Close and undo, the refusals, the formatted-text editor, the
// compiled log and the double click.

#include "ItemDialogTestSupport.h"

#include "design/ldHeaderTextObjs.h"
#include "designer/ui/DialogControls.h"
#include "designer/ui/NoteSetupFrm.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/RichDialog.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Exercises the note dialog against real notes in an opened sample design. Most tests build the
// dialog on a note, set its controls, call Apply and then compare the note's fields, while the
// undo and double-click tests go through the controller helper so that the whole edit session is
// covered. The dialog reads the note when it is built and writes to it on Apply, so a note has to
// be prepared before its dialog. Positions are typed in inches and stored in thousandths. Refusals
// need an answer queued in the scripted services before Apply is called.
class NoteSetupFrmTest : public ItemDialogTest {
protected:
    void SetUp() override
    {
        ItemDialogTest::SetUp();
        OpenSample(QStringLiteral("DeepWell1.LDFX8"));
    }
    // The note is looked up anew on each call, so a test can fetch it again after an undo rather
    // than trust an earlier reference. The cast is unchecked and relies on the kind asked for.
    TldStaticNote &SampleNote() { return *static_cast<TldStaticNote *>(FirstOf(ldStaticNote)); }
    // The kind must be one whose class derives from TldStaticNote, because the cast is not
    // checked. The starting rectangle has its edges in proper order, so a later refusal about
    // edges can only come from what the test typed.
    TldStaticNote &NewNote(DesignType kind)
    {
        return static_cast<TldStaticNote &>(AddItem(kind, liHeader1, {500, 300, 3500, 1800}));
    }
    // The four edges are set one after another with no check between them, so crossed edges can be
    // entered and are judged only on Apply.
    static void SetEdges(TNoteSetupFrm &d, double left, double top, double right, double bottom)
    {
        d.LeftIe->setValue(left);
        d.TopIe->setValue(top);
        d.RightIe->setValue(right);
        d.BottomIe->setValue(bottom);
    }
};

// One row of the table: change works on the open dialog before Apply, and expect looks at the same
// note afterwards. The text only labels a failure.
struct NoteCase {
    const char *controls;
    std::function<void(TNoteSetupFrm &)> change;
    std::function<void(const TldStaticNote &)> expect;
};

TEST_F(NoteSetupFrmTest, EachControlWritesItsField)
{
    const std::vector<NoteCase> cases = {
        {"position", [](TNoteSetupFrm &d) { SetEdges(d, 1.0, 0.5, 3.25, 1.5); },
         [](const TldStaticNote &n) {
             // Inches become thousandths, so 3.25 typed for the right edge is stored as 3250.
             EXPECT_EQ(n.Location, (TRect{1000, 500, 3250, 1500}));
         }},
        {"margins",
         [](TNoteSetupFrm &d) {
             d.LeftMrgnEd->setValue(0.1);
             d.TopMrgnEd->setValue(0.05);
             d.RightMrgnEd->setValue(0.2);
             d.BottomMrgnEd->setValue(0.15);
         },
         [](const TldStaticNote &n) {
             EXPECT_EQ(n.Margins, (TRect{100, 50, 200, 150}));
         }},
        {"alignment and rotation",
         [](TNoteSetupFrm &d) {
             d.SetAlignIndex(2);
             // The rotation is chosen by its position in the list, and index 3 has to arrive in
             // the note as nr270.
             d.RotateCmb->setCurrentIndex(3);
         },
         [](const TldStaticNote &n) {
             EXPECT_EQ(n.TextAlign, 2);
             EXPECT_EQ(n.Angle, nr270);
         }},
        {"outline and fill",
         [](TNoteSetupFrm &d) {
             d.OutlineCb->setChecked(true);
             d.OutlineColorBtn->SetColor(clRed);
             d.FillCb->setChecked(true);
             d.FillColorBtn->SetColor(clYellow);
         },
         [](const TldStaticNote &n) {
             // The whole set is compared, so this also fails if a wrap or clip option of the new
             // note is still there after Apply.
             EXPECT_EQ(n.Options, (TNoteOptionsSet{noBorder, noOpaque}));
             EXPECT_EQ(n.Foreground, clRed);
             EXPECT_EQ(n.Background, clYellow);
         }},
        {"neither outline nor fill drops every option",
         [](TNoteSetupFrm &d) {
             // A new note starts outlined, so unchecking the outline is a real change here and the
             // empty set is not just the starting state.
             d.OutlineCb->setChecked(false);
             d.FillCb->setChecked(false);
         },
         [](const TldStaticNote &n) { EXPECT_EQ(n.Options, TNoteOptionsSet{}); }},
        {"font colour", [](TNoteSetupFrm &d) { d.FontColorBtn->SetColor(clNavy); },
         [](const TldStaticNote &n) { EXPECT_EQ(n.Font.Color, clNavy); }},
    };
    for (const NoteCase &c : cases) {
        SCOPED_TRACE(c.controls);
        // Each case gets its own note, so values written by one case cannot make a later one pass.
        TldStaticNote &note = NewNote(ldStaticNote);
        // A new note is wrapped, clipped and outlined: all but the outline go on Apply.
        ASSERT_TRUE(note.Options.Contains(noAutoWrap));
        TNoteSetupFrm dialog(note);
        c.change(dialog);
        ASSERT_TRUE(dialog.Apply());
        c.expect(note);
        EXPECT_FALSE(note.Options.Contains(noAutoWrap));
        EXPECT_FALSE(note.Options.Contains(noClip));
    }
}

TEST_F(NoteSetupFrmTest, AnEditNoteTakesItsNameAndGroupTrimmedAStaticNoteHasNone)
{
    TldStaticNote &edit = NewNote(ldNote);
    {
        TNoteSetupFrm dialog(edit);
        EXPECT_TRUE(dialog.NameGb->isEnabled());
        EXPECT_EQ(dialog.HelpTopic(), QStringLiteral("log_designer_header_footer_edit_notes"));
        // The blanks on both sides show that trimming happens on the way into the note: " Remarks
        // " has to be stored as "Remarks".
        dialog.NameEd->setText(QStringLiteral(" Remarks "));
        dialog.GroupCmb->setCurrentText(QStringLiteral(" Notes "));
        ASSERT_TRUE(dialog.Apply());
    }
    EXPECT_EQ(edit.EntName, QStringLiteral("Remarks"));
    EXPECT_EQ(edit.Group, QStringLiteral("Notes"));

    TldStaticNote &fixed = SampleNote();
    // The dialog shows an empty name for a static note. Giving the note a name first proves that
    // Apply leaves it alone instead of writing the empty box over it.
    fixed.EntName = QStringLiteral("kept");
    TNoteSetupFrm dialog(fixed);
    EXPECT_FALSE(dialog.NameGb->isEnabled());
    EXPECT_EQ(dialog.HelpTopic(), QStringLiteral("log_designer_header_footer_static_notes"));
    EXPECT_EQ(dialog.NameEd->text(), QString());
    ASSERT_TRUE(dialog.Apply());  // no name asked for
    EXPECT_EQ(fixed.EntName, QStringLiteral("kept"));
}

TEST_F(NoteSetupFrmTest, RefusalsNameTheFieldAndWriteNothing)
{
    struct Case {
        const char *message;
        DesignType kind;
        std::function<void(TNoteSetupFrm &)> change;
        std::function<QWidget *(TNoteSetupFrm &)> focus;
    };
    // Each case breaks a single rule. With top 1.5 and bottom 1.0 the left and right edges stay in
    // order, so the message and the focus can only belong to the vertical check.
    const std::vector<Case> cases = {
        {"The Bottom must be lower than the Top.", ldStaticNote,
         [](TNoteSetupFrm &d) { SetEdges(d, 0.5, 1.5, 3.0, 1.0); }, [](TNoteSetupFrm &d) { return d.BottomIe; }},
        {"The Left edge must be less than the Right.", ldStaticNote,
         [](TNoteSetupFrm &d) { SetEdges(d, 3.0, 0.5, 1.0, 1.5); }, [](TNoteSetupFrm &d) { return d.LeftIe; }},
        {"Enter a name.", ldNote, [](TNoteSetupFrm &d) { d.NameEd->clear(); },
         [](TNoteSetupFrm &d) { return d.NameEd; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TldStaticNote &note = NewNote(c.kind);
        note.EntName = QStringLiteral("Remarks");
        // Taken after the name is set but before the dialog exists, so a write made while loading
        // the controls would show up as well as one made by the refused Apply.
        const QByteArray before = Snapshot(note);
        TNoteSetupFrm dialog(note);
        c.change(dialog);
        // The warning is shown inside Apply, so its answer has to be waiting beforehand.
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply());
        EXPECT_TRUE(ui.messages().last().startsWith(QString::fromLatin1(c.message)));
        EXPECT_EQ(dialog.focusWidget(), c.focus(dialog));
        EXPECT_EQ(Snapshot(note), before);
    }
}

TEST_F(NoteSetupFrmTest, EqualEdgesPass)
{
    TldStaticNote &note = NewNote(ldStaticNote);
    TNoteSetupFrm dialog(note);
    // Only crossed edges are refused. A note of no width and no height is the limit that still
    // passes.
    SetEdges(dialog, 1.0, 1.0, 1.0, 1.0);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_EQ(note.Location, (TRect{1000, 1000, 1000, 1000}));
}

TEST_F(NoteSetupFrmTest, TheTextEditorEditsThePreviewOnlyAndThePositionWaits)
{
    TldStaticNote &note = SampleNote();
    const QString stored = note.Text;
    TNoteSetupFrm dialog(note);
    bool positionLocked = false;
    // The click below does not return until the editor closes, so the work on the editor is queued
    // first and runs inside the editor's own event loop. The locals captured by reference stay
    // alive for that whole time.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<TfrmRichDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        // Sampled while the editor is open, because both groups are enabled again once the click
        // returns. The flag starts false, so the test also fails if this step never runs.
        positionLocked = !dialog.PositionGb->isEnabled() && !dialog.MarginGb->isEnabled();
        editor->RichEdit()->setPlainText(QStringLiteral("Cased to 120 m."));
        editor->accept();
    });
    dialog.EDbtn->click();
    EXPECT_TRUE(positionLocked);
    EXPECT_TRUE(dialog.PositionGb->isEnabled());
    EXPECT_TRUE(dialog.MarginGb->isEnabled());
    EXPECT_TRUE(dialog.HtmlTextEd->Text().contains(QStringLiteral("Cased to 120 m.")));
    EXPECT_EQ(note.Text, stored);  // nothing before Apply
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(note.Text.contains(QStringLiteral("Cased to 120 m.")));
}

TEST_F(NoteSetupFrmTest, CloseWithoutApplyChangesNothingAndUndoRestoresAnApply)
{
    TldStaticNote &note = SampleNote();
    const QByteArray before = Snapshot(note);
    EXPECT_FALSE(EditThroughController<TNoteSetupFrm>(note, [](TNoteSetupFrm &d) {
        d.OutlineCb->setChecked(true);
        d.RotateCmb->setCurrentIndex(2);
    }));
    EXPECT_EQ(Snapshot(note), before);

    EXPECT_TRUE(EditThroughController<TNoteSetupFrm>(note, [](TNoteSetupFrm &d) {
        // Two successful Applies in one session must be taken back by the single Undo below, so
        // they have to count as one step.
        d.OutlineCb->setChecked(true);
        ASSERT_TRUE(d.Apply());
        d.SetAlignIndex(1);
        ASSERT_TRUE(d.Apply());
    }));
    EXPECT_NE(Snapshot(SampleNote()), before);
    window->Undo();
    EXPECT_EQ(Snapshot(SampleNote()), before);
}

TEST_F(NoteSetupFrmTest, TheOutlineColourShowsInTheCompiledLog)
{
    const TColor outline = 0x00345678;
    // Every call compiles the log again, so the second call sees the applied colour. A compile
    // that gives no log counts as not outlined, and the final check is the one that demands a log.
    auto outlined = [this, outline] {
        std::unique_ptr<TQDBaseList> log = CompileWith(QStringLiteral("MW-3.ldat8"));
        if (!log)
            return false;
        auto recording = DrawLog(*log);
        // Shape, colour and solid style must all match on one record. The first call also proves
        // that the sample does not already draw such a rectangle.
        for (const TCanvasRecord &record : recording->canvas.Records())
            if (record.IsShape(TShapeKind::Rectangle) && record.State.Pen.Color == outline &&
                record.State.Pen.Style == psSolid)
                return true;
        return false;
    };
    EXPECT_FALSE(outlined());
    TNoteSetupFrm dialog(SampleNote());
    dialog.OutlineCb->setChecked(true);
    dialog.OutlineColorBtn->SetColor(outline);
    ASSERT_TRUE(dialog.Apply());
    EXPECT_TRUE(outlined());
}

TEST_F(NoteSetupFrmTest, DoubleClickingEitherNoteOpensTheNoteDialog)
{
    for (DesignType kind : {ldStaticNote, ldNote}) {
        SCOPED_TRACE(int(kind));
        TldStaticNote &note = kind == ldStaticNote ? SampleNote() : NewNote(ldNote);
        // An edit note is refused without a name, so one is given before the dialog opens. The
        // static note does not need it.
        note.EntName = QStringLiteral("Remarks");
        EXPECT_TRUE(EditThroughController<TNoteSetupFrm>(note, [](TNoteSetupFrm &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Header/Footer Note Setup"));
            ASSERT_TRUE(d.Apply());
        }));
    }
}

}  // namespace

// The rows of a preview's picture that hold dark ink, inside its frame.
static int InkedRows(const QImage &picture)
{
    // The limits start crossed, so a picture without dark ink gives 0. Otherwise the result is the
    // span from the first inked row to the last, both included: rows 10 and 17 give 8, whatever
    // lies between.
    int top = picture.height();
    int bottom = -1;
    // Two pixels are skipped on each side so that the frame is not counted as ink.
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom < top ? 0 : bottom - top + 1;
}

TEST_F(NoteSetupFrmTest, ThePreviewShowsASmallPaperFontAsLargeAsTheDialogsText)
{
    TNoteSetupFrm dialog(SampleNote());
    dialog.show();
    TFont paper;
    paper.Name = QStringLiteral("Arial");
    paper.Color = clBlack;
    const QFontMetrics dialogText(dialog.HtmlTextEd->font());
    for (const int points : {6, 7}) {
        paper.SetSize(points);
        dialog.HtmlTextEd->SetFont(paper);
        // Capitals without descenders make the inked span comparable with a cap height.
        dialog.HtmlTextEd->SetText(QStringLiteral("HELD"));
        const QImage picture = dialog.HtmlTextEd->grab().toImage();
        // One row of slack allows for how the glyph edges fall on the pixels.
        EXPECT_GE(InkedRows(picture), dialogText.capHeight() - 1) << points << " points";
    }
    // A font as large as the dialog's or larger shows as it is set.
    paper.SetSize(20);
    // Only the font changes here. The text from the loop is still in the preview.
    dialog.HtmlTextEd->SetFont(paper);
    const QImage large = dialog.HtmlTextEd->grab().toImage();
    EXPECT_GE(InkedRows(large), QFontMetrics(QFont(QStringLiteral("Arial"), 20)).capHeight() - 2);
}
