#pragma once
// A log design none of whose data columns finds rows in a borehole's data
// would compile into pages of empty columns. Every road to a compile asks
// here first: the interactive ones tell the user and let them choose another
// design, the unattended ones put the warning into their report.
//
// Main thread only.

#include <QString>

#include <functional>

class TLogDesignChoice;
class TQDDataModule;
class TldBaseList;

// The warning for data that no column of the design (named by its file)
// finds rows in: "No column of the log design [<design>] finds data in
// <file>: the log would show <n> empty column(s)." with the data's file name
// in brackets, or "this file" when dataName is empty. Empty when a column
// finds data or the design has no data columns.
QString DesignFindsNoDataWarning(const TQDDataModule &data, const TldBaseList &design, const QString &designFile,
                                 const QString &dataName);

// Before an interactive compile of data with the chosen design: while no
// column of it finds data, the user is told (the design named by the file
// designFile answers, asked afresh each time) and asked whether to choose
// another design; Yes runs chooseAgain (the log settings, which may change
// the choice and the design file), No keeps the design. False when
// chooseAgain answers false (the user cancelled): nothing is to be compiled.
bool DesignFindingDataChosen(const TQDDataModule &data, const QString &dataName, const TLogDesignChoice &design,
                             const std::function<QString()> &designFile, const std::function<bool()> &chooseAgain);
