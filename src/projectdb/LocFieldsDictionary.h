#pragma once
// The content of the program's field dictionary "LocFields.sqlite": the
// project database's tables and the data kind each holds (ddTable), and the
// columns that belong to the suite's own schema (ddField). Any other column
// of the Location table is the user's own and is offered as an optional
// field. The shipped file is written from these tables by MakeLocFields.

#include <QString>

#include <span>

struct TLocFieldsTableRow {
    const char *TableName;
    const char *QuendalType;  // the enumeration name of the data kind
    int SchemaVer;
    const char *Description;
};

struct TLocFieldsFieldRow {
    const char *FieldName;
    const char *ShortDesc;
};

class TLocFieldsDictionary {
public:
    static std::span<const TLocFieldsTableRow> Tables();
    static std::span<const TLocFieldsFieldRow> Fields();
    // Writes a new dictionary file (an existing one is replaced). Raises
    // Exception when the file cannot be written.
    static void Write(const QString &fileName);
};
