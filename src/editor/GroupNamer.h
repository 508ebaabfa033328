#pragma once
// Page names for the grouped tables of a data module while it is shown: a
// table of group "Default" goes to the page named after its kind, a table
// without a group gets a numbered name of its own ("Point Data 1", "Point
// Data 2"...). One namer serves one load, so the numbering restarts with
// each.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <map>

class TGroupNamer {
public:
    // Turns a table's group into its page name (in place); other names stay.
    void CheckGroupName(QString &aGroup, TQDData QdType);

private:
    // The names given out so far, by kind; each starts with the kind's name.
    std::map<TQDData, QStringList> ListTypes;
};

// The kind's display name, one blank and the number, as numbered page and
// column names are made ("Point Data 1"): a name is read, not aligned.
QString NumberedName(const QString &name, int number);
