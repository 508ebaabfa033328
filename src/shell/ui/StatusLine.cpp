#include "shell/ui/StatusLine.h"

#include "shell/ui/ZardozWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

TStatusLine::TStatusLine(TZardoz &core, QWidget *parent)
    : QWidget(parent), m_core(core), m_window(new TZardozWindow(core, parent)), m_text(new QLabel(this)),
      m_gauge(new QProgressBar(this)), m_cancel(new QToolButton(this))
{
    m_gauge->setRange(0, 100);
    m_gauge->setMaximumWidth(180);
    m_gauge->setTextVisible(false);
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setToolTip(QStringLiteral("Cancel the current operation."));
    connect(m_cancel, &QToolButton::clicked, this, [this] { m_core.CancelButtonClick(); });
    auto *details = new QToolButton(this);
    m_log = details;
    details->setText(QStringLiteral("Log..."));
    details->setToolTip(QStringLiteral("Show the status window with every message of this run."));
    details->setAutoRaise(true);
    connect(details, &QToolButton::clicked, this, &TStatusLine::ShowLog);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_gauge);
    layout->addWidget(m_cancel);
    layout->addWidget(details);
    m_gauge->hide();
    m_cancel->hide();
    // The status window made itself the view; this line stands in front of it.
    m_core.SetView(this);
}

TStatusLine::~TStatusLine()
{
    if (m_core.View() == this)
        m_core.SetView(m_window.data());
}

void TStatusLine::ShowStatus()
{
    // A status line alone tells of no work to follow or cancel: the gauge
    // and Cancel show with the first progress.
    m_window->ShowStatus();
}

void TStatusLine::AddLine(const QString &line)
{
    m_text->setText(line.trimmed());
    m_window->AddLine(line);
}

void TStatusLine::SetProgress(int percent)
{
    m_gauge->show();
    m_cancel->show();
    m_gauge->setValue(percent);
    m_window->SetProgress(percent);
}

void TStatusLine::SetCaption(const QString &caption)
{
    m_window->SetCaption(caption);
}

void TStatusLine::Clear()
{
    m_text->clear();
    m_gauge->setValue(0);
    // Nothing runs any more that the gauge could show or Cancel stop.
    m_gauge->hide();
    m_cancel->hide();
    m_window->Clear();
}

void TStatusLine::HideStatus()
{
    // The work the message told of has ended.
    m_text->clear();
    m_gauge->hide();
    m_cancel->hide();
    m_window->HideStatus();
}

void TStatusLine::SetFinished(bool finished)
{
    // Nothing runs any more that the line's gauge could show or Cancel stop.
    if (finished) {
        m_gauge->hide();
        m_cancel->hide();
    }
    m_window->SetFinished(finished);
}

void TStatusLine::SetBusyCursor(bool busy)
{
    m_window->SetBusyCursor(busy);
}

void TStatusLine::ProcessEvents()
{
    m_window->ProcessEventsLetting({m_cancel});
}

void TStatusLine::ShowLog()
{
    if (!m_cancel->isHidden()) {
        m_window->ShowStatus();
        return;
    }
    QFile file(m_core.Log_File_Path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(file.readAll()).split(u'\n');
    else
        lines << QStringLiteral("The log file [%1] cannot be read.").arg(m_core.Log_File_Path);
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    m_window->ShowReport(QStringLiteral("Log - ") + m_core.Log_File_Path, lines);
}

TZardozWindow *TStatusLine::StatusWindow() const
{
    return m_window.data();
}
