// The pattern picker window: choosing a pattern, its grid and preview, and the
// commands that manage the library file.

#include "resources/ui/PatPicker.h"

#include "PatternLibraryFiles.h"
#include "ResourceTestSupport.h"
#include "platform/Paths.h"
#include "support/RecordingCanvas.h"
#include "support/ScriptedUiServices.h"
#include "resources/CustomColors.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/PatPickerScreens.h"
#include "resources/ui/PatternImportX.h"
#include "shell/QdDna.h"
#include "support/PathTitle.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <set>

namespace {

// EditClick's refusal of pattern 0 is compared with this text as a whole, so the wording and the
// \r between the sentences must both match.
const QString EditWarning =
    QStringLiteral("Pattern #0 cannot be edited.\r"
                   "It is reserved for filling regions without plotting a pattern (just the background color).\r"
                   "Note: A white background color will be interpreted as transparent.");

// Gives each test a temporary home holding a library of twelve patterns, numbered 0 to 11, and
// scripted answers in place of real dialogs. Answers are queued with reply() before the command
// runs. The questions the command asked are read back afterwards through Asked().
class PatPickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ownership goes to installUiServices and ui keeps a plain pointer. The cast relies on the
        // returned reference being the object just handed over.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        libraryPath = home.filePath(QStringLiteral("Quendal8.HxPat"));
        // The file is written before its path is set, so the list fetched last holds these twelve
        // patterns.
        WriteTaggedLibrary(libraryPath, 12, 0);
        DNA().SetQdPatterns(libraryPath);
        library = &GetPatternList();
    }
    // Takes the scripted services out again; ui must not be used after this.
    void TearDown() override { installUiServices(nullptr); }

    // The centre of a pattern's cell in the grid's viewport.
    static QPoint CellCentre(const TPatPickerFrm &picker, int number)
    {
        // The result is relative to the viewport, so the first row shown is subtracted. With 5
        // columns, a pitch of 51 and a cell of 50, pattern 7 is column 2, row 1, and its centre is
        // (127, 76) when unscrolled. A row scrolled off the top gives a negative y.
        const TPatGridCell cell = picker.Grid()->Layout().CellOf(number);
        return QPoint(cell.Col * PatCellPitch + PatCellSize / 2,
                      (cell.Row - picker.Grid()->TopRow()) * PatCellPitch + PatCellSize / 2);
    }

    // Reads back one recorded request as the kind the test expects.
    template <class Request>
    const Request &Asked(size_t index) const
    {
        // A missing request makes at() throw and a request of another kind makes std::get throw,
        // so a dialog that is absent or out of order fails the test.
        return std::get<Request>(ui->requests().at(index));
    }

    TestHome home;
    ScriptedUiServices *ui = nullptr;
    QString libraryPath;
    // Not owned. The pickers work on this same list, so what one case of a table changes is still
    // there for the next case.
    TPatternList *library = nullptr;
};

