#pragma once
// Checks shared by the tests of the lithology, description and fill bar
// dialogs.

#include "designer/ui/PropertyDialog.h"
#include "platform/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <QWidget>

// Whether the dialog's focus is on the control of that name (or on the edit
// inside it, as with an editable combo box).
inline bool FocusIsOn(const QWidget &dialog, const char *name)
{
    for (const QWidget *w = dialog.focusWidget(); w && w != &dialog; w = w->parentWidget())
        if (w->objectName() == QLatin1String(name))
            return true;
    return false;
}

// Apply is refused with a warning starting with the message, and the control
// named takes the focus.
inline void ExpectRefusal(ScriptedUiServices &ui, TPropertyDialog &dialog, const QString &message, const char *focus)
{
    ui.reply(MessageAnswer{mrOk});
    EXPECT_FALSE(dialog.Apply());
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().startsWith(message)) << ui.messages().back().toStdString();
    EXPECT_TRUE(FocusIsOn(dialog, focus)) << (dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString()
                                                                      : std::string("no focus"));
    EXPECT_FALSE(dialog.Applied());
}
