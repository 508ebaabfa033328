#pragma once
// The objects the compiled-log tests build: a paged log with a title page,
// header and footer objects and primitives, one body column of every kind
// with data and settings that make it draw, and the drawing of every page of
// a log as a view shows them.

#include "log/LogTestSupport.h"
#include "log/QDBaseList.h"
#include "log/QDGraphics.h"

#include <memory>
#include <string>
#include <vector>

TFont MakeFont(const char *name, int points, TFontStyles style = {}, TColor color = clBlack);

// A paged log with a title page, header 1 and footer 1 on every page, and one
// object of every class that draws on its own.
void BuildLog(TQDBaseList &log);

// One body column of every kind, with data and settings that make it draw
// (keywords SAND, CLAY and upper; a reference elevation for the survey scale).
std::vector<std::unique_ptr<TQDBase>> EveryColumn();

// The log as a ".QDT8" stream, and a log read from one (a damaged stream
// raises the loader's exception).
QByteArray SaveToBytes(TQDBaseList &log);
void LoadFromBytes(TQDBaseList &log, const QByteArray &bytes);

// Draws every page of the log, stacked as a view shows them; the recording as text.
std::vector<std::string> DrawAllPages(TQDBaseList &log, int dpi);
// The same pages laid out by the header, drawing only the objects of the list.
std::vector<std::string> DrawAllPages(const TLVHeader &header, TQDBaseList &objects, int dpi);
