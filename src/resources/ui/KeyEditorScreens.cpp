#include "resources/ui/KeyEditorScreens.h"

#include "resources/ui/Keydlg.h"

#include <QLineEdit>

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> KeyEditorScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("keyword-editor"), std::make_unique<TKeyEditDlg>());
    // A keyword typed into the find box, as the user narrows the list.
    auto found = std::make_unique<TKeyEditDlg>();
    found->edtSearch()->setText(QStringLiteral("Sand"));
    screens.emplace_back(QStringLiteral("keyword-editor-find"), std::move(found));
    return screens;
}
