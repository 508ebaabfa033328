// While a command works on the window's thread and lets pending events
// through to show its progress, the user's input reaches only its Cancel:
// nothing it works on is closed, edited or started again under it. And the
// places that let events through at all are known, each for its reason.

#include "platform/AppContext.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/StatusLine.h"
#include "shell/ui/ZardozWindow.h"
#include "support/ScriptedUiServices.h"
#include "support/SystemClose.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Every place of the program's sources that serves pending events inside a
// call (processEvents, a nested event loop), with the input it lets through.
TEST(InputDuringCommands, EveryPlaceThatLetsEventsThroughIsListed)
{
    const std::map<QString, QString> known = {
        {"src/shell/ui/ZardozWindow.cpp", "a command's progress: only its Cancel reaches"},
        {"src/shell/StatusJob.cpp", "waiting for the jobs at the program's end, in tools and tests"},
        {"src/shell/ProxyPassword.cpp", "waits for the proxy's answer with the user's input held back"},
        {"src/editor/ui/GridScreens.cpp", "the screens tool, which no user drives"},
        {"src/designer/ui/DesignerScreens.cpp", "the screens tool, which no user drives"},
    };
    static const QRegularExpression serving(QStringLiteral(R"(processEvents\s*\(|QEventLoop\s+\w+\s*[;({])"));
    std::map<QString, int> found;
    const QDir root(TestPaths::SourceDir());
    for (const QString &folder : {QStringLiteral("src"), QStringLiteral("app")}) {
        QDirIterator it(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
                if (!line.trimmed().startsWith(QStringLiteral("//")) && line.contains(serving))
                    ++found[root.relativeFilePath(path)];
        }
    }
    for (const auto &[path, count] : found)
        EXPECT_TRUE(known.count(path)) << path.toStdString() << " serves events inside a call " << count
                                       << " times: list it with the input it lets through";
    for (const auto &[path, why] : known)
        EXPECT_TRUE(found.count(path)) << path.toStdString() << " (" << why.toStdString() << ") no longer does";
}

// A window with an editor, the program's status line and its status window,
// as the main window has them.
struct WindowWithStatus {
    QWidget window;
    QPointer<QWidget> editor = new QWidget(&window);
    QLineEdit *field = new QLineEdit(editor);
    QPushButton *closeEditor = new QPushButton(QStringLiteral("Close"), &window);
    TStatusLine *status = new TStatusLine(ZardozGlobal(), &window);

    WindowWithStatus()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(closeEditor);
        layout->addWidget(status);
        new QVBoxLayout(editor);
        editor->layout()->addWidget(field);
        QObject::connect(closeEditor, &QPushButton::clicked, [this] { delete editor.data(); });
        window.show();
        window.activateWindow();
        field->setFocus();
        QApplication::processEvents();
    }
};

// The user's input given while a command reports its progress: what would
// close or change what the command works on is held back; its Cancel, in the
// status line or the status window, reaches.
TEST(InputDuringCommands, DuringACommandOnlyItsCancelReaches)
{
    AppContext::instance().reset();
    installUiServices(std::make_unique<ScriptedUiServices>());
    QTemporaryDir dir;
    CreateZardoz(dir.filePath(QStringLiteral("err")), dir.filePath(QStringLiteral("log.txt")));
    const struct {
        const char *name;
        std::function<void(WindowWithStatus &)> input;
        bool reaches;  // the input reaches: it is a Cancel
    } cases[] = {
        {"a click closing the editor", [](WindowWithStatus &w) { QTest::mouseClick(w.closeEditor, Qt::LeftButton); },
         false},
        {"the window closed", [](WindowWithStatus &w) { CloseAsTheSystemDoes(w.window.windowHandle()); }, false},
        {"typing into the editor", [](WindowWithStatus &w) { QTest::keyClicks(w.field, QStringLiteral("abc")); },
         false},
        {"the answer to a question that work reporting meanwhile asks",
         [](WindowWithStatus &) {
             QDialog question;
             auto *yes = new QPushButton(QStringLiteral("Yes"), &question);
             QObject::connect(yes, &QPushButton::clicked, &question, &QDialog::accept);
             QTimer::singleShot(0, yes, [yes] { QTest::mouseClick(yes, Qt::LeftButton); });
             // Unanswered, the question would hold the command for ever.
             QTimer::singleShot(2000, &question, &QDialog::reject);
             EXPECT_EQ(question.exec(), QDialog::Accepted);
         },
         false},
        {"the status line's Cancel",
         [](WindowWithStatus &w) { QTest::mouseClick(w.status->CancelButton(), Qt::LeftButton); }, true},
        {"the status window's Cancel",
         [](WindowWithStatus &w) { QTest::mouseClick(w.status->StatusWindow()->CancelButton(), Qt::LeftButton); },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowWithStatus w;
        bool given = false;
        QTimer::singleShot(0, [&] {
            given = true;
            c.input(w);
        });
        // The command: reads its editor between reports of its progress.
        int editorSeen = 0;
        for (int step = 1; step <= 3; ++step) {
            ZardozProgress(step, 3);
            ZardozStatus(QStringLiteral("Reading step %1").arg(step));
            editorSeen += w.editor ? 1 : 0;
        }
        EXPECT_TRUE(given);
        EXPECT_EQ(editorSeen, 3) << "nothing is freed under the command";
        EXPECT_TRUE(w.window.isVisible());
        EXPECT_TRUE(w.field->text().isEmpty());
        EXPECT_EQ(ZardozCancelled(), c.reaches);
        ZardozClose();
    }
    AppContext::instance().reset();
}

}  // namespace