TEST_F(PatPickerTest, SelectPatternAndDrawReturnsTheChoiceOnOkOnly)
{
    // The lambda captures this by reference, so one runner can answer first with Cancel and then
    // with OK.
    int answer = QDialog::Accepted;
    // The runner's lambda takes the place of the user while the dialog is open, and what it
    // returns becomes the dialog's result. The cast to a reference throws if some other dialog is
    // opened.
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &picker = dynamic_cast<TPatPickerFrm &>(dialog);
        picker.show();
        // Filled from the record it was given.
        EXPECT_TRUE(TitleNames(picker.windowTitle(), QStringLiteral("Select Pattern"), libraryPath))
            << picker.windowTitle().toStdString();
        EXPECT_EQ(picker.PatternNumber(), 3);
        EXPECT_EQ(picker.NumberLabel()->text(), QStringLiteral("3"));
        EXPECT_DOUBLE_EQ(picker.DensityEdit()->value(), 2.5);
        EXPECT_EQ(picker.LineWidthEdit()->value(), 2);
        EXPECT_EQ(picker.BackButton()->Color(), RGB(255, 255, 0));
        EXPECT_EQ(picker.ForeButton()->Color(), RGB(0, 0, 128));
        // The background button is left alone, so the yellow of the given record must come through
        // unchanged in the answer.
        ClickWidget(picker.Grid()->viewport(), CellCentre(picker, 7));
        picker.DensityEdit()->setValue(4.25);
        picker.LineWidthEdit()->setValue(3);
        picker.ForeButton()->SetColor(RGB(200, 0, 0));
        return answer;
    });

    const Pattern_Rec given = MakePatternRec(3, 2.5, RGB(255, 255, 0), RGB(0, 0, 128), 2);
    Pattern_Rec pattern = given;
    RecordingCanvas canvas;
    // Cancel is tried first: the lambda changes the controls in both runs, yet here neither the
    // record nor the canvas may show any of it.
    answer = QDialog::Rejected;
    EXPECT_FALSE(SelectPatternAndDraw(pattern, &canvas, 10, 20, 110, 80));
    EXPECT_EQ(pattern, given);
    EXPECT_TRUE(canvas.Records().empty());

    answer = QDialog::Accepted;
    ASSERT_TRUE(SelectPatternAndDraw(pattern, &canvas, 10, 20, 110, 80));
    // Number 7 comes from the click, 4.25 and 3 from the edit fields and red from the foreground
    // button, while yellow is carried over from the given record.
    EXPECT_EQ(pattern, MakePatternRec(7, 4.25, RGB(255, 255, 0), RGB(200, 0, 0), 3));
    // The background over the box, everything clipped to it, no border.
    const auto fills = canvas.Shapes(TShapeKind::FillRect);
    // Stops the test here when there is no fill, because front() on an empty list is undefined.
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front()->As<TShapeOp>()->Box(), (TRect{10, 20, 110, 80}));
    EXPECT_EQ(fills.front()->State.Brush.Color, RGB(255, 255, 0));
    EXPECT_TRUE(canvas.Shapes(TShapeKind::Rectangle).empty());
    EXPECT_GT(canvas.Records().size(), fills.size());  // the pattern's tiles
    for (const TCanvasRecord &record : canvas.Records()) {
        ASSERT_TRUE(record.State.Clip.has_value());
        // TRect holds edges while QRegion takes a position and a size, so the box 10, 20, 110, 80
        // becomes 100 wide and 60 high.
        EXPECT_EQ(*record.State.Clip, QRegion(10, 20, 100, 60));
    }

    // Without a canvas only the record changes.
    pattern = given;
    // The record had to be put back first: the same lambda runs again and expects a picker opened
    // on pattern 3.
    EXPECT_TRUE(SelectPattern(pattern));
    EXPECT_EQ(pattern.Number, 7);
}

TEST_F(PatPickerTest, BrowseModeOffersOnlyClose)
{
    // The result follows the dialog's answer, not the mode. Browse mode changes just the buttons
    // on offer.
    const struct {
        bool browse;
        int answer;
        bool result;
    } cases[] = {{true, QDialog::Accepted, true}, {false, QDialog::Accepted, true}, {false, QDialog::Rejected, false}};
    for (const auto &c : cases) {
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &picker = dynamic_cast<TPatPickerFrm &>(dialog);
            // A child of a hidden window reports isVisible() as false, so the window must be shown
            // before the Cancel button is checked.
            picker.show();
            EXPECT_EQ(picker.CancelButton()->isVisible(), !c.browse);
            EXPECT_EQ(picker.OkButton()->text(), c.browse ? QStringLiteral("Close") : QStringLiteral("OK"));
            // A new window: pattern 1, density 3, black on white.
            EXPECT_EQ(picker.Choice(), MakePatternRec(1, 3.0, clWhite, clBlack, 1));
            return c.answer;
        });
        EXPECT_EQ(ManagePatterns(c.browse), c.result) << c.browse;
    }
}

