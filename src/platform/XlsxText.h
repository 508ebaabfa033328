#pragma once
// The text rules of workbook cells. The file format cannot carry control
// characters in XML, so it writes them as "_xHHHH_" (the UTF-16 code unit in
// hex); a literal text of that shape is itself escaped by writing its "_" as
// "_x005F_". A cell holds at most 32,767 characters as written, escapes
// counted.

#include <QString>

#include <string>
#include <string_view>

// The cell text of the file's UTF-8 text: escapes replaced by their
// characters (a lone surrogate by U+FFFD), whole however long.
std::string XlDecodeCellText(std::string_view utf8);

// The UTF-8 text to write for a cell: control characters (but tab and line
// feed) and literal escape shapes escaped.
std::string XlEncodeCellText(std::string_view utf8);

// The text cut where its escaped form reaches the cell's length limit, never
// inside a character; unchanged when it fits.
std::string XlClipCellText(std::string utf8);
