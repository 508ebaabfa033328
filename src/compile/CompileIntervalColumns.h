#pragma once
// Compiling the body columns of intervals, texts, patterns and pictures: fill
// bars, pattern percentages, symbols, point, interval and vertical texts,
// horizontal lines, well construction, water levels, pictures and the plain
// vertical body line. (The lithology columns have a unit of their own.)
//
// A picture column completes picture file names without a folder with the
// project folder, in the data items too, and embeds the pictures in the
// compiled log when the design asks for it.

#include <QString>

// The file a picture row names: a name without a folder lies in the project
// folder; a name stored on another machine is looked for as ResolveStoredPath
// finds it.
QString PictureFileOf(const QString &StoredName, const QString &ProjectFolder);
