/*
 * Checks the ways the program can put a question to its user, all behind one UiServices interface.
 * The headless implementation answers by itself with a cautious default and logs each request, the
 * scripted one plays back replies queued by a test, and the Qt one builds real dialogs.
 * uiServices() returns whichever is installed in the shared AppContext, headless when nothing else
 * is. The Qt dialogs are built and in part shown, but no modal loop is run: the tests press
 * buttons or reject the dialog in code and then read the answer.
 */
#include "platform/UiServices.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/HeadlessUiServices.h"
#include "support/ScriptedUiServices.h"
#include "platform/ui/QtUiServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The installed implementation is kept by the AppContext singleton, so it would outlast a test.
// Resetting on both sides gives each test the headless start and leaves nothing behind for tests
// elsewhere.
class UiServicesTest : public ::testing::Test {
protected:
    void SetUp() override { AppContext::instance().reset(); }
    void TearDown() override { AppContext::instance().reset(); }
};

// Builds the same confirmation each time with the buttons under test. mrNone as the default result
// means that the request names no default.
MessageRequest question(DialogButtons buttons, std::vector<CommandButton> commands = {},
                        ModalResult defaultResult = mrNone)
{
    MessageRequest request;
    request.kind = MessageKind::Confirmation;
    request.caption = QStringLiteral("Deletion Warning - 'Lith'");
    request.text = QStringLiteral("Delete the page 'Lith'?");
    request.buttons = buttons;
    request.commands = std::move(commands);
    request.defaultResult = defaultResult;
    return request;
}

// ---------------------------------------------------------------------------
// Headless
// ---------------------------------------------------------------------------
TEST_F(UiServicesTest, HeadlessAnswersEveryMessageWithItsSafeDefault)
{
    using B = DialogButton;
    // Buttons of the caller's own carry results of their own, here 200 and 201, outside the
    // standard ones.
    const std::vector<CommandButton> transfer = {{200, QStringLiteral("Options"), {}},
                                                 {201, QStringLiteral("Backup"), {}}};
    // Own buttons may also return standard results. The last case uses these to show that a Cancel
    // offered beside them is still preferred to Ok and Abort.
    const std::vector<CommandButton> notice = {{mrOk, QStringLiteral("Continue"), {}},
                                               {mrAbort, QStringLiteral("Halt (Terminate Program)"), {}}};
    struct Case {
        const char *name;
        DialogButtons buttons;
        std::vector<CommandButton> commands;
        ModalResult defaultResult;
        ModalResult expected;
    };
    // A default named by the request wins if one of its buttons gives that result; otherwise it is
    // ignored, as with mrOk on a Yes/No question, which gives mrNo. Without a usable default,
    // Cancel goes before No, Abort is taken before Retry and Ignore, and a lone OK is simply
    // acknowledged. Own buttons without a default give mrCancel, although no button offers it.
    const Case cases[] = {
        {"notice", B::OK, {}, mrNone, mrOk},
        {"yes/no", B::Yes | B::No, {}, mrNone, mrNo},
        {"yes/no/cancel", B::Yes | B::No | B::Cancel, {}, mrNone, mrCancel},
        {"ok/cancel", B::OK | B::Cancel, {}, mrNone, mrCancel},
        {"abort/retry/ignore never retries", B::Abort | B::Retry | B::Ignore, {}, mrNone, mrAbort},
        {"all the to-all buttons", B::Yes | B::YesToAll | B::No | B::NoToAll, {}, mrNone, mrNo},
        {"default offered", B::Yes | B::No, {}, mrYes, mrYes},
        {"default not offered", B::Yes | B::No, {}, mrOk, mrNo},
        {"own buttons beside ok/cancel", B::OK | B::Cancel, transfer, mrNone, mrCancel},
        {"own buttons only", {}, transfer, mrNone, mrCancel},
        {"own buttons only, default", {}, transfer, 201, 201},
        {"error notice with cancel", B::Cancel, notice, mrNone, mrCancel},
    };
    HeadlessUiServices headless;
    QStringList logged;
    headless.addLogSink([&logged](const QString &line) { logged << line; });
    for (const Case &c : cases) {
        MessageRequest request = question(c.buttons, c.commands, c.defaultResult);
        // Every case carries a check box, to show that it changes neither the result nor the
        // logged text compared below.
        request.checkBoxText = QStringLiteral("Hide warnings.");
        EXPECT_EQ(headless.ask(request).result, c.expected) << c.name;
    }
    // One line is logged for each message, which is what lets the indexes below stand for rows of
    // the table: logged[10] belongs to "own buttons only, default", whose result 201 is logged by
    // its caption, Backup.
    ASSERT_EQ(logged.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(logged[1], QStringLiteral("Confirm: Deletion Warning - 'Lith': Delete the page 'Lith'? -> No"));
    EXPECT_EQ(logged[0],
              QStringLiteral("Confirm: Deletion Warning - 'Lith': Delete the page 'Lith'?"));  // nothing to choose
    EXPECT_TRUE(logged[10].endsWith(QStringLiteral(" -> Backup"))) << logged[10].toStdString();
}

TEST_F(UiServicesTest, HeadlessKeepsTheDefaultRadioAndCheckBox)
{
    MessageRequest request = question(DialogButton::OK | DialogButton::Cancel);
    request.radios = {{300, QStringLiteral("Base import on data file")},
                      {301, QStringLiteral("Base import on XML template file")}};
    // The second radio is the default, so the test cannot pass by an implementation just taking
    // the first.
    request.defaultRadio = 301;
    request.checkBoxText = QStringLiteral("Do not show this dialog next time.");
    request.checkBoxChecked = true;
    HeadlessUiServices headless;
    QString line;
    headless.addLogSink([&line](const QString &l) { line = l; });

    const MessageAnswer answer = headless.ask(request);
    EXPECT_EQ(answer.result, mrCancel);
    // The radio and check box come back as they were preset even though the message is cancelled.
    // A caller has to look at the result before using them.
    EXPECT_EQ(answer.radio, 301);
    EXPECT_TRUE(answer.checkBoxChecked);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" -> Cancel (Base import on XML template file)"))) << line.toStdString();
}

