/*
 * Joins the window lists of three groups into one, moving each entry since its window has one
 * owner.
 */
#include "screens/AgsScreens.h"

TScreenList AgsScreens(const QString &samples, const QString &work)
{
    TScreenList screens;
    for (auto *group : {&AgsWizardScreens, &AgsViewerScreens, &AgsFieldMapScreens}) {
        for (auto &screen : group(samples, work))
            screens.push_back(std::move(screen));
    }
    return screens;
}
