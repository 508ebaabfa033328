/*
 * Plays a user of the log calibration window with synthetic clicks, keys and wheel turns, then
 * checks the depths and picture rows it hands back. Run opens the window through ShowLogCalForm,
 * while a ScopedDialogRunner answers for both the calibrator and the depth prompts it raises.
 * Message questions take their answers from home.ui, so replies have to be queued before the
 * action that asks. The fixture's upper, lower, header and footer are the caller's values going in
 * and the result coming out. Tests of loading, scrolling and fitting build TLogCalForm directly
 * instead.
 */
#include "editor/ui/LogCalForm.h"

#include "resources/HandMadeGif.h"
#include "support/TestFiles.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "support/ScriptedHome.h"
#include "support/WidgetInput.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpinBox>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A scanned log of our own: 120 pixels wide, 1000 rows, a grey trace.
QString WritePicture(const TestHome &home)
{
    QImage picture(120, 1000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The trace moves one pixel right every 7 rows and wraps after 80 columns, so x runs from 20
    // to 99. The columns left of 20 stay white, and the colour check at x = 5 in the two-click
    // test depends on that.
    for (int y = 0; y < picture.height(); ++y)
        picture.setPixel(20 + (y / 7) % 80, y, qRgb(90, 90, 90));
    const QString path = home.filePath(QStringLiteral("scan.png"));
    picture.save(path);
    return path;
}

// Delivers the press straight to the widget before returning, without the event queue or keyboard
// focus, so a check can follow on the next line. No release is sent.
void PressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Each test gets its own scan, its own scripted answers and its own log of prompts. Cases looped
// inside one test share them and have to reset them.
class LogCalibrator : public testing::Test {
protected:
    // Depths are typed and compared as text such as "10.5", so the number format is fixed here
    // instead of following the machine's locale.
    LogCalibrator() { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    // Runs the calibrator: `drive` acts on the shown window at 100 %; each
    // depth prompt takes the next of `typed` (nullptr: Cancel).
    bool Run(const std::function<void(TLogCalForm &)> &drive, std::vector<const char *> typed)
    {
        // Called once for the calibrator and again, nested inside that call, for each depth prompt
        // that a click or key in `drive` opens. The prompt is therefore answered before
        // ClickWidget returns.
        ScopedDialogRunner runner([&, typed](QDialog &dialog) -> int {
            if (auto *stub = dynamic_cast<TGetStubForm *>(&dialog)) {
                // isVisibleTo asks whether the edit is hidden within the prompt, so the answer
                // does not depend on the prompt itself being on screen. The star records a prompt
                // without a depth edit.
                prompts.push_back(stub->edtDepth()->isVisibleTo(stub) ? stub->lblDepth()->text()
                                                                      : stub->lblDepth()->text() + u'*');
                promptDepths.push_back(stub->edtDepth()->text());
                // The count of prompts so far is the index into `typed`. It runs on across calls
                // of Run: after four prompts, a second Run in the same test would start at index 4
                // unless `prompts` is cleared. Running past the end of `typed` counts as Cancel.
                const size_t n = prompts.size() - 1;
                if (n >= typed.size() || !typed[n])
                    return QDialog::Rejected;
                stub->edtDepth()->setText(QString::fromLatin1(typed[n]));
                stub->accept();
                return stub->result();
            }
            // The cast to a reference throws std::bad_cast for any other kind of dialog, so an
            // unexpected window fails the test instead of being answered by accident.
            auto &form = dynamic_cast<TLogCalForm &>(dialog);
            form.show();
            // At 100 % a click at y means picture row y. This comes after show() because the
            // picture opens fitted to the window's width, and before `drive` so that each test
            // starts from a known zoom.
            form.Size()->setValue(100);
            drive(form);
            return form.result();
        });
        return ShowLogCalForm(picture, upper, lower, header, footer, 16, 50);
    }

    ScriptedHome home;
    // Has to stay below `home`: members are initialised in order of declaration, and writing the
    // scan needs the home folder.
    QString picture = WritePicture(home);
    // These four are handed to ShowLogCalForm by Run. A run that returns false has to leave them
    // as the test set them.
    double upper = 0;
    double lower = 0;
    int header = 0;
    int footer = 0;
    QStringList prompts;       // "Depth:" per depth prompt, "Clip Point*" per clip prompt
    QStringList promptDepths;  // the depth each prompt proposed
};

TEST_F(LogCalibrator, TwoClicksCalibrateAtTheClickedRows)
{
    struct Case {
        const char *name;
        TClipStyle style;
        std::vector<int> clipRows;
        double upper, lower;
        int header, footer;
    };
    // Rows 100 and 600 carry 10.5 and 20.25, so 9.75 over 500 rows gives the scale. Without
    // clipping the depths reach out to 10.5 - 1.95 = 8.55 at the top and 20.25 + 7.8 = 28.05 at
    // the bottom; clip rows 150 and 500 give 11.475 and 18.3.
    const Case cases[] = {
        {"calibration points", csCurrPts, {}, 10.5, 20.25, 100, 600},
        // 0.0195 per row: one row above the top point and 1000 rows high.
        {"no clipping", csNoClip, {}, 10.5 - 100 * 0.0195, 20.25 + 400 * 0.0195, 0, 1000},
        {"new clip points", csNewPts, {150, 500}, 10.5 + 50 * 0.0195, 20.25 - 100 * 0.0195, 150, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its results here. The depths 3 and 4 have to come back as the
        // proposals checked below, and 7 matches none of the expected rows, so a value that was
        // not written shows up.
        upper = 3;
        lower = 4;
        header = 7;
        footer = 7;
        prompts.clear();
        promptDepths.clear();
        // The clipping question comes up while the second click is being handled, so its answer
        // has to be waiting before Run starts.
        home.ui.reply(MessageAnswer{ClipStyleCommand(c.style)});
        QRgb afterFirst = 0;
        QString promptAfterFirst;
        const bool ok = Run(
            [&](TLogCalForm &form) {
                EXPECT_EQ(form.Prompt()->text(), TLogCalibration::PromptOf(amTopCal));
                ClickWidget(form.Image(), QPoint(30, 100));
                promptAfterFirst = form.Prompt()->text();
                // Taken between the two clicks. Column 5 is clear of the trace and of the click at
                // x = 30, so red there means a marker line reaches across the picture at the
                // clicked row.
                afterFirst = form.Image()->grab().toImage().pixel(5, 100);
                ClickWidget(form.Image(), QPoint(30, 600));
                for (int row : c.clipRows)
                    ClickWidget(form.Image(), QPoint(30, row));
            },
            {"10.5", "20.25", "", ""});
        ASSERT_TRUE(ok);
        EXPECT_EQ(promptAfterFirst, TLogCalibration::PromptOf(amBaseCal));
        EXPECT_EQ(QColor(afterFirst), QColor(Qt::red));
        EXPECT_EQ(prompts.mid(0, 2), (QStringList{"Depth:", "Depth:"}));
        // The prompts propose the caller's depths.
        EXPECT_EQ(promptDepths.mid(0, 2), (QStringList{"3", "4"}));
        EXPECT_EQ(prompts.size(), 2 + qsizetype(c.clipRows.size()));
        if (!c.clipRows.empty()) {
            EXPECT_EQ(prompts.mid(2), (QStringList{"Clip Point*", "Clip Point*"}));
        }
        EXPECT_NEAR(upper, c.upper, 1e-9);
        EXPECT_NEAR(lower, c.lower, 1e-9);
        EXPECT_EQ(header, c.header);
        EXPECT_EQ(footer, c.footer);
    }
}

TEST_F(LogCalibrator, ZoomTurnsScreenRowsIntoPictureRows)
{
    home.ui.reply(MessageAnswer{ClipStyleCommand(csCurrPts)});
    ASSERT_TRUE(Run(
        [](TLogCalForm &form) {
            form.Size()->setValue(50);
            EXPECT_EQ(form.Image()->height(), 500);
            EXPECT_EQ(form.Image()->width(), 60);
            // Screen rows are divided by the zoom: 25 / 0.5 = 50 and 401 / 0.5 = 802. The second
            // row lies beyond the 500 screen rows, so an unconverted value could not pass for it.
            ClickWidget(form.Image(), QPoint(10, 25));
            ClickWidget(form.Image(), QPoint(10, 401));
        },
        {"1", "2"}));
    EXPECT_EQ(header, 50);
    EXPECT_EQ(footer, 802);
}

TEST_F(LogCalibrator, SameRowIsRefusedAndAskedAgain)
{
    // Replies are used in order: the first closes the refusal message, the second answers the
    // clipping question that follows the accepted base point.
    home.ui.reply(mrOk).reply(MessageAnswer{ClipStyleCommand(csNoClip)});
    ASSERT_TRUE(Run(
        [](TLogCalForm &form) {
            ClickWidget(form.Image(), QPoint(30, 300));
            // The depth is asked for before the row is refused, so this click uses up "6" and the
            // next one takes "7".
            ClickWidget(form.Image(), QPoint(30, 300));
            EXPECT_EQ(form.Calibration().Mode(), amBaseCal);
            EXPECT_FALSE(form.ok());
            ClickWidget(form.Image(), QPoint(30, 400));
        },
        {"5", "6", "7"}));
    ASSERT_FALSE(home.ui.messages().isEmpty());
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("another picture row")));
    // 0.02 per row from row 300 (depth 5) and row 400 (depth 7).
    EXPECT_NEAR(upper, -1, 1e-9);
    // Row 0 lies 300 rows above depth 5, which gives 5 - 6 = -1; the picture ends 600 rows below
    // depth 7, which gives 7 + 12 = 19. A depth above zero level is kept as a negative number.
    EXPECT_NEAR(lower, 19, 1e-9);
    EXPECT_EQ(header, 0);
    EXPECT_EQ(footer, 1000);
}

TEST_F(LogCalibrator, CancelledPromptKeepsTheStepAndClosingGivesNothing)
{
    upper = 1;
    lower = 2;
    header = 10;
    footer = 20;
    EXPECT_FALSE(Run(
        [](TLogCalForm &form) {
            // The caller's rows show until the first click.
            EXPECT_EQ(form.Calibration().HeaderPixels(), 10);
            EXPECT_EQ(form.Calibration().FooterPixels(), 20);
            // Takes the nullptr answer, so the prompt is cancelled and the window still waits for
            // the top point. The next click takes "1.5" for that same step.
            ClickWidget(form.Image(), QPoint(30, 100));
            EXPECT_EQ(form.Calibration().Mode(), amTopCal);
            ClickWidget(form.Image(), QPoint(30, 120));
            EXPECT_EQ(form.Calibration().Mode(), amBaseCal);
            EXPECT_EQ(form.Calibration().HeaderPixels(), 120);
            // Leaves with only the top point set. The form already holds row 120, yet the caller's
            // header has to remain 10.
            form.reject();
        },
        {nullptr, "1.5"}));
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(header, 10);
    EXPECT_EQ(footer, 20);
}

TEST_F(LogCalibrator, EnterStandsForThePictureEdges)
{
    home.ui.reply(MessageAnswer{ClipStyleCommand(csCurrPts)});
    ASSERT_TRUE(Run(
        [](TLogCalForm &form) {
            PressKey(&form, Qt::Key_Return);
            // The key is sent to the zoom box this time and still has to count as a calibration
            // point. The bottom edge is the last row, 999, whereas the choice of no clipping
            // reports the full height of 1000.
            PressKey(form.Size(), Qt::Key_Enter);
        },
        {"0", "50"}));
    EXPECT_EQ(header, 0);
    EXPECT_EQ(footer, 999);
    EXPECT_EQ(upper, 0);
    EXPECT_EQ(lower, 50);
}

TEST_F(LogCalibrator, FileWithoutPictureGivesNoResult)
{
    const QString text = home.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    picture = text;
    upper = 5;
    home.ui.reply(mrOk).reply(mrOk);
    // The picture has to be refused before the window opens; reaching `drive` is itself the
    // failure.
    EXPECT_FALSE(Run([](TLogCalForm &) { ADD_FAILURE() << "shown"; }, {}));
    EXPECT_EQ(upper, 5);
    bool told = false;
    for (const QString &message : home.ui.messages())
        told = told || message.contains(QStringLiteral("notes.png is not a valid bitmap image."));
    EXPECT_TRUE(told);
}

// The calibrator reads its scan through the program's picture loader: a GIF
// loads, and a file of no picture kind is named by the loader and then by
// the calibrator.
TEST_F(LogCalibrator, GifScansLoadAndFilesOfNoPictureKindAreReported)
{
    const QString gif = home.filePath(QStringLiteral("scan.gif"));
    const QString text = home.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteTestFile(gif, SmallGif()));
    ASSERT_TRUE(WriteTestFile(text, QByteArray("plain text")));
    {
        // The block destroys the first window before the second one is built.
        TLogCalForm form;
        ASSERT_TRUE(form.load_bitmap(gif));
        form.Size()->setValue(100);
        EXPECT_EQ(form.Image()->size(), QSize(3, 2));
    }
    TLogCalForm form;
    home.ui.reply(mrOk).reply(mrOk);
    EXPECT_FALSE(form.load_bitmap(text));
    ASSERT_EQ(home.ui.messages().size(), 2);
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("Unknown image type.: loading [") + text))
        << home.ui.messages()[0].toStdString();
    EXPECT_TRUE(home.ui.messages()[1].contains(QStringLiteral("notes.txt is not a valid bitmap image.")));
}

