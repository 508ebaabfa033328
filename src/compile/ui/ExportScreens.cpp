/*
 * Makes the export option dialogs filled with fixed sample choices, each paired with a screen
 * name. The raster kinds share RasterScreen, while the PDF and HTML forms are loaded directly. The
 * forms are handed to the caller, who owns them.
 */
#include "compile/ui/ExportScreens.h"

#include "compile/ui/HtmlOptionsFrm.h"
#include "compile/ui/PdfExportFrm.h"
#include "compile/ui/RasterOptionsFrm.h"
#include "shell/QdDna.h"

#include <array>

namespace {

TRasterExportChoice SampleRasterChoice(TRasterKind kind)
{
    TRasterExportChoice choice;
    static constexpr std::array<const char *, 4> names{"MW-3.bmp", "MW-3.jpg", "MW-3.png", "MW-3.tif"};
    // The kind's value indexes the names, so they must stay in the enum's order, and a new kind
    // needs a name here too.
    choice.FileName = QStringLiteral("/home/user/Projects/") + QString::fromLatin1(names[size_t(kind)]);
    choice.EndPage = 4;
    choice.Picture.Kind = kind;
    return choice;
}

std::unique_ptr<QWidget> RasterScreen(TRasterKind kind, TRasterPageChoice page)
{
    auto form = std::make_unique<TRasterOptionsFrm>(kind);
    form->Load(SampleRasterChoice(kind), true);
    form->PrepareShow();
    // The page choice is applied last, on a form already loaded and prepared.
    form->SetChoice(page);
    return form;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> ExportDialogScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("ExportOptions-PngOnePage"), RasterScreen(rkPng, rpOnePage));
    screens.emplace_back(QStringLiteral("ExportOptions-JpegCurrentPage"), RasterScreen(rkJpeg, rpCurrentPage));
    screens.emplace_back(QStringLiteral("ExportOptions-TiffSelectPages"), RasterScreen(rkTiff, rpSelectPages));
    screens.emplace_back(QStringLiteral("ExportOptions-BmpAllPages"), RasterScreen(rkBmp, rpAllPages));

    auto pdf = std::make_unique<TPDFExportFrm>();
    TPdfExportChoice pdfChoice;
    pdfChoice.FileName = QStringLiteral("/home/user/Projects/MW-3.pdf");
    pdfChoice.EndPage = 4;
    // The unit comes from the program's settings, so this screen can differ with them, unlike the
    // raster ones, which pass a constant.
    pdf->Load(pdfChoice, DNA().Inches);
    // The move leaves pdf empty, so the form has to be loaded before it.
    screens.emplace_back(QStringLiteral("PdfExportOptions"), std::move(pdf));

    auto html = std::make_unique<THtmlOptionsFrm>();
    THtmlExportChoice htmlChoice;
    htmlChoice.FileName = QStringLiteral("/home/user/Projects/MW-3.Html");
    htmlChoice.EndPage = 4;
    html->Load(htmlChoice);
    screens.emplace_back(QStringLiteral("HtmlExportOptions"), std::move(html));
    return screens;
}