TEST_F(PatPickerTest, TheGridShowsTheLibraryAndMarksTheChoice)
{
    TPatPickerFrm picker(*library);
    picker.resize(620, 470);
    picker.show();
    picker.SetPatternNumber(4);
    const TPatGrid &grid = picker.Grid()->Layout();
    ASSERT_GE(grid.Columns, 3);
    // Rounds up so that a partly filled last row counts: with 5 columns, (12 + 4) / 5 gives 3
    // rows.
    EXPECT_EQ(grid.Rows, (12 + grid.Columns - 1) / grid.Columns);

    // The viewport is grabbed rather than the window, so the picture has the same origin as
    // CellCentre.
    const QImage cells = picker.Grid()->viewport()->grab().toImage();
    // Offsets count from the cell's centre, so minus half a cell in both directions is its top
    // left pixel, where the border runs.
    const auto pixel = [&](int number, int dx, int dy) {
        return QColor(cells.pixel(CellCentre(picker, number) + QPoint(dx, dy)));
    };
    EXPECT_EQ(pixel(4, 0, 0), QColor(Qt::red));                                  // the choice's mark
    EXPECT_EQ(pixel(3, -PatCellSize / 2, -PatCellSize / 2), QColor(Qt::black));  // a swatch's border
    EXPECT_NE(pixel(3, 0, 0), QColor(Qt::red));
    // The last cell of the layout. With 5 columns it is 3 x 5 - 1 = 14, beyond the last pattern,
    // 11. With 3, 4 or 6 columns it is 11 itself, a real pattern, and the check for an unpainted
    // cell is skipped.
    const int pastTheEnd = grid.Rows * grid.Columns - 1;
    if (pastTheEnd >= 12) {
        EXPECT_EQ(pixel(pastTheEnd, -PatCellSize / 2, -PatCellSize / 2), QColor(Qt::white));  // not painted
    }

    // The pointer names the cell it is over; any cell may be chosen.
    MovePointer(picker.Grid()->viewport(), CellCentre(picker, 9));
    // Moving the pointer changes the index label; the number label below follows the click.
    EXPECT_EQ(picker.IndexLabel()->text(), QStringLiteral("9"));
    ClickWidget(picker.Grid()->viewport(), CellCentre(picker, pastTheEnd));
    // A cell without a pattern is still a valid choice. The list is padded later, when such a
    // number is edited.
    EXPECT_EQ(picker.PatternNumber(), pastTheEnd);
    EXPECT_EQ(picker.NumberLabel()->text(), QString::number(pastTheEnd));
    EXPECT_EQ(picker.Grid()->Chosen(), pastTheEnd);
}

TEST_F(PatPickerTest, ThePreviewShowsOnlyTheBackgroundForPatternZero)
{
    TPatPickerFrm picker(*library);
    picker.show();
    const struct {
        int number;
        bool foreground;
    } cases[] = {{0, false}, {5, true}, {40, false}};  // 40 lies past the library's end
    for (const auto &c : cases) {
        picker.LoadPattern(MakePatternRec(c.number, 3.0, RGB(255, 255, 0), RGB(0, 0, 255), 1));
        const QImage preview = picker.PreviewImage()->pixmap().toImage();
        int background = 0;
        int foreground = 0;
        // The outermost pixels are left out because the border is drawn in the foreground colour
        // and would make pattern 0 seem to have ink.
        for (int y = 1; y < preview.height() - 1; ++y)
            for (int x = 1; x < preview.width() - 1; ++x) {
                // Drops the alpha byte, so that the value can be compared with a plain RGB number.
                const QRgb rgb = preview.pixel(x, y) & 0xFFFFFF;
                background += rgb == 0xFFFF00;
                // Counts whatever is not exactly the background, so pixels blended between the two
                // colours also count as pattern.
                foreground += rgb != 0xFFFF00;
            }
        EXPECT_GT(background, 0) << c.number;
        EXPECT_EQ(foreground > 0, c.foreground) << c.number;
        // The border is in the foreground colour.
        EXPECT_EQ(preview.pixel(0, 0) & 0xFFFFFF, 0x0000FFu) << c.number;
    }
}

TEST_F(PatPickerTest, ActivationScrollsTheChoiceIntoView)
{
    // The argument is the last number that must exist, so the list grows to 100 patterns, 0 to 99.
    library->PadPatterns(99);
    for (const int number : {0, 37, 90, 99}) {
        TPatPickerFrm picker(*library);
        // At a pitch of 51 this size holds at most 8 columns and 5 full rows, while 100 patterns
        // in 8 columns need 13 rows. Patterns 90 and 99 therefore cannot be seen without
        // scrolling.
        picker.resize(420, 300);
        picker.SetPatternNumber(number);
        picker.show();
        // Called directly, so the scrolling happens whether or not the window system activates the
        // window.
        picker.FormActivate();
        const int row = picker.Grid()->Layout().CellOf(number).Row;
        EXPECT_LE(picker.Grid()->TopRow(), row) << number;
        EXPECT_LT(row, picker.Grid()->TopRow() + picker.Grid()->VisibleRows()) << number;
        // The window's focusWidget() is the child that would have the focus, so this holds even
        // when the window itself is not active.
        EXPECT_EQ(picker.focusWidget(), picker.Grid());
    }
}

