// Reading and writing design files: the document rules, headless loads, the
// section reader's questions, byte-stable saving, backups, refusals and the
// preview picture.

#include "DesignTestSupport.h"

#include "resources/EnRasterTools.h"
#include "shell/ZardozFrm.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

// Feeds design documents, mostly built in memory, through two ways of loading: a bare item list
// without a controller, as a headless load uses it, and a controller with its list view and
// dialogs. Design wraps sections in a complete document and LoadError turns a refusal into text
// that can be compared. The saving tests write into the fixture's home folder and look at the
// files left there. Questions to the user are answered from a queue, so an answer must be queued
// before the call that asks.
class DesignFileTest : public DesignTest {
protected:
    static QByteArray Design(const QByteArray &sections, const QByteArray &id = "8.0")
    {
        // The page width has a fraction on purpose, to show how it is rounded on loading. The id
        // is the format version, which decides how coordinates are read.
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><LDFX><LDFX_HEADER><ID>" + id +
               "</ID><PAGEHEIGHT>11000</PAGEHEIGHT><PAGEWIDTH>8500.4</PAGEWIDTH><HDR1_HT>1500</HDR1_HT>"
               "<FTR1_HT>700</FTR1_HT><LOCKED>true</LOCKED></LDFX_HEADER>" +
               sections + "</LDFX>";
    }

    // The message of the exception a headless load raises.
    static QString LoadError(const QByteArray &bytes)
    {
        TldBaseList list(true);
        try {
            list.LoadFromXml(XmlDoc::fromBytes(bytes), nullptr);
        } catch (const Exception &e) {
            return e.Message();
        }
        // Returned when nothing was raised, so that accepted and refused documents can be checked
        // in the same way.
        return QStringLiteral("no error");
    }

    static const QByteArray kRect;
};

// The LOCID written here is there to be overruled: tests put this element into different sections
// and expect the section to count.
const QByteArray DesignFileTest::kRect =
    "<HEADER_RECTANGLE><LOCATION LEFT='10' TOP='20' RIGHT='30' BOTTOM='40' LOCID='5'/></HEADER_RECTANGLE>";

TEST_F(DesignFileTest, DocumentRules)
{
    // Element names are matched without regard to case, so a document in small letters loads.
    EXPECT_EQ(LoadError("<ldfx><ldfx_header><ID>8.0</ID></ldfx_header></ldfx>"), "no error");
    EXPECT_EQ(LoadError("<DESIGN><LDFX_HEADER/></DESIGN>"), " is not a Log Design File.");
    // An empty root is refused as no design at all, while a root that has sections but no header
    // gets a message of its own.
    EXPECT_EQ(LoadError("<LDFX/>"), " is not a Log Design File.");
    EXPECT_EQ(LoadError("<LDFX><BODY/></LDFX>"), " no header was found. ");
    // One good section does not save the document: an unknown one after it still raises.
    EXPECT_EQ(LoadError(Design("<HEADER_1/><CHAPTER/>")), " is not a valid Log Design section.");
}

TEST_F(DesignFileTest, HeadlessLoadKeepsItemsHeightsAndThePageSize)
{
    // Values that differ from the document's, so that the checks at the end can tell whether
    // loading wrote to the shared settings.
    DNA().PageWidth = 1234;
    DNA().PageHeight = 5678;
    TldBaseList list(true);
    // An element is created by its name in whatever section it stands in.
    ASSERT_TRUE(list.LoadFromXml(XmlDoc::fromBytes(Design("<BODY/><HEADER_1>" + kRect +
                                                          "<fill><LOCATION LEFT='1' TOP='2' RIGHT='3' BOTTOM='4'/>"
                                                          "</fill></HEADER_1>")),
                                 nullptr));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->ldID, ldHeadRect);
    EXPECT_EQ(list[0]->LocID, liHeader1);  // the section it stands in, not its LOCID
    EXPECT_EQ(list[0]->Location, (TRect{10, 20, 30, 40}));
    EXPECT_EQ(list[0]->Controller, nullptr);
    EXPECT_EQ(list[1]->ldID, ldFillCol);
    // A column kind standing in a header is kept there. The load neither moves it to the body nor
    // drops it.
    EXPECT_EQ(list[1]->LocID, liHeader1);
    EXPECT_DOUBLE_EQ(list.Hdr1Ht, 1500);
    EXPECT_DOUBLE_EQ(list.Ftr1Ht, 700);
    EXPECT_EQ(list.PageHeight, 11000);
    // The 8500.4 of the document is rounded to whole units.
    EXPECT_EQ(list.PageWidth, 8500);
    // The page is the opening command's to remember: loading leaves the settings alone.
    EXPECT_EQ(DNA().PageWidth, 1234);
    EXPECT_EQ(DNA().PageHeight, 5678);
}

