/*
 * Keeps compiled objects in one order that serves saving, drawing and hit testing, and rebuilds
 * them from a stream by class name. Loading reads the header first, then repeats name, creation,
 * Load and Add until the stream ends. The stream functions raise on damage, and the file functions
 * around them turn that into a message and an answer of false. Both kinds of list hold plain
 * pointers, so the ownership flag decides whether objects are freed, accepted or only referred to.
 */
#include "log/QDBaseList.h"

#include "log/QDClassRegistry.h"
#include "log/QDDraw.h"
#include "log/QDGraphics.h"
#include "log/QDReader.h"
#include "log/QDWriter.h"
#include "platform/MemoryPages.h"
#include "platform/Paths.h"
#include "resources/EnRasterTools.h"
#include "shell/FileHistory.h"
#include "shell/ZardozFrm.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <array>
#include <new>

namespace {
QString ErrorText(const std::exception &e)
{
    // Tried first because our own exceptions carry a QString, while others give only bytes in the
    // local encoding.
    if (const auto *ours = dynamic_cast<const Exception *>(&e))
        return ours->Message();
    return QString::fromLocal8Bit(e.what());
}

// A read error with what was being read and where: "<text> (class <name>, offset <n>)".
[[noreturn]] void FailIn(const QString &className, const EQDReadError &e)
{
    throw Exception(
        Format(QStringLiteral("%s (class %s, offset %d)"), {e.Text(), className, static_cast<long long>(e.Offset())}));
}

void AddToRecentLogs(THistoryList *recentLogs, const QString &fileName)
{
    if (recentLogs)
        recentLogs->AddFile(fileName);
}
}  // namespace

TQDBaseList::TQDBaseList(bool ownsObjects)
    : m_ownsObjects(ownsObjects), m_header(std::make_unique<TLVHeader>(ownsObjects))
{
}

TQDBaseList::~TQDBaseList()
{
    Clear();
}

int TQDBaseList::Add(std::unique_ptr<TQDBase> object)
{
    // Tested before the release, so a refused object is still freed by its unique_ptr.
    if (!m_ownsObjects)
        throw Exception(QStringLiteral("A list that does not own its objects cannot take one over."));
    m_items.push_back(object.release());
    return Count() - 1;
}

void TQDBaseList::Clear()
{
    // The objects of a selection belong to another list, and deleting them here would free them
    // twice.
    if (m_ownsObjects)
        for (TQDBase *item : m_items)
            delete item;
    m_items.clear();
}

// ---------------------------------------------------------------------------
// The compiled-log file
// ---------------------------------------------------------------------------

bool TQDBaseList::SaveToFile(const QString &fileName, THistoryList *recentLogs)
{
    AtomicFileWriter file(fileName);  // a file that cannot be made raises to the caller
    try {
        SaveToStream(file.device());
        file.commit();
        // Comes after the commit, so that only a file that is in place gets listed.
        AddToRecentLogs(recentLogs, fileName);
        return true;
    } catch (const std::exception &e) {
        file.discard();
        ZardozError(QStringLiteral("Unable to save [") + ExtractFileName(fileName) + QStringLiteral("] - ") +
                        ErrorText(e),
                    0);
        return false;
    }
}

bool TQDBaseList::SaveToStream(QIODevice &stream)
{
    TQDWriter writer(stream);
    m_header->Save(writer);
    for (TQDBase *item : m_items)
        if (item->Save(writer))
            writer.SaveFlag(TQDFlag::qdEnd);
    // Has to happen before the caller commits the file, or what the writer still holds would be
    // missing from it.
    writer.FlushBuffer();
    return true;
}

bool TQDBaseList::LoadFromFile(const QString &fileName, const TLogLibraryFilesSource &libraries,
                               THistoryList *recentLogs)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(Format(QStringLiteral("Cannot open file \"%s\". %s"), {fileName, file.errorString()}));
    // The bad_alloc handler stands before the std::exception one, which would otherwise catch it
    // as well.
    try {
        const bool result = LoadFromStream(file, libraries);
        AddToRecentLogs(recentLogs, fileName);
        return result;
    } catch (const std::bad_alloc &) {
        // What was read so far goes back before anything else is asked of
        // the memory, the telling of it included.
        Clear();
        // Of use only after Clear, which is what frees the objects.
        ReturnFreedMemory();
        ZardozError(QStringLiteral("Unable to load [%1] - the compiled log of %2 is too large for the memory "
                                   "available.")
                        .arg(ExtractFileName(fileName),
                             QLocale::c().formattedDataSize(file.size(), 2, QLocale::DataSizeTraditionalFormat)),
                    0);
        return false;
    } catch (const std::exception &e) {
        Clear();  // a log read in part is no log
        ZardozError(QStringLiteral("Unable to load [") + ExtractFileName(fileName) + QStringLiteral("] - ") +
                        ErrorText(e),
                    0);
        return false;
    }
}

