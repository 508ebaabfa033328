#pragma once
// The XML data file (".ldat8") and data template (".ldat8x"): a whole data
// module read and written at once. One reader-writer class per data kind knows
// how that kind's table element looks; DataReaderClasses finds it by kind.

#include "data/DataDefs.h"
#include "data/QDDataModule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TBaseData;
class TBaseDataList;
class TDataXmlWriter;
class XmlChildStream;
class XmlElement;

// The element name of each kind's table ("header" for qdBase).
inline constexpr TQDDataArray<const char *> DataNodeNames = {"header",         "note",        "text",
                                                             "point",          "interval",    "timeinterval",
                                                             "lithology",      "waterLevel",  "wellConstruction",
                                                             "intervalText",   "symbol",      "pointSymbol",
                                                             "percentage",     "orientation", "scaleTable",
                                                             "tadpole",        "fracture",    "fill",
                                                             "horizontalLine", "bitmap",      "pointText",
                                                             "interbed",       "verticalText"};

// Reads and writes the table element of one kind. A reader lives for one
// element: made by its kind's factory in DataReaderClasses, used once, freed.
class TReadCustom {
public:
    TReadCustom(TQDData type, int colCnt) : fType(type), fColCnt(colCnt) {}
    virtual ~TReadCustom() = default;
    TReadCustom(const TReadCustom &) = delete;
    TReadCustom &operator=(const TReadCustom &) = delete;

    TQDData Type() const { return fType; }

    // Reads one table element into the module: the table of that kind and name
    // is found or made, the rows appended and, while the table has none, the
    // column widths taken. False when no table comes back.
    virtual bool ReadData(XmlElement Node, TQDDataModule &Module);
    // Writes the element of one table.
    virtual void WriteData(TDataXmlWriter &Out, const TBaseDataList &List);

protected:
    virtual void ReadNameGroup(XmlElement Node, QString &Name, QString &Group);
    virtual void ReadItems(XmlElement Node, TBaseDataList &List);
    virtual void ReadItem(TBaseDataList &List, XmlElement ItemNode);
    virtual void WriteItems(TDataXmlWriter &Out, const TBaseDataList &List);
    virtual void WriteItem(TDataXmlWriter &Out, const TBaseData &Item);

    void ReadColumnWidths(XmlElement Node, TBaseDataList &List, int Count);
    void WriteColumnWidths(TDataXmlWriter &Out, const TBaseDataList &List, int Count);

    TQDData fType;
    int fColCnt;
};

using TReaderFactory = std::unique_ptr<TReadCustom> (*)();
extern const TQDDataArray<TReaderFactory> DataReaderClasses;

// Reads a data file. A name without a folder is looked up in the project
// folder. True with a new module that the caller owns; false with no module
// after a refusal already shown to the user (missing file, wrong root element,
// wrong version). A file that cannot be read (malformed XML, an unreadable
// integer or date) raises an exception naming the file, table, item and
// element; no module is handed out.
bool LoadDataFile(const QString &FileName, std::unique_ptr<TQDDataModule> &DataModule);

// The file name LoadDataFile reads: a name without a folder is in the
// project folder.
QString DataFileFullName(const QString &FileName);

// What a reading that shows nothing gives: the module, or the reason there is
// none (the text LoadDataFile shows for a refusal or raises for a file that
// cannot be read); and the warnings of nodes without a reader, in order.
struct TDataFileRead {
    std::unique_ptr<TQDDataModule> Module;
    QString Failure;
    QStringList Warnings;
};

// LoadDataFile's reading without its showing, for a reading beside the
// window: made on the window's thread, where it takes the file's full name
// and the project folder of the moment, it reads on any thread, reads no
// settings, shows nothing and raises nothing.
class TDataFileReader {
public:
    explicit TDataFileReader(const QString &FileName);
    const QString &FullName() const { return m_fullName; }
    // The whole file.
    TDataFileRead Read() const;
    // A text standing for the file (its head, see DataFileHead); messages name the file.
    TDataFileRead ReadText(const QByteArray &text) const;

private:
    TDataFileRead ReadFrom(const std::function<std::unique_ptr<XmlChildStream>()> &open, bool fromFile) const;

    QString m_fullName;
    QString m_projectFolder;
};

// The warnings of a reading, shown as LoadDataFile shows them.
void ShowDataFileWarnings(const QStringList &warnings);

// The first bytes of a data file made a document of their own: cut after the
// last row ("item" of a table, or a complete line of a table's block of rows)
// or child of the root that ends within them, the elements still open then
// closed, so the reader reads the header, the tables complete before the cut
// and the first rows of the table cut.
// Empty when there is no such cut: no element ends within the bytes, the
// bytes are no well-formed beginning of a document (or hold all of it), or
// the file is not UTF-8 as it stands.
QByteArray DataFileHead(QByteArrayView bytes);

// Writes the whole module. The old file is backed up first and replaced only
// when the new one is complete, so a failed save leaves it intact; failures
// raise with the reason. The module is not changed. A null module is reported
// ("No data") and nothing is written.
void SaveDataFile(const QString &FileName, const TQDDataModule *DataModule);

// An empty template module: the given depths, zero coordinates, no name or
// comments, and the current time as modification date.
std::unique_ptr<TQDDataModule> EmptyDataTemplate(double StartDepth, double EndDepth);
// The template of a module: its tables (names, groups, column widths and
// percentage column names) without rows, with the given depths, zero
// coordinates and the current time as modification date.
std::unique_ptr<TQDDataModule> MakeDataTemplate(const TQDDataModule &Source, double StartDepth, double EndDepth);
// MakeDataTemplate saved with SaveDataFile.
void SaveDataTemplate(const QString &FileName, const TQDDataModule &Source, double StartDepth, double EndDepth);

// The date-time form of the data file: "yyyy-mm-ddThh:nn:ssZ", with ".zzz"
// milliseconds before the "Z" when the time has any, the stored time as it is;
// and its reader (fixed positions; EConvertError when unreadable).
QString DataFileDateText(TDateTime value);
TDateTime ParseDataFileDate(const QString &text);
