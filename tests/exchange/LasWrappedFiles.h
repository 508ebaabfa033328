#pragma once
// Wrapped LAS files of every layout, each with at most one fault at one
// place, generated with the rows they were made from: what a reader may take
// from them is checked against those rows.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace las_wrapped {

// How a file cuts a block into lines.
enum class Layout {
    DepthAloneLinesOfSeveral,  // depth; values three a line, the last line two
    DepthAloneLastLineOfOne,   // depth; values three a line, the last line one
    DepthAloneOneALine,        // depth; every value on a line of its own
    DepthWithValues,           // depth and three values; four a line
    DepthWithValuesLastOfOne,  // depth and three values; four a line, the last one
    kLayouts
};

enum class Fault {
    None,
    ValueShort,        // a value taken out of a line
    LineShort,         // the last line of values lost
    ValueLong,         // a value too many on the last line
    LineLong,          // a line of one value too many after the block
    Shifted,           // the block's values cut into lines at other places
    DepthLineLost,     // the depth's line lost (or the depth, where it stands with values)
    ValueIsNextDepth,  // a value equal to the next block's depth, the file whole
    kFaults
};

enum class Place { First, Middle, Last, kPlaces };

struct Block {
    std::vector<double> Row;  // the depth and the values as made
    int64_t FirstLine = 0;    // lines of the file, from 1
    int64_t LastLine = 0;
    bool Faulty = false;  // its lines do not hold its row as a file writes it
};

struct File {
    QByteArray Text;
    std::vector<Block> Blocks;
    QString What;
};

inline int ValuesOf(Layout layout)
{
    switch (layout) {
    case Layout::DepthAloneLinesOfSeveral:
        return 8;
    case Layout::DepthAloneLastLineOfOne:
        return 7;
    case Layout::DepthAloneOneALine:
        return 3;
    case Layout::DepthWithValues:
        return 7;
    case Layout::DepthWithValuesLastOfOne:
        return 8;
    default:
        return 1;
    }
}

inline bool DepthAlone(Layout layout)
{
    return layout == Layout::DepthAloneLinesOfSeveral || layout == Layout::DepthAloneLastLineOfOne ||
           layout == Layout::DepthAloneOneALine;
}

inline std::string Number(double value)
{
    return QString::number(value, 'g', 12).toStdString();
}

// The lines of one block as a writer wraps them, `perLine` tokens a line
// (the depth counted where it stands with the values).
inline std::vector<std::vector<std::string>> Wrap(const std::vector<double> &row, Layout layout, int shift = 0)
{
    std::vector<std::vector<std::string>> lines;
    size_t from = 0;
    if (DepthAlone(layout)) {
        lines.push_back({Number(row[0])});
        from = 1;
    }
    const size_t perLine = layout == Layout::DepthAloneOneALine ? 1 : DepthAlone(layout) ? 3 : 4;
    size_t onLine = perLine;
    for (size_t k = from; k < row.size(); ++k) {
        // A shifted block holds one value fewer on its first line of values.
        const size_t room = lines.size() == (DepthAlone(layout) ? 1u : 0u) + 1 && shift ? perLine - 1 : perLine;
        if (onLine >= room || lines.size() == (DepthAlone(layout) ? 1u : 0u)) {
            lines.emplace_back();
            onLine = 0;
        }
        lines.back().push_back(Number(row[k]));
        ++onLine;
    }
    return lines;
}

