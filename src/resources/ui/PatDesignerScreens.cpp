#include "resources/ui/PatDesignerScreens.h"

#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "resources/ui/PatDesigner.h"
#include "resources/ui/PatOptionsDlg.h"

namespace {

// A pattern of the program's library with the primitives of its left half selected.
std::unique_ptr<QWidget> DesignerScreen()
{
    TPatternList &library = GetPatternList();
    const int number = std::min(5, library.Count() - 1);
    auto form = std::make_unique<TDesignerFrm>();
    if (number >= 1)
        form->SetPattern(library, number);
    form->SelectIn(Rect(0, PatternDesignSize, PatternDesignSize / 2, 0), false);
    return form;
}

// The options of a filled ellipse, 3.00 by 2.00 (in hundreds of units).
std::unique_ptr<QWidget> OptionsScreen()
{
    static TPattern owner;
    owner.Clear();
    auto *ellipse = static_cast<TPatCircle *>(owner.Add(std::make_unique<TPatCircle>(&owner)));
    ellipse->AddPoint({400, 500});
    ellipse->AddPoint({700, 700});
    ellipse->FillStyle = bsSolid;
    return std::make_unique<TPatGxOptionsFrm>(*ellipse, nullptr);
}

}  // namespace

std::vector<PatDesignerScreen> PatDesignerScreens()
{
    return {{QStringLiteral("PatternDesigner"), DesignerScreen}, {QStringLiteral("PatternOptions"), OptionsScreen}};
}
