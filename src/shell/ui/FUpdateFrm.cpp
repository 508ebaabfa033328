/*
 * Builds the update dialog and acts as the form that an update check fills in and shows. A caller
 * sets the folder, the date format and the two versions, then calls ShowModal, which applies the
 * final fonts and text and turns the dialog's result into mrOk or mrCancel. The format must be set
 * before the versions, because each version becomes label text at the moment it is set. Derived
 * classes supply the wording and the date settings.
 */
#include "shell/ui/FUpdateFrm.h"

#include "shell/ui/DialogEdits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TUpdateNotice::TUpdateNotice(const QString &folderCaption, int noticeFontIncrease, QWidget *parent)
    : QDialog(parent), m_fontIncrease(noticeFontIncrease)
{
    setWindowTitle(QStringLiteral("Update Notice"));
    lblNotice = new QLabel(QStringLiteral("A more recent version of this program is currently available."), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);

    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *Label1 = new QLabel(folderCaption, panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *folderRow = new QHBoxLayout;
    edtDownDir = new QLineEdit(panel);
    edtDownDir->setObjectName(QStringLiteral("edtDownDir"));
    auto *browse = new QToolButton(panel);
    browse->setText(QStringLiteral("..."));
    // The chooser is given the folder now in the edit; a cancelled or empty answer leaves the edit
    // as it was.
    connect(browse, &QToolButton::clicked, this, [this] {
        FolderRequest request;
        request.title = QStringLiteral("Select");
        request.folder = edtDownDir->text();
        const FileAnswer answer = uiServices().chooseFolder(request);
        if (answer.accepted && !answer.path.isEmpty())
            SetPathText(*edtDownDir, answer.path);
    });
    folderRow->addWidget(edtDownDir, 1);
    folderRow->addWidget(browse);
    panelLayout->addWidget(Label1);
    panelLayout->addLayout(folderRow);

    auto *versions = new QGridLayout;
    lblLocal = new QLabel(this);
    lblLocal->setObjectName(QStringLiteral("lblLocal"));
    lblWeb = new QLabel(this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    versions->addWidget(new QLabel(QStringLiteral("Currently installed version:"), this), 0, 0);
    versions->addWidget(lblLocal, 0, 1);
    versions->addWidget(new QLabel(QStringLiteral("Latest version on Halvorix web site:"), this), 1, 0);
    versions->addWidget(lblWeb, 1, 1);

    btnDownload = new QPushButton(QStringLiteral("&Download Free Update"), this);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    btnDownload->setDefault(true);
    btnSkip = new QPushButton(QStringLiteral("Skip"), this);
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    connect(btnDownload, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnSkip, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDownload);
    buttons->addWidget(btnSkip);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblNotice);
    layout->addWidget(panel);
    layout->addLayout(versions);
    // Added empty, between the version lines and the buttons, to hold the place: a derived
    // constructor runs after this one and its widgets still land above the buttons.
    m_body = new QVBoxLayout;
    layout->addLayout(m_body);
    layout->addLayout(buttons);
}

QString TUpdateNotice::GetDownloadFolder() const
{
    return edtDownDir->text();
}

void TUpdateNotice::SetDownloadFolder(const QString &value)
{
    SetPathText(*edtDownDir, value);
}

void TUpdateNotice::SetCurrentVersion(TDateTime value)
{
    // The whole part is the day and the fraction the time, so 45000.75 is kept as 45000.
    // DateSettings is pure virtual in this class, so the setter must not be called from this
    // class's constructor.
    m_local = double(Trunc(value));
    lblLocal->setText(FormatDateTime(fDateFormat, m_local, DateSettings()));
}

void TUpdateNotice::SetWebVersion(TDateTime value)
{
    m_web = double(Trunc(value));
    lblWeb->setText(FormatDateTime(fDateFormat, m_web, DateSettings()));
}

void TUpdateNotice::SetVersionDateFormat(const QString &format)
{
    fDateFormat = format;
}

void TUpdateNotice::PrepareShow()
{
    QFont notice = font();
    // Starts from the dialog's own font on each call, so a second call does not enlarge the notice
    // again. With a 9 point dialog font and an increase of 4 the notice gets 13 points.
    notice.setPointSize(notice.pointSize() + m_fontIncrease);
    notice.setBold(true);
    lblNotice->setFont(notice);
    QFont bold = font();
    bold.setBold(true);
    lblWeb->setFont(bold);
    // Only the year-first default format gets the wording that explains the order; with another
    // format the label keeps its text.
    if (fDateFormat == QStringLiteral("yyyy.m.d"))
        lblNotice->setText(NoticeWithDateOrder());
}

ModalResult TUpdateNotice::ShowModal()
{
    PrepareShow();
    // Esc and the window's close button end in reject, so they count as mrCancel just like Skip.
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

TUpdateForm::TUpdateForm(QWidget *parent) : TUpdateNotice(QStringLiteral("Folder For Installation File ..."), 3, parent)
{
    setObjectName(QStringLiteral("UpdateForm"));
}

QString TUpdateForm::NoticeWithDateOrder() const
{
    return QStringLiteral("A more recent version of this program is currently available (Y.M.D).");
}
