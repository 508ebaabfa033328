// Every command of the log viewer, and every command of the main window
// that reaches a viewer's log, given while the viewer exports its log: the
// export runs from the viewer's menu inside an event loop, and at its first
// progress the user's command comes through the status window's progress as
// it does in the program. The export goes on with what it took when it
// started, whatever the command changed, replaced or closed: its pages are
// those of an export nobody disturbed, and the command has done its work on
// the window's own log at once.

#include "compile/LogDocument.h"
#include "compile/PageRun.h"
#include "compile/ui/LogViewOptions.h"
#include "compile/ui/RasterOptionsFrm.h"
#include "log/QDBaseList.h"
#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "resources/EnRasterTools.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"
#include "shell/ZardozFrm.h"
#include "support/AnswerModal.h"

#include "compile/LogViewTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <functional>
#include <map>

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

// The status window of the export: at the first page done, the user's
// command is queued, and every progress lets the user's input through as
// the program's status window does.
class UserDuringProgress : public TZardozView {
public:
    explicit UserDuringProgress(std::function<void()> command) : m_command(std::move(command))
    {
        ZardozGlobal().SetView(this);
    }
    ~UserDuringProgress() override { ZardozGlobal().SetView(nullptr); }

    void ShowStatus() override {}
    void AddLine(const QString &) override {}
    void SetProgress(int percent) override { m_due = m_due || percent > 0; }
    void SetCaption(const QString &) override {}
    void Clear() override {}
    void HideStatus() override {}
    void SetBusyCursor(bool) override {}
    void ProcessEvents() override
    {
        if (m_due && m_command) {
            QTimer::singleShot(0, std::exchange(m_command, nullptr));
            Given = true;
        }
        QApplication::processEvents();
    }

    bool Given = false;

private:
    std::function<void()> m_command;
    bool m_due = false;
};

using Pictures = std::map<QString, QImage>;

class LogViewDuringExport : public LogViewTest {
public:
    // For the commands of the table.
    using LogViewTest::CompileSample;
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

    // A viewer page showing a copy of the log of its own.
    TLogViewerFrm *NewView(const QString &folder)
    {
        QDir().mkpath(folder);
        const QString own = folder + QStringLiteral("/Kestrel-1.QDT8");
        EXPECT_TRUE(QFile::copy(log, own));
        auto *view = new TLogViewerFrm;
        view->resize(1280, 800);
        view->show();
        EXPECT_TRUE(view->LoadFromFile(own));
        Paint(*view);
        return view;
    }

    // Exports every page of the view's log as pictures into folder from the
    // viewer's menu, as a menu command runs, with the command given at the
    // first progress; answers whether the command was given.
    bool ExportWith(TLogViewerFrm *view, const QString &folder, std::function<void()> command)
    {
        QDir().mkpath(folder);
        UserDuringProgress user(std::move(command));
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
        return user.Given;
    }

    static Pictures PicturesIn(const QString &folder)
    {
        Pictures pictures;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files))
            pictures[name] = LoadGraphicFromFile(folder + u'/' + name).convertToFormat(QImage::Format_RGB32);
        return pictures;
    }

public:
    QString log;
    AnsweringUi *answers = nullptr;
};

struct CommandCase {
    const char *Name;
    // The command, given to the view while it exports.
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &folder)> Give;
    // What the command did to the window's own log, checked after the export.
    std::function<void(LogViewDuringExport &test, QPointer<TLogViewerFrm> view, const QString &folder)> Check;
    // The command tells the user something of its own.
    bool Tells = false;
};

void Trigger(QPointer<TLogViewerFrm> view, const char *caption)
{
    ASSERT_TRUE(view);
    QAction *action = view->Action(QString::fromLatin1(caption));
    ASSERT_TRUE(action) << caption;
    action->trigger();
}

const auto kNothingToCheck = [](LogViewDuringExport &, QPointer<TLogViewerFrm>, const QString &) {};

