// Every command of the log viewer, and every command of the main window
// that reaches a viewer's log, given while the viewer exports its log: the
// export runs beside the window, started from the viewer's menu, and once
// its first page reached the status window the user's command comes
// through the window's event loop as it does in the program. The export
// goes on with what it took when it started, whatever the command changed,
// replaced or closed: its pages are those of an export nobody disturbed, and
// the command has done its work on the window's own log at once. The viewer
// is a page of a host that closes its pages as the main window does.

#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/ui/LogViewOptions.h"
#include "compile/ui/RasterOptionsFrm.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "resources/EnRasterTools.h"
#include "resources/PatternXML.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/StatusJob.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/PageHost.h"
#include "support/AnswerModal.h"
#include "support/WidgetInput.h"
#include "support/StatusViewStandIn.h"

#include "compile/LogViewTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Answers every question with OK and every file chooser with the next
// file queued; records the messages.
class AnsweringUi : public UiServices {
public:
    MessageAnswer ask(const MessageRequest &request) override
    {
        Messages.append(request.text);
        return {mrOk};
    }
    FileAnswer chooseFile(const FileRequest &) override
    {
        if (Files.isEmpty())
            return {};
        return {true, Files.takeFirst()};
    }
    FileAnswer chooseFolder(const FolderRequest &) override { return {}; }
    TextAnswer inputQuery(const InputRequest &) override { return {}; }
    ModalResult runPropertyDialog(const PropertyDialogRequest &) override { return mrCancel; }

    QStringList Messages;
    QStringList Files;
};

// When the user's command comes during the export.
enum class TGiven {
    AtTheFirstPage,    // queued on the window's event loop as the first page is shown done
    AfterTheLastPage,  // as the last page is shown done, before the export has ended
};

// The status window of the export: the user's command is given as the
// pages done reach it, and every status line lets the user's input through
// as the program's status window does.
class UserDuringProgress : public TStatusViewStandIn {
public:
    UserDuringProgress(std::function<void()> command, TGiven when) : m_command(std::move(command)), m_when(when) {}

    void SetProgress(int percent) override
    {
        if (!m_command)
            return;
        if (m_when == TGiven::AtTheFirstPage && percent > 0) {
            QTimer::singleShot(0, std::exchange(m_command, nullptr));
            Given = TStatusJob::Running() > 0;
        } else if (m_when == TGiven::AfterTheLastPage && percent == 100) {
            Given = TStatusJob::Running() > 0;
            std::exchange(m_command, nullptr)();
        }
    }
    void ProcessEvents() override { QApplication::processEvents(); }

    bool Given = false;

private:
    std::function<void()> m_command;
    TGiven m_when;
};

// The main window as far as its viewer pages go: the pages in a registry,
// a tab's close asks the page first, and a page closed is hidden and deleted
// when the event loop comes round, as the main window closes its pages.
class ViewerHost : public QWidget, public TPageHost {
public:
    ViewerHost()
    {
        m_pages.SetCloser([this](TDocumentPage &page) {
            m_pages.Remove(page);
            if (auto *window = dynamic_cast<QWidget *>(&page)) {
                window->hide();
                window->deleteLater();
            }
        });
        resize(1280, 800);
        show();
    }

    void Add(TDocumentPage &page) { m_pages.Add(page); }
    // The close button of the page's tab.
    void CloseTab(TDocumentPage &page)
    {
        if (page.CloseQuery())
            m_pages.Close(page);
    }

