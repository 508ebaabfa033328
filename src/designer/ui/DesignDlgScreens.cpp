/*
 * Builds the design window's rulers and dialogs with fixed content; each widget is owned by its
 * entry in the result. The Shift and generic dialogs work on a TldController made here, which has
 * to live as long as they do. A ControllerKeeper, made as a child of the dialog, holds it until
 * the dialog is deleted. For the generic dialog, AddItem first puts one item into that controller.
 */
#include "designer/ui/DesignDlgScreens.h"

#include "design/ldBaseObj.h"
#include "design/ldItemClasses.h"
#include "designer/ui/GenericItemDlg.h"
#include "designer/ui/HorzDesignFrm.h"
#include "designer/ui/SMRuler.h"
#include "designer/ui/SnapShiftDlgs.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Keeps a design controller as long as the widget that shows its items.
class ControllerKeeper : public QObject {
public:
    // As a child of the owner the keeper is deleted in the QWidget destructor, after the dialog's
    // own destructor has run, so the dialog can use its controller to the end.
    ControllerKeeper(std::unique_ptr<TldController> controller, QObject *owner)
        : QObject(owner), m_controller(std::move(controller))
    {
    }

private:
    std::unique_ptr<TldController> m_controller;
};

TldBase &AddItem(TldController &c, DesignType kind, TLocId section, TRect location, const QString &name)
{
    // After release() no smart pointer holds the item. It gets its place and name first, then goes
    // into the controller's list.
    TldBase *item = CreateItemOfKind(kind, c.OList.get(), &c, section).release();
    item->Location = location;
    item->EntName = name;
    c.OList->Add(item);
    return *item;
}

std::unique_ptr<QWidget> RulerScreen()
{
    auto panel = std::make_unique<QWidget>();
    panel->setWindowTitle(QStringLiteral("Rulers"));
    panel->resize(720, 10);
    auto *grid = new QGridLayout(panel.get());
    // The scaler is the inverse of the zoom in the caption: zoom 2 has 1 / 2 = 0.5.
    const struct {
        const char *caption;
        TSMMeasure measure;
        double scaler;
        int offsetStart;
    } rulers[] = {
        {"Inches, zoom 1", smmInch, 1.0, 24},
        {"Inches, zoom 2", smmInch, 0.5, 24},
        {"Centimetres, zoom 1", smmCentimetre, 1.0, 24},
        {"Centimetres, zoom 2, scrolled", smmCentimetre, 0.5, -150},
        {"Pixels, zoom 1", smmPixels, 1.0, 24},
    };
    int row = 0;
    for (const auto &r : rulers) {
        // The label needs no parent here, as adding it to the grid makes the panel its parent.
        grid->addWidget(new QLabel(QLatin1String(r.caption)), row, 0);
        auto *ruler = new TScaledRuler(panel.get());
        ruler->setFixedHeight(28);
        ruler->SetMeasure(r.measure);
        ruler->SetScaler(r.scaler);
        ruler->SetOffsetStart(r.offsetStart);
        ruler->SetMarginStart(24);
        ruler->SetPosition(300);
        grid->addWidget(ruler, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    return panel;
}

std::unique_ptr<QWidget> ShiftScreen(TLocId section)
{
    auto controller = std::make_unique<TldController>();
    controller->SetSettingsSource(DesignSettingsFollowing(DNA()));
    auto dialog = std::make_unique<TShiftDesignFrm>(section, false, *controller, nullptr);
    // The returned unique_ptr owns the dialog; if closing deleted it too, it would be freed twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // The move hands over the pointer while the controller stays at its address, so the dialog's
    // reference remains valid. The dialog, as parent, deletes the keeper.
    new ControllerKeeper(std::move(controller), dialog.get());
    return dialog;
}

std::unique_ptr<QWidget> GenericDialogScreen(DesignType kind, TLocId section, TRect location, const QString &name)
{
    auto controller = std::make_unique<TldController>();
    controller->SetSettingsSource(DesignSettingsFollowing(DNA()));
    TldBase &item = AddItem(*controller, kind, section, location, name);
    auto dialog = std::make_unique<TGenericItemDlg>(item);
    new ControllerKeeper(std::move(controller), dialog.get());
    return dialog;
}

}  // namespace

std::vector<std::pair<QString, std::unique_ptr<QWidget>>> DesignDialogScreens()
{
    std::vector<std::pair<QString, std::unique_ptr<QWidget>>> screens;
    screens.emplace_back(QStringLiteral("DesignRulers"), RulerScreen());
    screens.emplace_back(QStringLiteral("SnapMargin"),
                         std::make_unique<TSnapMarginFrm>(0.05, LengthUnitText(DNA().Inches)));
    screens.emplace_back(QStringLiteral("ShiftHeader"), ShiftScreen(liHeader1));
    screens.emplace_back(QStringLiteral("ShiftBody"), ShiftScreen(liBody));
    auto horz = std::make_unique<THorzDesignFrm>();
    horz->resize(640, 360);
    screens.emplace_back(QStringLiteral("HorzDesigner"), std::move(horz));
    // The body column gets just a left and right edge, 250 and 1750, with top and bottom 0; the
    // header item after it gets a full rectangle.
    screens.emplace_back(QStringLiteral("GenericItemBody"),
                         GenericDialogScreen(ldCurve, liBody, {250, 0, 1750, 0}, QStringLiteral("GR")));
    screens.emplace_back(QStringLiteral("GenericItemHeader"),
                         GenericDialogScreen(ldEdText, liHeader1, {500, 250, 2500, 500}, QStringLiteral("Borehole")));
    return screens;
}