TEST_F(PatPickerTest, DensityLeftBelowTheMinimumIsRaised)
{
    TPatPickerFrm picker(*library);
    picker.show();
    picker.DensityEdit()->setValue(0.0);
    // setValue() does not emit editingFinished, so the signal is sent by hand, as leaving the
    // field would. Both the field and the chosen record must then hold the minimum.
    emit picker.DensityEdit()->editingFinished();
    EXPECT_DOUBLE_EQ(picker.DensityEdit()->value(), 0.01);
    EXPECT_DOUBLE_EQ(picker.Choice().Size, 0.01);
}

TEST_F(PatPickerTest, EditRefusesPatternZeroAndSavesAnEditedPatternAtOnce)
{
    TPatPickerFrm picker(*library);
    std::vector<int> edited;
    // Captured by reference and switched off later, so the same editor can also play the cancelled
    // designer.
    bool accept = true;
    // Stands in for the pattern designer. It overwrites the pattern in the list before it returns,
    // whatever the answer, so the cancelled case below can be judged by the file alone.
    picker.SetPatternEditor([&](TPatternList &patterns, int number, QWidget *) {
        edited.push_back(number);
        TPatternList replacement;
        replacement.Add(TaggedPattern(500));
        patterns.CopyPatternFrom(replacement, 0, number);
        return accept;
    });
    picker.show();

    // Queued before the click, because EditClick asks and takes its answer within the call.
    ui->reply(mrOk);
    picker.SetPatternNumber(0);
    picker.EditClick();
    ASSERT_EQ(ui->requests().size(), 1u);
    EXPECT_EQ(Asked<MessageRequest>(0).kind, MessageKind::Warning);
    EXPECT_EQ(Asked<MessageRequest>(0).text, EditWarning);
    EXPECT_EQ(Asked<MessageRequest>(0).buttons, DialogButtons(DialogButton::OK));
    EXPECT_TRUE(edited.empty());

    // Past the library's end: padded, edited, written without a question.
    picker.SetPatternNumber(15);
    picker.EditClick();
    EXPECT_EQ(edited, std::vector<int>{15});
    // Still the one warning from pattern 0: saving after an edit asks nothing.
    EXPECT_EQ(ui->requests().size(), 1u);
    TPatternList written;
    written.LoadFromFile(libraryPath);
    // Choosing 15 in a list of 12 pads it up to that number, which makes 16 patterns with 0
    // included.
    ASSERT_EQ(written.Count(), 16);
    // Compared as XML text, so that the contents count and not the identity of the objects.
    EXPECT_EQ(PatternXmlText(*written.Items(15)), PatternXmlText(*TaggedPattern(500)));

    // The designer cancelled: nothing written.
    const QByteArray before = ReadTestFile(libraryPath);
    accept = false;
    picker.SetPatternNumber(3);
    picker.EditClick();
    EXPECT_EQ(ReadTestFile(libraryPath), before);
}

