/*
 * Keeps the values a borehole transfer shares, translates between keywords and patterns, and
 * checks picture rows against their files. The shared values sit in one LoaderState whose
 * accessors give out references or a borrowed pointer, so a change by one caller is seen by the
 * next. Both keyword lookups fetch the table on demand through EnsureKeyList, while
 * SetColumnNamesForVersion must run before a reader builds a statement with those columns.
 * CheckBitmapRow uses none of this state, only the row and its picture.
 */
#include "projectdb/DbLoaderState.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/Paths.h"
#include "resources/EnRasterTools.h"
#include "resources/Key99.h"
#include "shell/SettingsFacade.h"

#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <utility>

namespace {

// The transfer state, one per program (kept in the application context so a
// fresh context starts from the initial values).
struct LoaderState {
    std::unique_ptr<TKeyList> keyList;
    QString gValueColumn = QStringLiteral("GValue");
    QString sampleDateColumn = QStringLiteral("SampleDate");
    bool deleteSharedRows = false;
};

LoaderState &state()
{
    return AppContext::instance().service<LoaderState>();
}

// A failed load leaves the pointer null, so the next lookup tries the file again.
void EnsureKeyList()
{
    if (!LoaderKeyList())
        LoadKeyList(GetKeywordFile());
}

Pattern_Rec DefaultPattern()
{
    Pattern_Rec pattern;
    pattern.SetToDefault();
    return pattern;
}

}  // namespace

const QString SkippedTrackFmt = QStringLiteral("The %s track \"%s\" was skipped as requested.");
const QString SavedTrackFmt = QStringLiteral("The track \"%s\" saved to %s.");
const QString SavedTableFmt = QStringLiteral("Saving data from \"%s\" saved to the table \"%s\".");

TKeyList *LoaderKeyList()
{
    return state().keyList.get();
}

void SetLoaderKeyList(std::unique_ptr<TKeyList> list)
{
    state().keyList = std::move(list);
}

// The move leaves null behind, so a later keyword lookup loads the file afresh.
std::unique_ptr<TKeyList> TakeLoaderKeyList()
{
    return std::move(state().keyList);
}

void LoadKeyList(const QString &FileName)
{
    // A table already in place wins even if FileName differs; it has to be taken out before
    // another file can load.
    if (LoaderKeyList())
        return;
    auto list = std::make_unique<TKeyList>();
    bool loaded = false;
    try {
        loaded = list->LoadKeysFromFile(FileName);
    } catch (const Exception &) {
        // An unreadable keyword file: the transfer goes on without keyword patterns.
    }
    if (loaded)
        SetLoaderKeyList(std::move(list));
}

QString &GValueColumn()
{
    return state().gValueColumn;
}

QString &SampleDateColumn()
{
    return state().sampleDateColumn;
}

void SetColumnNamesForVersion(int dbVersion)
{
    const bool current = dbVersion > 16;
    GValueColumn() = current ? QStringLiteral("GValue") : QStringLiteral("G-Value");
    SampleDateColumn() = current ? QStringLiteral("SampleDate") : QStringLiteral("Date");
}

bool &DeleteSharedRows()
{
    return state().deleteSharedRows;
}

bool KeywordToPattern(const QString &Keyword, Pattern_Rec &Pattern)
{
    Pattern.SetToDefault();
    EnsureKeyList();
    const TKeyList *keys = LoaderKeyList();
    if (!keys || Keyword.isEmpty())
        return false;
    const int index = keys->IndexOfName(Keyword);
    if (index < 0)
        return false;
    Pattern = keys->Items(index)->GetPatternRec();
    return true;
}

bool PatternToKeyword(const Pattern_Rec &Pattern, QString &Keyword)
{
    Keyword.clear();
    if (Pattern == DefaultPattern())
        return true;
    EnsureKeyList();
    const TKeyList *keys = LoaderKeyList();
    if (!keys)
        return false;
    // Keywords sharing a pattern all come back as the earliest of them; the fill reader falls back
    // to the row's comment when this loop finds none.
    for (int i = 0; i < keys->Count(); ++i) {
        const TKeyPattern *entry = keys->Items(i);
        if (entry->GetPatternRec() == Pattern) {
            Keyword = entry->Name;
            return true;
        }
    }
    return false;
}

bool GetPictureSize(const QString &FileName, int &Width, int &Height)
{
    const QImage picture = LoadGraphicFromFile(FileName);
    if (picture.isNull())
        return false;
    Width = picture.width();
    Height = picture.height();
    return true;
}

bool CheckBitmapRow(const QString &Folder, QString &Msg, bitmap_type &Rec)
{
    Msg.clear();
    Rec.ok = true;
    // Neither this fault nor reversed depths end the check, so Msg can gather several lines; the
    // swap below leaves ok as it is.
    if (std::fabs(Rec.d2 - Rec.d1) < 1e-6) {
        Rec.ok = false;
        Msg += QStringLiteral("Bitmap interval has no thickness.\r\n");
    }
    if (Rec.d1 > Rec.d2) {
        Msg += QStringLiteral("Bitmap depths are reversed, depths were switched.\r\n");
        std::swap(Rec.d1, Rec.d2);
    }
    const QString path = (IncludeTrailingPathDelimiter(Folder) + Rec.file_name).trimmed();
    // An empty file_name leaves just the folder as the path, which isFile also refuses.
    if (!QFileInfo(path).isFile()) {
        Rec.ok = false;
        Msg += QStringLiteral("Bitmap \"") + path + QStringLiteral("\" was not found. \r\n");
        return Rec.ok;
    }
    int width = 0;
    int height = 0;
    if (!GetPictureSize(path, width, height)) {
        // Without a size there is no depth scale: the row stops here.
        Rec.ok = false;
        Msg += QStringLiteral("Bitmap format not recognized.\r\n");
        return Rec.ok;
    }
    Rec.width = width;
    Rec.height = height;
    // Must come before the comparison below: with a height of 500, a footer of 0 becomes 500 and
    // then clashes with a header of 500.
    if (Rec.footer_top == -1 || Rec.footer_top == 0)
        Rec.footer_top = Rec.height;
    if (Rec.footer_top == Rec.header_base) {
        // The depth per pixel row would divide by zero.
        Rec.ok = false;
        Msg += QStringLiteral("Bitmap header and footer rows are the same.\r\n");
        return Rec.ok;
    }
    // Depths 10 to 20 over pixel rows 100 to 600 give 0.02 per row; a picture 700 high then spans
    // 10 - 2 = 8 to 20 + 2 = 22.
    const double scale = (Rec.d2 - Rec.d1) / double(Rec.footer_top - Rec.header_base);
    Rec.d1_adjusted = Rec.d1 - scale * Rec.header_base;
    Rec.d2_adjusted = Rec.d2 + scale * (Rec.height - Rec.footer_top);
    // A row without thickness also gets this far, so the result is the flag and not plain true.
    return Rec.ok;
}
