// Reading a large data-file-like document: parsing, and walking it with typed
// reads through views (no QString per value).
#include "platform/XmlDoc.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 20 bytes per row line and 120 per item element.
QByteArray makeDocument(int rows, int items)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot("QuendalData");
    root.appendTextChild("version", "1");
    XmlElement point = root.appendChild("point");
    point.appendTextChild("name", "Gamma");
    std::string lines;
    for (int i = 0; i < rows; ++i)
        lines += XmlFloatText(i * 0.1) + '\t' + XmlFloatText(i * 1.37, 8) + "\r\n";
    point.appendChild("rowData").setCData(lines.c_str());
    XmlElement lithology = root.appendChild("lithology");
    for (int i = 0; i < items; ++i) {
        XmlElement item = lithology.appendChild("item");
        item.appendTextChild("top", XmlFloatText(i));
        item.appendTextChild("base", XmlFloatText(i + 1));
        item.appendTextChild("lithology", "SAND");
        item.appendTextChild("contact", "1");
        item.appendTextChild("description", "Fine to medium sand, grey");
    }
    return doc.toBytes();
}

void ParseLargeDocument(benchmark::State &state)
{
    // A quarter as many items as rows: 1048576 rows and 262144 items come to roughly 21 MB and 31
    // MB by the estimate above. Building the bytes here keeps that work out of the timed loop.
    const QByteArray bytes = makeDocument(int(state.range(0)), int(state.range(0)) / 4);
    for (auto _ : state) {
        // The document is made anew in each round, so releasing it is timed along with the parse.
        XmlDoc doc;
        doc.loadBytes(bytes);
        benchmark::DoNotOptimize(doc.root());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(ParseLargeDocument)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void WalkItemsWithTypedReads(benchmark::State &state)
{
    // With 16 rows the document is nearly all items, and it is parsed once, before the timing
    // starts.
    const XmlDoc doc = XmlDoc::fromBytes(makeDocument(16, int(state.range(0))));
    for (auto _ : state) {
        double sum = 0;
        int sand = 0;
        // The element was written as lithology, so this lookup relies on child() ignoring case.
        for (XmlElement item : doc.root().child("LITHOLOGY").children("item")) {
            sum += item.value("top").toDouble(0) + item.value("base").toDouble(0);
            // An item adds one for SAND and one for its contact of 1, so 262144 items bring sand
            // to 524288 when both reads work.
            sand += item.childText("lithology").view() == "SAND";
            sand += item.value("contact").toInt(0);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(sand);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(WalkItemsWithTypedReads)->Arg(1 << 18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
