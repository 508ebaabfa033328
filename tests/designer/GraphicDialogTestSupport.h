#pragma once
// What the tests of the header graphic, body line, scale bar and picture
// column dialogs share: the item of a kind (the sample's first, or a new one
// where the sample holds none), typed dialog makers for tables of rows, and
// scripted answers for the line, pattern and symbol pickers.

#include "ItemDialogTestSupport.h"

#include "compile/LogDocument.h"
#include "designer/ui/DialogControls.h"
#include "resources/ui/DialogRunner.h"
#include "resources/ui/LineTypeDialog.h"
#include "resources/ui/PatPicker.h"
#include "resources/ui/SymFrm.h"

#include <QAbstractButton>

using TDialogMaker = std::function<std::unique_ptr<TPropertyDialog>(TldBase &)>;
using TDialogAct = std::function<void(TPropertyDialog &)>;

template <class D, class I>
TDialogMaker MakerOf()
{
    return [](TldBase &item) { return std::make_unique<D>(static_cast<I &>(item)); };
}

// A step on a dialog of a known class, for rows of mixed dialogs.
template <class D>
TDialogAct On(std::function<void(D &)> act)
{
    return [act](TPropertyDialog &dialog) { act(static_cast<D &>(dialog)); };
}

// Answers the line dialog with a line of that style, width and colour.
inline DialogRunner ChooseLine(TPenStyle style, int width, TColor color)
{
    return [=](QDialog &dialog) {
        auto &lines = static_cast<TLineTypeDialog &>(dialog);
        TLineTypeChoice choice = lines.Choice();
        choice.Line_Style = style;
        choice.Line_Width = width;
        choice.Color = color;
        choice.IncludeWidth = true;
        lines.Load(choice);
        return int(QDialog::Accepted);
    };
}

// Answers the pattern picker with that pattern.
inline DialogRunner ChoosePattern(const Pattern_Rec &pattern)
{
    return [=](QDialog &dialog) {
        static_cast<TPatPickerFrm &>(dialog).LoadPattern(pattern);
        return int(QDialog::Accepted);
    };
}

// Answers the symbol picker with that symbol.
inline DialogRunner ChooseSymbol(const TSymbolRec &symbol)
{
    return [=](QDialog &dialog) {
        static_cast<TSymbolDialog &>(dialog).SetSymbol(symbol);
        return int(QDialog::Accepted);
    };
}

class GraphicDialogTest : public ItemDialogTest {
protected:
    // A header-sized box in the first header, in design units.
    static constexpr TRect HeaderBox{500, 200, 2500, 1200};

    // The sample's first item of the kind, or a new one: header kinds in the
    // first header, body kinds in the body.
    TldBase &ItemOf(DesignType kind)
    {
        if (TldBase *item = FirstOf(kind))
            return *item;
        const bool header = kind == ldHdrPat || kind == ldHdrSym || kind == ldHeadPict || kind == ldHeadRect ||
                            kind == ldHeadLine || kind == ldHLegend;
        return header ? AddItem(kind, liHeader1, HeaderBox) : AddItem(kind, liBody, TRect{3000, 0, 4000, 0});
    }

    // Applies (the dialog shown) and expects a refusal: the message, the page shown and the control focused.
    void ExpectRefusal(TPropertyDialog &dialog, const QString &message, QWidget *focused, const char *row)
    {
        ui.reply(MessageAnswer{mrOk});
        EXPECT_FALSE(dialog.Apply()) << row;
        ASSERT_FALSE(ui.messages().isEmpty()) << row;
        EXPECT_TRUE(ui.messages().last().startsWith(message)) << row << ": " << ui.messages().last().toStdString();
        if (focused) {
            EXPECT_TRUE(focused->isVisible()) << row << ": the control's page is not shown";
            QWidget *now = dialog.focusWidget();
            EXPECT_TRUE(now == focused || focused->isAncestorOf(now))
                << row << ": focus on " << (now ? now->objectName().toStdString() : "nothing");
        }
    }

    // The item's dialog as a double click opens it, checked to be a D; act
    // runs while it is shown. Whether an Apply succeeded.
    template <class D>
    bool EditAs(TldBase &item, const TDialogAct &act)
    {
        return EditThroughController<D>(item, [act](D &dialog) { act(dialog); });
    }

    // The first page of the open design compiled with a sample data file, as
    // the log viewer draws it (libraries, page depths), recorded.
    std::unique_ptr<RecordingCanvas> CompiledFirstPage(const QString &dataFile)
    {
        std::unique_ptr<TQDBaseList> log = CompileWith(dataFile);
        if (!log)
            return nullptr;
        TLogDocument document(LogDocumentSettingsOf(DNA()));
        document.LoadFromList(log);
        document.RefreshLibraries();
        const std::unique_ptr<TLVPages> pages = document.CalculatePages();
        auto canvas = std::make_unique<RecordingCanvas>(96);
        document.DrawPage(*canvas, 96, *pages, 0, {24, 24, 24 + 816, 24 + 1056}, 250, 250);
        return canvas;
    }

    // The records of the compiled log drawn with a pen of that colour.
    static int ShapesInPen(const RecordingCanvas &canvas, TShapeKind kind, TColor color)
    {
        int count = 0;
        for (const TCanvasRecord *r : canvas.Shapes(kind))
            count += r->State.Pen.Color == color;
        return count;
    }

    // Whether any record of the compiled log draws in that colour: pen,
    // brush, font or a pixel of a picture.
    static bool DrawsInColor(const RecordingCanvas &canvas, TColor color)
    {
        const QRgb rgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
        for (const TCanvasRecord &r : canvas.Records()) {
            if (r.State.Pen.Color == color || r.State.Brush.Color == color || r.State.Font.Color == color)
                return true;
            if (const TImageOp *image = r.As<TImageOp>()) {
                const QImage rgb32 = image->Image.convertToFormat(QImage::Format_RGB32);
                for (int y = 0; y < rgb32.height(); ++y)
                    for (int x = 0; x < rgb32.width(); ++x)
                        if ((rgb32.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                            return true;
            }
        }
        return false;
    }
};
