#pragma once
// The data template of a log design: an empty data module holding exactly the
// tables (and edit-text and note entries) that the design's items draw. The new
// data file from a design, the update of a data file from a design and the
// check of a data file against a design all start from it.

#include "data/DataDefs.h"

#include <QString>

class TldBaseList;
class TQDDataModule;

class TTmplt {
public:
    // A template with an empty module whose depths are the settings' start and
    // end depth. With OwnsBigMama false the caller takes the module over (a data
    // editor page keeps it); with true the template frees it.
    explicit TTmplt(bool OwnsBigMama);
    ~TTmplt();
    TTmplt(const TTmplt &) = delete;
    TTmplt &operator=(const TTmplt &) = delete;

    // Adds the tables of every item of the design, in the design's own order,
    // whatever the item's section. Items naming the same table of the same kind
    // give one table.
    void Process(const TldBaseList &bList);

    TQDDataModule *BigMama = nullptr;

private:
    bool fOwnsBigMama;
};

// Adds to the module the empty table of this kind that a design item needs,
// named Name (and grouped by Group where the kind keeps groups), with the
// kind's template column widths; for edit texts and notes it adds the entry
// Name with Group and Value to the kind's one table unless an entry of that
// name (ignoring case) is there already.
void TemplateFromDesign(TQDData kind, const QString &Name, const QString &Group, const QString &Value,
                        TQDDataModule &List);
