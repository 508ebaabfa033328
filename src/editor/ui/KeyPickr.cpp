/*
 * Creates the shared picker without a parent and never deletes it, so references stay valid until
 * exit.
 */
#include "editor/ui/KeyPickr.h"

TfrmKeySelect::TfrmKeySelect(QWidget *parent) : QDialog(parent) {}

TfrmKeySelect::~TfrmKeySelect() = default;

void TfrmKeySelect::Display(const QString &keyword)
{
    (void)keyword;
}

TfrmKeySelect &SharedKeywordPicker()
{
    static TfrmKeySelect *picker = new TfrmKeySelect;
    return *picker;
}