TEST_F(LogCalibrator, KeysWheelAndZoomMoveThePicture)
{
    TLogCalForm form;
    ASSERT_TRUE(form.load_bitmap(picture));
    form.show();
    form.resize(400, 300);
    form.Size()->setValue(100);
    // Lets the show, resize and zoom take effect, so that the viewport height and scroll range
    // read below are the settled ones.
    QApplication::processEvents();
    QScrollBar *v = form.WorkSpace()->verticalScrollBar();
    const int page = form.WorkSpace()->viewport()->height();
    ASSERT_GT(page, 0);
    // The keys go to the zoom box, and a spin box has uses of its own for them, such as stepping
    // its value. The form has to turn them into scrolling instead.
    PressKey(form.Size(), Qt::Key_PageDown);
    EXPECT_EQ(v->value(), page);
    PressKey(form.Size(), Qt::Key_PageUp);
    // The second press starts at the top and has to stay there.
    PressKey(form.Size(), Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    PressKey(form.Size(), Qt::Key_End);
    EXPECT_EQ(v->value(), v->maximum());
    PressKey(form.Size(), Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);

    // A wheel turn towards the user moves the picture up by its distance.
    QWheelEvent wheel(QPointF(10, 10), form.WorkSpace()->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event carries no pixel distance, only an angle of -120, one notch of a common wheel. The
    // view is expected to move one pixel per unit, down from 0 to 120.
    QApplication::sendEvent(form.WorkSpace()->viewport(), &wheel);
    EXPECT_EQ(v->value(), 120);

    // Zooming keeps the same part of the picture in view.
    form.Size()->setValue(200);
    EXPECT_EQ(form.Image()->height(), 2000);
    // Picture row 120 was at the top edge at 100 %, and at 200 % the same row lies at 240.
    EXPECT_EQ(v->value(), 240);
    EXPECT_DOUBLE_EQ(form.ZoomFactor(), 2.0);
}

// The picture opens fitted to the work space's width, whatever the width of
// the scan: no room beside it, nothing of it scrolled out sideways. Cancel
// leaves without a result, as closing the window does.
TEST_F(LogCalibrator, ThePictureFillsTheWorkSpaceAndCancelLeaves)
{
    for (const int width : {120, 700, 2400}) {
        SCOPED_TRACE(width);
        QImage scan(width, 1500, QImage::Format_RGB32);
        scan.fill(Qt::white);
        const QString path = home.filePath(QStringLiteral("scan%1.png").arg(width));
        ASSERT_TRUE(scan.save(path));
        TLogCalForm form;
        ASSERT_TRUE(form.load_bitmap(path));
        form.show();
        // The fit depends on the width of the viewport, which is final only once the layout has
        // run.
        QApplication::processEvents();
        const QWidget *view = form.WorkSpace()->viewport();
        // The zoom is a whole percentage: the picture fits to within a percent
        // and brings no sideways scroll bar.
        EXPECT_EQ(form.WorkSpace()->horizontalScrollBar()->maximum(), 0);
        EXPECT_NEAR(form.Image()->width(), view->width(), view->width() / 100 + 3);
        auto *cancel = form.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        ASSERT_TRUE(cancel->isVisible());
        cancel->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(form.ok());
    }
}

TEST(ClipStyleQuestion, AnswersMapToStyles)
{
    ScriptedHome home;
    struct Case {
        MessageAnswer answer;
        TClipStyle style;
    };
    // Each style is turned into its command and has to come back from AskClipStyle as the same
    // style.
    for (const Case &c : {Case{{ClipStyleCommand(csNewPts)}, csNewPts}, Case{{ClipStyleCommand(csNoClip)}, csNoClip},
                          Case{{ClipStyleCommand(csCurrPts)}, csCurrPts}}) {
        home.ui.reply(c.answer);
        EXPECT_EQ(AskClipStyle(), c.style);
    }
    const MessageRequest request = ClipStyleRequest();
    EXPECT_EQ(request.caption, QStringLiteral("Log Clipping Options"));
    EXPECT_EQ(request.instruction, QStringLiteral("How would you like to clip your log?"));
    // Stops the test on a wrong count, because the next check indexes the list.
    ASSERT_EQ(request.commands.size(), 3u);
    EXPECT_EQ(request.commands[1].caption, QStringLiteral("&Add Top and Bottom Clip Points"));
    // Unattended: the calibration points.
    EXPECT_EQ(unattendedAnswer(request).result, ClipStyleCommand(csCurrPts));
}

}  // namespace