TEST_F(UiServicesTest, HeadlessChoosesNothingCancelsInputsAndDialogsAndLogsEach)
{
    HeadlessUiServices headless;
    QStringList logged;
    // The number returned identifies the sink and is needed to remove it again below.
    const int sink = headless.addLogSink([&logged](const QString &line) { logged << line; });

    FileRequest save;
    save.mode = FileDialogMode::Save;
    save.title = QStringLiteral("Save report as ...");
    save.fileName = QStringLiteral("Report.txt");
    save.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    save.filterIndex = 2;
    const FileAnswer file = headless.chooseFile(save);
    EXPECT_FALSE(file.accepted);
    EXPECT_TRUE(file.path.isEmpty());
    // The filter index is handed back as requested although nothing was chosen.
    EXPECT_EQ(file.filterIndex, 2);

    const FileAnswer folder =
        headless.chooseFolder({QStringLiteral("Select Project Folder"), QStringLiteral("/data"), true});
    EXPECT_FALSE(folder.accepted);
    EXPECT_TRUE(folder.path.isEmpty());

    const TextAnswer text = headless.inputQuery(
        {QStringLiteral("Backup File Description"), QStringLiteral("Description"), QStringLiteral("before transfer")});
    EXPECT_FALSE(text.accepted);
    // A cancelled input still returns the proposed text, so only the accepted flag tells it from a
    // confirmed one.
    EXPECT_EQ(text.text, QStringLiteral("before transfer"));

    // The callback stands for running the dialog's window. Headless must answer mrCancel without
    // calling it, as there is nobody to close the window.
    bool shown = false;
    EXPECT_EQ(headless.runPropertyDialog({QStringLiteral("Log Body Line Setup"),
                                          [&shown] {
                                              shown = true;
                                              return mrOk;
                                          }}),
              mrCancel);
    EXPECT_FALSE(shown);

    // Exactly one line for each of the four requests, in the order made, with the title first and
    // the outcome last.
    EXPECT_EQ(logged, (QStringList{
                          QStringLiteral("Save file: Save report as ...: Report.txt -> no file chosen"),
                          QStringLiteral("Choose folder: Select Project Folder: /data -> no folder chosen"),
                          QStringLiteral("Input: Backup File Description: Description -> cancelled"),
                          QStringLiteral("Dialog: Log Body Line Setup -> cancelled"),
                      }));

    headless.removeLogSink(sink);
    headless.message(MessageKind::Error, QStringLiteral("Run Error"), QStringLiteral("boom"));
    EXPECT_EQ(logged.size(), 4);  // a removed sink hears nothing more
}

