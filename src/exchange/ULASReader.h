#pragma once
// A well-log file in the Log ASCII Standard, version 2.0 or earlier (the 1.2
// layout of the well section is recognised), or the first log set of a 3.0
// file (its other sets are named, not read): setting the file name parses the
// header into variables and curve definitions; afterwards the data section is
// scanned for every curve's range or the chosen curves are extracted as rows
// of numbers, with decimation, a depth window, a depth factor and null-value
// replacement.
//
// Data sections of unwrapped files are read in pieces split at line ends, on
// several threads; the rows come out exactly as one sequential pass gives them.
//
// What cannot be taken as the file has it is told, never guessed at: findings
// of the header are kept as warnings naming their lines; a data row whose
// depth cannot be read or that holds fewer values than curves is left out, a
// row of more values than curves keeps the curves' values and leaves out the
// rest, and a value that is no number is read as missing, each counted with
// the numbers of its first lines. A wrapped block is taken only when it holds
// one value per curve; one whose depth goes against the order of the depths
// before it is read but named. Curves past the values every data row holds at the
// start of the section are named and left out.

#include "data/BoreholeUnits.h"
#include "platform/Compat.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

class TReadFile;

// A fatal header finding; the message names the finding and the line.
class ELASException : public Exception {
public:
    using Exception::Exception;
};

// One header line of the ~Well, ~Parameter or ~Curve section.
class TLASVar {
public:
    explicit TLASVar(const QString &line);
    virtual ~TLASVar() = default;

    QString Name;
    QString Units;
    QString Value;  // for a curve line, the API code
    QString Desc;
    QString FieldName;  // for a curve: the point table it is imported into
    bool Include = false;
    QString Section;  // "Well", "Params" or "Curves"
};

// One curve definition, with its value range in the data section.
class TLASColVar : public TLASVar {
public:
    explicit TLASColVar(const QString &line);

    double Min = -1e300;
    double Max = 1e300;
};

// The extracted rows: InclColCount doubles a row, the depth first.
using TLASRows = std::vector<double>;

// What reading the data section found that is not taken as the file has it:
// rows left out and values read as missing, each kind counted with the
// numbers of the first lines it was found on.
class TLASDataFindings {
public:
    enum TKind {
        dfDepthNotNumber,
        dfDepthNull,
        dfValueCount,
        dfValuesPastCurves,
        dfValueNotNumber,
        dfDepthAgainstOrder,
        kKinds
    };
    // The lines listed of each kind.
    static constexpr int LinesKept = 5;

    void Add(TKind kind, int64_t line, int64_t times = 1);
    // The findings of a later part of the data section, whose line numbers
    // count from lineOffset + 1, after these.
    void Append(const TLASDataFindings &later, int64_t lineOffset);
    bool Empty() const;
    int64_t Count(TKind kind) const { return m_found[kind].Count; }
    const std::vector<int64_t> &Lines(TKind kind) const { return m_found[kind].Lines; }
    // One sentence for each kind found, for the user; curves is the number
    // of values a row holds.
    QStringList Texts(int curves) const;

private:
    struct TFound {
        int64_t Count = 0;
        std::vector<int64_t> Lines;
        bool MoreLines = false;
    };
    std::array<TFound, kKinds> m_found;
};

class TLASReader {
public:
    TLASReader();
    ~TLASReader();
    TLASReader(const TLASReader &) = delete;
    TLASReader &operator=(const TLASReader &) = delete;

    // Reads the header of the file (nothing happens for the name and code page
    // already held). A file that is not UTF-8 is read in codePage, and a
    // warning names it; without one, in the code page the system proposes.
    // A fatal finding raises ELASException; a file that cannot be read raises
    // the file system's error.
    void SetFilename(const QString &fileName);
    void SetFilename(const QString &fileName, int codePage);
    // The code page the header was read in: 65001 for UTF-8.
    int CodePage() const { return m_decoder.CodePage; }
    const QString &Filename() const { return m_fileName; }
    bool Wrapped() const { return m_wrapped; }
    int InclColCount() const;

    // Fills Min and Max of every curve; false when the file has no data section.
    bool GetMinMaxVals(bool IgnoreNulls);
    // The included curves of every extracted row into Data (replaced); the
    // number of rows. Fewer than two included curves: 0 and Data untouched.
    int ExtractData(TLASRows &Data);
    // What the last GetMinMaxVals or ExtractData found in the rows it read.
    const TLASDataFindings &DataFindings() const { return m_findings; }
    // Every warning for the user: those of the header, then those of the
    // last reading of the data section.
    QStringList Warnings() const;

    QString WellName;
    double Version = 0;
    double Start = 0;
    double Stop = 0;
    double Step = 0;
    double NullVal = -999.25;
    bool FilterDepths = false;
    double FilterMin = 0;
    double FilterMax = 0;
    bool ConvertDepths = false;
    double DepthConversion = 1.0;
    bool ConvertNullVals = false;
    double NullConversion = 0;
    int DecimateInterval = 1;
    int ErrorCode = 0;
    // The unit of the depths as the file names it (the depth curve's when it
    // names a known length unit, else the first one STRT, STOP or STEP name),
    // the length of one in metres (0 for none known) and, when it is metres
    // or feet, that unit.
    QString DepthUnitText;
    double DepthUnitLength = 0;
    TUnits DepthUnit = tuUnknown;
    QStringList Comments;
    // The findings of the header that did not stop it, each naming its line.
    QStringList HeaderWarnings;
    std::vector<std::unique_ptr<TLASVar>> WellIdent;
    std::vector<std::unique_ptr<TLASColVar>> DataCols;

    // Threads that read the data section of an unwrapped file (1: the calling
    // thread alone). Not reset by a new file name.
    int ThreadCount = int(std::max(1u, std::thread::hardware_concurrency()));

    // The text of an error code ("Unknown" for codes without one).
    static QString ErrorText(int code);

    // Header lines into text in one code page; NotUtf8 is set when a line
    // read as UTF-8 is not.
    struct THeaderDecoder {
        int CodePage = 65001;
        bool NotUtf8 = false;
        QString Line(std::string_view raw);
    };

private:
    struct THeaderCursor;

    void Clear();
    void ParseHeader();
    void ParseSections(const TReadFile &file);
    void ReadVersionSection(THeaderCursor &cursor);
    void ReadWellSection(THeaderCursor &cursor);
    void ReadListSection(THeaderCursor &cursor, char kind);
    // The length unit of a depth line's unit text; the first one named, or a
    // known one of the depth curve (`replace`), becomes the depths' unit.
    double DetectUnit(const QString &unitText, bool replace = false);
    // Curves the data rows hold no values for are named and left out.
    void DropCurvesPastData(const TReadFile &file);
    // Records a finding of the given line; a fatal one already held is never
    // replaced by a warning, and a warning is kept among HeaderWarnings.
    void Record(int code, int line);
    int ExtractRows(TLASRows &Data);
    // 1 when the header's step (else STRT to STOP) says depths go down the
    // file, -1 up, 0 when it does not say.
    int DepthOrder() const;

    QString m_fileName;
    int m_chosenCodePage = 0;
    THeaderDecoder m_decoder;
    bool m_wrapped = false;
    bool m_versLineRead = false;
    int m_versionSectionLine = 0;  // 0: the file has none
    // The index of the LAS 3.0 log set read (empty when it has none); none
    // before a log set's section is met.
    std::optional<QString> m_logSet;
    // DLM TAB or COMMA: that character alone separates the values of a data
    // line, each one cell; 0 for runs of blanks and tabs.
    char m_delimiter = 0;
    TLASDataFindings m_findings;
};
