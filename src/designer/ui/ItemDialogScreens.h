#pragma once
// The item property dialogs for the screenshot tool: each dialog on an item
// of a shipped sample design (or a new item of its kind when no sample holds
// one), one picture per page of a dialog with pages. The design lives as
// long as the dialog that shows its item.

#include "design/ldTypes.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TPropertyDialog;
class TldBase;

using TScreenList = std::vector<std::pair<QString, std::unique_ptr<QWidget>>>;
using TItemDialogMaker = std::function<std::unique_ptr<TPropertyDialog>(TldBase &item)>;

// Adds the pictures of one dialog: the first item of the kind in the design
// file (a shipped sample, "<samples>/DeepWell1.LDFX8"), or, with an empty
// path or none of the kind in it, a new item of the kind at the location in
// the section.
// A dialog with a page control gives one picture per page, "stem-Page".
void AddItemDialogScreens(TScreenList &screens, const QString &stem, DesignType kind, const QString &designFile,
                          const TItemDialogMaker &make, TLocId section = liBody, TRect location = {250, 0, 1750, 0});

// The pictures of every group of item dialogs, each from its own unit;
// samples is the folder of the shipped sample designs.
TScreenList GraphColumnDialogScreens(const QString &samples);       // curve (with the curve symbol dialog)
TScreenList BargraphDialogScreens(const QString &samples);          // bargraph, bargraph value
TScreenList CrossplotTadpoleDialogScreens(const QString &samples);  // crossplot, fill style picker, tadpole, fracture
TScreenList LithologyDialogScreens(const QString &samples);         // lithology, description, fill bar
TScreenList SymbolWellTextDialogScreens(const QString &samples);    // symbol, percent, well, water level, text columns
TScreenList HeaderTextLegendDialogScreens(const QString &samples);  // header texts, notes, pattern and symbol legends
TScreenList
HeaderGraphicLineDialogScreens(const QString &samples);  // header graphics, body lines, scale bar, image column

// All of them, in the order above.
TScreenList ItemDialogScreens(const QString &samples);
