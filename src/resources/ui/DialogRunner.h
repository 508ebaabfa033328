#pragma once
// Runs the modal pickers of this folder. By default a dialog runs modally; a
// test (or a screenshot tool) installs a runner of its own that fills the open
// dialog and answers for the user, so no event loop ever blocks.

#include <QDialog>

#include <functional>

// Answers QDialog::Accepted or QDialog::Rejected for a dialog that is built,
// loaded and about to be shown.
using DialogRunner = std::function<int(QDialog &)>;

// Runs the dialog through the installed runner, or modally when none is.
int RunPickerDialog(QDialog &dialog);

// Installs a runner for as long as the guard lives, then restores the previous one.
class ScopedDialogRunner {
public:
    explicit ScopedDialogRunner(DialogRunner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner &) = delete;
    ScopedDialogRunner &operator=(const ScopedDialogRunner &) = delete;

private:
    DialogRunner m_previous;
};