    QWidget *HostWindow() override { return this; }
    TDocumentWindow *CreatePage(TPage, bool) override { return nullptr; }
    TDocumentPage *FindForm(TPage kind) const override { return m_pages.FindForm(kind); }
    std::vector<TDocumentPage *> FindAllForms(TPage kind) const override { return m_pages.FindAllForms(kind); }
    TDocumentPage *FindActiveForm(TPage *) const override { return nullptr; }
    void ShowForm(TDocumentPage &) override {}
    void CloseAll(TPage kind, bool query) override { m_pages.CloseAll(kind, query); }
    void CloseEmptyEditor() override { m_pages.CloseEmptyEditor(); }
    void RemoveEditor(TDocumentPage &page) override { m_pages.Close(page); }
    void RemoveLogView(TDocumentPage &page) override { m_pages.Close(page); }
    const TPageRegistry &Pages() const override { return m_pages; }
    void CreateNewDataFile_Execute() override {}
    void UpdateTemplate(TDataEditorPage &) override {}
    TQD8FileType OpenAnyFile(const QString &) override { return ftFailed; }
    TDataEditorPage *OpenInNewEditor(const std::function<bool(TDataEditorPage &)> &, bool) override { return nullptr; }
    QWidget *ProjectTree() const override { return nullptr; }
    void UpdateProjectMngr(const QString &) override {}

private:
    TPageRegistry m_pages;
};

// The pages of a PDF file.
int PdfPageCount(const QString &file)
{
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf.readAll()).count(page));
}

using Pictures = std::map<QString, QImage>;

class LogViewDuringExport : public LogViewTest {
public:
    // For the commands of the table.
    using LogViewTest::CompileSample;
    using LogViewTest::Paint;
    using LogViewTest::ShippedData;
    using LogViewTest::TempPath;
    using LogViewTest::UseShippedLibraries;

protected:
    void SetUp() override
    {
        LogViewTest::SetUp();
        log = CompileSample(QStringLiteral("Kestrel-1"));
        answers = &static_cast<AnsweringUi &>(installUiServices(std::make_unique<AnsweringUi>()));
        // Few workers, so that most pages are drawn after the command.
        SetPageWorkers(2);
        DNA().ExportDpi = 40;
    }
    void TearDown() override
    {
        SetPageWorkers(0);
        LogViewTest::TearDown();
    }

