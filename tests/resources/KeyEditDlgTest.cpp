// The keyword table editor driven through its controls, questions answered
// by a script.

#include "support/PathTitle.h"
#include "support/TestPaths.h"
#include "ResourceTestSupport.h"

#include "platform/Paths.h"
#include "support/ScriptedUiServices.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/Keydlg.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"

#include <QApplication>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The rows are out of name order; once loaded they are Clay, Gravel, sand, Silt, and the row
// numbers used in the tests rely on that. In the sand line, 2 is the index, 2.50 the density, 100
// the width in percent and Y the border. The leading bytes are the UTF-8 byte order mark.
const QByteArray EditedTable = "\xEF\xBB\xBF<KEY2.0>\r\n"
                               "Silt\t3/2.00/16777215/0/100/Y/1/1.00\r\n"
                               "sand\t2/2.50/16777215/0/100/Y/1/1.00\r\n"
                               "Clay\t1/2.00/16777215/0/100/Y/1/1.00\r\n"
                               "Gravel\t4/2.00/16777215/0/100/Y/1/1.00\r\n";

// Gives each test its own home, scripted answers and a keyword file that is the current one in
// DNA(). The dialog loads that file when it is constructed, so tests create it in their body,
// after SetUp.
class KeyEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        // Ownership passes to installUiServices; ui is only a view of the installed object and
        // must not be used after TearDown.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
        keyFile = WriteTestFile(files, QStringLiteral("edited.qdkey"), EditedTable);
        DNA().SetQdKeyWords(keyFile);
        DNA().SetQdPatterns(TestPaths::Share() + QStringLiteral("Quendal8.HxPat"));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the scripted services go while the home still exists.
        installUiServices(nullptr);
        home.reset();
    }

    // Empty when no row is current, because an invalid index yields an invalid QVariant.
    static QString CurrentName(const TKeyEditDlg &dlg) { return dlg.lbKeywords()->currentIndex().data().toString(); }
    static int Rows(const TKeyEditDlg &dlg) { return dlg.lbKeywords()->model()->rowCount(); }
    static void ClickRow(TKeyEditDlg &dlg, int row)
    {
        // No mouse event is sent; the dialog reacts to the change of the view's current index.
        dlg.lbKeywords()->setCurrentIndex(dlg.lbKeywords()->model()->index(row, 0));
    }
    // The caption must equal the menu text exactly, ampersand and dots included; otherwise the
    // result is null.
    static QAction *Action(const TKeyEditDlg &dlg, const QString &caption)
    {
        for (QAction *action : dlg.findChildren<QAction *>())
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    // Requests count from 0 in the order asked, whatever their kind, and std::get throws if the
    // one at index is of another kind, so a lookup also checks the order of the questions. The
    // reference points into the record, so read it before the dialog asks again.
    template <class R>
    const R &Asked(size_t index) const
    {
        return std::get<R>(ui->requests().at(index));
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
    QTemporaryDir files;
    QString keyFile;
};

// An image without pixels counts as white, so the test that expects ink also rejects an empty
// preview.
bool AllWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

TEST_F(KeyEditDlgTest, OpensOnTheSettingsTableAndShowsTheEntry)
{
    TKeyEditDlg dlg;
    EXPECT_TRUE(ui->requests().empty());
    EXPECT_TRUE(TitleNames(dlg.windowTitle(), QStringLiteral("Keyword/Attribute Editor"), keyFile))
        << dlg.windowTitle().toStdString();
    EXPECT_EQ(Rows(dlg), 4);
    EXPECT_EQ(CurrentName(dlg), QStringLiteral("Clay"));
    EXPECT_EQ(dlg.lblPat()->text(), QStringLiteral("Index: 1, Density: 2.0"));
    EXPECT_FALSE(AllWhite(dlg.PreviewImage()));
    EXPECT_TRUE(dlg.miImpGantreliaMdb()->isEnabled());

    ClickRow(dlg, 2);
    EXPECT_EQ(dlg.lblPat()->text(), QStringLiteral("Index: 2, Density: 2.5"));
    EXPECT_TRUE(dlg.BorderCb()->isChecked());
    // Moving the selection is not a change; the flag has to wait for the edits below.
    EXPECT_FALSE(dlg.Modified());

    // The border and the width change the entry.
    const QImage withBorder = dlg.PreviewImage();
    // Sand is loaded with a border, so this click switches it off.
    dlg.BorderCb()->click();
    EXPECT_FALSE(dlg.Keys().Items(2)->Border);
    EXPECT_NE(dlg.PreviewImage(), withBorder);
    dlg.edtFill()->setValue(60);
    EXPECT_EQ(dlg.Keys().Items(2)->PercentWidth, 60);
    EXPECT_TRUE(dlg.Modified());
}

TEST_F(KeyEditDlgTest, AddThroughTheInputBox)
{
    TKeyEditDlg dlg;
    ui->reply(TextAnswer{true, QStringLiteral("Peat")});
    dlg.btnAdd()->click();
    const InputRequest &input = Asked<InputRequest>(0);
    EXPECT_EQ(input.caption, QStringLiteral("New Keyword"));
    EXPECT_EQ(input.prompt, QStringLiteral("Enter a new keyword"));
    EXPECT_TRUE(input.text.isEmpty());
    EXPECT_EQ(Rows(dlg), 5);
    EXPECT_EQ(CurrentName(dlg), QStringLiteral("Peat"));
    EXPECT_TRUE(dlg.Modified());

    // Queues the text for the input box and then the OK for the warning it leads to. The first add
    // was request 0, so this box is request 1 and the warning request 2.
    ui->reply(TextAnswer{true, QStringLiteral("CLAY")}).reply(mrOk);
    dlg.btnAdd()->click();
    const MessageRequest &warning = Asked<MessageRequest>(2);
    EXPECT_EQ(warning.kind, MessageKind::Warning);
    EXPECT_EQ(warning.text, QStringLiteral("\"CLAY\" already exists."));
    EXPECT_EQ(Rows(dlg), 5);

    // The cancelled box still carries a text; the flag decides, so Loam must not be added.
    ui->reply(TextAnswer{false, QStringLiteral("Loam")});
    dlg.btnAdd()->click();
    EXPECT_EQ(Rows(dlg), 5);
    // No leftover replies means that the scripted questions were all asked.
    EXPECT_EQ(ui->pendingReplies(), 0);
}

TEST_F(KeyEditDlgTest, RenameThroughTheInputBoxKeepsTheEntrySelected)
{
    TKeyEditDlg dlg;
    ClickRow(dlg, 3);  // Silt
    ui->reply(TextAnswer{true, QStringLiteral("Alluvium")});
    dlg.btnEdit()->click();
    const InputRequest &input = Asked<InputRequest>(0);
    EXPECT_EQ(input.caption, QStringLiteral("Edit Keyword"));
    EXPECT_EQ(input.prompt, QStringLiteral("Edit the keyword"));
    EXPECT_EQ(input.text, QStringLiteral("Silt"));
    // Alluvium sorts before Clay, so the entry moves from row 3 to row 0. Index 3 in the label
    // below shows that the selection followed the entry and not the row.
    EXPECT_EQ(dlg.lbKeywords()->model()->index(0, 0).data().toString(), QStringLiteral("Alluvium"));
    EXPECT_EQ(CurrentName(dlg), QStringLiteral("Alluvium"));
    EXPECT_EQ(dlg.lblPat()->text(), QStringLiteral("Index: 3, Density: 2.0"));
}

TEST_F(KeyEditDlgTest, DeleteAsksForConfirmation)
{
    TKeyEditDlg dlg;
    ClickRow(dlg, 3);
    ui->reply(mrCancel);
    dlg.btnDelete()->click();
    const MessageRequest &question = Asked<MessageRequest>(0);
    EXPECT_EQ(question.caption, QStringLiteral("Confirm Deletion"));
    EXPECT_EQ(question.text, QStringLiteral("Delete the keyword \"Silt\"?"));
    EXPECT_EQ(question.buttons, DialogButton::OK | DialogButton::Cancel);
    EXPECT_EQ(Rows(dlg), 4);
    EXPECT_FALSE(dlg.Modified());

    // The Delete key does the same; the last item gone, item 0 is selected.
    ui->reply(mrOk);
    // Sent straight to the list, so the keyboard path runs without the window needing focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(dlg.lbKeywords(), &press);
    EXPECT_EQ(Rows(dlg), 3);
    EXPECT_EQ(CurrentName(dlg), QStringLiteral("Clay"));
    EXPECT_TRUE(dlg.Modified());
}

TEST_F(KeyEditDlgTest, FindBoxSelectsTheTypedName)
{
    TKeyEditDlg dlg;
    struct Case {
        const char *typed;
        const char *selected;
    };
    // The cases share one dialog, so their order matters: "zz" finds nothing and keeps the Silt
    // chosen by the case before it, while the empty text goes to the first name.
    const Case cases[] = {{"g", "Gravel"}, {"sand", "sand"}, {"si", "Silt"}, {"zz", "Silt"}, {"", "Clay"}};
    for (const Case &c : cases) {
        dlg.edtSearch()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(CurrentName(dlg), QString::fromUtf8(c.selected)) << c.typed;
    }
}

TEST_F(KeyEditDlgTest, ClosingAsksToSaveChanges)
{
    {
        TKeyEditDlg dlg;
        dlg.show();
        dlg.btnCancel()->click();  // nothing changed: nothing asked
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_TRUE(ui->requests().empty());
    }
    TKeyEditDlg dlg;
    dlg.show();
    ui->reply(TextAnswer{true, QStringLiteral("Peat")});
    dlg.btnAdd()->click();

    // Cancel keeps the window open and the change pending, so closing again below repeats the
    // question. Request 0 was the input box, which makes this question request 1.
    ui->reply(mrCancel);
    dlg.btnOk()->click();
    const MessageRequest &question = Asked<MessageRequest>(1);
    EXPECT_EQ(question.text, QStringLiteral("Save modifications to the current Keyword file?"));
    EXPECT_EQ(question.buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    EXPECT_TRUE(dlg.isVisible());

    ui->reply(mrYes);
    dlg.close();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.Modified());
    // Reads the file into a fresh list, since the dialog's own table holds Peat whether or not it
    // was written.
    TKeyList saved;
    ASSERT_TRUE(saved.LoadKeysFromFile(keyFile));
    EXPECT_GE(saved.IndexOfName(QStringLiteral("Peat")), 0);
}

TEST_F(KeyEditDlgTest, ExecuteAnswersOk)
{
    for (const int answer : {QDialog::Accepted, QDialog::Rejected}) {
        // Stands in for the user and ends the dialog with the given code; the function must turn
        // Accepted into true and Rejected into false.
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            auto &dlg = static_cast<TKeyEditDlg &>(dialog);
            EXPECT_EQ(dlg.Keys().Count(), 4);
            return answer;
        });
        EXPECT_EQ(ExecuteKeywordEditor(nullptr), answer == QDialog::Accepted);
    }
}

