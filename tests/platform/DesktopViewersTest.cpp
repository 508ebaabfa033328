// Whether the desktop has a program for a kind of file or address: desktop
// entries that name the type, the user's and the system's choices and
// removals, and programs that are not there.

#include "platform/DesktopViewers.h"

#include "support/FakeDesktop.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// Makes the missing parent folders and replaces an existing file. A failed ASSERT_TRUE leaves only
// this helper, not the calling test, which goes on without the file. The data is flushed when the
// QFile goes out of scope.
void WriteFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A file's kind comes from its extension whatever the case, an address's kind from its scheme. The
// drive letter of C:/ must not be taken for a scheme, and a name without an extension has no kind,
// which is an empty string.
TEST(DesktopViewers, TheKindOfAFileOrAnAddress)
{
    EXPECT_EQ(ViewerTypeOf(QStringLiteral("/logs/Well.pdf")), QStringLiteral("application/pdf"));
    EXPECT_EQ(ViewerTypeOf(QStringLiteral("C:/logs/WELL.PNG")), QStringLiteral("image/png"));
    EXPECT_EQ(ViewerTypeOf(QStringLiteral("https://help.example/index.htm")), QStringLiteral("x-scheme-handler/https"));
    EXPECT_TRUE(ViewerTypeOf(QStringLiteral("/logs/no-extension")).isEmpty());
}

TEST(DesktopViewers, AProgramCountsWhenItsEntryNamesTheTypeAndItIsThere)
{
    struct Case {
        const char *what;
        QByteArray entry;        // the desktop entry's lines
        QByteArray userChoices;  // the user's mimeapps.list
        bool hasViewer;
    };
    // The question is the same in each row, whether something shows a PDF, and only the two files
    // differ. An empty text means that its file is not written: the last row has a choice that
    // points to gone.desktop and no entry at all. The try-exec row names /bin/sh as its program,
    // so only the missing TryExec can turn it down.
    const Case cases[] = {
        {"an entry naming the type", "Exec=/bin/sh %f\nMimeType=application/pdf;\n", "", true},
        {"another type only", "Exec=/bin/sh %f\nMimeType=image/png;\n", "", false},
        {"its program missing", "Exec=/no/such/viewer %f\nMimeType=application/pdf;\n", "", false},
        {"its try-exec missing", "TryExec=no-such-viewer\nExec=/bin/sh\nMimeType=application/pdf;\n", "", false},
        {"a program found in the PATH", "Exec=sh %f\nMimeType=application/pdf;\n", "", true},
        {"hidden", "Hidden=true\nExec=/bin/sh %f\nMimeType=application/pdf;\n", "", false},
        {"removed by the user", "Exec=/bin/sh %f\nMimeType=application/pdf;\n",
         "[Removed Associations]\napplication/pdf=viewer.desktop;\n", false},
        {"chosen by the user without naming the type", "Exec=/bin/sh %f\n",
         "[Default Applications]\napplication/pdf=viewer.desktop;\n", true},
        {"chosen, but its entry is gone", "", "[Default Applications]\napplication/pdf=gone.desktop;\n", false},
    };
    for (const Case &c : cases) {
        // Made anew for each case, so that an entry or a choice of one row cannot answer for the
        // next.
        FakeDesktop desktop;
        if (!c.entry.isEmpty())
            WriteFile(desktop.path() + QStringLiteral("/data/applications/viewer.desktop"),
                      "[Desktop Entry]\nType=Application\nName=Viewer\n" + c.entry);
        if (!c.userChoices.isEmpty())
            WriteFile(desktop.path() + QStringLiteral("/config/mimeapps.list"), c.userChoices);
        EXPECT_EQ(HasViewerFor(QStringLiteral("/logs/Well.pdf")), c.hasViewer) << c.what;
    }
}