    // A viewer page of a new host, showing a copy of the log of its own.
    TLogViewerFrm *NewView(const QString &folder)
    {
        QDir().mkpath(folder);
        const QString own = folder + QStringLiteral("/Kestrel-1.QDT8");
        EXPECT_TRUE(QFile::copy(log, own));
        host = std::make_unique<ViewerHost>();
        auto *view = new TLogViewerFrm(host.get());
        host->Add(*view);
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(view->LoadFromFile(own));
        Paint(*view);
        return view;
    }

public:
    // Exports every page of the view's log as pictures into folder from the
    // viewer's menu, as a menu command runs, with the command given as the
    // pages are done, and serves the window's events until every export
    // ended; answers whether the command was given while the export ran.
    bool ExportWith(TLogViewerFrm *view, const QString &folder, std::function<void()> command,
                    TGiven when = TGiven::AtTheFirstPage)
    {
        QDir().mkpath(folder);
        UserDuringProgress user(std::move(command), when);
        int exports = 0;
        const ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *form = dynamic_cast<TRasterOptionsFrm *>(&dialog);
            if (!form)
                return int(QDialog::Rejected);
            // An export given as the command writes elsewhere.
            const QString into = exports++ == 0 ? folder : folder + QStringLiteral("-again");
            QDir().mkpath(into);
            form->ChoiceButton(rpAllPages)->setChecked(true);
            form->AllPagesName()->SetFileName(into + QStringLiteral("/Page.png"));
            form->DisplayCheck()->setChecked(false);
            dialog.accept();
            return dialog.result();
        });
        QAction *png = view->Action(QStringLiteral("PNG"));
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            png->trigger();
            loop.quit();
        });
        loop.exec();
        TStatusJob::WaitForAll();
        return user.Given;
    }

    // Prints every page of the view's log into file through the print
    // dialog, from the viewer's menu as a menu command runs, with the
    // command given as the pages are done, and serves the window's events
    // until every print ended; a print given as the command prints into
    // file with "-again" before its extension. Answers whether the command
    // was given while the print ran.
    bool PrintWith(TLogViewerFrm *view, const QString &file, std::function<void()> command,
                   TGiven when = TGiven::AtTheFirstPage)
    {
        UserDuringProgress user(std::move(command), when);
        auto prints = std::make_shared<int>(0);
        view->SetPrintDialogRunner([file, prints](QPrintDialog &dialog) {
            QPrinter *printer = dialog.printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName((*prints)++ == 0 ? file : AgainName(file));
            printer->setResolution(72);
            return true;
        });
        QAction *print = view->Action(QStringLiteral("&Print"));
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            print->trigger();
            loop.quit();
        });
        loop.exec();
        TStatusJob::WaitForAll();
        return user.Given;
    }

    static QString AgainName(const QString &file) { return ChangeFileExt(file, QStringLiteral("-again.pdf")); }

    // A PDF file's objects less the moments and the random identity it
    // records, and its title, which names the log's file (each case prints
    // its own).
    static QByteArray PrintedPages(const QString &file)
    {
        QFile pdf(file);
        if (!pdf.open(QIODevice::ReadOnly))
            return {};
        static const QRegularExpression moments(
            QStringLiteral("(Title|CreationDate|ModDate|CreateDate|ModifyDate|MetadataDate|DocumentID|InstanceID|uuid:)"
                           "[^\\n]*"));
        const QByteArray pages = QString::fromLatin1(pdf.readAll()).replace(moments, QString()).toLatin1();
        // The table of where each object starts follows the title's length.
        return pages.left(pages.lastIndexOf("\nxref\n"));
    }

    static Pictures PicturesIn(const QString &folder)
    {
        Pictures pictures;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files))
            pictures[name] = LoadGraphicFromFile(folder + u'/' + name).convertToFormat(QImage::Format_RGB32);
        return pictures;
    }

    QString log;
    AnsweringUi *answers = nullptr;
    std::unique_ptr<ViewerHost> host;
    // A dialog the command opened was shown.
    bool dialogShown = false;
    // The scale the options showed before the command.
    QString scaleBefore;
    // The pages of the export nobody disturbed.
    Pictures undisturbed;
    // The print nobody disturbed.
    QByteArray undisturbedPrint;
};

struct CommandCase {
    const char *Name;
    // The command, given to the view while it exports.
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &folder)> Give;
    // What the command did to the window's own log, checked after the export.
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &folder)> Check;
    // The command tells the user something of its own.
    bool Tells = false;
    // Makes the view ready for the command before the export starts.
    std::function<void(QPointer<TLogViewerFrm> view)> Prepare = {};
    TGiven When = TGiven::AtTheFirstPage;
};

void Trigger(QPointer<TLogViewerFrm> view, const char *caption)
{
    ASSERT_TRUE(view);
    QAction *action = view->Action(QString::fromLatin1(caption));
    ASSERT_TRUE(action) << caption;
    action->trigger();
}

// The page is gone once the deletions the close queued have run.
const auto kClosed = [](LogViewDuringExport &, QPointer<TLogViewerFrm> view, const QString &) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
};

// The pointer over the page's body, so that the status bar shows a depth.
void PointAtTheBody(QPointer<TLogViewerFrm> view)
{
    ASSERT_TRUE(view);
    LogViewDuringExport::Paint(*view);
    MovePointer(view->PaintBox(), QPoint(300, view->PaintBox()->height() / 2));
    QApplication::clipboard()->clear();
}

const auto kCopiedText = [](LogViewDuringExport &, QPointer<TLogViewerFrm>, const QString &) {
    EXPECT_FALSE(QApplication::clipboard()->text().isEmpty());
};

