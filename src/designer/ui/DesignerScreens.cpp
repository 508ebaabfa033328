#include "designer/ui/DesignerScreens.h"

#include "design/ldBaseList.h"
#include "designer/ui/SnapShiftDlgs.h"
#include "designer/ui/VertLogDesign.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

}  // namespace

void DesignerScreens(const QString &samplesFolder, const std::function<void(QWidget &, const QString &)> &save)
{
    const QDir samples(samplesFolder);
    const QStringList designs = samples.entryList({QStringLiteral("*.LDFX8")}, QDir::Files, QDir::Name);
    for (const QString &design : designs) {
        TLogDesignVertFrm window;
        window.resize(1200, 820);
        window.show();
        window.OpenLogDesign(samples.filePath(design));
        // The body and the first header show beside the body's first columns, one of them selected.
        window.Set_Designer(dBody);
        if (!window.OList().IsEmpty()) {
            TldController &c = window.Controller();
            for (TldBase *item : window.OList())
                if (item->LocID == liBody) {
                    c.Selected->Add(item);
                    c.RepaintAll();
                    break;
                }
        }
        Settle();
        save(window, QStringLiteral("DesignWindow-") + QFileInfo(design).completeBaseName());
        if (design != designs.first())
            continue;
        // As the page of a 1366x768 screen (less its title bar and task bar)
        // holds it, with every section shown: each keeps a whole title.
        const auto showEvery = [&](bool every) {
            for (const TDesigner d : {dTitle, dHeader2, dFooter2})
                if (window.Part(d).ShowBox->isChecked() != every)
                    window.Part(d).ShowBox->click();
        };
        showEvery(true);
        window.resize(1110, 630);
        Settle();
        save(window, QStringLiteral("DesignWindow-EverySection-1366x768"));
        showEvery(false);
        window.resize(1200, 820);
        // The dialogs, opened from the first design.
        window.Set_Designer(dHeader1);
        window.SelectAll();
        window.ShiftSelected();
        Settle();
        if (QWidget *shift = window.LastShiftDialog()) {
            save(*shift, QStringLiteral("DesignWindow-Shift"));
            shift->close();
        }
        // The snap margin dialog as Set Snap Margin shows it.
        TSnapMarginFrm margin(window.Controller().UnitsToReal(DNA().SnapMargin), LengthUnitText(DNA().Inches), &window);
        margin.show();
        Settle();
        save(margin, QStringLiteral("DesignWindow-SnapMargin"));
    }
}
