/*
 * Produces the viewer's screenshot from a table made on the spot. The bytes of a six-record dBASE
 * file are assembled in memory and written to the work folder. The dialog then loads that file by
 * path, as it would any other table.
 */
#include "exchange/ui/ExchangeScreens.h"

#include "exchange/ui/DBFFileViewDlg.h"

#include <QDir>
#include <QFile>

namespace {

// A small lithology table of a borehole as a dBASE file: header, field
// descriptors, then the records, one of them deleted.
QByteArray LithologyTable()
{
    // length serves twice: as the size in the field's descriptor and as the padded width of its
    // text in each record.
    struct Field {
        const char *name;
        char type;
        int length;
    };
    const Field fields[] = {{"TOP", 'N', 8},       {"BASE", 'N', 8},    {"KEYWORD", 'C', 12},
                            {"DESCRIPT", 'C', 44}, {"SAMPLED", 'D', 8}, {"WET", 'L', 1}};
    const char *records[][6] = {
        {"    0.00", "    1.20", "Topsoil", "Dark brown sandy topsoil with roots", "20230412", "F"},
        {"    1.20", "    3.80", "Clay", "Firm grey silty clay", "20230412", "T"},
        {"    3.80", "    4.10", "Clay", "Duplicate entry", "20230412", "T"},
        {"    4.10", "    7.65", "Sand", "Medium dense fine to medium sand", "20230413", "T"},
        {"    7.65", "   12.00", "Gravel", "Dense sandy gravel, rounded", "20230413", "T"},
        {"   12.00", "   15.50", "Sandstone", "Weathered red sandstone", "", "?"},
    };
    const int fieldCount = int(std::size(fields));
    // Starts at 1 for the deletion mark before each record: 1 + 8 + 8 + 12 + 44 + 8 + 1 = 82
    // bytes.
    int recordSize = 1;
    for (const Field &f : fields)
        recordSize += f.length;
    // Main header, one 32-byte descriptor per field and the closing 0x0D: 32 + 32 * 6 + 1 = 225.
    const int headerSize = 32 + 32 * fieldCount + 1;
    const int recordCount = int(std::size(records));

    QByteArray bytes(32, '\0');
    bytes[0] = 0x03;
    bytes[1] = char(123);
    bytes[2] = 4;
    bytes[3] = 14;
    // Only the lowest count byte is filled, which holds up to 255 records.
    bytes[4] = char(recordCount);
    // Sizes are stored low byte first.
    bytes[8] = char(headerSize & 0xFF);
    bytes[9] = char(headerSize >> 8);
    bytes[10] = char(recordSize & 0xFF);
    bytes[11] = char(recordSize >> 8);
    for (const Field &f : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(qstrlen(f.name)), f.name);
        descriptor[11] = f.type;
        descriptor[16] = char(f.length);
        bytes += descriptor;
    }
    bytes += char(0x0D);
    for (int r = 0; r < recordCount; ++r) {
        // The third record carries the deleted mark, so the picture covers that case too.
        bytes += r == 2 ? '*' : ' ';
        // Texts are padded or cut to the field width, which keeps records at recordSize bytes; the
        // empty date becomes eight spaces.
        for (int i = 0; i < fieldCount; ++i)
            bytes += QByteArray(records[r][i]).leftJustified(fields[i].length, ' ', true);
    }
    bytes += char(0x1A);
    return bytes;
}

}  // namespace

TScreenList DbfViewScreens(const QString &, const QString &work)
{
    TScreenList screens;
    QDir().mkpath(work);
    const QString path = QDir(work).filePath(QStringLiteral("Lithology.dbf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(LithologyTable()) < 0)
        return screens;
    // Closed before the viewer opens the same path, so the buffered bytes are on file by then.
    file.close();
    auto view = std::make_unique<TdlgDBFView>();
    view->SetFilename(path);
    view->resize(760, 260);
    screens.emplace_back(QStringLiteral("DBFFileViewDlg"), std::move(view));
    return screens;
}
