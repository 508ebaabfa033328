/*
 * Builds the settings dialogs on the sample files and hands each back under a file stem. The log
 * settings come first because loading the design also writes its page size into the shared DNA(),
 * from which the page setup dialog is then filled. Several dialogs take objects by reference, so
 * those objects are released to a handler on the dialog's destroyed signal and need no other
 * owner.
 */
#include "compile/ui/SettingsScreens.h"

#include "compile/Btc8Batch.h"
#include "compile/LogSettingValues.h"
#include "compile/ui/BatEditD.h"
#include "compile/ui/BatchDlg.h"
#include "compile/ui/LogSettingFrm.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "designer/ui/PageSetupDlg.h"
#include "shell/DateFilter.h"

#include <QCheckBox>
#include <QDir>

namespace {

// The log settings dialog with the design list, choice and filter it
// borrows, which go with it.
std::unique_ptr<QWidget> LogSettings(bool expanded)
{
    auto design = std::make_unique<TldBaseList>(true);
    try {
        // If loading throws, the two page size assignments are skipped and DNA() keeps the size it
        // had.
        design->LoadFromXMLFile(DNA().DesignFile);
        DNA().PageWidth = design->PageWidth;
        DNA().PageHeight = design->PageHeight;
    } catch (const std::exception &) {
        // The dialog shows without a design.
    }
    auto choice = std::make_unique<TLogDesignChoice>(*design);
    auto filter = std::make_unique<TTimeDateFilter>(DNA());
    auto dialog = std::make_unique<TLogSettingFrm>(0.0, 40.0, 0.5, 38.25, *choice, *filter, false);
    if (expanded) {
        dialog->MoreCb->setChecked(true);
        dialog->FilterPageCb->setChecked(true);
    }
    // QObject emits destroyed from its own destructor, after the dialog's destructor has run, so
    // the borrowed objects outlive all of the dialog's own code.
    QObject::connect(dialog.get(), &QObject::destroyed,
                     [d = design.release(), c = choice.release(), f = filter.release()] {
                         // The choice was built on the design, so it goes before it.
                         delete c;
                         delete d;
                         delete f;
                     });
    return dialog;
}

std::unique_ptr<TBtc8Rec> SampleEntry(const QString &samples, const QString &data, const QString &design)
{
    auto entry = std::make_unique<TBtc8Rec>(QDir(samples).filePath(data));
    entry->DesignName = QDir(samples).filePath(design);
    // As the entry dialog makes it: the log runs over the data's depths.
    std::unique_ptr<TQDDataModule> module;
    // When the data file can't be loaded the entry is still returned, with the depths it was
    // constructed with.
    if (LoadDataFile(entry->DataName, module) && module)
        entry->TakeDepthsOf(*module);
    entry->Actions.Include(baSave);
    entry->Actions.Include(baPdf);
    return entry;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> SettingsScreens(const QString &samples)
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("LogSettings"), LogSettings(false));
    screens.emplace_back(QStringLiteral("LogSettings-More"), LogSettings(true));

    auto pageSetup = std::make_unique<TPageSetupDlg>();
    pageSetup->SetPageSize(DNA().PageWidth, DNA().PageHeight);
    screens.emplace_back(QStringLiteral("PageSetup"), std::move(pageSetup));

    // The batch dialog keeps its list beside it.
    auto list = std::make_unique<TBtc8List>();
    list->Add(SampleEntry(samples, QStringLiteral("MW-3.ldat8"), QStringLiteral("Lithology1.LDFX8")));
    list->Add(SampleEntry(samples, QStringLiteral("GB-12.ldat8"), QStringLiteral("Geotechnical1.LDFX8")));
    list->Filename = QDir(samples).filePath(QStringLiteral("Samples.btc8"));
    auto batch = std::make_unique<TBatchFrm>(*list);
    batch->FillGrid();
    batch->ShowFileName(list->Filename);
    auto entry = std::make_unique<TBatEditFrm>();
    // The entry is taken from the list before the release below, which leaves the pointer null.
    entry->SetData(list->Items(0));
    QObject::connect(batch.get(), &QObject::destroyed, [l = list.release()] { delete l; });
    screens.emplace_back(QStringLiteral("BatchCompile"), std::move(batch));
    screens.emplace_back(QStringLiteral("BatchEditor"), std::move(entry));
    return screens;
}
