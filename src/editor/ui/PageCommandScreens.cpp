/*
 * Builds editor windows filled with fixed sample data and returns them by screen name, ready to
 * show without opening a file. The text reports go through ShowTextList, and the naming questions
 * through TdlgEntName, set up by one local helper. The sample builders only feed the reports.
 * Ownership of each window passes to the returned list.
 */
#include "data/FieldData.h"
#include "data/QDDataModule.h"
#include "editor/PageCommands.h"
#include "editor/ui/EditorToolScreens.h"
#include "editor/ui/EntNameDlg.h"
#include "shell/ui/EditText.h"

#include <memory>
#include <tuple>

namespace {

TColumnStatistics SampleStatistics()
{
    TColumnStatistics stats;
    stats.Samples = 214;
    stats.Minimum = 12.75;
    stats.Maximum = 148.2;
    stats.Sum = 15874.31;
    // The mean is worked out from the two values above it, 15874.31 / 214 = about 74.18, so it
    // stays in step when either is edited.
    stats.Mean = stats.Sum / stats.Samples;
    stats.StandardDeviation = 27.4163;
    return stats;
}

// A data file and the template of a design that differ in a few tables.
QStringList SampleCheckReport()
{
    TQDDataModule data;
    TQDDataModule design;
    // GR and SP go into both modules; Caliper is only in the data and Resistivity only in the
    // design, so a table is absent on each side.
    for (const char *name : {"GR", "SP", "Caliper"})
        data.AddNewList(QString::fromLatin1(name), QStringLiteral("Logs"), qdPoint);
    for (const char *name : {"GR", "SP", "Resistivity"})
        design.AddNewList(QString::fromLatin1(name), QStringLiteral("Logs"), qdPoint);
    data.AddNewList(QStringLiteral("Lithology"), QString(), qdLithology);
    design.AddNewList(QStringLiteral("Lithology"), QString(), qdLithology);
    // The unnamed text table exists in both modules, but its single entry is Driller here and
    // Client in the design: a difference inside a table instead of between tables.
    data.AddNewList(QString(), QString(), qdText)
        ->AddData(std::make_unique<TEditData>(QStringLiteral("Default"), QStringLiteral("Driller"), QString(), 0));
    design.AddNewList(QString(), QString(), qdText)
        ->AddData(std::make_unique<TEditData>(QStringLiteral("Default"), QStringLiteral("Client"), QString(), 0));
    return CheckDataReport(data, design);
}

}  // namespace

TEditorScreenList PageCommandScreens(const QString &)
{
    TEditorScreenList screens;
    screens.emplace_back(QStringLiteral("column-statistics"),
                         std::unique_ptr<QWidget>(
                             ShowTextList(ColumnStatisticsLines(QStringLiteral("GR"), SampleStatistics()),
                                          QStringLiteral("'GR' Column Statistics"))));
    screens.emplace_back(QStringLiteral("check-data-against-design"),
                         std::unique_ptr<QWidget>(
                             ShowTextList(SampleCheckReport(), QStringLiteral("Check Data against LogDesign"))));

    // Captures the list by reference and appends to it, so screens keep the order of the calls.
    const auto question = [&](const QString &screen, const QString &name, const QString &label,
                              const QString &caption) {
        auto dialog = std::make_unique<TdlgEntName>();
        dialog->Setup(name, QString(), nullptr, nullptr, label, caption);
        screens.emplace_back(screen, std::move(dialog));
    };
    question(QStringLiteral("rename-data-page"), QStringLiteral("Point Data"), QStringLiteral("New Name"),
             QStringLiteral("Rename a Data Page"));
    // Every member naming, and the member a rename starts from.
    const std::tuple<const char *, TMemberNaming, const char *> namings[] = {{"edit-note", EntryNaming(qdNote),
                                                                              "Driller"},
                                                                             {"edit-text", EntryNaming(qdText),
                                                                              "Client"},
                                                                             {"column", ColumnNaming(qdPoint), "GR"}};
    // Each naming gives two screens: "column" becomes "add-column", opening with an empty name,
    // and "rename-column", opening with "GR".
    for (const auto &[screen, naming, member] : namings) {
        question(QStringLiteral("add-") + QLatin1String(screen), QString(), naming.Label, naming.AddCaption);
        question(QStringLiteral("rename-") + QLatin1String(screen), QString::fromLatin1(member), naming.Label,
                 naming.RenameCaption);
    }
    return screens;
}
