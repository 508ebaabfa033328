/*
 * Makes one filled example of each column tool dialog and returns them as named screens, without
 * running any of them. The dialogs share one sample grid, and several take their starting values
 * from the settings in DNA(), so those are written before the matching Load. Choices that Load
 * would overwrite are set on the controls after it.
 */
#include "editor/ui/EditorToolScreens.h"

#include "shell/ui/DialogEdits.h"
#include "editor/StringGrid.h"
#include "editor/ui/ColumnToolDlgs.h"
#include "editor/ui/ResampleDlg.h"
#include "shell/QdDna.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// A small gamma-ray and resistivity log every 0.5 m, the current cell on the
// gamma ray. The resample dialog reads it when OK is pressed, so it lives as
// long as the program.
const TStringGrid &SampleLog()
{
    // Built on the first call and shared by later ones. The data rows run from 1 to 8, below the
    // titles in row 0: row 1 is at depth 12.5 and row 8 at 16, while the gamma ray cycles through
    // 47, 54 and 40.
    static const std::unique_ptr<TStringGrid> grid = [] {
        auto log = std::make_unique<TStringGrid>();
        log->SetColCount(3);
        log->SetRowCount(9);
        const char *titles[] = {"Depth", "Gamma Ray", "Resistivity"};
        for (int col = 0; col < 3; ++col)
            log->SetCell(col, 0, QString::fromLatin1(titles[col]));
        for (int row = 1; row < 9; ++row) {
            log->SetCell(0, row, QString::number(12 + 0.5 * row));
            log->SetCell(1, row, QString::number(40 + 7 * (row % 3)));
            log->SetCell(2, row, QString::number(18.5 - row));
        }
        log->SetCurrent({1, 3});
        return log;
    }();
    return *grid;
}

}  // namespace

TEditorScreenList ColumnToolScreens(const QString &)
{
    TEditorScreenList screens;
    const TStringGrid &log = SampleLog();

    // These settings stay changed after the function returns; nothing here puts the former values
    // back.
    DNA().OperatorIndex = moMultiply;
    DNA().MathDecimals = 2;
    DNA().Constant = 0.3048;
    for (bool useConstant : {true, false}) {
        auto math = std::make_unique<TdlgColMath>(useConstant);
        math->Load(log);
        // Load puts the result on the current column, 1, so the Resistivity column is picked
        // afterwards.
        math->cmbColOut()->setCurrentIndex(2);
        screens.emplace_back(useConstant ? QStringLiteral("column-math-constant")
                                         : QStringLiteral("column-math-column"),
                             std::move(math));
    }

    auto fill = std::make_unique<TdlgFillDepth>();
    fill->Load({0, 150, 5, 0}, QStringLiteral("Depth"));
    // Typed as text to replace the interval of 5 that Load has just shown.
    fill->edtInterval()->setText(QStringLiteral("0.5"));
    fill->edtDecimal()->setValue(1);
    screens.emplace_back(QStringLiteral("fill-depth-column"), std::move(fill));

    DNA().FilterLow = true;
    DNA().FilterLowValue = 0;
    DNA().FilterHigh = true;
    DNA().FilterHighValue = 150;
    auto filter = std::make_unique<TdlgFilter>();
    filter->Load(log);
    screens.emplace_back(QStringLiteral("filter-values"), std::move(filter));

    auto smooth = std::make_unique<TdlgSmooth>();
    smooth->Load(log);
    smooth->cmbFilter()->setCurrentIndex(1);
    smooth->cmbOut()->setCurrentIndex(2);
    smooth->edtDecimals()->setValue(1);
    screens.emplace_back(QStringLiteral("smooth-curve-data"), std::move(smooth));

    auto resample = std::make_unique<TdlgResample>(log, false);
    resample->Load();
    resample->edtInterval()->setText(QStringLiteral("0.25"));
    resample->rbClosest()->setChecked(true);
    screens.emplace_back(QStringLiteral("resample-data"), std::move(resample));
    return screens;
}
