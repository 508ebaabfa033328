/*
 * Connects the update checker to its windows. AttachUpdateDialogs installs three callbacks on the
 * TUrlGrabber: one shows the notice of a newer version, one makes an update form, and one opens a
 * progress window. For the last, the checker receives a ProgressWindow, which forwards Refresh to
 * the dialog and removes the dialog when it is destroyed itself.
 */
#include "shell/ui/UpdateDialogs.h"

#include "platform/ui/DialogButtonRow.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "shell/ui/FUpdateFormHX.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TDownloadProgressDlg::TDownloadProgressDlg(TUrlGrabber &grabber, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgDownLoadProgress"));
    setWindowTitle(QStringLiteral("Download Progress"));
    Text = new QLabel(this);
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 100);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Gauge);
    layout->addWidget(NewDialogButtonRow(this, {{CancelButton, QDialogButtonBox::RejectRole}}));
    resize(420, sizeHint().height());
    // The lambda keeps a reference to the checker, so the checker must outlive this dialog. The
    // click only asks it to stop and does not close the window itself.
    connect(CancelButton, &QPushButton::clicked, this, [&grabber] { grabber.Stop(); });
}

namespace {

// The checker's hold on the progress window. The window may go first (with
// its parent), and the checker may drop it from the window's own Cancel.
class ProgressWindow : public IDownloadProgress {
public:
    explicit ProgressWindow(TDownloadProgressDlg *dialog) : m_dialog(dialog) {}
    ~ProgressWindow() override
    {
        if (m_dialog) {
            // deleteLater waits for the event loop, so hiding first takes the window away at once.
            m_dialog->hide();
            m_dialog->deleteLater();
        }
    }
    void Refresh(int percent, const QString &text) override
    {
        if (m_dialog)
            m_dialog->Refresh(percent, text);
    }

private:
    QPointer<TDownloadProgressDlg> m_dialog;
};

}  // namespace

void TDownloadProgressDlg::Refresh(int percent, const QString &text)
{
    Text->setText(text);
    // QProgressBar ignores a value outside the 0 to 100 range set in the constructor and keeps the
    // old one.
    Gauge->setValue(percent);
}

QString RevisionsPageUrl()
{
    return QStringLiteral("https://www.halvorix.example/quendal8/revisions.html");
}

void FoundNewerVersion(TUrlGrabber &grabber, bool &AContinue, const QString &DownDir, TDNA &dna, QWidget *parent)
{
    const QString sys = QStringLiteral("SYS"), key = QStringLiteral("CHECK_VERSION");
    TUpdateFormHX form(parent);
    form.cbAutoUpdate->setChecked(dna.QdINI->ReadBool(sys, key, true));
    form.ProgId = QStringLiteral("Quendal 8");
    form.NavigateRevisions(RevisionsPageUrl());
    grabber.ShowUpdateForm(form, AContinue, DownDir);
    // The choice is stored however the dialog ended, whatever AContinue says.
    dna.QdINI->WriteBool(sys, key, form.cbAutoUpdate->isChecked());
}

void AttachUpdateDialogs(TUrlGrabber &grabber, QWidget *mainWindow)
{
    grabber.OnFoundNewer = [](TUrlGrabber &sender, bool &AContinue, const QString &DownDir) {
        FoundNewerVersion(sender, AContinue, DownDir, DNA());
    };
    grabber.UpdateFormFactory = [] { return std::unique_ptr<IUpdateForm>(std::make_unique<TUpdateForm>()); };
    // mainWindow is captured as a bare pointer and used at each download, so it must still exist
    // then.
    grabber.ProgressFactory = [mainWindow](TUrlGrabber &sender) {
        auto *dialog = new TDownloadProgressDlg(sender, mainWindow);
        dialog->show();
        return std::unique_ptr<IDownloadProgress>(std::make_unique<ProgressWindow>(dialog));
    };
}
