/*
 * Tests whether any data column of a design would find rows in the loaded data, and words the
 * warning when none does. The interactive check repeats that test after each new choice of design
 * until it passes, the user keeps the design or the user cancels.
 */
#include "compile/DesignDataCheck.h"

#include "compile/LogSettingValues.h"
#include "design/ldBaseList.h"
#include "editor/DataTemplate.h"
#include "editor/PageCommands.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "shell/ZardozFrm.h"

QString DesignFindsNoDataWarning(const TQDDataModule &data, const TldBaseList &design, const QString &designFile,
                                 const QString &dataName)
{
    // The tables the design's columns draw from, as a template made from it holds them.
    TTmplt needs(true);
    needs.Process(design);
    int columns = 0;
    // Two cases give no warning: a column found data, or there were no columns to count. With 4
    // columns and none finding data, the warning names 4.
    if (ColumnsFindingData(data, *needs.BigMama, &columns) > 0 || columns == 0)
        return QString();
    const QString where = dataName.isEmpty() ? QStringLiteral("this file") : u'[' + dataName + u']';
    return Format(QStringLiteral("No column of the log design [%s] finds data in %s: the log would show %d "
                                 "empty column(s)."),
                  {ExtractFileName(designFile), where, columns});
}

bool DesignFindingDataChosen(const TQDDataModule &data, const QString &dataName, const TLogDesignChoice &design,
                             const std::function<QString()> &designFile, const std::function<bool()> &chooseAgain)
{
    for (;;) {
        const QString warning = DesignFindsNoDataWarning(data, design.Design(), designFile(), dataName);
        if (warning.isEmpty() || !ZardozConfirm(warning + QStringLiteral("\rChoose another design?")))
            return true;
        if (!chooseAgain())
            return false;
    }
}
