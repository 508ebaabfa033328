/*
 * Drives the update dialogs without a user and checks what they show and what they leave behind.
 * ShowModal blocks until the dialog closes, so each test queues its clicks and edits first and
 * they run inside the dialog's own event loop. The main window's notice is reached through
 * FoundNewerVersion, which also passes the choices on to the grabber and the settings. The
 * progress dialog is never shown; it is refreshed and clicked directly against a running download.
 */
#include "shell/ui/FUpdateFormHX.h"
#include "shell/ui/FUpdateFrm.h"
#include "shell/ui/UpdateDialogs.h"

#include "FakeSecretStore.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Presses a button of the dialog once it runs, after `before`.
void pressWhenShown(QDialog &dialog, QPushButton *button, std::function<void()> before = {})
{
    // A zero timer fires only once an event loop runs, here the one inside ShowModal, so this must
    // be called before it. With the dialog as context the call is dropped if the dialog is
    // destroyed first.
    QTimer::singleShot(0, &dialog, [button, before] {
        // Calling an empty std::function would throw, and most callers pass no step.
        if (before)
            before();
        button->click();
    });
}

TEST(UpdateNotice, ShowsDatesFolderAndAnswer)
{
    TUpdateForm form;
    IUpdateForm &notice = form;
    // The added 0.75 is a time of 18:00 on the same day; the label must show the date alone.
    notice.SetCurrentVersion(EncodeDate(2016, 1, 1) + 0.75);
    notice.SetWebVersion(EncodeDate(2017, 3, 16));
    notice.SetDownloadFolder(QStringLiteral("/home/ann/Downloads"));
    pressWhenShown(form, form.btnDownload, [&] { form.edtDownDir->setText(QStringLiteral("/tmp/q8")); });
    EXPECT_EQ(notice.ShowModal(), mrOk);
    EXPECT_EQ(form.lblLocal->text(), QStringLiteral("2016.1.1"));
    EXPECT_EQ(form.lblWeb->text(), QStringLiteral("2017.3.16"));
    EXPECT_EQ(form.lblNotice->text(),
              QStringLiteral("A more recent version of this program is currently available (Y.M.D)."));
    EXPECT_TRUE(form.lblNotice->font().bold());
    EXPECT_EQ(notice.GetDownloadFolder(), QStringLiteral("/tmp/q8"));

    // The earlier timer fired once and is spent, so showing the same form again needs a new press.
    pressWhenShown(form, form.btnSkip);
    EXPECT_EQ(notice.ShowModal(), mrCancel);

    // Another date format keeps the plain notice.
    TUpdateForm other;
    other.SetVersionDateFormat(QStringLiteral("yyyy-mm-dd"));
    other.SetWebVersion(EncodeDate(2017, 3, 16));
    pressWhenShown(other, other.btnSkip);
    other.ShowModal();
    EXPECT_EQ(other.lblWeb->text(), QStringLiteral("2017-03-16"));
    EXPECT_EQ(other.lblNotice->text(), QStringLiteral("A more recent version of this program is currently available."));
}

class IdleTransfer : public TUrlTransfer {
public:
    void Abort() override {}
};
class NoTransport : public TUrlTransport {
public:
    std::unique_ptr<TUrlTransfer> Get(const TTransferRequest &) override { return std::make_unique<IdleTransfer>(); }
};

TEST(UpdateNotice, MainWindowNoticeKeepsTheStartupCheckSetting)
{
    TestHome home;
    DNA().QdINI->WriteBool(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), true);
    TUrlGrabber grabber(std::make_unique<NoTransport>());
    grabber.SetExecDate(EncodeDate(2016, 1, 1));
    bool go = true;
    // FoundNewerVersion creates its dialog itself, so the queued step has to look it up as the
    // active modal window.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TUpdateFormHX *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->cbAutoUpdate->isChecked());
        EXPECT_EQ(form->lblNotice->text(),
                  QStringLiteral("A more recent version of Quendal 8 is currently available (Y.M.D)."));
        form->cbAutoUpdate->setChecked(false);
        form->edtDownDir->setText(QStringLiteral("/srv/q8"));
        form->btnSkip->click();
    });
    FoundNewerVersion(grabber, go, QStringLiteral("/home/ann"), DNA());
    // Skip declines the download, yet the folder and the checkbox changed in the dialog are still
    // kept.
    EXPECT_FALSE(go);
    EXPECT_EQ(grabber.DownloadFolder, QStringLiteral("/srv/q8"));
    // The default is true, so only a stored false passes; a key that was never written would fail.
    EXPECT_FALSE(DNA().QdINI->ReadBool(QStringLiteral("SYS"), QStringLiteral("CHECK_VERSION"), true));
}

TEST(DownloadProgress, CancelStopsTheDownload)
{
    TestHome home;
    TUrlGrabber grabber(std::make_unique<NoTransport>());
    grabber.Connected = [] { return true; };
    grabber.DownloadFolder = home.path();
    grabber.DownloadAFile(QStringLiteral("QD8WebHelp.zip"), QStringLiteral("https://help.example/QD8WebHelp.zip"),
                          QString());
    // Without a download known to be running, the check after the click would prove nothing.
    ASSERT_TRUE(grabber.IsRunning());
    TDownloadProgressDlg dialog(grabber, nullptr);
    dialog.Refresh(42, QStringLiteral("Downloading file: QD8WebHelp.zip"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Download Progress"));
    EXPECT_EQ(dialog.Gauge->value(), 42);
    EXPECT_EQ(dialog.Text->text(), QStringLiteral("Downloading file: QD8WebHelp.zip"));
    dialog.CancelButton->click();
    EXPECT_FALSE(grabber.IsRunning());
    EXPECT_EQ(grabber.State(), gsIdle);
}

}  // namespace