TEST_F(LogViewDuringExport, EveryCommandActsOnTheWindowsLogAndTheExportOnWhatItTook)
{
    ASSERT_FALSE(log.isEmpty());
    const QString otherLog = TempPath(QStringLiteral("Other.QDT8"));
    ASSERT_TRUE(QFile::copy(log, otherLog));
    // A pattern library of empty patterns: a page drawn with it lacks every fill.
    const QString blankPatterns = TempPath(QStringLiteral("Blank.HxPat"));
    {
        TPatternList shipped;
        ASSERT_GT(shipped.LoadFromFile(ShippedData(QStringLiteral("Quendal8.HxPat"))), 1);
        TPatternList blank;
        blank.PadPatterns(shipped.Count() - 1);
        ASSERT_TRUE(blank.SaveToFile(blankPatterns));
        UseShippedLibraries();
    }

    // The export nobody disturbs.
    int pageCount = 0;
    {
        QPointer<TLogViewerFrm> view = NewView(TempPath(QStringLiteral("undisturbed")));
        pageCount = view->PageCount();
        ExportWith(view, TempPath(QStringLiteral("undisturbed")), nullptr);
        undisturbed = PicturesIn(TempPath(QStringLiteral("undisturbed")));
        host.reset();
    }
    ASSERT_EQ(int(undisturbed.size()), pageCount);
    ASSERT_GE(pageCount, 10);

    using View = QPointer<TLogViewerFrm>;
    using Test = LogViewDuringExport;
    const CommandCase cases[] = {
        // The main window's tab close: the page is asked, removed and destroyed.
        {"close the viewer's tab", [](Test &test, View view, const QString &) { test.host->CloseTab(*view); }, kClosed},
        // Everything drawn, the files not yet in place: the window is closed
        // and freed before the export has ended, which then tells nobody.
        {"close the viewer's tab after the export's last page and before its end",
         [](Test &test, View view, const QString &) {
             test.host->CloseTab(*view);
             delete view.data();
         },
         kClosed, false, nullptr, TGiven::AfterTheLastPage},
        {"Close", [](Test &, View view, const QString &) { Trigger(view, "Close"); }, kClosed},
        {"Close All LogViews", [](Test &, View view, const QString &) { Trigger(view, "Close All LogViews"); },
         kClosed},
        {"Close All LogViews with Save",
         [](Test &, View view, const QString &) { Trigger(view, "Close All LogViews with Save"); }, kClosed},
        {"Apply a scale twice as large",
         [](Test &, View view, const QString &) {
             QLineEdit *scale = view->ViewOptions()->ScaleEd();
             scale->setText(FloatToStr(StrToFloat(scale->text(), LocalFormatSettings()) * 2.0, LocalFormatSettings()));
             view->ApplyExecute();
         },
         [pageCount](Test &, View view, const QString &) { EXPECT_LT(view->PageCount(), pageCount); }},
        {"Fit to Page",
         [](Test &test, View view, const QString &) {
             test.scaleBefore = view->ViewOptions()->ScaleEd()->text();
             view->FitToPage(false);
         },
         [](Test &test, View view, const QString &) {
             EXPECT_NE(view->ViewOptions()->ScaleEd()->text(), test.scaleBefore);
         }},
        // As the user prints: the dialog's sheet is the one the page proposes
        // for the log, printed into a file.
        {"Print with its dialog",
         [](Test &test, View view, const QString &) {
             const QString file = test.TempPath(QStringLiteral("printed.pdf"));
             view->SetPrintDialogRunner([file](QPrintDialog &dialog) {
                 dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                 dialog.printer()->setOutputFileName(file);
                 return true;
             });
             Trigger(view, "&Print");
         },
         [pageCount](Test &test, View, const QString &) {
             EXPECT_EQ(PdfPageCount(test.TempPath(QStringLiteral("printed.pdf"))), pageCount);
         }},
        {"Printer Setup",
         [](Test &test, View view, const QString &) {
             AnswerModal<QPageSetupDialog>([&test](QPageSetupDialog &dialog) {
                 test.dialogShown = true;
                 dialog.reject();
             });
             Trigger(view, "Printer Setup");
         },
         [](Test &test, View, const QString &) { EXPECT_TRUE(test.dialogShown); }},
        {"Redraw", [](Test &, View view, const QString &) { view->Redraw(); },
         [pageCount](Test &, View view, const QString &) { EXPECT_EQ(view->PageCount(), pageCount); }},
        // A log that follows the library files draws with the new library
        // at once; the export keeps the one it took.
        {"libraries reloaded from another pattern file",
         [blankPatterns](Test &, View view, const QString &) {
             DNA().SetQdPatterns(blankPatterns);
             Paint(*view);
         },
         [blankPatterns](Test &test, View view, const QString &folder) {
             const TPatternList &shown = *view->LogDocument().Header().PatternList;
             EXPECT_EQ(shown.Filename, blankPatterns);
             EXPECT_EQ(shown.NonEmptyCount(), 0);
             const QString after = folder + QStringLiteral("-reloaded");
             test.ExportWith(view, after, nullptr);
             const Pictures reloaded = PicturesIn(after);
             EXPECT_EQ(reloaded.size(), test.undisturbed.size());
             EXPECT_FALSE(reloaded == test.undisturbed);
             UseShippedLibraries();
         },
         false,
         [](View view) {
             view->LogDocument().Header().EmbedSysFiles = false;
             view->Redraw();
         }},
        {"Update Current Log with a log compiled anew",
         [](Test &test, View view, const QString &) {
             TLogDocument fresh(LogDocumentSettingsOf(DNA()));
             ASSERT_TRUE(fresh.LoadFromFile(test.log));
             std::unique_ptr<TQDBaseList> list = fresh.TakeList();
             view->LoadFromList(list);
             // The log replaced is drawn by the export: it is not handed back.
             EXPECT_FALSE(list);
         },
         [](Test &, View view, const QString &) { EXPECT_TRUE(view->Modified()); }},
        {"a log file opened into the viewer (a hand-off)",
         [otherLog](Test &, View view, const QString &) { EXPECT_TRUE(view->LoadFromFile(otherLog)); },
         [otherLog](Test &, View view, const QString &) { EXPECT_EQ(view->Filename(), otherLog); }},
        {"Open",
         [otherLog](Test &test, View view, const QString &) {
             test.answers->Files = {otherLog};
             Trigger(view, "&Open");
         },
         [otherLog](Test &, View view, const QString &) { EXPECT_EQ(view->Filename(), otherLog); }},
        {"Save", [](Test &, View view, const QString &) { Trigger(view, "&Save"); },
         [](Test &, View view, const QString &) { EXPECT_FALSE(view->Modified()); }},
        {"Save As",
         [](Test &test, View view, const QString &) {
             test.answers->Files = {test.TempPath(QStringLiteral("Saved as.QDT8"))};
             Trigger(view, "Save &As");
         },
         [](Test &test, View view, const QString &) {
             EXPECT_EQ(view->Filename(), test.TempPath(QStringLiteral("Saved as.QDT8")));
         }},
        {"another export", [](Test &, View view, const QString &) { Trigger(view, "PNG"); },
         [](Test &test, View, const QString &folder) {
             EXPECT_TRUE(PicturesIn(folder + QStringLiteral("-again")) == test.undisturbed);
         }},
        {"Copy Screen",
         [](Test &, View view, const QString &) {
             QApplication::clipboard()->clear();
             Trigger(view, "Copy Screen");
         },
         [](Test &, View, const QString &) { EXPECT_FALSE(QApplication::clipboard()->image().isNull()); }},
        {"Copy Depth",
         [](Test &, View view, const QString &) {
             PointAtTheBody(view);
             Trigger(view, "Copy Depth");
         },
         kCopiedText},
        {"Copy Elevation",
         [](Test &, View view, const QString &) {
             PointAtTheBody(view);
             Trigger(view, "Copy Elevation");
         },
         kCopiedText},
        {"Hide View Options", [](Test &, View view, const QString &) { Trigger(view, "Hide View Options"); },
         [](Test &, View view, const QString &) { EXPECT_FALSE(view->ViewOptionsShown()); }},
        {"paging to the last page",
         [](Test &, View view, const QString &) {
             view->LastPage();
             Paint(*view);
         },
         [](Test &, View view, const QString &) { EXPECT_EQ(view->ShownPageIndex(), view->PageCount() - 1); }},
        // Help that cannot be shown here is explained, with where it is.
        {"Log Viewer Help", [](Test &, View view, const QString &) { Trigger(view, "Log Viewer Help"); },
         [](Test &test, View, const QString &) {
             EXPECT_TRUE(test.answers->Messages.join(u'\n').contains(QStringLiteral("help"), Qt::CaseInsensitive));
         },
         true},
        // A first compile makes program-wide objects the export's workers may look up.
        {"a log compiled meanwhile",
         [](Test &test, View, const QString &) { EXPECT_FALSE(test.CompileSample(QStringLiteral("MW-3")).isEmpty()); },
         [](Test &test, View, const QString &) {
             test.answers = &static_cast<AnsweringUi &>(installUiServices(std::make_unique<AnsweringUi>()));
         }},
    };
    // Commands that close, reload or export anew are given once more as the
    // export's last page is shown done, while its files are not yet in place.
    const std::set<std::string> alsoAfterTheLastPage = {
        "Update Current Log with a log compiled anew",
        "Open",
        "another export",
        "Close All LogViews",
    };
    const auto give = [&](const CommandCase &c, TGiven when) {
        const QString name =
            QString::fromLatin1(c.Name) +
            (when == TGiven::AfterTheLastPage && c.When != when ? QStringLiteral(" at the end") : QString());
        SCOPED_TRACE(name.toStdString());
        const QString folder = TempPath(QString(name).replace(u' ', u'_'));
        QPointer<TLogViewerFrm> view = NewView(folder);
        if (c.Prepare)
            c.Prepare(view);
        answers->Messages.clear();
        dialogShown = false;
        EXPECT_TRUE(ExportWith(
            view, folder, [this, &c, view, folder] { c.Give(*this, view, folder); }, when));
        EXPECT_TRUE(PicturesIn(folder) == undisturbed);
        c.Check(*this, view, folder);
        if (!c.Tells) {
            EXPECT_TRUE(answers->Messages.isEmpty()) << answers->Messages.join(u'\n').toStdString();
        }
        host.reset();
        Settle();
    };
    for (const CommandCase &c : cases) {
        give(c, c.When);
        if (alsoAfterTheLastPage.count(c.Name))
            give(c, TGiven::AfterTheLastPage);
    }
}

