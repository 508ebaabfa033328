#pragma once
// The data editor's small dialogs, each built with sample content, for the
// screenshot tool: the keyword picker, the rows dialog in its four
// personalities, the date dialog, the raster log calibrator and its clipping
// question.

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

// (file stem, widget) pairs; the widgets are built and filled, not shown.
// pictureFolder receives the sample scan the calibrator shows.
std::vector<std::pair<QString, std::unique_ptr<QWidget>>> EditorDlgScreens(const QString &pictureFolder);
