#pragma once
// Bringing a data file up to date with a design: what the design's template
// names and the data lacks is added, empty; nothing is changed or removed.

class TQDDataModule;

// For each table of the template, in order: a table of the same name that
// suits its kind is looked up in data, and an empty one added when there is
// none. For edit-text and note tables, every template entry whose field name
// (ignoring case) the data's table lacks is added with its group, name and
// text and the order 0. True when anything was added.
bool MergeTemplateInto(TQDDataModule &data, const TQDDataModule &tmpl);
