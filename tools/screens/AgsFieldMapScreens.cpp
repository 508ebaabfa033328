/*
 * Builds three pages with the AGS field mapping frame: the location group, the geology group
 * untouched, and the geology group after Lithology was picked. All use one shared sample, which
 * each page holds on to after the function has returned.
 */
#include "screens/AgsScreens.h"

#include "screens/AgsScreenSample.h"
#include "ags/ui/FieldMapAGSFrame.h"

#include <QComboBox>
#include <QDir>
#include <QWidget>

namespace {

// The frame of one group on a page of its own, as the import dialog shows it.
std::unique_ptr<QWidget> FramePage(const std::shared_ptr<TAgsScreenSample> &sample, const QString &group,
                                   const std::function<void(TfrAGSFieldMap &)> &then = {})
{
    auto page = std::make_unique<QWidget>();
    page->resize(860, 400);
    KeepSampleWith(*page, sample);
    // The page is the parent and deletes the frame.
    auto *frame = new TfrAGSFieldMap(page.get());
    frame->setObjectName(QStringLiteral("fmp") + group);
    frame->cbQdDataType()->addItems(TAgsScreenSample::OfferedKinds());
    frame->ConnectFrame(&sample->Control(), group, sample->GroupDescription(group), QString());
    // Runs after the frame is connected, so the step acts on a filled frame.
    if (then)
        then(*frame);
    return page;
}

}  // namespace

TScreenList AgsFieldMapScreens(const QString &, const QString &work)
{
    TScreenList screens;
    auto sample = std::make_shared<TAgsScreenSample>(QDir(work).filePath(QStringLiteral("fieldmap")));
    // Without a usable sample the list is returned empty.
    if (!sample->Ok())
        return screens;
    screens.emplace_back(QStringLiteral("FieldMapAGSFrame-Location"), FramePage(sample, QStringLiteral("LOCA")));
    screens.emplace_back(QStringLiteral("FieldMapAGSFrame-Unmapped"), FramePage(sample, QStringLiteral("GEOL")));
    screens.emplace_back(QStringLiteral("FieldMapAGSFrame-Lithology"),
                         FramePage(sample, QStringLiteral("GEOL"), [](TfrAGSFieldMap &frame) {
                             const int lithology = frame.cbQdDataType()->findText(QStringLiteral("Lithology"));
                             frame.cbQdDataType()->setCurrentIndex(lithology);
                             // Called by hand because no drop-down list opens and closes here to
                             // trigger it.
                             frame.cbQdDataTypeCloseUp();
                         }));
    return screens;
}
