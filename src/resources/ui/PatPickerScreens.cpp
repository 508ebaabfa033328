/*
 * Builds two pattern pickers and one import window with fixed sample values and returns them
 * unshown, each paired with a file stem, the caller owning the widgets. The pickers keep a
 * reference to the list from GetPatternList(), so that list must outlive them. Qt needs a
 * QApplication before the first widget exists, which CreateWidgetApplication supplies.
 */
#include "resources/ui/PatPickerScreens.h"

#include "platform/Compat.h"
#include "resources/PatternXML.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/PatternImportX.h"

#include <QApplication>
#include <QLineEdit>

namespace {

std::unique_ptr<QWidget> PickerScreen(const Pattern_Rec &pattern, QSize size, bool browse)
{
    auto picker = std::make_unique<TPatPickerFrm>(GetPatternList());
    picker->LoadPattern(pattern);
    picker->SetBrowse(browse);
    picker->resize(size);
    return picker;
}

std::unique_ptr<QWidget> ImportScreen()
{
    auto dialog = std::make_unique<TImportPatternsXFrm>();
    dialog->SetRange(TPatternImportRange{5, 12, 66, QString()});
    // Must follow SetRange, which clears the file edit and ignores the range's own FileName.
    dialog->FileNameEdit()->setText(GetPatternList().Filename);
    return dialog;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> PatPickerScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("PatternPicker"),
                         PickerScreen(MakePatternRec(7, 3.0, RGB(255, 236, 150), RGB(120, 60, 0), 1), {620, 470},
                                      false));
    // A small window with a choice far down: the grid scrolls it into view.
    screens.emplace_back(QStringLiteral("PatternPicker-Browse"),
                         PickerScreen(MakePatternRec(58, 2.0, clWhite, clNavy, 2), {520, 400}, true));
    screens.emplace_back(QStringLiteral("ImportPatterns"), ImportScreen());
    return screens;
}

// QApplication holds on to argc by reference and to argv, so both must outlive the returned
// object.
std::unique_ptr<QCoreApplication> CreateWidgetApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
