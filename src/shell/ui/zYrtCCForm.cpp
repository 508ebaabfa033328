/*
 * Shows an information window about a cloud service and opens its product page. The constructor
 * lays out a read-only text and two buttons; the text itself is filled in by the first showEvent.
 * Both the More Information button and a left click in the text end in btnMoreInfoClick, whose
 * flag decides whether the window closes as well.
 */
#include "shell/ui/zYrtCCForm.h"

#include "platform/FontFaces.h"
#include "platform/UiServices.h"
#include "shell/HXFiles_OS.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString CloudServiceText()
{
    // Our own text, written once as formatted text for the window.
    return QStringLiteral(
        "<div style=\"font-size:10pt\">"
        "<p><b>zYrt Cloud</b> collects borehole and well data in the field: depths, samples, lithology "
        "descriptions, water levels and photographs are recorded on a phone or tablet, even without a "
        "connection, and reach the project's cloud store as soon as one is available.</p>"
        "<p><b>zYrt Cloud Connect</b> brings those records into Quendal 8: the data editor reads a borehole "
        "of the cloud store straight into a data file, ready to be checked against a log design and compiled.</p>"
        "<p>The import needs the zYrt Cloud Connect component, which is not installed on this computer. "
        "Choose <i>More Information</i> to read how to obtain it.</p></div>");
}

TzYrtFrm::TzYrtFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("zYrtFrm"));
    setWindowTitle(QStringLiteral("zYrt Cloud Connect"));
    resize(631, 239);
    QFont font(MapFaceName(QStringLiteral("Segoe UI")));
    font.setPixelSize(16);
    setFont(font);

    RichEdit = new QTextBrowser(this);
    RichEdit->setReadOnly(true);
    // Links are not followed by the browser itself; eventFilter answers clicks in the text
    // instead.
    RichEdit->setOpenLinks(false);
    RichEdit->setAcceptDrops(false);
    RichEdit->setContextMenuPolicy(Qt::NoContextMenu);
    QFont textFont(MapFaceName(QStringLiteral("Tahoma")));
    textFont.setPixelSize(11);
    RichEdit->setFont(textFont);
    // Mouse events of a scroll area arrive at its viewport, so a filter on RichEdit would not see
    // them.
    RichEdit->viewport()->installEventFilter(this);

    btnMoreInfo = new QPushButton(QStringLiteral("More Information"), this);
    connect(btnMoreInfo, &QPushButton::clicked, this, [this] { btnMoreInfoClick(true); });
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });

    auto *pnlButton = new QHBoxLayout;
    pnlButton->addStretch(1);
    pnlButton->addWidget(btnMoreInfo);
    pnlButton->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit, 1);
    layout->addLayout(pnlButton);
}

void TzYrtFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog shown again keeps its fonts, its text and the place the user gave it.
    if (m_shown)
        return;
    m_shown = true;
    NormalizeFormFonts(this);
    RichEdit->setHtml(CloudServiceText());
    // Centred on the main window.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible()) {
            // Subtracting the dialog's own middle turns a centre into a corner: a main window of
            // 1000 by 800 at the origin has its centre at (499, 399), the 631 by 239 dialog at
            // (315, 119), so the dialog moves to (184, 280).
            move(widget->geometry().center() - rect().center());
            break;
        }
}

bool TzYrtFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichEdit->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        btnMoreInfoClick(false);
    // The click is only observed; the base result lets it go on to the text.
    return QDialog::eventFilter(watched, event);
}

void TzYrtFrm::btnMoreInfoClick(bool fromButton)
{
    ShellOpen(CloudProductPage);
    if (fromButton)
        done(mrOk);
}