TEST_F(KeyEditDlgTest, ImportOfAPreviousTableThroughTheFileMenu)
{
    TKeyEditDlg dlg;
    // The older format may leave out trailing fields: Coal has index 7 and density 1.5, Till just
    // an index.
    const QString source = WriteTestFile(files, QStringLiteral("old.key"), "<KEY99>\r\nCoal\t7/1.5\r\nTill\t8\r\n");
    const QString target = files.filePath(QStringLiteral("imported.qdkey"));
    // The first answer names the table to read, the second the file the converted table is written
    // to.
    ui->reply(FileAnswer{true, source, 1}).reply(FileAnswer{true, target, 1});
    Action(dlg, QStringLiteral("&Quendal 7"))->trigger();

    const FileRequest &open = Asked<FileRequest>(0);
    EXPECT_EQ(open.title, QStringLiteral("Import a Quendal7 Keyword File"));
    EXPECT_EQ(open.filter, QStringLiteral("Quendal7 Keyword File (*.key)|*.key|All Files (*.*)|*.*"));
    EXPECT_EQ(open.defaultExt, QStringLiteral("key"));
    const FileRequest &save = Asked<FileRequest>(1);
    EXPECT_EQ(save.title, QStringLiteral("Save the Imported File As"));
    // The suggestion keeps the base name old, changes the extension and points to the program data
    // folder, not to the folder of the source.
    EXPECT_EQ(save.fileName, IncludeTrailingPathDelimiter(DNA().PrgData) + QStringLiteral("old.qdkey"));

    EXPECT_EQ(Rows(dlg), 2);
    EXPECT_EQ(CurrentName(dlg), QStringLiteral("Coal"));
    EXPECT_EQ(DNA().StoredQdKeyWords(), target);
    EXPECT_TRUE(TitleNames(dlg.windowTitle(), QStringLiteral("Keyword/Attribute Editor"), target))
        << dlg.windowTitle().toStdString();
    // The import is already written to its target, so nothing is left to save.
    EXPECT_FALSE(dlg.Modified());
    EXPECT_TRUE(ReadTestFile(target).startsWith("\xEF\xBB\xBF<KEY2.0>\r\nCoal\t7/1.50/"));
}

