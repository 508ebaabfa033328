#pragma once
// The sixteen custom colours of the colour dialog, kept in one small text file
// that every colour dialog of every run shares, so a colour mixed once stays
// at hand.
//
// The file holds "Name=Value" lines with CR LF ends: the names "ColorA" to
// "ColorP", each value the colour ($00BBGGRR) in six or more hexadecimal
// digits. A missing or unreadable entry leaves that custom colour unset.

#include "platform/Compat.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

constexpr int CustomColorCount = 16;

struct TCustomColors {
    std::array<std::optional<TColor>, CustomColorCount> Colors;

    friend bool operator==(const TCustomColors &, const TCustomColors &) = default;
};

// "ColorA" .. "ColorP" for index 0 .. 15.
QString CustomColorName(int index);

// The file: "Halvorix/CustColor.txt" in the user's local application data.
QString CustomColorsPath();

// The file's text and back. Names are matched without regard to case; lines
// that are not a known name with a plain RGB hexadecimal value are skipped.
TCustomColors ParseCustomColors(const QByteArray &text);
QByteArray FormatCustomColors(const TCustomColors &colors);

// Nothing when the file does not exist or cannot be read.
std::optional<TCustomColors> LoadCustomColors(const QString &path);
// Creates the folder when needed and replaces the file as a whole, so a failed
// write keeps the previous list. Raises Exception on failure.
void SaveCustomColors(const QString &path, const TCustomColors &colors);
