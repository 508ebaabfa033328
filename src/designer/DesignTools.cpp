#include "designer/DesignTools.h"

const std::vector<TDesignToolInfo> &DesignTools()
{
    static const std::vector<TDesignToolInfo> tools{{dtSelect, "Select_Action", "Select", "Select and edit"}};
    return tools;
}

const TDesignToolInfo &DesignToolInfo(TDesignTool tool)
{
    (void)tool;
    return DesignTools().front();
}

bool IsBodyTool(TDesignTool tool)
{
    return (tool >= dtLith && tool <= dtAquifer) || tool == dtFracture;
}

bool IsVerticalFollowTool(TDesignTool tool)
{
    return tool >= dtStatText && tool <= dtHistogram;
}

std::vector<std::optional<TDesignTool>> ToolBarLayout(TToolBar bar)
{
    (void)bar;
    return {dtSelect};
}

QString NewEntityName(TDesignTool tool, int number)
{
    (void)tool;
    (void)number;
    return {};
}

int NextItemNumber(const TldController &controller, TDesignTool tool)
{
    (void)controller;
    (void)tool;
    return 1;
}

std::unique_ptr<TldBase> CreateToolItem(TDesignTool tool, TldController &controller, TLocId section)
{
    (void)tool;
    (void)controller;
    (void)section;
    return nullptr;
}
