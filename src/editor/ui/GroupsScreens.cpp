/*
 * Builds a list of editor windows filled with fixed sample data, each stored under a text name.
 * Two entries are names-and-groups editors opened for different data kinds, one is the name dialog
 * and one the pattern percentage form. The windows are only constructed and filled here, never
 * run, and each unique_ptr is moved into the returned list, which then owns the window.
 */
#include "editor/ui/EditorToolScreens.h"
#include "editor/ui/EntNameDlg.h"
#include "editor/ui/GroupsDlg.h"
#include "editor/ui/PatPercFrm.h"

#include <QListWidget>

TEditorScreenList GroupsScreens(const QString &)
{
    TEditorScreenList screens;

    const std::vector<TGroupNames> wells = {
        {QStringLiteral("Chemistry"), {QStringLiteral("pH"), QStringLiteral("Chloride"), QStringLiteral("Nitrate")}},
        {QStringLiteral("Geophysics"), {QStringLiteral("Gamma"), QStringLiteral("Resistivity"), QStringLiteral("SP")}},
        {QStringLiteral("Strength"), {QStringLiteral("SPT N"), QStringLiteral("UCS")}},
    };
    auto columns = std::make_unique<TdlgGroups>();
    columns->SetDataType(qdPoint);
    // Index 1 puts Geophysics on the left; the right side takes the first other group, Chemistry.
    columns->Initialize(wells, 1);
    // Must follow Initialize, which fills the left list: item() returns null for a row that does
    // not exist.
    columns->lstSrc()->item(1)->setSelected(true);
    screens.emplace_back(QStringLiteral("names-and-groups-columns"), std::move(columns));

    const std::vector<TGroupNames> notes = {
        {QStringLiteral("Edit Text"), {QStringLiteral("Client"), QStringLiteral("Driller"), QStringLiteral("Rig")}},
        {QStringLiteral("Site"), {QStringLiteral("Location"), QStringLiteral("Permit")}},
    };
    auto entities = std::make_unique<TdlgGroups>();
    entities->SetDataType(qdText);
    entities->Initialize(notes, 0);
    screens.emplace_back(QStringLiteral("names-and-groups-entities"), std::move(entities));

    auto addName = std::make_unique<TdlgEntName>();
    const QStringList groups = {QStringLiteral("Chemistry"), QStringLiteral("Geophysics"), QStringLiteral("Strength")};
    addName->Setup(QStringLiteral("Sulphate"), QStringLiteral("Chemistry"), nullptr, &groups,
                   QStringLiteral("Column Name"), QStringLiteral("Add a Column"));
    screens.emplace_back(QStringLiteral("names-and-groups-add-column"), std::move(addName));

    auto percent = std::make_unique<TPatPercFrm>();
    for (const char *name : {"Sand", "Silt", "Clay", "Gravel"})
        percent->Changes.AddMember(QString::fromLatin1(name));
    // Goes in as a pending eaAdd change, unlike the four names above, which enter through
    // AddMember.
    percent->Changes.Add(QStringLiteral("Peat"), eaAdd);
    percent->SetCount();
    percent->SelectRow(2);
    screens.emplace_back(QStringLiteral("pattern-percentage-editor"), std::move(percent));
    return screens;
}
