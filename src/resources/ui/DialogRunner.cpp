/*
 * One runner shared by the whole program decides how a picker dialog gets its answer; guards swap
 * it in and out, so nested guards must end in reverse order.
 */
#include "resources/ui/DialogRunner.h"

#include <utility>

namespace {

DialogRunner &InstalledRunner()
{
    static DialogRunner runner;
    return runner;
}

}  // namespace

int RunPickerDialog(QDialog &dialog)
{
    if (const DialogRunner &runner = InstalledRunner())
        return runner(dialog);
    return dialog.exec();
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner runner)
    : m_previous(std::exchange(InstalledRunner(), std::move(runner)))
{
}

ScopedDialogRunner::~ScopedDialogRunner()
{
    InstalledRunner() = std::move(m_previous);
}
