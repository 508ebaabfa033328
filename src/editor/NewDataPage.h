#pragma once
// The "New Data Page" command of the data editor: for a chosen data kind it
// proposes a free name (and the table names the open log design expects),
// lets the user name the page (or add a column or an entry to an existing
// group page instead), refuses names already used, and builds the page
// through the kind's sheet loader.

#include "data/DataDefs.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDataEditorDoc;
class TldBaseList;

// The name question: the proposed name and group come in and the user's
// choice goes out; names are offered in the name box (none: a plain edit),
// groups (when given) in a group box. False when the user cancelled.
using TEntNameAsk =
    std::function<bool(QString &name, QString &group, const QStringList &names, const QStringList *groups)>;

// Adds a page, a column or an entry of the kind, asking through ask. The
// design names are the names the open design's body columns give tables of
// that kind (empty without a design window). Returns the index of the page
// to show, or -1 when nothing was added (cancelled, or a refused duplicate,
// which the user is told of).
int NewDataItem(TDataEditorDoc &doc, TQDData kind, QStringList designNames, const TEntNameAsk &ask);

// The entity names of the body columns of a design that show tables of the
// kind, sorted and free of duplicates (letter case ignored).
QStringList DesignNamesForKind(const TldBaseList &design, TQDData kind);
