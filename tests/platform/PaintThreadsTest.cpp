// Painting when no thread can be started any more: the address space is
// taken as a large load that failed leaves it (its memory freed, its
// reservation kept). Qt paints a large translucent fill in parts on its
// pool's threads; with the pool's threads started ahead the fill ends, where
// a pool that has to start them waits for ever.
//
// The fill runs in a new process of this test program: a forked child would
// inherit a pool whose threads it does not have.

#include "platform/PaintThreads.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <fstream>
#include <vector>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const char *const kChildMode = "QUENDAL_PAINT_THREADS_CHILD";

long long AddressSpaceNow()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * ::sysconf(_SC_PAGESIZE);
}

// Takes the address space up to a cap, leaving a few megabytes: room for
// the heap to grow a little, none for a thread's stack.
void TakeTheAddressSpace()
{
    const rlim_t cap = rlim_t(AddressSpaceNow() + (rlim_t(256) << 20));
    const rlimit limit{cap, cap};
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
    constexpr size_t kChunk = size_t(1) << 20;
    std::vector<void *> held;
    for (;;) {
        void *chunk = ::mmap(nullptr, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (chunk == MAP_FAILED)
            break;
        held.push_back(chunk);
    }
    ASSERT_GT(held.size(), 8u);
    for (size_t i = 0; i < 3; ++i)
        ::munmap(held[held.size() - 1 - i], kChunk);
}

// Run by PaintThreads.AFillEndsWithNoRoomForANewThread in a process of its own.
TEST(PaintThreadsChild, FillsAPictureWithTheAddressSpaceTaken)
{
    const QByteArray mode = qgetenv(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "run in a process of its own by PaintThreads.*";
    if (mode == "ahead")
        StartPaintThreadsAhead();
    QImage picture(2000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::white);
    TakeTheAddressSpace();
    // A hang is a failure: the parent sees the alarm's signal.
    ::alarm(20);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), QColor(0, 0, 255, 128));
    painter.end();
    ::alarm(0);
    const QRgb corner = picture.pixel(1999, 1999);
    EXPECT_EQ(qBlue(corner), 255);
    EXPECT_NEAR(qRed(corner), 127, 1);
}

TEST(PaintThreads, AFillEndsWithNoRoomForANewThread)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory cannot be capped";
#endif
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QStringLiteral("ahead"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PaintThreadsChild.FillsAPictureWithTheAddressSpaceTaken")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "the fill waited for a thread that never started";
    EXPECT_EQ(child.exitCode(), 0);
}

}  // namespace
