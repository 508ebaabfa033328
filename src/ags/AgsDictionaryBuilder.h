#pragma once
// Builds AGS dictionary databases: the schema every dictionary has (tables
// GRP, HDNG, UNIT, ABBR, DTYP), and their content from a description in
// memory. The dictionary generator writes the shipped "AGS3DD.sdb" and
// "AGS4DD.sdb" with it, and tests build their small dictionaries with it.

#include <QString>
#include <QStringList>

#include <vector>

struct TAgsDictHeading {
    QString Name;     // DICT_HDNG
    QString Status;   // DICT_STAT
    QString Type;     // TYPE_TYPE of its data type (AGS 4), or empty
    QString Unit;     // UNIT_UNIT of its unit, or empty
    QString Desc;     // DICT_DESC
    QString Example;  // DICT_EXMP
};

struct TAgsDictGroup {
    QString Name;    // DICT_GRP
    QString Desc;    // DICT_DESC
    QString Parent;  // DICT_PGRP
    std::vector<TAgsDictHeading> Headings;
};

struct TAgsDictAbbr {
    QString Heading;
    QString Code;
    QString Desc;
};

struct TAgsDictionaryContent {
    int Version = 4;  // SchemaVers of the rows
    std::vector<TAgsDictGroup> Groups;
    std::vector<std::pair<QString, QString>> Units;  // unit, description
    std::vector<std::pair<QString, QString>> Types;  // type, description
    std::vector<TAgsDictAbbr> Abbreviations;
};

// Creates (replacing any file of that name) a dictionary database holding
// the content; a unit or type that a heading names but the lists lack is
// added without description. The same content always gives the same bytes.
// Raises Exception when the file cannot be written.
void WriteAgsDictionary(const QString &fileName, const TAgsDictionaryContent &content);

// The content of an AGS 4 dictionary published as an AGS 4 file (DICT, UNIT,
// TYPE and, when present, ABBR groups), read with the AGS 4 reader. Raises
// Exception for a missing file, a file without DICT group, a DICT_TYPE other
// than GROUP or HEADING, and a heading whose group no earlier row defines.
TAgsDictionaryContent ReadAgs4Dictionary(const QString &agsFile);

// Our AGS 3.1 dictionary: the groups of the standard's group list, with the
// headings a borehole log and the test reports draw on.
TAgsDictionaryContent Ags3Dictionary();
