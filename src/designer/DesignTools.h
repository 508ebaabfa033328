#pragma once
// The design window's tools as a table: each tool's action name, caption,
// hint, the tool bar it stands on, the kind of item it makes and the prefix
// of the new item's name; the two tool bars' layouts; and making the item of
// a tool with its default name.

#include "design/ldBaseObj.h"
#include "design/ldTypes.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

enum class TToolBar { Both, Header, Body };

// When an item drawn with a tool joins the design: at once, without a dialog;
// once its property dialog was applied (a dialog closed without Apply drops
// it); or once its dialog has been shown, applied or not.
enum class TJoinsDesign { AtOnce, WhenApplied, AfterDialog };

struct TDesignToolInfo {
    TDesignTool Tool = dtSelect;
    const char *Action = "";
    const char *Caption = "";
    const char *Hint = "";
    TToolBar Bar = TToolBar::Both;
    DesignType Kind = ldUnknown;  // ldUnknown for dtSelect
    const char *NamePrefix = "";  // empty: the new item gets no name
    TJoinsDesign Joins = TJoinsDesign::WhenApplied;
};

// Every tool in TDesignTool order.
const std::vector<TDesignToolInfo> &DesignTools();
const TDesignToolInfo &DesignToolInfo(TDesignTool tool);

// The tools that draw body columns (the drawing cursor goes on the body).
bool IsBodyTool(TDesignTool tool);
// The tools whose vertical coordinate follows the mouse and the grid.
bool IsVerticalFollowTool(TDesignTool tool);

// A tool bar, top to bottom; dtSelect first; std::nullopt marks a separator.
std::vector<std::optional<TDesignTool>> ToolBarLayout(TToolBar bar);

// The default name of a new item: the tool's prefix and the number, or empty.
QString NewEntityName(TDesignTool tool, int number);
// The number of a new item's name: the lowest number above the item count
// that no item of the design already uses with the tool's prefix.
int NextItemNumber(const TldController &controller, TDesignTool tool);

// A new item of the tool's kind on the section (not yet in the design list),
// named as above (a cross plot also names its two curves). Raises
// "Undefined CreateNewEntity Error" for dtSelect.
std::unique_ptr<TldBase> CreateToolItem(TDesignTool tool, TldController &controller, TLocId section);