TEST(DesktopViewers, WhatIsToldWhenNoProgramShowsAKind)
{
    // The extension is told in lower case and runs from the last dot, so "BH 1.5.pdf" gives .pdf
    // and not .5.pdf. An address is named by its scheme.
    const struct {
        const char *target, *told;
    } cases[] = {
        {"/logs/Wells.XLSX", "No program on this computer is set up to open .xlsx files."},
        {"C:/logs/BH 1.5.pdf", "No program on this computer is set up to open .pdf files."},
        {"/logs/no-extension", "No program on this computer is set up to open files of this kind."},
        {"https://help.example/index.htm", "No program on this computer is set up to show https addresses."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NoProgramOpens(QString::fromUtf8(c.target)), QString::fromUtf8(c.told)) << c.target;
}

TEST(DesktopViewers, ABrowserIsAProgramForWebAddresses)
{
    FakeDesktop desktop;
    EXPECT_FALSE(HasViewerFor(QStringLiteral("https://help.example/index.htm")));
    desktop.InstallViewer(QStringLiteral("browser.desktop"), {QStringLiteral("x-scheme-handler/https")});
    EXPECT_TRUE(HasViewerFor(QStringLiteral("https://help.example/index.htm")));
    // The installed program names only the https type, so files still have no viewer.
    EXPECT_FALSE(HasViewerFor(QStringLiteral("/logs/Well.pdf")));
}

TEST(DesktopViewers, NothingIsShownWithoutAProgram)
{
    FakeDesktop desktop;
    EXPECT_EQ(ShowWithDesktop(QStringLiteral("/logs/Well.pdf")), TShowResult::NoViewer);
}

// The desktop's opener starts, then finds nothing that starts for the file:
// it says why on its error output and ends with a failure, which reaches
// the user; an opener that succeeds is not heard of again.
TEST(DesktopViewers, AnOpenerThatFailsAfterItStartedIsTold)
{
    struct Case {
        const char *what;
        QByteArray opener;  // the opener's script
        // Three outcomes are kept apart: nullopt when the callback must not run, an empty string
        // when it runs without a reason, and otherwise the text of the error output.
        std::optional<QString> told;
    };
    // The echo ends its text with a newline that the expected reason lacks, so the reason must
    // come trimmed. The last script kills its own shell, which ends without an exit code or any
    // output.
    const Case cases[] = {
        {"the viewer starts", "#!/bin/sh\nexit 0\n", std::nullopt},
        {"no method to open", "#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n",
         QStringLiteral("xdg-open: no method available for opening")},
        {"killed", "#!/bin/sh\nkill -9 $$\n", QString()},
    };
    const QByteArray path = qgetenv("PATH");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FakeDesktop desktop;
        // Without a program for PDF files the answer would be NoViewer, and the opener would not
        // be tried.
        desktop.InstallViewer(QStringLiteral("viewer.desktop"), {QStringLiteral("application/pdf")});
        QTemporaryDir bin;
        WriteFile(bin.filePath(QStringLiteral("xdg-open")), c.opener);
        QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The script's folder goes in front, so this xdg-open is found before one installed on the
        // machine, while other programs stay within reach.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        std::optional<QString> told;
        // Shown only says that the opener started, so it is expected even where the opener fails.
        // The failure comes later through the callback, while events run.
        EXPECT_EQ(ShowWithDesktop(QStringLiteral("/logs/Well.pdf"), [&](const QString &reason) { told = reason; }),
                  TShowResult::Shown);
        // An expected report ends the wait as soon as it comes. Its absence can't be waited for,
        // so the loop runs for 300 ms to give a wrong report time to arrive.
        if (c.told)
            EXPECT_TRUE(WaitFor([&] { return told.has_value(); }));
        else
            RunEventsFor(300);
        // Put back before the next round adds its own folder. The checks above are EXPECTs, which
        // do not return, so a failed one can't skip this.
        qputenv("PATH", path);
        EXPECT_EQ(told, c.told);
    }
    // A program that can't be started at all is told by the return value, so no callback is needed
    // here.
    EXPECT_FALSE(LaunchWatched(QStringLiteral("/no/such/opener"), {}, QStringLiteral("x.pdf"), {}));
}

}  // namespace