TEST_F(UiServicesTest, ProgramStartsHeadlessAndTakesAnInstalledImplementation)
{
    // The type behind the interface is the only sign of which implementation is in place, hence
    // the casts in this test.
    EXPECT_NE(dynamic_cast<HeadlessUiServices *>(&uiServices()), nullptr);
    EXPECT_FALSE(
        uiServices().confirm(QStringLiteral("Save warning ..."), QStringLiteral("Do you want to save changes?")));

    // Ownership passes to the program with the install, so the returned reference is what the test
    // uses to queue its reply.
    auto &scripted = static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    scripted.reply(mrYes);
    EXPECT_EQ(&uiServices(), &scripted);
    EXPECT_TRUE(
        uiServices().confirm(QStringLiteral("Save warning ..."), QStringLiteral("Do you want to save changes?")));

    // Installing nothing brings the headless implementation back, so uiServices() has an object to
    // return at any time.
    installUiServices(nullptr);
    EXPECT_NE(dynamic_cast<HeadlessUiServices *>(&uiServices()), nullptr);
    installUiServices(std::make_unique<ScriptedUiServices>());
    // Resetting the context also drops an installed implementation, which the fixture relies on.
    AppContext::instance().reset();
    EXPECT_NE(dynamic_cast<HeadlessUiServices *>(&uiServices()), nullptr);
}

// ---------------------------------------------------------------------------
// Scripted
// ---------------------------------------------------------------------------
TEST_F(UiServicesTest, ScriptedRepliesInOrderAndRecordsWhatWasAsked)
{
    ScriptedUiServices scripted;
    // All kinds of reply share one queue and must be queued in the order the questions will come.
    // A bare modal result serves for both confirmations and property dialogs.
    scripted.reply(mrNo)
        .reply(FileAnswer{true, QStringLiteral("/logs/a.QDT8"), 1})
        .reply(MessageAnswer{mrOk, 301, true})
        .reply(TextAnswer{true, QStringLiteral("weekly")})
        .reply(mrOk);

    // Uses up the first reply: mrNo makes confirm return false.
    EXPECT_FALSE(scripted.confirm(QStringLiteral("Save warning ..."), QStringLiteral("Do you want to save changes?")));
    FileRequest open;
    open.title = QStringLiteral("Open a Keyword File");
    EXPECT_EQ(scripted.chooseFile(open).path, QStringLiteral("/logs/a.QDT8"));
    MessageRequest transfer = question(DialogButton::OK | DialogButton::Cancel);
    transfer.radios = {{300, QStringLiteral("Base import on data file")},
                       {301, QStringLiteral("Base import on XML template file")}};
    const MessageAnswer chosen = scripted.ask(transfer);
    EXPECT_EQ(chosen.radio, 301);
    EXPECT_TRUE(chosen.checkBoxChecked);
    EXPECT_EQ(scripted.inputQuery({QStringLiteral("Backup File Description"), {}, {}}).text, QStringLiteral("weekly"));
    bool shown = false;
    EXPECT_EQ(scripted.runPropertyDialog({QStringLiteral("Log Body Line Setup"),
                                          [&shown] {
                                              shown = true;
                                              // Differs from the scripted mrOk on purpose: the
                                              // result shows that the reply was used and not the
                                              // callback.
                                              return mrCancel;
                                          }}),
              mrOk);
    EXPECT_FALSE(shown);  // the script stands for the user: no window is run

    EXPECT_EQ(scripted.pendingReplies(), 0);
    ASSERT_EQ(scripted.requests().size(), 5u);
    // The requests are kept as variants in the order asked. std::get raises if the first one is
    // not a message, so it also checks the kind.
    const auto &first = std::get<MessageRequest>(scripted.requests()[0]);
    EXPECT_EQ(first.text, QStringLiteral("Do you want to save changes?"));
    EXPECT_EQ(first.kind, MessageKind::Confirmation);
    EXPECT_EQ(scripted.asked()[1], QStringLiteral("Open file: Open a Keyword File"));
}

TEST_F(UiServicesTest, ScriptedFailsLoudlyOnQuestionsItHasNoFittingReplyFor)
{
    ScriptedUiServices scripted;
    const MessageRequest notice = question(DialogButton::OK);

    try {
        scripted.ask(notice);
        FAIL() << "an unscripted question must raise";
    } catch (const Exception &e) {
        // The exception has to quote the question, so that a failing test shows which one had no
        // reply.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Delete the page 'Lith'?"))) << e.what();
    }
    EXPECT_EQ(scripted.requests().size(), 1u);  // recorded even so, for the failure report

    // From here on replies are present but do not fit. A reply is checked against the buttons and
    // radios of the request and against its kind, so a wrong script cannot pass for an answer the
    // user could have given.
    scripted.reply(mrYes);
    EXPECT_THROW(scripted.ask(notice), Exception);  // Yes is not a button of an OK notice
    scripted.reply(FileAnswer{});
    EXPECT_THROW(scripted.ask(notice), Exception);  // a file reply to a message
    scripted.reply(MessageAnswer{mrOk, 999, false});
    EXPECT_THROW(scripted.ask(notice), Exception);  // a radio the message does not have
    scripted.reply(mrOk);
    EXPECT_THROW(scripted.chooseFolder({}), Exception);  // a message reply to a chooser
    EXPECT_THROW(scripted.inputQuery({}), Exception);    // nothing left
}

