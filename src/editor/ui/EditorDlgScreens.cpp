/*
 * Builds the list of named, filled dialogs that the screenshot tool pictures. Its own dialogs come
 * first, each created, given fixed sample values and moved into the list; the lists of the four
 * other groups are then appended in a fixed order. Nothing is run modally, so the whole list is
 * built in one pass. The calibrator needs an image file, which is drawn and written to the picture
 * folder just before it is loaded.
 */
#include "editor/ui/EditorDlgScreens.h"

#include "editor/ui/EditorToolScreens.h"
#include "resources/ui/KeyPickr.h"
#include "editor/ui/LogCalForm.h"
#include "editor/ui/RowDateDlgs.h"
#include "platform/ui/PathTitle.h"
#include "platform/ui/QtUiServices.h"
#include "shell/QdDna.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QSpinBox>

#include <cmath>

namespace {

// A scanned log of our own: a ruled strip with a wandering trace and depth ticks.
QString WriteSampleScan(const QString &folder)
{
    QImage scan(240, 1600, QImage::Format_RGB32);
    scan.fill(QColor(250, 248, 240));
    QPainter painter(&scan);
    painter.setPen(QColor(200, 200, 210));
    for (int x = 0; x < scan.width(); x += 24)
        painter.drawLine(x, 0, x, scan.height());
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    for (int y = 0; y < scan.height(); y += 100)
        painter.drawLine(0, y, 20, y);
    // The trace swings at most 60 pixels around x = 120, so it stays between 60 and 180 on the
    // strip of 240. At y = 60 the product of sine and cosine is about 0.96, which gives 120 + 57 =
    // 177.
    QPolygon trace;
    for (int y = 0; y < scan.height(); y += 4)
        trace << QPoint(120 + int(60 * std::sin(y / 37.0) * std::cos(y / 211.0)), y);
    painter.setPen(QPen(QColor(30, 30, 120), 2));
    painter.drawPolyline(trace);
    // The painter has to let go of the image before it is saved.
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("SampleScan.png"));
    scan.save(path);
    return path;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> EditorDlgScreens(const QString &pictureFolder)
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;

    auto picker = std::make_unique<TfrmKeySelect>();
    if (picker->LoadPkrKeys(DNA().QdKeyWords())) {
        SetTitleWithPath(*picker, QStringLiteral("Keyword Selector"), DNA().QdKeyWords());
        // Row 3 is chosen, or the last row of a shorter list: two keywords give row 1, and an
        // empty list gives -1, which is no current row.
        picker->lbKeywords()->setCurrentRow(qMin(3, picker->lbKeywords()->count() - 1));
    }
    screens.emplace_back(QStringLiteral("keyword-picker"), std::move(picker));

    const std::pair<TGridOp, const char *> personalities[] = {{goAppend, "rows-append"},
                                                              {goInsert, "rows-insert"},
                                                              {goDelete, "rows-delete"},
                                                              {goGoTo, "rows-goto"}};
    for (const auto &[op, name] : personalities) {
        auto rows = std::make_unique<TdlgGetRowsCnt>();
        rows->edtStartRow()->setValue(12);
        rows->edtRowCnt()->setValue(op == goAppend ? 50 : 4);
        rows->SetPersonality(op);
        screens.emplace_back(QString::fromLatin1(name), std::move(rows));
    }

    auto date = std::make_unique<TdlgDate>();
    // A fixed moment, so that the picture is the same on every run.
    date->SetDate(EncodeDate(2024, 6, 18) + EncodeTime(9, 41, 7, 0));
    screens.emplace_back(QStringLiteral("select-date"), std::move(date));

    // The picture fitted to the window's width, as the calibrator opens it.
    auto calibrator = std::make_unique<TLogCalForm>();
    // Calibration starts only on a scan that was loaded; without one the form still enters the
    // list, uncalibrated.
    if (calibrator->load_bitmap(WriteSampleScan(pictureFolder)))
        calibrator->StartCalibration(10, 25, 180, 1380);
    screens.emplace_back(QStringLiteral("raster-log-calibrator"), std::move(calibrator));

    // The depth question of a calibration point, and the clip point's confirmation.
    screens.emplace_back(QStringLiteral("raster-log-calibrator-depth"), std::make_unique<TGetStubForm>(false, 27.5));
    screens.emplace_back(QStringLiteral("raster-log-calibrator-clip"), std::make_unique<TGetStubForm>(true, 0.0));

    // The message dialog is built straight from the request instead of being asked through the
    // services, which would wait for an answer.
    screens.emplace_back(QStringLiteral("log-clipping-options"), std::make_unique<QtMessageDialog>(ClipStyleRequest()));
    // The groups share one signature, so they can be called in a loop. Their widgets are moved
    // because a unique_ptr cannot be copied.
    for (auto *group : {&ColumnToolScreens, &GroupsScreens, &PageCommandScreens, &EditorCommandScreens})
        for (auto &screen : group(pictureFolder))
            screens.push_back(std::move(screen));
    return screens;
}
