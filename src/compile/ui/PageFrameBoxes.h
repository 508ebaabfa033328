#pragma once
// The header and footer boxes of the first, middle and last pages, whose
// indexes are the header and footer types: every dialog that has them reads
// them into its page-frame settings and shows those settings the same way.

#include "shell/SettingGroups.h"

#include <array>

class QComboBox;

struct TPageFrameBoxes {
    std::array<QComboBox *, 3> Headers;  // of the first, middle and last page
    std::array<QComboBox *, 3> Footers;
};

TPageFrameSettings ReadPageFrame(const TPageFrameBoxes &boxes);
void ShowPageFrame(const TPageFrameBoxes &boxes, const TPageFrameSettings &frame);