// The pictures a design embeds are capped in total: a picture past the cap is
// left out with a warning naming it, and the design still opens.
TEST_F(DesignFileTest, PicturesPastTheDesignsTotalAreLeftOutAndNamed)
{
    QImage image(9, 5, QImage::Format_RGB32);  // 45 pixels
    image.fill(QColor(10, 200, 30));
    const QByteArray picture = "<HEADER_PICTURE><LOCATION LEFT='0' TOP='0' RIGHT='900' BOTTOM='500'/><PICTURE>" +
                               GraphicToStream(image).toBase64() + "</PICTURE></HEADER_PICTURE>";
    // The limit counts pixels and holds while this object is in scope. Two pictures use 45 + 45 =
    // 90; a third would make 135 and pass 100.
    const TEmbeddedPictures around(100);  // room for two of them
    TldBaseList list(true);
    ASSERT_TRUE(list.LoadFromXml(XmlDoc::fromBytes(Design("<HEADER_1>" + picture + picture + picture + "</HEADER_1>")),
                                 nullptr));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<TldPicture *>(list[0])->Picture.size(), QSize(9, 5));
    EXPECT_EQ(static_cast<TldPicture *>(list[1])->Picture.size(), QSize(9, 5));
    // The item itself is kept with its place and just its picture is empty, so the count of items
    // does not change.
    EXPECT_TRUE(static_cast<TldPicture *>(list[2])->Picture.isNull());
    EXPECT_TRUE(ZardozGlobal().Lines().last().startsWith("WARNING: The embedded picture 3 was not loaded"))
        << ZardozGlobal().Lines().last().toStdString();
}

TEST_F(DesignFileTest, HeadlessLoadOfAnOlderDesignReadsDecimalInches)
{
    TldBaseList list(true);
    list.LoadFromXml(XmlDoc::fromBytes(Design("<HEADER_1><HEADER_RECTANGLE>"
                                              "<LOCATION LEFT='0.5' TOP='1.25' RIGHT='2' BOTTOM='3'/>"
                                              "</HEADER_RECTANGLE></HEADER_1>",
                                              "7.0")),
                     nullptr);
    ASSERT_EQ(list.Count(), 1);
    // Version 7.0 stores inches with decimals, where 8.0 stores thousandths: 0.5 becomes 500 and
    // 1.25 becomes 1250.
    EXPECT_EQ(list[0]->Location, (TRect{500, 1250, 2000, 3000}));
}

TEST_F(DesignFileTest, UnknownElementsAreAskedAbout)
{
    const QByteArray section = "<HEADER_1>" + kRect + "<HEADER_FOO/>" + kRect + "</HEADER_1>";
    struct Case {
        ModalResult answer;
        int items;
        bool result;
    };
    // Yes skips the unknown element and reads on, giving two items. No stops the load there and
    // answers false, but the rectangle read before it stays in the list.
    for (const Case &c : {Case{mrYes, 2, true}, Case{mrNo, 1, false}}) {
        ui->reply(c.answer);
        auto controller = MakeController();
        const XmlDoc doc = XmlDoc::fromBytes(section);
        EXPECT_EQ(controller->Load(doc.root(), liHeader1, false, {}, controller->OList.get(), nullptr), c.result);
        EXPECT_EQ(controller->OList->Count(), c.items);
        // The queued answer is used up, so the question really was asked.
        EXPECT_EQ(ui->pendingReplies(), 0);
    }
    const auto &request = std::get<MessageRequest>(ui->requests().back());
    EXPECT_TRUE(
        request.text.contains("Unidentified item [HEADER_FOO] will be skipped.\r\n\r\nDo you want to continue?"))
        << request.text.toStdString();
}

