/*
 * Runs forty rounds of random bytes through the pattern, symbol and keyword readers and the
 * pattern import, and draws from what the symbol reader and the import produced. By round number
 * modulo four the bytes get a binary library header, a text heading, or for two rounds in four
 * nothing in front. Only the pattern library's own loaders may answer with an Exception here; one
 * from the other readers would escape and fail the test.
 */
#include "ResourceTestSupport.h"

#include "support/RecordingCanvas.h"
#include "resources/Key99.h"
#include "resources/PatternXML.h"
#include "resources/SymbolsObj.h"
#include "resources/patterns.h"
#include "shell/TypeDefs.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Every library reader, given bytes that are not what it expects, answers
// with a result or an Exception: never a crash, a hang or a huge allocation,
// and what it did read still draws.
class DamagedInput : public ResourceTest {
protected:
    QTemporaryDir dir;
};

TEST_F(DamagedInput, ReadersTakeArbitraryBytes)
{
    // A fixed seed gives the same bytes on each run, so a failing round can be repeated.
    QRandomGenerator random(20261213);
    const QByteArray validLibrary = [] {
        TPatternList list;
        list.PadPatterns(2);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        list.SaveToStream(buffer);
        return buffer.data();
    }();
    for (int round = 0; round < 40; ++round) {
        QByteArray bytes(random.bounded(1, 5000), '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        if (round % 4 == 0)  // a damaged binary library: the real header, then noise
            bytes = validLibrary.left(12) + bytes;
        if (round % 4 == 1)
            bytes = "<KEY2.0>\r\n" + bytes;

        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        TPatternList patterns;
        try {
            patterns.LoadFromStream(stream);
        } catch (const Exception &) {
        }
        // A separate try, so the file is read even when the stream read threw, into the same list
        // that read left behind.
        try {
            patterns.LoadFromFile(WriteTestFile(dir, QStringLiteral("noise.HxPat"), bytes));
        } catch (const Exception &) {
        }

        TSymbolList symbols;
        stream.seek(0);
        symbols.LoadFromStream(stream);
        RecordingCanvas canvas;
        // Runs one index past each end, -1 and Count, where DrawSymbol has to cope as well.
        for (int n = -1; n <= symbols.Count(); ++n) {
            symbols.DrawSymbol(canvas, Rect(0, 0, 30, 30), n, clBlack, 0, false, false);
            symbols.DrawSymbol(canvas, Rect(0, 0, 30, 30), n, clBlack, 0, true, false);
        }

        TKeyList keys;
        stream.seek(0);
        keys.LoadFromStream(stream);
        for (int i = 0; i < keys.Count(); ++i) {
            EXPECT_GE(keys.Items(i)->Density, 0.1);
            EXPECT_LE(keys.Items(i)->Density, 10.0);
        }

        TPatternList imported;
        ASSERT_TRUE(imported.ImportPatternFile(WriteTestFile(dir, QStringLiteral("noise.pat"), bytes)));
        for (int n = 1; n < imported.Count(); n += 97)
            imported.Draw_Pattern(canvas, MakePatternRec(n, 1.0, clWhite, clBlack, 1), Rect(0, 0, 60, 60), true, true,
                                  96, 96);
    }
}

}  // namespace
