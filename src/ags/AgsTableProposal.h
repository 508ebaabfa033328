#pragma once
// What the AGS import proposes for a group that no template maps: the program
// table it goes to and the headings of the fields its headings plainly name.
//
// The open log design has the first word: a body column that draws a table
// named after the group (GEOL drawn as lithology), or after one of its
// headings (ISPT_NVAL drawn as a histogram), pairs the group with the kind of
// data that column draws. Without such a column, the groups of the standard
// that a borehole log commonly shows are paired as the AGS dictionary
// describes them (strata as lithology, samples as point symbols, blow counts
// as point data...). Other groups get no proposal: the user chooses.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TldBaseList;

// One table a design's body column draws: the kinds of data it reads, the
// table's name and the group it belongs to (for grouped kinds).
struct TAgsDesignTable {
    TQDDataSet Kinds;
    QString Name;
    QString Group;
};

// The tables the body columns of a design draw, in the design's order.
std::vector<TAgsDesignTable> AgsDesignTables(const TldBaseList &design);

struct TAgsTableProposal {
    QString HxTable;  // a data kind's display name; empty: nothing proposed
    // Program field and AGS heading, in the order to apply them; "Value" may
    // come more than once.
    std::vector<std::pair<QString, QString>> Fields;
};

// The proposal for the group `group` whose headings are `headings` (its key
// heading may be among them).
TAgsTableProposal ProposeAgsTable(const QString &group, const QStringList &headings,
                                  const std::vector<TAgsDesignTable> &design);