TEST_F(DesignFileTest, AnItemWithoutLocationIsReportedAndSkipped)
{
    // The report is a message to be confirmed, so it takes an answer from the queue too. It does
    // not end the load: the rectangle behind the faulty item still arrives.
    ui->reply(mrOk);
    TldBaseList list(true);
    list.LoadFromXml(XmlDoc::fromBytes(
                         Design("<FOOTER_2><HEADER_PATTERN><INDEX>3</INDEX></HEADER_PATTERN>" + kRect + "</FOOTER_2>")),
                     nullptr);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->ldID, ldHeadRect);
    EXPECT_TRUE(ui->asked().join(u'\n').contains("Unable to load [HEADER_PATTERN]."));
}

TEST_F(DesignFileTest, EverySectionIsWrittenEvenWhenEmpty)
{
    auto controller = MakeController();
    AddItem<TestColumn>(*controller, liBody, {100, 0, 900, 0});
    const XmlDoc doc = controller->BuildDocument();
    QStringList names;
    // Each name is paired with its number of children, so the single comparison below checks the
    // order of the sections, the empty ones included, and what they hold.
    for (XmlElement child : doc.root().children())
        names << child.nameString() + u':' + QString::number(child.children().count());
    EXPECT_EQ(names.join(u' '), "LDFX_HEADER:15 REPORT:0 HEADER_1:0 HEADER_2:0 FOOTER_1:0 FOOTER_2:0 BODY:1");
}

TEST_F(DesignFileTest, ADesignOfEveryKindSavesByteStable)
{
    auto first = MakeController();
    AddEveryItemKind(*first);
    const QString path = home.filePath(QStringLiteral("every.LDFX8"));
    ASSERT_TRUE(first->SaveFile(path));
    const QByteArray written = ReadFile(path);

    auto second = MakeController();
    // Loaded with a controller, so that this design can be saved again in the same way as the
    // first.
    second->OList->LoadFromXml(XmlDoc::fromBytes(written), second.get());
    ASSERT_EQ(second->OList->Count(), first->OList->Count());
    const QString again = home.filePath(QStringLiteral("again.LDFX8"));
    ASSERT_TRUE(second->SaveFile(again));
    // Equal bytes mean that reading and writing lose nothing: a value rounded or reordered on the
    // way would show up here.
    EXPECT_EQ(ReadFile(again), written);

    // The same design read headless has the same places.
    TldBaseList headless(true);
    headless.LoadFromXMLFile(path);
    ASSERT_EQ(headless.Count(), first->OList->Count());
    for (int i = 0; i < headless.Count(); ++i) {
        // Both sides were read from the same file, one with a controller and one without, so any
        // difference comes from the way of loading.
        EXPECT_EQ(headless[i]->Location, (*second->OList)[i]->Location) << i;
        EXPECT_EQ(headless[i]->ldID, (*second->OList)[i]->ldID) << i;
    }
    // The header keeps the heights its items need.
    EXPECT_DOUBLE_EQ(headless.Hdr1Ht, first->Header->Header1Height);
    EXPECT_GT(first->Header->Header1Height, 1200);
}

TEST_F(DesignFileTest, SavingKeepsABackupOfThePreviousFile)
{
    auto controller = MakeController();
    AddItem<TldRectangle>(*controller, liHeader1, {0, 0, 100, 100});
    const QString path = home.filePath(QStringLiteral("design.LDFX8"));
    ASSERT_TRUE(controller->SaveFile(path));
    // The first save finds nothing to put aside; the second one moves the earlier file into the
    // numbered backup.
    ASSERT_TRUE(controller->SaveFile(path));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("Backup/design~001.LDFX8"))));
}

