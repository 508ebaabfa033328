/*
 * Builds one sample of the pattern choice window, filled with two unlike patterns for the same
 * keyword so that there is something to choose between. Neither path argument is used.
 */
#include "projectdb/ui/ProjectDbScreens.h"

#include "projectdb/ui/QDPatternCompare.h"

#include <QCheckBox>
#include <QPushButton>

TScreenList ChoosePatternScreens(const QString &, const QString &)
{
    // The window as a lithology write asks about a keyword whose patterns differ.
    auto form = std::make_unique<TfrmChoosePattern>();
    form->pnlButton()->hide();
    form->SetCaption(QStringLiteral("Choose which value to use for: \"Lithology\""));
    form->btnUseQD()->setText(QStringLiteral("Replace with the Quendal pattern"));
    form->SetKeywordName(QStringLiteral("Sandy Clay"));
    // Place 1 gets pattern 12 and place 2 pattern 5, in different colours.
    form->ShowPattern(MakePatternRec(12, 3.0, 0xA0E0FF, 0x204060, 1), 1);
    form->ShowPattern(MakePatternRec(5, 2.0, 0xFFFFFF, 0x000000, 1), 2);
    TScreenList screens;
    screens.emplace_back(QStringLiteral("choose-pattern"), std::move(form));
    return screens;
}