TEST_F(PatPickerTest, SaveWritesALibraryFileInPlaceAndAnythingElseAsANewOne)
{
    // The extension of the current name decides, whatever its case: UPPER.HXPAT is written in
    // place, while a .pat name or no name leads to a file dialog.
    const struct {
        const char *fileName;
        bool savesAs;
    } cases[] = {{"Quendal8.HxPat", false}, {"UPPER.HXPAT", false}, {"converted.pat", true}, {"", true}};
    for (const auto &c : cases) {
        const QString current = *c.fileName ? home.filePath(QString::fromLatin1(c.fileName)) : QString();
        library->Filename = current;
        // Each case adds one pattern, giving counts of 13, 14, 15 and 16. A file left by an
        // earlier case thus cannot pass for the one just written, and the count also makes the
        // chosen name unique.
        library->PadPatterns(library->Count());  // one more than the file has
        const int count = library->Count();
        TPatPickerFrm picker(*library);
        const QString chosen = home.filePath(QStringLiteral("saved-as-%1.HxPat").arg(count));
        // Requests pile up over the cases, so this case's own are found from the number already
        // recorded.
        const size_t asked = ui->requests().size();
        if (c.savesAs)
            ui->reply(FileAnswer{true, chosen, 1});

        picker.SaveClick();

        const QString target = c.savesAs ? chosen : current;
        TPatternList written;
        written.LoadFromFile(target);
        EXPECT_EQ(written.Count(), count) << c.fileName;
        EXPECT_EQ(library->Filename, target) << c.fileName;
        ASSERT_EQ(ui->requests().size(), asked + (c.savesAs ? 1 : 0)) << c.fileName;
        if (c.savesAs) {
            const FileRequest &request = Asked<FileRequest>(asked);
            EXPECT_EQ(request.mode, FileDialogMode::Save);
            EXPECT_EQ(request.title, QStringLiteral("Save Pattern File"));
            EXPECT_EQ(request.filter, QStringLiteral("Pattern File (*.HxPat)|*.HxPat|All Files (*.*)|*.*"));
            EXPECT_EQ(request.defaultExt, QStringLiteral("HxPat"));
            EXPECT_TRUE(request.overwritePrompt);
            EXPECT_EQ(picker.PatternTable(), chosen);
            EXPECT_TRUE(TitleNames(picker.windowTitle(), QStringLiteral("Select Pattern"), chosen))
                << picker.windowTitle().toStdString();
            // Saving under a new name must also move the program's stored library path, not just
            // the list and the window title.
            EXPECT_EQ(DNA().StoredQdPatterns(), chosen);
        }
    }
}

TEST_F(PatPickerTest, OpenLoadsAnotherLibraryAndKeepsTheCurrentOneOnFailure)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.HxPat"));
    // Twenty patterns against the current twelve, so a successful load shows in the count.
    WriteTaggedLibrary(other, 20, 300);
    // Breaks off inside the second pattern, after a complete first one, so a load that kept its
    // partial result would change the list.
    const QString damaged = WriteTestFile(dir, QStringLiteral("damaged.HxPat"),
                                          "<PATTERNS><PATTERN PINDEX=\"0\"/><PATTERN PINDEX=\"1\"><LINE>");
    const QString missing = dir.filePath(QStringLiteral("missing.HxPat"));
    // The failing files come before the good one, so they are tried against the original library
    // of twelve patterns.
    const struct {
        QString file;
        bool opens;
        QString error;  // the message shown, when it is known exactly
    } cases[] = {
        {missing, false, QStringLiteral("Pattern file [%1] is does not exist.").arg(missing)},
        {damaged, false, QString()},
        {other, true, QString()},
    };
    for (const auto &c : cases) {
        TPatPickerFrm picker(*library);
        const QString before = library->Filename;
        const int count = library->Count();
        const size_t asked = ui->requests().size();
        // Replies are taken in order: first the file chosen, then the OK for the error message,
        // queued just for the files that fail.
        ui->reply(FileAnswer{true, c.file, 1});
        if (!c.opens)
            ui->reply(mrOk);

        picker.OpenClick();

        const FileRequest &request = Asked<FileRequest>(asked);
        EXPECT_EQ(request.title, QStringLiteral("Open a Pattern File"));
        EXPECT_EQ(request.filter, QStringLiteral("Pattern File (*.HxPat)|*.HxPat|All Files (*.*)|*.*"));
        EXPECT_EQ(request.defaultExt, QStringLiteral("HxPat"));
        // The dialog starts in the folder of the library now in use.
        EXPECT_EQ(request.initialDir, ExtractFilePath(before));
        if (c.opens) {
            EXPECT_EQ(library->Count(), 20);
            EXPECT_EQ(library->Filename, c.file);
            EXPECT_EQ(DNA().StoredQdPatterns(), c.file);
            EXPECT_TRUE(TitleNames(picker.windowTitle(), QStringLiteral("Select Pattern"), c.file))
                << picker.windowTitle().toStdString();
        } else {
            ASSERT_EQ(ui->requests().size(), asked + 2);
            EXPECT_EQ(Asked<MessageRequest>(asked + 1).kind, MessageKind::Error);
            if (!c.error.isEmpty()) {
                EXPECT_EQ(Asked<MessageRequest>(asked + 1).text, c.error);
            }
            // A failed load must leave the patterns, the list's file name and the stored path as
            // they were.
            EXPECT_EQ(library->Count(), count) << c.file.toStdString();
            EXPECT_EQ(library->Filename, before);
            EXPECT_EQ(DNA().StoredQdPatterns(), before);
        }
    }
}

