#include "support/FaultWarnings.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <array>

namespace {

// The beginnings (or, for the connection faults that name their sender
// first, the words) of the warnings Qt gives for these faults.
struct TFaultText {
    const char *Text;
    bool Anywhere;  // else at the start
};

constexpr std::array<TFaultText, 8> kFaultTexts{{
    {"QAction::event: Ambiguous shortcut overload", false},
    {"QObject::connect", false},
    {"No such signal", true},
    {"No such slot", true},
    {"QLayout: Attempting to add QLayout", false},
    {"QWidget::setLayout: Attempting to set QLayout", false},
    {"QLayout::addChildLayout:", false},
    {"QLayout::addChildWidget:", false},
}};

QtMessageHandler g_previous = nullptr;

void FailOnFaultWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previous)
        g_previous(type, context, message);
    if (type == QtWarningMsg && IsFaultWarning(message))
        ADD_FAILURE() << "Qt reported a fault: " << message.toStdString();
}

}  // namespace

bool IsFaultWarning(const QString &message)
{
    for (const TFaultText &fault : kFaultTexts) {
        const QString text = QString::fromLatin1(fault.Text);
        if (fault.Anywhere ? message.contains(text) : message.startsWith(text))
            return true;
    }
    return false;
}

void InstallFaultWarningHandler()
{
    g_previous = qInstallMessageHandler(FailOnFaultWarnings);
}