TEST_F(DesignFileTest, ATitlePageLongerThanThePageIsConfirmedFirst)
{
    const QString path = WriteFile(QStringLiteral("long.LDFX8"), "old");
    auto controller = MakeController();
    controller->Header->PageHeight = 5000;
    // The item ends at 6000 units, past the page height of 5000 set above.
    AddItem<TldRectangle>(*controller, liHeaderR, {0, 0, 100, 6000});

    ui->reply(mrNo);
    EXPECT_FALSE(controller->SaveFile(path));
    // The question comes before the disk is touched, so after No the old content is intact and not
    // even the backup folder has been made.
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_FALSE(QDir(home.filePath(QStringLiteral("Backup"))).exists());
    EXPECT_TRUE(ui->asked().join(u'\n').contains("The Title Page is longer than the page length."));

    ui->reply(mrYes);
    EXPECT_TRUE(controller->SaveFile(path));
    EXPECT_TRUE(ReadFile(path).startsWith("<?xml"));
}

TEST_F(DesignFileTest, AFailedSaveIsReportedAndAnswersFalse)
{
    auto controller = MakeController();
    ui->reply(mrOk);
    // The folder does not exist and saving does not create it, so the write fails. The failure
    // reaches the caller as false after a message, not as an exception.
    const QString path = home.filePath(QStringLiteral("missing/folder/x.LDFX8"));
    EXPECT_FALSE(controller->SaveFile(path));
    EXPECT_TRUE(ui->asked().join(u'\n').contains("Error saving file: " + path));
}

TEST_F(DesignFileTest, PreviewPictureBesideTheDesignWhenItsOwnerAsksForOne)
{
    auto controller = MakeController();
    controller->Header->PageWidth = 8000;
    controller->Header->PageHeight = 10000;
    AddItem<TldRectangle>(*controller, liHeader1, {0, 0, 8000, 1500});
    AddItem<TldRectangle>(*controller, liFooter1, {0, 0, 8000, 1000});
    // The settings object asking for previews is not the controller's owner asking.
    DNA().CreatePreviews = DNA().CreateLdfPreviews = true;
    ASSERT_TRUE(controller->SaveFile(home.filePath(QStringLiteral("quiet.LDFX8"))));
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Previews/quiet.jpg"))));

    TDesignSettings settings;
    settings.CreatePreviews = settings.CreateLdfPreviews = true;
    controller->SetSettings(settings);
    // The name has a dot inside: only the last extension is replaced, giving site.plan.jpg and not
    // site.jpg.
    ASSERT_TRUE(controller->SaveFile(home.filePath(QStringLiteral("site.plan.LDFX8"))));
    const QImage preview(home.filePath(QStringLiteral("Previews/site.plan.jpg")));
    ASSERT_FALSE(preview.isNull());
    // 768 x 508 at 96 pixels per inch, resized to a width of 256.
    EXPECT_EQ(preview.size(), QSize(256, MulDiv(256, 508, 768)));
}

TEST_F(DesignFileTest, ReloadingThroughMemoryWritesNoFile)
{
    auto controller = MakeController();
    AddEveryItemKind(*controller);
    // The document as bytes serves as the measure, since it covers every item and the header at
    // once.
    const QByteArray before = controller->BuildDocument().toBytes();
    controller->ShiftSelected({0, 0});  // something on the undo stack
    controller->ReloadThroughMemory();
    EXPECT_EQ(controller->BuildDocument().toBytes(), before);
    EXPECT_TRUE(controller->Undo->IsEmpty());
    // The rows have to be rebuilt along with the items; rows left over from before the reload
    // would make the list view longer than the item list.
    EXPECT_EQ(int(listView.Rows.size()), controller->OList->Count());
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files).size(), 0);
}

}  // namespace
