/*
 * Builds pictures of the data viewer from one small sample file: a described group, that group's
 * structure, a project block and the list of groups. Each viewer is filled from the sample's
 * single reader, sized, then moved into the list together with a share in the sample, so the
 * reader lives as long as a viewer does.
 */
#include "screens/AgsScreens.h"

#include "ags/ImportAGSReader.h"
#include "ags/ui/AGSDataViewer.h"
#include "screens/AgsScreenSample.h"

#include <QDir>

TScreenList AgsViewerScreens(const QString &, const QString &work)
{
    TScreenList screens;
    auto sample = std::make_shared<TAgsScreenSample>(QDir(work).filePath(QStringLiteral("viewer")));
    // Without an opened file there is no reader to use, so the list stays empty.
    if (!sample->Ok())
        return screens;
    TAGSReader &reader = *sample->Control().Reader;
    const auto keep = [&](std::unique_ptr<TfrmAGSDataViewer> viewer, const QString &name) {
        KeepSampleWith(*viewer, sample);
        screens.emplace_back(name, std::move(viewer));
    };

    if (sample->LoadGroup(QStringLiteral("GEOL"))) {
        auto geology = std::make_unique<TfrmAGSDataViewer>();
        geology->SetBlock(sample->GroupDescription(QStringLiteral("GEOL")), &reader.AgsBlock());
        geology->resize(820, 360);
        // The dictionary's structure of the group, as "View Structure" opens it.
        std::unique_ptr<TfrmAGSDataViewer> structure;
        // A failure here costs only the structure picture; the group's own is still kept. It has
        // to come before geology is moved away below.
        try {
            structure = geology->CreateStructureViewer();
            // A parent would delete the structure viewer too, while the list's unique_ptr already
            // owns it.
            structure->setParent(nullptr);
            structure->resize(800, 300);
        } catch (const std::exception &) {
            structure.reset();
        }
        keep(std::move(geology), QStringLiteral("AGSDataViewer-Group"));
        if (structure)
            keep(std::move(structure), QStringLiteral("AGSDataViewer-Structure"));
    }
    if (sample->LoadGroup(QStringLiteral("PROJ"))) {
        auto project = std::make_unique<TfrmAGSDataViewer>();
        project->SetBlockVert(sample->GroupDescription(QStringLiteral("PROJ")), &reader.AgsBlock());
        project->resize(560, 330);
        keep(std::move(project), QStringLiteral("AGSDataViewer-Project"));
    }
    auto groups = std::make_unique<TfrmAGSDataViewer>();
    groups->ShowAvailableBlocks(reader);
    groups->resize(460, 260);
    keep(std::move(groups), QStringLiteral("AGSDataViewer-Groups"));
    return screens;
}
