#pragma once
// Reads the previous version's keyword text data files (".dat") into a data
// module. Such files are only read, never written.

#include "data/DataDefs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBaseData;
class TBaseDataList;
class TFloatValue;
class TQDDataModule;

class TQD7Import {
public:
    // An importer that fills ADataModule (not owned).
    explicit TQD7Import(TQDDataModule *ADataModule);

    // Reads the file into the module. False, with the module untouched, when the
    // file does not exist. Raises "The file is empty." or "No SETUP: command was
    // found." before the module is changed; any other error (a text or
    // description cut off by the end of the file) raises a message naming the
    // file and line, leaving in the module what was read before it. Texts in
    // number columns of curves and histograms are left empty and reported
    // through the import error reporter (ErrorObj) with their lines.
    bool BuildDataLists(const QString &fn);

    // The description terminator.
    QString DescTerm = QStringLiteral("^");
    // The comment lines met, without their leading colon.
    QStringList Comments;

private:
    // A data block's rows are read from the first character, or from two past a
    // colon when the row has one.
    enum class RowStart { FirstCharacter, AfterColon };

    void readSetup();
    void readAll();
    void handleLine();

    // Lines and fields.
    bool nextLine();  // the next line that is neither empty nor a comment
    void giveBack() { --m_currLine; }
    const QString &line() const { return m_lines[m_currLine]; }
    QString keyword(const QString &text, int &start) const;
    QString readField();
    QString restOfLine() const;
    QString rawNextLine(const char *what);
    [[noreturn]] void fail(const QString &reason) const;
    // Refuses blocks too large for any real table (a damaged file).
    void checkCells(qint64 rows, qint64 columns) const;

    // Blocks.
    void editText();
    void noteText();
    void dataBlock(const QString &key);
    bool nextRow(RowStart from);
    void readColumnWidths(QList<int> &columns);
    void offerColumnWidths(QList<int> *columns);
    void setDepth(TFloatValue &cell, const QString &text) const;
    QStringList columnNames();

    // The blocks of one item per row, by keyword.
    struct TBlockKind;
    static const TBlockKind *blockKind(const QString &key);
    void rowBlock(const TBlockKind &block, TBaseDataList &table);
    std::unique_ptr<TBaseData> readFillRow();
    std::unique_ptr<TBaseData> readInterbedRow();
    std::unique_ptr<TBaseData> readBitmapRow();
    std::unique_ptr<TBaseData> readHorzLineRow();
    std::unique_ptr<TBaseData> readOrientationRow();
    std::unique_ptr<TBaseData> readScaleRow();
    std::unique_ptr<TBaseData> readSymbolRow();
    std::unique_ptr<TBaseData> readTadpoleRow();
    std::unique_ptr<TBaseData> readVertTextRow();
    std::unique_ptr<TBaseData> readWellRow();
    std::unique_ptr<TBaseData> readLithologyRow();
    std::unique_ptr<TBaseData> readTextColumnRow();

    void percentBlock(const QString &name);
    void curveBlock(const QString &key, const QString &firstName);
    struct TCellCounts {
        int Numbers = 0;
        int Texts = 0;
        void Add(const TFloatValue &cell);
        bool IsNumeric() const;
    };
    void dropRemarks(std::vector<std::vector<TFloatValue>> &rows, const std::vector<int> &rowLines, int cellIndex,
                     const QString &columnName);
    // One warning through the import error reporter listing every remark left out.
    void reportDroppedRemarks() const;

    void applyComments();

    TQDDataModule *m_module;
    QString m_fileName;
    QStringList m_lines;
    int m_currLine = -1;
    int m_start = 0;  // read position in the current line, 0-based
    double m_depthFactor = 1;

    QString m_group;
    TBaseDataList *m_entityTable = nullptr;
    int m_editNumber = 0;
    int m_noteNumber = 0;
    QString m_lastKeyword;
    QStringList m_droppedRemarks;  // "line n, column "name": "text"" of each remark left out
};

// The previous version's formatted-text conversion: trailing blanks removed,
// "/*" to "<br>", "<" and ">" escaped.
QString QD7FormattedText(const QString &text);
