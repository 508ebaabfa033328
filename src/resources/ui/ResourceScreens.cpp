/*
 * Builds sample windows for colours, line types and interval symbols, each with fixed values so
 * that repeated runs start from the same settings. ResourceDialogScreens calls the builders in
 * turn and returns the widgets unshown, paired with a name and owned by the caller. A QApplication
 * must exist before the call, as Qt requires for any widget.
 */
#include "resources/ui/ResourceScreens.h"

#include "platform/ui/PathTitle.h"
#include "resources/ui/HXColorButton.h"
#include "resources/ui/HXColors.h"
#include "resources/ui/IntervalSymbolSelectorFrame.h"
#include "resources/ui/LineTypeDialog.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

std::unique_ptr<QWidget> ColorDialogScreen()
{
    auto dialog = std::make_unique<QColorDialog>();
    PrepareColorDialog(*dialog);
    LoadDialogCustomColors();
    dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
    return dialog;
}

std::unique_ptr<QWidget> ColorButtonScreen()
{
    auto panel = std::make_unique<QWidget>();
    panel->setWindowTitle(QStringLiteral("Colour buttons"));
    WidenToTitle(*panel);
    auto *layout = new QVBoxLayout(panel.get());
    const struct {
        const char *caption;
        TColor color;
        bool enabled;
    } buttons[] = {{"Foreground:", clBlue, true},
                   {"Background:", RGB(255, 230, 150), true},
                   {"Disabled:", clGreen, false}};
    // The label, button and row start without a parent. Adding the row to the panel's layout gives
    // them one, so the panel deletes them with itself.
    for (const auto &b : buttons) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(QLatin1String(b.caption)));
        auto *button = new ThxColorButton;
        button->SetColor(b.color);
        button->setEnabled(b.enabled);
        button->setFixedSize(75, 23);
        row->addWidget(button);
        layout->addLayout(row);
    }
    return panel;
}

std::unique_ptr<QWidget> LineTypeScreen()
{
    auto dialog = std::make_unique<TLineTypeDialog>();
    LType line;
    line.SetLine(RGB(0, 96, 160), 3, psDashDot, 0);
    // The line-type and pen screens use the same dialog class; besides the sample line, they
    // differ only in this second argument, true here and false for the pen.
    dialog->Load(TLineTypeChoice(line, true));
    return dialog;
}

std::unique_ptr<QWidget> PenScreen()
{
    auto dialog = std::make_unique<TLineTypeDialog>();
    LType line;
    line.SetLine(clMaroon, 2, psDash, 0);
    dialog->Load(TLineTypeChoice(line, false));
    return dialog;
}

std::unique_ptr<QWidget> IntervalSymbolScreen()
{
    auto frame = std::make_unique<TInterval_Symbol_Selector_Frame>();
    frame->setWindowTitle(QStringLiteral("Interval Symbols"));
    TSymbolRec sym;
    sym.SetIndex(24);
    sym.SetForeground(RGB(0, 64, 160));
    sym.Background = RGB(255, 250, 220);
    sym.Border = true;
    frame->SetSymbol(sym);
    // Set after SetSymbol, so the slider change applies to the sample symbol already loaded.
    frame->Aspect_Slider()->setValue(-40);
    frame->resize(640, 440);
    // The frame has not been shown at this point, so both drawings are requested explicitly, after
    // the symbol, aspect and size are in place.
    frame->Redraw();
    frame->Preview_Symbol();
    return frame;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> ResourceDialogScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("color-dialog"), ColorDialogScreen());
    screens.emplace_back(QStringLiteral("color-buttons"), ColorButtonScreen());
    screens.emplace_back(QStringLiteral("line-type-dialog"), LineTypeScreen());
    screens.emplace_back(QStringLiteral("pen-dialog"), PenScreen());
    screens.emplace_back(QStringLiteral("interval-symbols"), IntervalSymbolScreen());
    return screens;
}
