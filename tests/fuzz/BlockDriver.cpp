#include "fuzz/ExchangeDrivers.h"

#include "exchange/ImportReaders.h"

#include <algorithm>

namespace {

// The cells of a row looked at; enough to reach past every title of any
// plausible table without making a wide, tall input quadratic.
constexpr int kCellsLookedAt = 256;

void ReadEveryBlock(TASCIIReader &reader)
{
    while (reader.NextBlock()) {
        const TInputBlock &block = reader.Block();
        const int width = std::min(block.LineWidth(), kCellsLookedAt);
        for (int r = 0; r < block.LineCount(); ++r)
            for (int c = 0; c < width; ++c)
                (void)block.Cell(r, c).size();
        if (!block.ColTitles.isEmpty())
            (void)block.ColumnByName(block.ColTitles.first());
    }
}

}  // namespace

// A text file as the table import reads it (no block list, the delimiter the
// reader proposes) and as the block readers read a tagged file: the block
// list first, every listed block asked for by name.
ReaderOutcome ReadTextBlocks(const QByteArray &bytes)
{
    const QString path = SandboxFile(QStringLiteral("blocks.txt"), bytes);
    {
        TASCIIReader table;
        table.SetFilename(path);
        QChar delim = u',';
        table.TestDelimiter(delim);
        table.Delim = delim;
        ReadEveryBlock(table);
    }
    TASCIIReader tagged;
    tagged.SetFilename(path);
    tagged.GetAvailableBlocks();
    for (const QString &name : std::as_const(tagged.AvailableBlocks))
        tagged.ExpectedBlocks.append(name + u'=' + name);
    ReadEveryBlock(tagged);
    if (!tagged.AvailableBlocks.isEmpty() && tagged.FindBlock(tagged.AvailableBlocks.last()))
        tagged.NextBlock();
    return {};
}