// One file: six blocks at a step of 0.5 from 100, values far from the depths
// (below -1000) or near them (on the depths' grid, or a quarter step off).
inline File Make(Layout layout, Fault fault, Place place, bool nearValues, bool stepDeclared, uint32_t seed)
{
    std::mt19937 random(seed);
    const int values = ValuesOf(layout);
    const int blocks = 6;
    const int faulty = place == Place::First ? 0 : place == Place::Middle ? 2 : blocks - 1;
    File file;
    file.What = QStringLiteral("layout %1, fault %2, place %3, %4 values, step %5, seed %6")
                    .arg(int(layout))
                    .arg(int(fault))
                    .arg(int(place))
                    .arg(nearValues ? "near" : "far")
                    .arg(stepDeclared ? "declared" : "0")
                    .arg(seed);
    QStringList head = {QStringLiteral("~Version Information"),
                        QStringLiteral(" VERS.   2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0"),
                        QStringLiteral(" WRAP.   YES : Many lines per depth step"),
                        QStringLiteral("~Well Information"),
                        QStringLiteral(" STRT.M  100.0 :"),
                        QStringLiteral(" STOP.M  102.5 :"),
                        stepDeclared ? QStringLiteral(" STEP.M  0.5 :") : QStringLiteral(" STEP.M  0 :"),
                        QStringLiteral(" NULL.   -999.25 :"),
                        QStringLiteral(" WELL.   WRAPPED-1 : WELL"),
                        QStringLiteral("~Curve Information"),
                        QStringLiteral(" DEPT.M  : Depth")};
    for (int k = 1; k <= values; ++k)
        head << QStringLiteral(" C%1.U : curve %1").arg(k);
    head << QStringLiteral("~A");
    std::vector<std::string> lines;
    for (const QString &line : head)
        lines.push_back(line.toStdString());

    std::vector<std::vector<double>> rows;
    for (int b = 0; b < blocks; ++b) {
        std::vector<double> row{100 + 0.5 * b};
        for (int k = 0; k < values; ++k) {
            if (nearValues) {
                const int steps = int(random() % 9) - 4;
                const double off = random() % 3 == 0 ? 0.125 : 0;
                row.push_back(row[0] + 0.5 * steps + off);
            } else {
                row.push_back(-1000 - double(random() % 4000) / 4);
            }
        }
        rows.push_back(row);
    }
    if (fault == Fault::ValueIsNextDepth) {
        // The last value (a line of one value in two layouts) is the depth
        // that follows it; the last block takes the one before it.
        const int b = faulty;
        rows[size_t(b)].back() = b + 1 < blocks ? rows[size_t(b + 1)][0] : rows[size_t(b - 1)][0];
    }
    for (int b = 0; b < blocks; ++b) {
        Block block;
        block.Row = rows[size_t(b)];
        const bool here = b == faulty;
        std::vector<std::vector<std::string>> wrapped = Wrap(block.Row, layout, here && fault == Fault::Shifted);
        if (here) {
            switch (fault) {
            case Fault::ValueShort: {
                const size_t first = DepthAlone(layout) ? 1 : 0;
                const size_t at = first + (wrapped.size() - first - 1) / 2;
                wrapped[at].pop_back();
                if (wrapped[at].empty())
                    wrapped.erase(wrapped.begin() + std::ptrdiff_t(at));
                block.Faulty = true;
                break;
            }
            case Fault::LineShort:
                wrapped.pop_back();
                block.Faulty = true;
                break;
            case Fault::ValueLong:
                wrapped.back().push_back(Number(nearValues ? block.Row[0] + 0.5 : -999.5));
                block.Faulty = true;
                break;
            case Fault::LineLong:
                wrapped.push_back({Number(nearValues ? block.Row[0] + 1 : -998.5)});
                block.Faulty = true;
                break;
            case Fault::DepthLineLost:
                if (DepthAlone(layout))
                    wrapped.erase(wrapped.begin());
                else
                    wrapped.front().erase(wrapped.front().begin());
                block.Faulty = true;
                break;
            default:
                break;
            }
        }
        block.FirstLine = int64_t(lines.size()) + 1;
        for (const auto &line : wrapped) {
            std::string text;
            for (const std::string &token : line)
                text += (text.empty() ? "" : " ") + token;
            lines.push_back(text);
        }
        block.LastLine = int64_t(lines.size());
        file.Blocks.push_back(block);
    }
    for (const std::string &line : lines)
        file.Text += QByteArray::fromStdString(line) + '\n';
    return file;
}

// What reading a file gave: refused with a message, or rows (`width`
// values each) and the lines named as holding what was left out.
struct Outcome {
    bool Refused = false;
    QString Message;
    std::vector<double> Rows;
    std::vector<int64_t> Named;
};

// What a reading did that it must not: a row that is no block's row (a value
// in another row or curve), a block read twice, a block left out unnamed.
// `goodLost` counts the blocks written whole that were left out.
inline QStringList Violations(const File &file, const Outcome &outcome, size_t width, int *goodLost = nullptr)
{
    QStringList wrong;
    if (outcome.Refused) {
        if (!outcome.Message.contains(QStringLiteral("line ")))
            wrong << QStringLiteral("refused without naming a line: ") + outcome.Message;
        if (goodLost)
            *goodLost = int(file.Blocks.size());
        return wrong;
    }
    std::vector<int> readAt(file.Blocks.size(), -1);
    for (size_t r = 0; r * width < outcome.Rows.size(); ++r) {
        const std::vector<double> row(outcome.Rows.begin() + std::ptrdiff_t(r * width),
                                      outcome.Rows.begin() + std::ptrdiff_t((r + 1) * width));
        bool found = false;
        for (size_t b = 0; b < file.Blocks.size(); ++b) {
            if (file.Blocks[b].Row == row) {
                found = true;
                if (readAt[b] >= 0)
                    wrong << QStringLiteral("block %1 read twice").arg(b);
                readAt[b] = int(r);
            }
        }
        if (!found) {
            QStringList values;
            for (double v : row)
                values << QString::number(v, 'g', 12);
            wrong << QStringLiteral("row %1 is no block's: %2").arg(r).arg(values.join(u' '));
        }
    }
    int64_t lastRead = 0;
    int lost = 0;
    for (size_t b = 0; b < file.Blocks.size(); ++b) {
        const Block &block = file.Blocks[b];
        if (readAt[b] >= 0) {
            lastRead = block.FirstLine;
            continue;
        }
        lost += block.Faulty ? 0 : 1;
        bool named = false;
        for (const int64_t line : outcome.Named)
            named = named || (line > lastRead && line <= block.LastLine);
        if (!named)
            wrong << QStringLiteral("block %1 (lines %2-%3) left out without a word")
                         .arg(b)
                         .arg(block.FirstLine)
                         .arg(block.LastLine);
    }
    if (goodLost)
        *goodLost = lost;
    return wrong;
}

}  // namespace las_wrapped
