#include "fuzz/ExchangeDrivers.h"

#include "exchange/FastDBFWriter.h"
#include "exchange/ImportReaders.h"

// The table as the import reads it (one block of its live records), then as
// the viewer walks it: every record, deleted ones too, every field as text.
ReaderOutcome ReadDbaseTable(const QByteArray &bytes)
{
    const QString path = SandboxFile(QStringLiteral("table.dbf"), bytes);
    TDBFReadr blocks;
    blocks.SetFilename(path);
    blocks.GetAvailableBlocks();
    if (blocks.NextBlock()) {
        const TInputBlock &block = blocks.Block();
        for (int r = 0; r < block.LineCount(); ++r)
            for (int c = 0; c < block.ColTitles.size(); ++c)
                (void)block.Cell(r, c).size();
    }
    blocks.CloseFile();

    TDbfReader table;
    table.SetFilename(path);
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        (void)table.Deleted();
        for (int i = 0; i < table.FieldCount; ++i)
            (void)table.AsString(i);
    }
    return {};
}
