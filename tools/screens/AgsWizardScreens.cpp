/*
 * Produces pictures of the import wizard in its successive states: empty, with a file, with
 * proposed tables, with a template applied, and at its summary. Dictionaries and sample files are
 * put in place first, because the wizards read them. Each picture gets a freshly built wizard,
 * which is opened, turned to the wanted page and then handed over to the list, so no state carries
 * from one picture to the next.
 */
#include "screens/AgsScreens.h"

#include "samples/HarrowgateBridge.h"
#include "ags/AGSImportTableUnit.h"
#include "ags/AgsDictionaryBuilder.h"
#include "ags/AgsDm.h"
#include "ags/ui/AgsUnit1.h"
#include "ags/ui/FieldMapAGSFrame.h"
#include "shell/ui/DialogEdits.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

namespace {

// The sample named, from the shipped samples, or written into work when the
// samples have not been made with it yet.
QString SampleFile(const QString &samples, const QString &work, const QString &name,
                   const std::function<void(const QString &)> &write)
{
    const QString shipped = QDir(samples).filePath(name);
    if (QFileInfo::exists(shipped))
        return shipped;
    // Only reached when the shipped file is missing; mkpath also creates missing parent folders,
    // and write gets the full path to fill.
    QDir().mkpath(work);
    const QString written = QDir(work).filePath(name);
    write(written);
    return written;
}

// An empty name skips its step, so two empty names give the untouched wizard. The data file is
// opened before the template is applied to it.
std::unique_ptr<TdlgImportAGS> Wizard(const QString &agsFile, const QString &templateFile)
{
    auto wizard = std::make_unique<TdlgImportAGS>();
    wizard->show();
    if (!agsFile.isEmpty()) {
        wizard->edtFilename()->setText(agsFile);
        wizard->edtFilenameDialogExecute();
    }
    if (!templateFile.isEmpty()) {
        wizard->edtTemplateFile()->setText(templateFile);
        wizard->OpenFromTemplate(templateFile);
    }
    return wizard;
}

// The page of a group (its tab is named after it).
void ShowGroup(TdlgImportAGS &wizard, const QString &group)
{
    // Pages are found by object name, "ts" plus the group, so GEOL looks for "tsGEOL". With no
    // match the current page stays.
    for (int i = 0; i < wizard.pcWizard()->count(); ++i)
        if (wizard.pcWizard()->widget(i)->objectName() == QStringLiteral("ts") + group)
            wizard.pcWizard()->setCurrentIndex(i);
}

}  // namespace

TScreenList AgsWizardScreens(const QString &samples, const QString &work)
{
    // The sample's groups described, where no dictionary is installed.
    for (int edition : {3, 4}) {
        // The folder and the file name are joined as they are, with no separator added. A
        // dictionary already there is left alone.
        const QString dictionary = DNA().PrgData + AgsDictionaryFileName(edition);
        if (!QFileInfo::exists(dictionary))
            WriteAgsDictionary(dictionary, harrowgate::SampleDictionary(edition));
    }
    TScreenList screens;
    screens.emplace_back(QStringLiteral("ags-import-source-empty"), Wizard(QString(), QString()));

    // The QFile closes when the lambda ends, so the text is written out before a wizard opens the
    // path.
    const QString agsFile = SampleFile(samples, work, QStringLiteral("Harrowgate-Bridge.ags"), [](const QString &path) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(harrowgate::Ags4Text().toUtf8());
    });
    const QString templateFile =
        SampleFile(samples, work, QStringLiteral("Harrowgate-Bridge-Template.xml"),
                   [](const QString &path) { harrowgate::Template(true, QString())->SaveToFile(path); });

    auto source = Wizard(agsFile, QString());
    // Goes back to the first page, whichever one opening the file left in front.
    source->pcWizard()->setCurrentIndex(0);
    screens.emplace_back(QStringLiteral("ags-import-source-file"), std::move(source));

    // Without a template: the tables the wizard proposes.
    auto proposed = Wizard(agsFile, QString());
    ShowGroup(*proposed, QStringLiteral("ISPT"));
    screens.emplace_back(QStringLiteral("ags-import-group-proposed"), std::move(proposed));

    // From here on the template is given as well, so the pages show its mapping instead of the
    // proposal.
    auto location = Wizard(agsFile, templateFile);
    ShowGroup(*location, QStringLiteral("LOCA"));
    screens.emplace_back(QStringLiteral("ags-import-location"), std::move(location));

    auto group = Wizard(agsFile, templateFile);
    ShowGroup(*group, QStringLiteral("GEOL"));
    screens.emplace_back(QStringLiteral("ags-import-group-mapped"), std::move(group));

    auto summary = Wizard(agsFile, templateFile);
    // The summary is reached through its click handler, not by looking up a page name.
    summary->pmSummaryClick();
    screens.emplace_back(QStringLiteral("ags-import-summary"), std::move(summary));
    return screens;
}