TEST_F(UiServicesTest, FileFiltersSplitIntoDescriptionsAndMasks)
{
    // The filter alternates descriptions and masks, separated by "|". Masks are split at ";" and
    // trimmed, so " *.png" becomes "*.png". They come from the mask part alone: the list in
    // brackets in the JPEG description is not read.
    const std::vector<FileFilter> filters =
        parseFileFilter(QStringLiteral("All Raster Images|*.bmp;*.jpg; *.png|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|Broken"));
    ASSERT_EQ(filters.size(), 2u);  // the description without masks is dropped
    EXPECT_EQ(filters[0].description, QStringLiteral("All Raster Images"));
    EXPECT_EQ(filters[0].masks, (QStringList{"*.bmp", "*.jpg", "*.png"}));
    EXPECT_EQ(filters[1].masks, (QStringList{"*.jpeg", "*.jpg"}));
    EXPECT_TRUE(parseFileFilter(QString()).empty());
}

// ---------------------------------------------------------------------------
// Qt dialogs (built offscreen, never run)
// ---------------------------------------------------------------------------
TEST_F(UiServicesTest, QtImplementationConstructsAndBuildsNameFilters)
{
    auto &qt = installUiServices(std::make_unique<QtUiServices>());
    EXPECT_NE(dynamic_cast<QtUiServices *>(&qt), nullptr);
    // The masks go into brackets after the description, separated by blanks as Qt expects,
    // replacing a list already there: "(*.jpeg,*.jpg)" becomes "(*.jpeg *.jpg)". "All Raster
    // Images" has none and gets one. "*.*" becomes "*", because as a plain wildcard it would leave
    // out names without a dot.
    EXPECT_EQ(
        QtUiServices::nameFilters(QStringLiteral(
            "Logs (*.Qdt8)|*.Qdt8|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|All Raster Images|*.bmp;*.png|All Files (*.*)|*.*")),
        (QStringList{"Logs (*.Qdt8)", "JPEG (*.jpeg *.jpg)", "All Raster Images (*.bmp *.png)", "All Files (*)"}));
}

