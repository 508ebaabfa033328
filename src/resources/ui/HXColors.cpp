#include "resources/ui/HXColors.h"

#include "resources/CustomColors.h"
#include "resources/ui/DialogRunner.h"

#include <QColorDialog>
#include <QtDebug>

#include <algorithm>
#include <optional>

void PrepareColorDialog(QColorDialog &dialog)
{
    // The custom colours live in the dialog class, which only the widget
    // dialog shares with us; a native one would keep its own list.
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    dialog.setOption(QColorDialog::ShowAlphaChannel, false);
}

void LoadDialogCustomColors()
{
    LoadDialogCustomColors(CustomColorsPath());
}

void SaveDialogCustomColors()
{
    SaveDialogCustomColors(CustomColorsPath());
}

void LoadDialogCustomColors(const QString &path)
{
    const std::optional<TCustomColors> stored = LoadCustomColors(path);
    if (!stored)
        return;
    const int count = std::min(CustomColorCount, QColorDialog::customCount());
    for (int i = 0; i < count; ++i)
        if (const auto &color = stored->Colors[size_t(i)])
            QColorDialog::setCustomColor(i, ToQColor(*color));
}

void SaveDialogCustomColors(const QString &path)
{
    TCustomColors colors;
    const int count = std::min(CustomColorCount, QColorDialog::customCount());
    for (int i = 0; i < count; ++i)
        colors.Colors[size_t(i)] = FromQColor(QColorDialog::customColor(i)) & 0xFFFFFF;
    try {
        SaveCustomColors(path, colors);
    } catch (const Exception &e) {
        // The colour itself was chosen; only the list for later runs is lost.
        qWarning() << "The custom colours were not kept:" << e.Message();
    }
}

namespace {

// The chosen colour, or nothing on Cancel.
std::optional<TColor> RunColorChoice(TColor aColor, QWidget *parent)
{
    QColorDialog dialog(parent);
    PrepareColorDialog(dialog);
    LoadDialogCustomColors();
    dialog.setCurrentColor(ToQColor(aColor));
    if (RunPickerDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    const TColor chosen = FromQColor(dialog.currentColor());
    SaveDialogCustomColors();
    return chosen;
}

}  // namespace

namespace {

TColor WithoutSystemColor(TColor color)
{
    return color < 0 ? clBlack : color;
}

}  // namespace

TColor PickColor(TColor aColor, QWidget *parent)
{
    return WithoutSystemColor(RunColorChoice(aColor, parent).value_or(aColor));
}

bool SelectColor(TColor &aColor, QWidget *parent)
{
    const std::optional<TColor> chosen = RunColorChoice(aColor, parent);
    if (chosen)
        aColor = WithoutSystemColor(*chosen);
    return chosen.has_value();
}