bool TQDBaseList::LoadFromStream(QIODevice &stream, const TLogLibraryFilesSource &libraries)
{
    if (!m_ownsObjects)
        throw Exception(QStringLiteral("Only a list that owns its objects can be loaded from a file."));
    Clear();
    // Reading starts at the beginning whatever the stream's position, so the stream must allow
    // seeking.
    if (!stream.seek(0))
        throw Exception(QStringLiteral("Stream read error"));
    // The log's pictures are capped in total, not only one by one.
    TEmbeddedPictures pictures;
    TQDReader reader(stream);
    try {
        // An answer of false becomes a read error too, so that it takes the same way out: "Missing
        // Header (class TLVHeader, offset 0)".
        if (!m_header->Load(reader, libraries))
            throw EQDReadError(QStringLiteral("Missing Header"), 0);
    } catch (const EQDReadError &e) {
        FailIn(QStringLiteral("TLVHeader"), e);
    }

    const TQDClassRegistry &registry = TQDClassRegistry::instance();
    QString className;  // the class read last
    // The file stores no count of objects; the end of the stream ends the list.
    while (reader.Position() < reader.Size()) {
        // Kept because an unknown class is reported at the offset where its name begins, and the
        // reader has moved past it by then.
        const qint64 start = reader.Position();
        try {
            // When this read raises, className still holds the class before, and the message names
            // that one.
            className = reader.ReadString();
        } catch (const EQDReadError &e) {
            throw Exception(Format(QStringLiteral("failed to load class (%s - %s) (offset %d)"),
                                   {className, e.Text(), static_cast<long long>(e.Offset())}));
        }
        // Held here until Load has succeeded, so an object read in part is freed and never enters
        // the list.
        std::unique_ptr<TQDBase> object;
        try {
            object = registry.CreateObjectByName(className);
        } catch (const Exception &e) {
            throw Exception(Format(QStringLiteral("%s (offset %d)"), {e.Message(), static_cast<long long>(start)}));
        }
        try {
            object->Load(reader);
        } catch (const EQDReadError &e) {
            FailIn(className, e);
        }
        Add(std::move(object));
    }
    return true;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void TQDBaseList::Draw(TQDDraw &draw)
{
    // The sections shown on this page.
    std::array<bool, LocIdCount> shown{};
    const TLVPage &page = draw.CurrPage;
    if (page.Report) {
        // A report page shows its own section alone, without body, header or footer.
        shown[liHeaderR] = true;
    } else {
        // Header and footer are chosen independently; a page with neither shows just the body.
        shown[liBody] = true;
        if (page.header == hHeader1)
            shown[liHeader1] = true;
        else if (page.header == hHeader2)
            shown[liHeader2] = true;
        if (page.footer == fFooter1)
            shown[liFooter1] = true;
        else if (page.footer == fFooter2)
            shown[liFooter2] = true;
    }

    // The regions are deleted on both ways out, also when an item's Draw raises.
    draw.SetBodyClipRegions(draw.CurrPageRect);
    try {
        // The range test guards the index into shown; an item with a LocID outside it is not
        // drawn.
        for (TQDBase *item : m_items)
            if (item->LocID >= 0 && item->LocID < LocIdCount && shown[size_t(item->LocID)])
                item->Draw(draw);
    } catch (...) {
        draw.DeleteBodyClipRegions();
        throw;
    }
    draw.DeleteBodyClipRegions();
}

// ---------------------------------------------------------------------------
// Selection and editing
// ---------------------------------------------------------------------------

int TQDBaseList::AddSelected(TQDBase *item)
{
    // Looked up before the ownership test, so an owning list can still answer the index of an
    // object it has. An object found is not selected again.
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found != m_items.end())
        return int(found - m_items.begin());
    if (m_ownsObjects)
        throw Exception(QStringLiteral("A list that owns its objects cannot hold a selection."));
    m_items.push_back(item);
    item->SetSelected(true);
    return Count() - 1;
}

void TQDBaseList::ClearSelected()
{
    for (TQDBase *item : m_items)
        item->SetSelected(false);
    // An owning list only deselects: dropping its pointers here would leak the objects.
    if (!m_ownsObjects)
        m_items.clear();
}

int TQDBaseList::FindItem(int mx, int my, TQDDraw &draw)
{
    // Converted once, since MouseOn is asked in units, not pixels.
    const TPoint p = draw.ScalePixelsToUnits(TPoint{mx, my});
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)]->MouseOn(p.X, p.Y, draw))
            return i;
    return -1;
}

void TQDBaseList::MoveItems(TQDDraw &draw, int moveX, int moveY)
{
    // Converted once for the whole list, so all items move by the same rounded amount and keep
    // their distances.
    const int dx = draw.PixelsToUnits(moveX);
    const int dy = draw.PixelsToUnits(moveY);
    for (TQDBase *item : m_items)
        item->Move(dx, dy);
}

void TQDBaseList::DrawRubber(TQDDraw &draw, TPoint offset)
{
    for (TQDBase *item : m_items)
        item->DrawRubber(draw, offset.X, offset.Y);
}

void TQDBaseList::MoveObjectsToList(TQDBaseList &newList)
{
    // Without this, the clear at the end would drop the list's own objects.
    if (&newList == this)
        return;
    // Between unlike lists the objects would end up freed by nobody, or by a list that does not
    // own them.
    if (newList.m_ownsObjects != m_ownsObjects)
        throw Exception(QStringLiteral("Objects can only move between lists that own them alike."));
    newList.m_header->Assign(*m_header);
    newList.m_items.insert(newList.m_items.end(), m_items.begin(), m_items.end());
    // Cleared only after the insertion, so objects stay here if that runs out of memory.
    m_items.clear();
}
