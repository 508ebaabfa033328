#pragma once
// Checks shared by the tests of the lithology, description and fill bar
// dialogs.

#include "CompiledColumnDrawing.h"

#include "designer/ui/PropertyDialog.h"
#include "log/QDBaseList.h"
#include "support/ScriptedUiServices.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <memory>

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
    EXPECT_TRUE(FocusIsOn(dialog, focus))
        << (dialog.focusWidget() ? dialog.focusWidget()->objectName().toStdString() : std::string("no focus"));
    EXPECT_FALSE(dialog.Applied());
}

// The body of a compiled log from depth 0 to base on one page, every object
// drawn on a recording canvas at 96 pixels per inch.
inline std::unique_ptr<RecordingDraw> DrawBodyPage(TQDBaseList &log, double base)
{
    return DrawOnePage(0.0, base, [&log](TQDDraw &draw) {
        for (int i = 0; i < log.Count(); ++i)
            log.Items(i)->Draw(draw);
    });
}
