/*
 * Builds three windows filled with sample content and pairs each with a name. The table holds
 * functions rather than widgets, so a window comes into being when its entry's build is called,
 * and the caller owns the result.
 */
#include "resources/ui/RichTextScreens.h"

#include "resources/ui/FPatIndex.h"
#include "resources/ui/MoveRangeDlg.h"
#include "resources/ui/RichDialog.h"

#include <QTextCursor>
#include <QTextEdit>

namespace {

// Mixes bold, italic, underline, sub- and superscript, strike-out, colours and a second font, so
// one picture covers many formats.
const char *const kSampleNote = "<b>Kestrel-1</b> core description<br>"
                                "Grey <i>silty</i> <u>sandstone</u>, fining upward; CaCO<sub>3</sub> cement, "
                                "porosity 12 m<sup>3</sup>/m<sup>3</sup><br>"
                                "<font color=\"#C00000\">Gas show</font> at 1108.25 m, <del>dry</del> "
                                "<font face=\"Courier New\" color=\"#0000C0\">see log 2</font><br>";

std::unique_ptr<QWidget> RichDialogScreen()
{
    auto dialog = std::make_unique<TfrmRichDialog>();
    dialog->SetMeasurement(rmMillimeters);
    dialog->LoadFormattedText(QString::fromUtf8(kSampleNote), dialog->width());
    // A few words selected, as while formatting them.
    QTextCursor cursor = dialog->RichEdit()->textCursor();
    // With the line break counted as one position, 26 characters, the break and "Grey " put 32 at
    // the start of "silty"; KeepAnchor then extends the selection to its end at 37.
    cursor.setPosition(32);
    cursor.setPosition(37, QTextCursor::KeepAnchor);
    dialog->RichEdit()->setTextCursor(cursor);
    return dialog;
}

std::unique_ptr<QWidget> PatIndexScreen()
{
    auto form = std::make_unique<TPatIndexFrm>();
    form->SetSymbolMode(true);
    return form;
}

std::unique_ptr<QWidget> MoveRangeScreen()
{
    auto form = std::make_unique<TMoveRangeFrm>();
    form->SetMode(mrmImport);
    form->SetRange(TSymbolRange{QString(), 101, 120, 301});
    return form;
}

}  // namespace

std::vector<RichTextScreen> RichTextScreens()
{
    return {
        {QStringLiteral("TextEditor"), RichDialogScreen},
        {QStringLiteral("SymbolIndex"), PatIndexScreen},
        {QStringLiteral("ImportSymbols"), MoveRangeScreen},
    };
}