TEST_F(PatPickerTest, ImportingSelectedPatternsAsksFirstAndLeavesTheFileToTheUser)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.HxPat"));
    WriteTaggedLibrary(other, 8, 100);
    const QString symbols = WriteTestFile(dir, QStringLiteral("symbols.sym"), "x");
    const QString copy = dir.filePath(QStringLiteral("copy.HxPat"));
    const QByteArray fileBefore = ReadTestFile(libraryPath);
    // The cases share one list, so their counts build on each other. Cancel leaves 12. Importing 5
    // to 7 at position 20 fills 20, 21 and 22 and pads the gap from 12 to 19, which makes 23. The
    // last two cases import nothing and stay at 23.
    const struct {
        ModalResult answer;
        QString source;  // empty: the import window is cancelled
        int count;
        QString error;
    } cases[] = {
        {mrCancel, other, 12, QString()},
        {mrNo, other, 23, QString()},
        {mrYes, QString(), 23, QString()},
        {mrNo, symbols, 23, QStringLiteral("Invalid pattern file - ") + symbols},
    };
    for (const auto &c : cases) {
        TPatPickerFrm picker(*library);
        int importRuns = 0;
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            ++importRuns;
            auto &form = dynamic_cast<TImportPatternsXFrm &>(dialog);
            form.FileNameEdit()->setText(c.source);
            form.FromEdit()->setValue(5);
            form.ToEdit()->setValue(7);
            form.InsertEdit()->setValue(20);
            return c.source.isEmpty() ? QDialog::Rejected : QDialog::Accepted;
        });
        const size_t asked = ui->requests().size();
        ui->reply(c.answer);
        // Replies must be queued in the order the dialogs appear: the question, the name for the
        // saved copy, then the OK for an error.
        if (c.answer == mrYes)
            ui->reply(FileAnswer{true, copy, 1});
        if (!c.error.isEmpty())
            ui->reply(mrOk);

        picker.ImportSelectedClick();

        const MessageRequest &question = Asked<MessageRequest>(asked);
        EXPECT_EQ(question.text,
                  QStringLiteral("Do you wish to first save the existing Patterns file, before importing?"));
        EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
        // Cancel at the question must stop the command before the import window opens.
        EXPECT_EQ(importRuns, c.answer == mrCancel ? 0 : 1);
        EXPECT_EQ(library->Count(), c.count);
        if (c.answer == mrYes) {
            EXPECT_EQ(Asked<FileRequest>(asked + 1).title, QStringLiteral("Save Pattern File"));
            EXPECT_TRUE(QFileInfo(copy).isFile());
            EXPECT_EQ(picker.PatternTable(), copy);
        }
        if (!c.error.isEmpty()) {
            EXPECT_EQ(Asked<MessageRequest>(ui->requests().size() - 1).text, c.error);
        }
        // A reply left over would mean that an expected dialog did not appear.
        EXPECT_EQ(ui->pendingReplies(), 0);
    }
    // The imported patterns live in the list alone, and the Yes case saved to the copy, so the
    // original file keeps its bytes.
    EXPECT_EQ(ReadTestFile(libraryPath), fileBefore);
}