// Commands given while the viewer prints its log: the print goes on with
// the log and the printer it took when it started, whatever the command
// changed, replaced or closed; its sheets are those of a print nobody
// disturbed. Cancel abandons it after the page it was clicked at.
struct PrintCommandCase {
    const char *Name;
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &file)> Give;
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &file)> Check;
    TGiven When = TGiven::AtTheFirstPage;
    // The print is abandoned: no file, and the user is told how far it came.
    bool Cancels = false;
};

TEST_F(LogViewDuringExport, APrintGoesOnWithWhatItTookWhateverTheWindowDoes)
{
    ASSERT_FALSE(log.isEmpty());
    const QString otherLog = TempPath(QStringLiteral("Other.QDT8"));
    ASSERT_TRUE(QFile::copy(log, otherLog));
    int pageCount = 0;
    {
        QPointer<TLogViewerFrm> view = NewView(TempPath(QStringLiteral("undisturbed")));
        pageCount = view->PageCount();
        const QString file = TempPath(QStringLiteral("undisturbed.pdf"));
        PrintWith(view, file, nullptr);
        undisturbedPrint = PrintedPages(file);
        host.reset();
    }
    ASSERT_GE(pageCount, 10);
    ASSERT_EQ(PdfPageCount(TempPath(QStringLiteral("undisturbed.pdf"))), pageCount);

    using View = QPointer<TLogViewerFrm>;
    using Test = LogViewDuringExport;
    const auto nothing = [](Test &, View, const QString &) {};
    const PrintCommandCase cases[] = {
        {"close the viewer's tab", [](Test &test, View view, const QString &) { test.host->CloseTab(*view); }, kClosed},
        {"close the viewer's tab after the print's last page and before its end",
         [](Test &test, View view, const QString &) {
             test.host->CloseTab(*view);
             delete view.data();
         },
         kClosed, TGiven::AfterTheLastPage},
        {"a log file opened into the viewer",
         [otherLog](Test &, View view, const QString &) { EXPECT_TRUE(view->LoadFromFile(otherLog)); },
         [otherLog](Test &, View view, const QString &) { EXPECT_EQ(view->Filename(), otherLog); }},
        {"Update Current Log after the print's last page and before its end",
         [](Test &test, View view, const QString &) {
             TLogDocument fresh(LogDocumentSettingsOf(DNA()));
             ASSERT_TRUE(fresh.LoadFromFile(test.log));
             std::unique_ptr<TQDBaseList> list = fresh.TakeList();
             view->LoadFromList(list);
         },
         [](Test &, View view, const QString &) { EXPECT_TRUE(view->Modified()); }, TGiven::AfterTheLastPage},
        {"Apply a scale twice as large",
         [](Test &, View view, const QString &) {
             QLineEdit *scale = view->ViewOptions()->ScaleEd();
             scale->setText(FloatToStr(StrToFloat(scale->text(), LocalFormatSettings()) * 2.0, LocalFormatSettings()));
             view->ApplyExecute();
         },
         [pageCount](Test &, View view, const QString &) { EXPECT_LT(view->PageCount(), pageCount); }},
        // The second print takes the window's printer as the first left it.
        {"a second print", [](Test &, View view, const QString &) { Trigger(view, "&Print"); },
         [](Test &test, View, const QString &file) {
             EXPECT_EQ(PrintedPages(LogViewDuringExport::AgainName(file)), test.undisturbedPrint);
         }},
        {"a second print after the first's last page and before its end",
         [](Test &, View view, const QString &) { Trigger(view, "&Print"); },
         [](Test &test, View, const QString &file) {
             EXPECT_EQ(PrintedPages(LogViewDuringExport::AgainName(file)), test.undisturbedPrint);
         },
         TGiven::AfterTheLastPage},
        {"Printer Setup",
         [](Test &test, View view, const QString &) {
             AnswerModal<QPageSetupDialog>([&test](QPageSetupDialog &dialog) {
                 test.dialogShown = true;
                 dialog.reject();
             });
             Trigger(view, "Printer Setup");
         },
         [](Test &test, View, const QString &) { EXPECT_TRUE(test.dialogShown); }},
        {"Cancel of the run", [](Test &, View, const QString &) { CancelEveryRun(); }, nothing, TGiven::AtTheFirstPage,
         true},
        {"Cancel in the status window after the last page", [](Test &, View, const QString &) { CancelEveryRun(); },
         nothing, TGiven::AfterTheLastPage, true},
    };
    for (const PrintCommandCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = TempPath(QString::fromLatin1(c.Name).replace(u' ', u'_'));
        const QString file = folder + QStringLiteral("/printed.pdf");
        QPointer<TLogViewerFrm> view = NewView(folder);
        answers->Messages.clear();
        dialogShown = false;
        EXPECT_TRUE(PrintWith(
            view, file, [this, &c, view, file] { c.Give(*this, view, file); }, c.When));
        if (c.Cancels) {
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(answers->Messages.join(u'\n').contains(QStringLiteral("The print was cancelled")))
                << answers->Messages.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(PrintedPages(file), undisturbedPrint);
            EXPECT_TRUE(answers->Messages.isEmpty()) << answers->Messages.join(u'\n').toStdString();
        }
        c.Check(*this, view, file);
        host.reset();
        Settle();
    }
}

}  // namespace