TEST_F(KeyEditDlgTest, AppendedTableIsOfferedForSaving)
{
    TKeyEditDlg dlg;
    // "clay" matches Clay without regard to case, so Marl alone is new and 4 rows become 5.
    const QString other = WriteTestFile(files, QStringLiteral("more.qdkey"), "<KEY2.0>\r\nMarl\t5\r\nclay\t9\r\n");
    ui->reply(FileAnswer{true, other, 1});
    Action(dlg, QStringLiteral("&Append To Current File"))->trigger();
    EXPECT_EQ(Asked<FileRequest>(0).title, QStringLiteral("Select File to Append Keywords From"));
    EXPECT_EQ(Rows(dlg), 5);
    EXPECT_EQ(dlg.Keys().Items(0)->Index, 1);  // the edited Clay stays
    EXPECT_TRUE(dlg.Modified());

    // Appending left unsaved changes, so reject() has to ask; a reply left over would show that it
    // did not.
    ui->reply(mrNo);
    dlg.reject();
    EXPECT_EQ(ui->pendingReplies(), 0);
}

TEST_F(KeyEditDlgTest, OpenOfAFileThatIsNoTableReloadsThePreviousOne)
{
    TKeyEditDlg dlg;
    const QString bad = WriteTestFile(files, QStringLiteral("bad.qdkey"), "just text\r\n");
    // The second reply closes the error message that follows the choice of file.
    ui->reply(FileAnswer{true, bad, 1}).reply(mrOk);
    Action(dlg, QStringLiteral("&Open"))->trigger();
    EXPECT_EQ(Asked<FileRequest>(0).title, QStringLiteral("Open a Keyword File"));
    EXPECT_TRUE(Asked<MessageRequest>(1).text.contains(QStringLiteral("Unable to load keyword file: ") + bad));
    // The setting must still name the old file, or the next start of the editor would meet the bad
    // one.
    EXPECT_EQ(DNA().StoredQdKeyWords(), keyFile);
    EXPECT_EQ(Rows(dlg), 4);
    EXPECT_TRUE(TitleNames(dlg.windowTitle(), QStringLiteral("Keyword/Attribute Editor"), keyFile))
        << dlg.windowTitle().toStdString();
}

TEST_F(KeyEditDlgTest, ViewAsTextWritesTheListingAndOpensIt)
{
    // Has to exist before the action is triggered, because it records the URL that the dialog
    // opens.
    UrlCatcher catcher;
    DNA().ProjectFolder = files.path();
    TKeyEditDlg dlg;
    const QString listing = files.filePath(QStringLiteral("Keyword.txt"));
    ui->reply(FileAnswer{true, listing, 1});
    Action(dlg, QStringLiteral("&View as text..."))->trigger();
    const FileRequest &save = Asked<FileRequest>(0);
    EXPECT_EQ(save.title, QStringLiteral("Export Keyword File"));
    EXPECT_EQ(save.fileName, QStringLiteral("Keyword.txt"));
    EXPECT_EQ(save.initialDir, files.path());
    const QByteArray bytes = ReadTestFile(listing);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFQuendal KeyWord List\r\n"));
    // The last two columns are colours in hexadecimal: the stored 0 becomes 000000 and 16777215
    // becomes FFFFFF, with the fill colour last.
    EXPECT_TRUE(bytes.contains("\r\nsand\t2\t2.50\t100\tTrue\t000000\tFFFFFF\r\n"));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls.first().toLocalFile(), listing);
}

}  // namespace