// The file list shows each file's name, size, type and date whole, whatever
// their length (a size of hundreds of kibibytes, as a LAS file has, and a
// long one), inside the list's width.
TEST_F(UiServicesTest, QtFileDialogShowsSizesTypesAndDatesWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sizes are about 391 KiB, 1.22 MiB and 3 bytes, so the size column has to fit texts of
    // quite different length.
    const struct {
        const char *name;
        qint64 size;
    } files[] = {{"Kestrel-1.las", 400'637}, {"Samples.sqlite", 1'282'048}, {"a.txt", 3}};
    for (const auto &file : files) {
        QFile out(folder.filePath(QLatin1String(file.name)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without any content having to be written.
        ASSERT_TRUE(out.resize(file.size));
    }
    for (const FileDialogMode mode : {FileDialogMode::Open, FileDialogMode::Save}) {
        FileRequest request;
        request.mode = mode;
        request.title = QStringLiteral("Save As");
        request.filter = QStringLiteral("All Files (*.*)|*.*");
        request.initialDir = folder.path();
        const std::unique_ptr<QFileDialog> dialog = QtUiServices::newFileDialog(request, nullptr);
        // The columns measured below belong to the detail view.
        dialog->setViewMode(QFileDialog::Detail);
        dialog->show();
        QTreeView *list = nullptr;
        // Looks for the view that is visible, which works only after the dialog has been shown.
        for (QTreeView *view : dialog->findChildren<QTreeView *>())
            if (view->isVisible())
                list = view;
        ASSERT_NE(list, nullptr);
        // The folder is read on a thread of the model's own.
        QElapsedTimer waited;
        waited.start();
        // Events must be processed while waiting, or the rows read by the other thread would never
        // enter the model. The ten seconds bound the wait; the check after it then reports the
        // missing rows.
        while (list->model()->rowCount(list->rootIndex()) < int(std::size(files)) && waited.elapsed() < 10'000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        // One more round lets work queued by the last rows, such as a change of column widths,
        // finish before anything is measured.
        QApplication::processEvents();
        ASSERT_EQ(list->model()->rowCount(list->rootIndex()), int(std::size(files)));
        const QHeaderView &header = *list->header();
        for (int column = 0; column < header.count(); ++column) {
            if (header.isSectionHidden(column))
                continue;
            // Every column ends inside the list, to be read without scrolling.
            EXPECT_LE(header.sectionViewportPosition(column) + header.sectionSize(column), list->viewport()->width())
                << column;
            // The width the column's cells need, as the view itself measures them.
            const QAbstractItemView &cells = *list;
            // Called through a QAbstractItemView reference because QTreeView makes its own
            // sizeHintForColumn protected.
            EXPECT_GE(list->header()->sectionSize(column), cells.sizeHintForColumn(column)) << column;
            // The column's heading must fit as well, which the cells' width does not cover.
            EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;
        }
    }
}

TEST_F(UiServicesTest, QtMessageDialogAnswersWithTheButtonPressedAndItsCheckBox)
{
    MessageRequest request = question(DialogButton::Yes | DialogButton::No | DialogButton::Cancel, {}, mrNo);
    request.checkBoxText = QStringLiteral("Hide warnings.");
    request.radios = {{300, QStringLiteral("Base import on data file")},
                      {301, QStringLiteral("Base import on XML template file")}};
    request.defaultRadio = 300;

    QtMessageDialog dialog(request);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Deletion Warning - 'Lith'"));
    ASSERT_NE(dialog.button(mrYes), nullptr);
    // A result that no button offers gives a null pointer, so button() also tells whether a button
    // exists.
    EXPECT_EQ(dialog.button(mrOk), nullptr);
    const auto radios = dialog.findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    // Moves the choice away from the preset 300, so that the 301 expected below can come only from
    // the click.
    radios[1]->click();
    QCheckBox *hide = dialog.findChild<QCheckBox *>();
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->text(), QStringLiteral("Hide warnings."));
    hide->click();

    // Clicking needs no running dialog: the button's handler stores the result, and answer() then
    // collects it with the radio and check box as they stand.
    dialog.button(mrNo)->click();
    const MessageAnswer answer = dialog.answer();
    EXPECT_EQ(answer.result, mrNo);
    EXPECT_EQ(answer.radio, 301);
    EXPECT_TRUE(answer.checkBoxChecked);
}

TEST_F(UiServicesTest, QtMessageDialogEscapeMeansCancelOrTheOnlyButton)
{
    struct Case {
        const char *name;
        MessageRequest request;
        ModalResult expected;
    };
    // Cancel wins where it is offered, and a single button, standard or own, counts as the answer.
    // Yes/No without Cancel yields mrNone, so dismissing the box is not mistaken for No, whereas
    // the headless implementation answers mrNo to the same question. With no button given the
    // result is mrOk.
    const Case cases[] = {
        {"cancel offered", question(DialogButton::Yes | DialogButton::No | DialogButton::Cancel), mrCancel},
        {"single button", question(DialogButton::OK), mrOk},
        {"must choose", question(DialogButton::Yes | DialogButton::No), mrNone},
        {"own buttons", question({}, {{200, QStringLiteral("Options"), QStringLiteral("Edit the options.")}}), 200},
        {"no button given", question({}), mrOk},
    };
    for (const Case &c : cases) {
        QtMessageDialog dialog(c.request);
        // QDialog calls reject() when Escape is pressed.
        dialog.reject();
        EXPECT_EQ(dialog.answer().result, c.expected) << c.name;
    }
}

// A message's title fits in its title bar whatever the text beneath it:
// the box is at least as wide as the title with the window's buttons beside
// it, and never wider than the screen.
TEST_F(UiServicesTest, QtMessageDialogIsWideEnoughForItsTitle)
{
    for (const char *title :
         {"File Open in Another Page", "Unable to load ", "Warning! The Printer Page is smaller then the Log Page"}) {
        SCOPED_TRACE(title);
        MessageRequest request;
        request.kind = MessageKind::Warning;
        request.caption = QString::fromLatin1(title);
        // Kept to one letter so that the text cannot be what makes the box wide enough.
        request.text = QStringLiteral("x");
        request.buttons = DialogButton::OK;
        QtMessageDialog dialog(request);
        // The width is compared only after showing, when the layout has been applied.
        dialog.show();
        // Takes the application's font for title bars of inner windows and makes it bold, to
        // measure the title at a generous width.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        EXPECT_GT(dialog.width(), QFontMetrics(font).horizontalAdvance(request.caption));
        // The available geometry leaves out areas the desktop reserves, such as panels.
        EXPECT_LE(dialog.width(), dialog.screen()->availableGeometry().width());
    }
}

}  // namespace