TEST_F(LogViewDuringExport, EveryCommandActsOnTheWindowsLogAndTheExportOnWhatItTook)
{
    ASSERT_FALSE(log.isEmpty());
    const QString otherLog = TempPath(QStringLiteral("Other.QDT8"));
    ASSERT_TRUE(QFile::copy(log, otherLog));
    const QString otherPatterns = TempPath(QStringLiteral("Other.HxPat"));
    ASSERT_TRUE(QFile::copy(ShippedData(QStringLiteral("Quendal8.HxPat")), otherPatterns));

    // The export nobody disturbs.
    Pictures undisturbed;
    int pageCount = 0;
    {
        QPointer<TLogViewerFrm> view = NewView(TempPath(QStringLiteral("undisturbed")));
        pageCount = view->PageCount();
        ExportWith(view, TempPath(QStringLiteral("undisturbed")), nullptr);
        undisturbed = PicturesIn(TempPath(QStringLiteral("undisturbed")));
        delete view;
    }
    ASSERT_EQ(int(undisturbed.size()), pageCount);
    ASSERT_GE(pageCount, 10);

    using View = QPointer<TLogViewerFrm>;
    using Test = LogViewDuringExport;
    const CommandCase cases[] = {
        // The main window's tab close: the page is asked, removed and destroyed.
        {"close the viewer's tab",
         [](Test &, View view, const QString &) {
             if (view->CloseQuery()) {
                 view->hide();
                 view->deleteLater();
             }
         },
         [](Test &, View view, const QString &) {
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_FALSE(view);
         }},
        {"Close", [](Test &, View view, const QString &) { Trigger(view, "Close"); },
         [](Test &, View view, const QString &) { EXPECT_FALSE(view && view->isVisible()); }},
        {"Close All LogViews", [](Test &, View view, const QString &) { Trigger(view, "Close All LogViews"); },
         kNothingToCheck},
        {"Close All LogViews with Save",
         [](Test &, View view, const QString &) { Trigger(view, "Close All LogViews with Save"); }, kNothingToCheck},
        {"Apply a scale twice as large",
         [](Test &, View view, const QString &) {
             QLineEdit *scale = view->ViewOptions()->ScaleEd();
             scale->setText(FloatToStr(StrToFloat(scale->text(), LocalFormatSettings()) * 2.0, LocalFormatSettings()));
             view->ApplyExecute();
         },
         [pageCount](Test &, View view, const QString &) { EXPECT_LT(view->PageCount(), pageCount); }},
        {"Fit to Page", [](Test &, View view, const QString &) { view->FitToPage(false); }, kNothingToCheck},
        {"Print with its dialog",
         [](Test &test, View view, const QString &) {
             const QString file = test.TempPath(QStringLiteral("printed.pdf"));
             view->SetPrintDialogRunner([file](QPrintDialog &dialog) {
                 dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
                 dialog.printer()->setPageSize(QPageSize(QPageSize::A2));  // room for the whole log page
                 dialog.printer()->setOutputFileName(file);
                 return true;
             });
             Trigger(view, "&Print");
         },
         [](Test &test, View, const QString &) {
             EXPECT_TRUE(QFileInfo(test.TempPath(QStringLiteral("printed.pdf"))).size() > 0);
         }},
        {"Printer Setup",
         [](Test &, View view, const QString &) {
             AnswerModal<QPageSetupDialog>([](QPageSetupDialog &dialog) { dialog.reject(); });
             Trigger(view, "Printer Setup");
         },
         kNothingToCheck},
        {"Redraw", [](Test &, View view, const QString &) { view->Redraw(); }, kNothingToCheck},
        {"libraries reloaded from another pattern file",
         [otherPatterns](Test &, View view, const QString &) {
             DNA().SetQdPatterns(otherPatterns);
             Paint(*view);
         },
         [](Test &, View, const QString &) { UseShippedLibraries(); }},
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
         [pageCount](Test &, View, const QString &folder) {
             EXPECT_EQ(int(PicturesIn(folder + QStringLiteral("-again")).size()), pageCount);
         }},
        {"Copy Screen", [](Test &, View view, const QString &) { Trigger(view, "Copy Screen"); }, kNothingToCheck},
        {"Copy Depth", [](Test &, View view, const QString &) { Trigger(view, "Copy Depth"); }, kNothingToCheck},
        {"Copy Elevation", [](Test &, View view, const QString &) { Trigger(view, "Copy Elevation"); },
         kNothingToCheck},
        {"Hide View Options", [](Test &, View view, const QString &) { Trigger(view, "Hide View Options"); },
         [](Test &, View view, const QString &) { EXPECT_FALSE(view->ViewOptionsShown()); }},
        {"paging to the last page",
         [](Test &, View view, const QString &) {
             view->LastPage();
             Paint(*view);
         },
         [](Test &, View view, const QString &) { EXPECT_EQ(view->ShownPageIndex(), view->PageCount() - 1); }},
        {"Log Viewer Help", [](Test &, View view, const QString &) { Trigger(view, "Log Viewer Help"); },
         kNothingToCheck, true},
        // A first compile makes program-wide objects the export's workers may look up.
        {"a log compiled meanwhile",
         [](Test &test, View, const QString &) { EXPECT_FALSE(test.CompileSample(QStringLiteral("MW-3")).isEmpty()); },
         [](Test &test, View, const QString &) {
             test.answers = &static_cast<AnsweringUi &>(installUiServices(std::make_unique<AnsweringUi>()));
         }},
    };
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = TempPath(QString::fromLatin1(c.Name).replace(u' ', u'_'));
        QPointer<TLogViewerFrm> view = NewView(folder);
        answers->Messages.clear();
        EXPECT_TRUE(ExportWith(view, folder, [this, &c, view, folder] { c.Give(*this, view, folder); }));
        EXPECT_TRUE(PicturesIn(folder) == undisturbed);
        c.Check(*this, view, folder);
        if (!c.Tells) {
            EXPECT_TRUE(answers->Messages.isEmpty()) << answers->Messages.join(u'\n').toStdString();
        }
        delete view;
        Settle();
    }
}

}  // namespace
