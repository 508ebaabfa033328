#include "shell/ui/ZardozWindow.h"

#include "platform/ui/DialogButtonRow.h"
#include "platform/ui/OnlyCancelReaches.h"
#include "platform/ui/ScreenFit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

TZardozWindow::TZardozWindow(TZardoz &core, QWidget *parent)
    : QWidget(parent, Qt::Window), m_core(core), m_memo(new QPlainTextEdit(this)), m_gauge(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(m_core.Caption());
    resize(736, 354);
    m_memo->setReadOnly(true);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_gauge->setRange(0, 100);
    m_gauge->setValue(m_core.Progress());
    m_gauge->setToolTip(QStringLiteral("This graph shows how much of the current operation has been completed."));
    // Escape presses the button at once, whatever it reads. Not as the
    // button's own shortcut: each new text replaces that with the text's
    // mnemonic, and it clicks only when its press animation ends.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, m_cancel, &QPushButton::click);
    // While a run goes on the button stops it; after the run it closes the
    // window that reports what the run told.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_report) {
            EndReport();
            hide();
        } else if (m_core.Finished())
            m_core.FormClose();
        else
            m_core.CancelButtonClick();
    });
    SetFinished(m_core.Finished());

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_gauge, 1);
    bottom->addWidget(NewDialogButtonRow(this, {{m_cancel, QDialogButtonBox::RejectRole}}));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(bottom);
    for (const QString &line : m_core.Lines())
        m_memo->appendPlainText(line);
    m_core.SetView(this);
}

TZardozWindow::~TZardozWindow()
{
    if (m_busy)
        QApplication::restoreOverrideCursor();
    if (m_core.View() == this)
        m_core.SetView(nullptr);
}

void TZardozWindow::ShowStatus()
{
    const bool opening = !m_placed;
    m_placed = true;
    if (opening)
        PlaceOverOwner();
    show();
    // Once shown, its frame is known: the whole of it stays on the screen.
    KeepInsideAvailableArea(*this);
    raise();
}

void TZardozWindow::PlaceOverOwner()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect over;
    if (owner && owner->isVisible())
        over = owner->frameGeometry();
    else if (const QScreen *screen = this->screen())
        over = screen->availableGeometry();
    if (over.isValid())
        move(over.center() - QPoint(width() / 2, height() / 2));
    KeepInsideAvailableArea(*this);
}

void TZardozWindow::SetFinished(bool finished)
{
    EndReport();
    m_cancel->setText(finished ? QStringLiteral("Close") : QStringLiteral("Cancel"));
    m_cancel->setToolTip(finished ? QStringLiteral("Close this window.")
                                  : QStringLiteral("Click here to cancel the current operation."));
    m_gauge->setVisible(!finished);
}

void TZardozWindow::ShowReport(const QString &caption, const QStringList &lines)
{
    m_report = true;
    setWindowTitle(caption);
    m_memo->setPlainText(lines.join(u'\n'));
    m_cancel->setText(QStringLiteral("Close"));
    m_cancel->setToolTip(QStringLiteral("Close this window."));
    m_gauge->setVisible(false);
    ShowStatus();
}

void TZardozWindow::EndReport()
{
    if (!m_report)
        return;
    m_report = false;
    setWindowTitle(m_core.Caption());
    m_memo->clear();
    for (const QString &line : m_core.Lines())
        m_memo->appendPlainText(line);
    m_gauge->setValue(m_core.Progress());
    SetFinished(m_core.Finished());
}

void TZardozWindow::AddLine(const QString &line)
{
    // The core holds the line already: the window takes all of its lines.
    if (m_report) {
        EndReport();
        return;
    }
    m_memo->appendPlainText(line);
}

void TZardozWindow::SetProgress(int percent)
{
    EndReport();
    m_gauge->setValue(percent);
}

void TZardozWindow::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void TZardozWindow::Clear()
{
    m_report = false;
    setWindowTitle(m_core.Caption());
    m_gauge->setValue(0);
    m_memo->clear();
}

void TZardozWindow::HideStatus()
{
    hide();
}

void TZardozWindow::SetBusyCursor(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TZardozWindow::ProcessEvents()
{
    ProcessEventsLetting({});
}

void TZardozWindow::ProcessEventsLetting(std::vector<QWidget *> cancels)
{
    // The command goes on as soon as this returns: what is pending is
    // served, but of the user's input only what reaches this window (its
    // Cancel) and the command's other Cancels.
    cancels.push_back(this);
    const TOnlyCancelReaches gate(std::move(cancels));
    QApplication::processEvents();
}

void TZardozWindow::closeEvent(QCloseEvent *event)
{
    // The window is never freed by closing: it clears and hides.
    event->ignore();
    if (m_report) {
        EndReport();
        hide();
        return;
    }
    m_core.FormClose();
}
