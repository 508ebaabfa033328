#pragma once
// The groups of item property dialogs, each putting its dialogs into the
// design model's table (RegisterDesignDialog) for the kinds it edits.
// RegisterPropertyDialogs calls them all at start-up.

void RegisterCurveDialogs();              // curve
void RegisterBargraphDialogs();           // bargraph, bargraph value
void RegisterCrossplotTadpoleDialogs();   // crossplot, tadpole, fracture
void RegisterLithologyDialogs();          // lithology, description, fill bar
void RegisterSymbolWellTextDialogs();     // symbol, percent, well, water level, text columns
void RegisterHeaderTextLegendDialogs();   // static and edit texts, notes, pattern and symbol legends
void RegisterHeaderGraphicLineDialogs();  // header graphics and value legend, body lines, scale bar, image column
