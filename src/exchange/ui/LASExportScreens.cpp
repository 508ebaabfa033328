#include "exchange/ui/ExchangeScreens.h"

#include "shell/ui/DialogEdits.h"
#include "data/DataLoader.h"
#include "data/QDDataModule.h"
#include "exchange/ui/FLASExportDlg.h"

#include <QDir>
#include <QTabWidget>

TScreenList LasExportScreens(const QString &samples, const QString &work)
{
    std::unique_ptr<TQDDataModule> loaded;
    if (!LoadDataFile(QDir(samples).filePath(QStringLiteral("Kestrel-1.ldat8")), loaded) || !loaded)
        return {};
    const std::shared_ptr<TQDDataModule> module(std::move(loaded));

    static const char *const pages[] = {"File", "Depth", "Curves", "WellInformation", "Parameters"};
    TScreenList screens;
    for (int page = 0; page < int(std::size(pages)); ++page) {
        auto wizard = std::make_unique<TLASExportFrm>();
        wizard->TheList = module.get();
        // The wizard borrows the module; the last wizard to go frees it.
        QObject::connect(wizard.get(), &QObject::destroyed, [module] {});
        wizard->edtLASName->setText(QDir(work).filePath(QStringLiteral("Kestrel-1.las")));
        // Shown here so the page chosen is not reset by the first showing.
        wizard->show();
        wizard->pcWizard->setCurrentIndex(page);
        screens.emplace_back(QStringLiteral("LasExport-") + QLatin1String(pages[page]), std::move(wizard));
    }
    return screens;
}
