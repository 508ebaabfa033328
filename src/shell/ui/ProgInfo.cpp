/*
 * Builds and runs the About box: program name and build date on the left, contact lines, links and
 * buttons on the right. The runner of the diagnostic report lives in the application context and
 * is set through SetDiagReportRunner. That has to happen before the form is constructed, because
 * the constructor decides there whether the button is enabled. The program picture is loaded only
 * when the form is first shown, and the box works without it.
 */
#include "shell/ui/ProgInfo.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/MailTo.h"
#include "shell/QdDna.h"
#include "shell/ui/Quendal_Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>

namespace {

// An empty runner means that no diagnostic report is available.
struct DiagReportHook {
    TDiagReportRunner runner;
};

// Returns a reference into the context, so that SetDiagReportRunner writes the same object the
// form reads.
DiagReportHook &diagHook()
{
    return AppContext::instance().service<DiagReportHook>();
}

// The date is that of the executable, with month names from the local format settings and a
// two-digit day. The revision line and the crash reporter line both use it and so agree.
QString BuildDateText()
{
    return FormatDateTime(QStringLiteral("mmmm dd, yyyy"), DNA().Executable_Date, LocalFormatSettings());
}

QLabel *contactLine(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The link target is only "#", and the label does not open links itself, so the caller must
// connect linkActivated to give it an effect. The shown text is escaped, while caption goes into
// the rich text as it is.
QLabel *linkLine(QWidget *parent, const QString &caption, const QString &shown)
{
    auto *label = new QLabel(QStringLiteral("%1 <a href=\"#\">%2</a>").arg(caption, shown.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

void SetDiagReportRunner(TDiagReportRunner runner)
{
    diagHook().runner = std::move(runner);
}

QString RevisionDateText()
{
    return QStringLiteral("Last Revised: ") + BuildDateText() + QStringLiteral(" - 64 bit");
}

TProgInfoForm::TProgInfoForm(QWidget *parent) : QDialog(parent), IconFile(QuendalIconFile(TQuendalIcon::Program))
{
    setObjectName(QStringLiteral("ProgInfoForm"));
    setWindowTitle(QStringLiteral("About"));
    // Naming the flags one by one leaves out the context help button and the minimize and maximize
    // buttons. The fixed-size hint gives the window a frame on Windows that fits setFixedSize
    // below.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(705, 388);

    auto *left = new QFrame(this);
    left->setFrameShape(QFrame::StyledPanel);
    left->setFixedWidth(300);
    ProgramIcon = new QLabel(left);
    ProgramIcon->setFixedSize(48, 48);
    ProgramIcon->setScaledContents(true);
    lblProgramName = new QLabel(QStringLiteral("Quendal 8"), left);
    lblProgramName->setAlignment(Qt::AlignCenter);
    lblProgramName->setWordWrap(true);
    QFont nameFont = lblProgramName->font();
    nameFont.setPointSizeF(nameFont.pointSizeF() * 2);
    nameFont.setBold(true);
    lblProgramName->setFont(nameFont);
    lblRevisionDate = new QLabel(RevisionDateText(), left);
    lblRevisionDate->setAlignment(Qt::AlignCenter);
    lblRevisionDate->setWordWrap(true);
    lblCrashReporter = new QLabel(QStringLiteral("Crash reporter built ") + BuildDateText(), left);
    lblCrashReporter->setAlignment(Qt::AlignCenter);
    lblCrashReporter->setWordWrap(true);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->addSpacing(12);
    leftLayout->addWidget(ProgramIcon, 0, Qt::AlignHCenter);
    leftLayout->addWidget(lblProgramName, 1);
    leftLayout->addWidget(lblRevisionDate);
    leftLayout->addWidget(lblCrashReporter);

    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    QLabel *company = contactLine(right, QStringLiteral("Halvorix Geoscience Software"));
    QFont companyFont = company->font();
    companyFont.setBold(true);
    company->setFont(companyFont);
    rightLayout->addWidget(company);
    for (const char *line : {"1200 Example Road, Suite 4", "Springfield, ST 00000", "", "Telephone: +1 555 010 0100",
                             "Fax: +1 555 010 0101"})
        rightLayout->addWidget(contactLine(right, QString::fromLatin1(line)));
    lblEmail = linkLine(right, QStringLiteral("E-mail:"), MakerSupportMail);
    lblEmail->setToolTip(QStringLiteral("Write to technical support"));
    // The lambda drops the link target that the signal carries; it is just "#", and the handler
    // knows its own address.
    connect(lblEmail, &QLabel::linkActivated, this, [this] { lblEmailClick(); });
    lblWeb = linkLine(right, QStringLiteral("Web:"), QStringLiteral("www.halvorix.example"));
    lblWeb->setToolTip(QStringLiteral("Visit the web site"));
    connect(lblWeb, &QLabel::linkActivated, this, [this] { WebButtonClick(); });
    rightLayout->addWidget(lblEmail);
    rightLayout->addWidget(lblWeb);
    rightLayout->addStretch(1);

    DiagButton = new QPushButton(QStringLiteral("&Diagnostic Report"), this);
    DiagButton->setToolTip(QStringLiteral("Display a diagnostic report."));
    // Decided once, at construction: a runner set while the box is open does not enable the
    // button.
    DiagButton->setEnabled(bool(diagHook().runner));
    connect(DiagButton, &QPushButton::clicked, this, [this] { DiagButtonClick(); });
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setDefault(true);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DiagButton);
    buttons->addStretch(1);
    // The row starts without a parent; adding the layout to rightLayout below makes right the
    // parent of the row and of the buttons.
    buttons->addWidget(NewDialogButtonRow(nullptr, {{OkButton, QDialogButtonBox::AcceptRole}}));
    rightLayout->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left);
    layout->addWidget(right, 1);
}

void TProgInfoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Set before FormShow, whose error message runs its own event loop, so a show event
        // arriving meanwhile cannot start it again. Later shows skip the loading and so do not
        // repeat the message.
        m_shown = true;
        FormShow();
    }
}

void TProgInfoForm::FormShow()
{
    // A missing file gives an empty icon, whose pixmap is null, so it ends in the same branch as a
    // file without a usable picture.
    const QIcon icon = QFileInfo::exists(IconFile) ? QIcon(IconFile) : QIcon();
    // The size is in logical pixels: at a device ratio of 2 the icon is asked for 96 by 96 real
    // pixels, which keeps it sharp in the 48 by 48 label.
    const QPixmap picture = icon.pixmap(QSize(48, 48), devicePixelRatio());
    if (picture.isNull()) {
        // The box still opens, without its picture.
        uiServices().message(MessageKind::Error, QString(),
                             IconFile + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOENT)));
        return;
    }
    ProgramIcon->setPixmap(picture);
}

void TProgInfoForm::DiagButtonClick()
{
    // Works on a copy, so replacing the runner while a report is running does not destroy the
    // function being executed.
    if (const TDiagReportRunner runner = diagHook().runner)
        runner(QString(), true);
}

void TProgInfoForm::lblEmailClick()
{
    SendMail(MakerSupportMail, QStringLiteral("Quendal 8"), QString());
}

void TProgInfoForm::WebButtonClick()
{
    ShellOpen(MakerWebSite);
}

void ShowAbout()
{
    TProgInfoForm form(QApplication::activeWindow());
    form.lblProgramName->setText(QStringLiteral("Quendal 8"));
    // Centres the box on the area free of task bars; the fixed size makes its rectangle valid
    // before it is shown. With 1920 by 1040 free pixels from the origin, the centre 959, 519 less
    // 352, 193 puts the corner at 607, 326.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.exec();
}
