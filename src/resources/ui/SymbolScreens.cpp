/*
 * Builds two symbol dialogs and one symbol editor on the same library and returns them hidden,
 * each paired with a fixed name. The helpers fill the widgets completely, so the caller receives
 * ownership of finished windows.
 */
#include "resources/ui/SymbolScreens.h"

#include "resources/ui/SymEd.h"
#include "resources/ui/SymFrm.h"

namespace {

std::unique_ptr<QWidget> SymbolDialogScreen(const QString &symbolFile, const QString &symbolText, bool intervals)
{
    auto dialog = std::make_unique<TSymbolDialog>();
    dialog->SetSymFile(symbolFile);
    dialog->SetShowRaster(intervals);
    dialog->SetShowColor(true);
    dialog->LoadSymbolFile();
    TSymbolRec symbol;
    symbol.SetSymbol(symbolText, u'/');
    dialog->SetSymbol(symbol);
    // Prepare builds what showing the window would otherwise build, such as the interval picker.
    // It has to follow SetShowRaster, and without it the dialog would be incomplete, as it is not
    // shown here.
    dialog->Prepare();
    return dialog;
}

std::unique_ptr<QWidget> SymbolEditorScreen(const QString &symbolFile, int number)
{
    auto editor = std::make_unique<TSymbolEditorForm>();
    editor->Load(symbolFile, number);
    return editor;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> SymbolScreens(const QString &symbolFile)
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("symbol-dialog-vector"),
                         SymbolDialogScreen(symbolFile, QStringLiteral("14/128"), false));
    screens.emplace_back(QStringLiteral("symbol-dialog-interval"),
                         SymbolDialogScreen(symbolFile, QStringLiteral("B/7/255/16777215/Y"), true));
    screens.emplace_back(QStringLiteral("symbol-editor"), SymbolEditorScreen(symbolFile, 14));
    return screens;
}
