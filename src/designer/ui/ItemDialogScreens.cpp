/*
 * Turns item kinds into dialogs ready to be pictured. For each picture, DesignWithItem builds a
 * controller with a design and picks or creates the item, the maker wraps the item in a dialog,
 * and a ControllerKeeper hands the controller to that dialog. ItemDialogScreens runs the groups
 * one after another and joins their lists.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldItemClasses.h"
#include "designer/ui/PropertyDialog.h"
#include "platform/XmlDoc.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QTabWidget>

namespace {

// Keeps a design controller as long as the dialog that shows its item.
class ControllerKeeper : public QObject {
public:
    // As a child of the dialog, the keeper is deleted in the QObject base destructor, after the
    // dialog's own destructors have run. The item reference therefore stays valid throughout them.
    ControllerKeeper(std::unique_ptr<TldController> controller, QObject *owner)
        : QObject(owner), m_controller(std::move(controller))
    {
    }

private:
    std::unique_ptr<TldController> m_controller;
};

// A controller with the sample design loaded (or empty) and the item to show.
std::pair<std::unique_ptr<TldController>, TldBase *> DesignWithItem(DesignType kind, const QString &designFile,
                                                                    TLocId section, TRect location)
{
    auto controller = std::make_unique<TldController>();
    controller->SetSettingsSource(DesignSettingsFollowing(DNA()));
    if (!designFile.isEmpty()) {
        try {
            const XmlDoc doc = XmlDoc::fromFile(designFile);
            controller->OList->LoadFromXml(doc, controller.get());
            // Copies the sample's page size into DNA(), which is shared, so it stays in force for
            // dialogs built later until another sample is loaded.
            DNA().PageWidth = controller->OList->PageWidth;
            DNA().PageHeight = controller->OList->PageHeight;
        } catch (const std::exception &) {
            // No sample: the dialog shows a new item instead.
        }
    }
    // The first match in list order wins. Moving the controller only transfers the pointer to it,
    // so the item's address stays valid for the caller.
    for (TldBase *item : *controller->OList)
        if (item->ldID == kind)
            return {std::move(controller), item};
    std::unique_ptr<TldBase> made = CreateItemOfKind(kind, controller->OList.get(), controller.get(), section);
    if (!made)
        return {std::move(controller), nullptr};
    // Ownership passes from the unique_ptr to the design list, while the raw pointer is kept to
    // return.
    TldBase *item = made.release();
    item->Location = location;
    controller->OList->Add(item);
    return {std::move(controller), item};
}

}  // namespace

void AddItemDialogScreens(TScreenList &screens, const QString &stem, DesignType kind, const QString &designFile,
                          const TItemDialogMaker &make, TLocId section, TRect location)
{
    // The page count is known only once a dialog exists, so the loop has no limit of its own. Each
    // picture owns its dialog, so every page gets a new design, item and dialog. With three tabs
    // it runs for pages 0, 1 and 2, and stops there because 2 + 1 >= 3.
    for (int page = 0;; ++page) {
        auto [controller, item] = DesignWithItem(kind, designFile, section, location);
        if (!item)
            return;
        std::unique_ptr<TPropertyDialog> dialog = make(*item);
        if (!dialog)
            return;
        // Without the keeper the controller would be destroyed at the end of this pass, leaving
        // the dialog with a reference to a deleted item.
        new ControllerKeeper(std::move(controller), dialog.get());
        auto *pages = dialog->findChild<QTabWidget *>();
        if (!pages) {
            screens.emplace_back(stem, std::move(dialog));
            return;
        }
        const int count = pages->count();
        pages->setCurrentIndex(page);
        // Drops the shortcut mark and the spaces, so a tab "&Line Style" under the stem "Dlg"
        // gives "Dlg-LineStyle". tabText returns a copy, so the tab keeps its caption.
        QString caption = pages->tabText(page).remove(u'&').remove(u' ');
        screens.emplace_back(stem + u'-' + caption, std::move(dialog));
        if (page + 1 >= count)
            return;
    }
}

TScreenList ItemDialogScreens(const QString &samples)
{
    TScreenList all;
    // The order of this list is the order of the pictures. A new group has to be added here to be
    // shown.
    for (TScreenList (*group)(const QString &) :
         {&GraphColumnDialogScreens, &BargraphDialogScreens, &CrossplotTadpoleDialogScreens, &LithologyDialogScreens,
          &SymbolWellTextDialogScreens, &HeaderTextLegendDialogScreens, &HeaderGraphicLineDialogScreens}) {
        // The screens are moved because their unique_ptr cannot be copied.
        for (auto &screen : group(samples))
            all.push_back(std::move(screen));
    }
    return all;
}
