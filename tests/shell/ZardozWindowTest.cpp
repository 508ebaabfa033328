#include "shell/ui/ZardozWindow.h"

#include "platform/AppContext.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ZardozWindow, MirrorsTheCoreAndOnlyHidesWhenClosed)
{
    AppContext::instance().reset();
    QTemporaryDir dir;
    TZardoz &core = CreateZardoz(dir.filePath("none.err"), dir.filePath("log.txt"));
    {
        TZardozWindow window(core);
        EXPECT_EQ(core.View(), &window);
        ZardozStatus("Reading BH1.ldat8 ...");
        ZardozProgress(1, 4);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.Memo()->toPlainText(), "Reading BH1.ldat8 ...");
        EXPECT_EQ(window.Gauge()->value(), 25);
        EXPECT_EQ(window.windowTitle(), "Processing 25%");

        window.CancelButton()->click();
        EXPECT_TRUE(ZardozCancelled());

        window.close();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.Memo()->toPlainText().isEmpty());
        EXPECT_EQ(window.Gauge()->value(), 0);
        ZardozClose();
    }
    EXPECT_EQ(core.View(), nullptr);
    AppContext::instance().reset();
}

}  // namespace