TEST_F(PatPickerTest, ImportingAnOlderFileReplacesTheLibraryAndAsksForANewFile)
{
    QTemporaryDir dir;
    // Two records of 206 bytes. The first stays zero and the second, starting at offset 206, gets
    // the values that make pattern 1 non-empty after the conversion.
    QByteArray bytes(2 * 206, '\0');
    bytes[206] = 1;
    bytes[206 + 2] = 10;
    bytes[206 + 4] = 10;
    bytes[206 + 8] = 9;
    const QString legacy = WriteTestFile(dir, QStringLiteral("old.pat"), bytes);
    const QString converted = dir.filePath(QStringLiteral("converted.HxPat"));
    TPatPickerFrm picker(*library);

    // The conversion is not kept under a name: Save then asks for one too.
    ui->reply(mrNo).reply(FileAnswer{true, legacy, 1}).reply(FileAnswer{false, QString(), 1});
    // Uses the three replies in order: No to saving first, the old file to open, and a cancelled
    // dialog for the new name.
    picker.ImportOlderClick();
    ASSERT_EQ(ui->requests().size(), 3u);
    EXPECT_EQ(Asked<MessageRequest>(0).text,
              QStringLiteral("Do you wish to save the existing Patterns file first, before overwriting it?"));
    const FileRequest &open = Asked<FileRequest>(1);
    EXPECT_EQ(open.title, QStringLiteral("Open a Pattern File"));
    EXPECT_EQ(open.filter, QStringLiteral("Pattern File (*.pat)|*.pat|All Files (*.*)|*.*"));
    EXPECT_EQ(open.defaultExt, QStringLiteral("pat"));
    EXPECT_TRUE(open.fileName.isEmpty());
    EXPECT_EQ(Asked<FileRequest>(2).title, QStringLiteral("Save Pattern File"));
    // The file holds two records, yet the converted list has numbers 0 to 1000.
    EXPECT_EQ(library->Count(), 1001);
    EXPECT_FALSE(library->Items(1)->Empty());
    // With the save cancelled the list keeps the old file's name, while the stored path still
    // points to the previous library.
    EXPECT_EQ(library->Filename, legacy);
    EXPECT_EQ(DNA().StoredQdPatterns(), libraryPath);

    ui->reply(FileAnswer{true, converted, 1});
    // The .pat name does not count as a library file, so Save asks for a name instead of writing
    // over the old file, whose bytes are compared below.
    picker.SaveClick();
    EXPECT_EQ(Asked<FileRequest>(3).title, QStringLiteral("Save Pattern File"));
    EXPECT_EQ(library->Filename, converted);
    EXPECT_EQ(DNA().StoredQdPatterns(), converted);
    EXPECT_EQ(ReadTestFile(legacy), bytes);
    TPatternList written;
    EXPECT_EQ(written.LoadFromFile(converted), 1001);
}

TEST_F(PatPickerTest, TheColourDialogsKeepTheLibrarysOwnCustomColours)
{
    // The custom colours lie beside the library under the same base name, here Quendal8.CColors.
    const QString colorsFile = ChangeFileExt(libraryPath, QStringLiteral(".CColors"));
    TCustomColors stored;
    stored.Colors[0] = RGB(0x11, 0x22, 0x33);
    SaveCustomColors(colorsFile, stored);
    TPatPickerFrm picker(*library);
    picker.show();
    EXPECT_EQ(picker.CustomColors(), colorsFile);

    // QColorDialog keeps its custom colours for the whole process. Reading slot 0 while the dialog
    // is open shows that the picker loaded them from the file first; slot 1, set there, must be in
    // the file afterwards.
    QColor offered;
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        offered = QColorDialog::customColor(0);
        QColorDialog::setCustomColor(1, QColor(0x44, 0x55, 0x66));
        static_cast<QColorDialog &>(dialog).setCurrentColor(QColor(0x80, 0, 0));
        return QDialog::Accepted;
    });
    picker.ForeButton()->Click();
    EXPECT_EQ(offered, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(picker.Choice().Foreground, RGB(0x80, 0, 0));
    const std::optional<TCustomColors> kept = LoadCustomColors(colorsFile);
    // Stops here when the file cannot be loaded, since an empty optional must not be dereferenced
    // below.
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Colors[1], RGB(0x44, 0x55, 0x66));
}

TEST_F(PatPickerTest, TheScreensBuildOnTheProgramWideLibrary)
{
    std::set<QString> names;
    for (auto &[name, widget] : PatPickerScreens()) {
        SCOPED_TRACE(name.toStdString());
        // insert() reports false for a name already seen. The set compared at the end would hide
        // such a duplicate.
        EXPECT_TRUE(names.insert(name).second);
        widget->show();
        const QImage picture = widget->grab().toImage();
        EXPECT_GE(picture.width(), 300);
        EXPECT_GE(picture.height(), 120);
    }
    // Comparing whole sets catches a missing screen as well as an unexpected one.
    EXPECT_EQ(names, (std::set<QString>{"PatternPicker", "PatternPicker-Browse", "ImportPatterns"}));
}

}  // namespace
