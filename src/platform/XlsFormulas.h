#pragma once
// The saved values of the formulas of an Excel 97-2003 workbook (.xls), which
// FreeXL passes over: the workbook stream is taken out of the compound file
// and its FORMULA records read, each with the value the spreadsheet saved
// with it (a number, a text, a logical value or an error).

#include "platform/XlsxWorkbook.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct TXlsFormulaValue {
    QString Sheet;  // the worksheet's name
    int Row = 0;    // from 1
    int Col = 0;    // from 1
    TXlValue Value;
    // The value replaces the one FreeXL read: a number formatted as elapsed
    // time ("[h]:mm"), which FreeXL reads as a time of day without its days.
    bool Replaces = false;
};

// Every formula value of the file's worksheets, and every cell formatted as
// elapsed time as the spreadsheet shows it ("36:30"); false with the reason
// in `error` when the compound file or its workbook stream is damaged. Every
// length and offset is checked against the bytes there are.
bool ReadXlsFormulaValues(const QByteArray &file, std::vector<TXlsFormulaValue> &values, QString &error);
