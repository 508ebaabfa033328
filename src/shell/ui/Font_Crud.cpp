#include "shell/ui/Font_Crud.h"
#include "shell/ui/SettingsLook.h"

#include "platform/AppContext.h"
#include "platform/Compat.h"
#include "platform/FontFaces.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <array>
#include <typeinfo>

namespace {

constexpr int DesignedDefaultSize = 12;  // a form designed at this size takes the settings' size
constexpr int InitialDialogFontSize = 9;

struct DialogFontState {
    int currentSize = InitialDialogFontSize;
};

int &currentSize()
{
    return AppContext::instance().service<DialogFontState>().currentSize;
}

// The current size as the screen shows it: point sizes were chosen at 96
// pixels per inch, so a denser screen gets the same pixel height.
int screenSize(int points)
{
    const int ppi = ScreenMetrics::screenPpi();
    return ppi == 96 ? points : MulDiv(points, 96, ppi);
}

QString dialogFace()
{
    return MapFaceName(QStringLiteral("Segoe UI"));
}

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

// Where a control's font comes from.
enum class FontSource {
    Own,            // its own font, unchanged
    Parent,         // its parent's font
    ParentCurrent,  // its parent's font at the current size
    OwnCurrent,     // its own font at the current size
    DialogCurrent,  // the dialog face at the current size
};
// What a control paints behind itself.
enum class Background {
    Own,         // its own colour, unchanged
    Parent,      // nothing: the parent shows through
    White,       // white field
    ButtonFace,  // button-face field
};

struct ControlLook {
    const std::type_info *type;
    FontSource font;
    bool blackText;
    Background background;
    bool buttonFaceHeader = false;  // grids: fixed cells in button face
};

// The looks by exact class. Each row stands for the controls of the same role
// in the window toolkit the look was first made for.
const std::array<ControlLook, 23> Looks = {{
    {&typeid(QPushButton), FontSource::Own, true, Background::Own},
    {&typeid(QToolButton), FontSource::Own, true, Background::Own},
    {&typeid(QCheckBox), FontSource::Parent, false, Background::Parent},
    {&typeid(QListWidget), FontSource::Parent, false, Background::Parent},
    {&typeid(QGroupBox), FontSource::Parent, false, Background::Parent},
    {&typeid(QRadioButton), FontSource::Parent, false, Background::Parent},
    {&typeid(QScrollArea), FontSource::Parent, false, Background::Parent},
    {&typeid(QComboBox), FontSource::Parent, true, Background::White},
    {&typeid(QFontComboBox), FontSource::Parent, true, Background::White},
    {&typeid(QSpinBox), FontSource::Parent, false, Background::White},
    {&typeid(QDoubleSpinBox), FontSource::Parent, false, Background::White},
    {&typeid(QTableView), FontSource::Parent, false, Background::Parent, true},
    {&typeid(QTableWidget), FontSource::Parent, false, Background::Parent, true},
    {&typeid(QLineEdit), FontSource::Own, true, Background::Own},
    {&typeid(QLabel), FontSource::DialogCurrent, true, Background::Parent},
    {&typeid(QPlainTextEdit), FontSource::ParentCurrent, false, Background::Own},
    {&typeid(QTextEdit), FontSource::ParentCurrent, false, Background::Own},
    {&typeid(QTabWidget), FontSource::OwnCurrent, true, Background::Own},
    {&typeid(QFrame), FontSource::ParentCurrent, false, Background::Parent},
    {&typeid(QTreeView), FontSource::Own, true, Background::ButtonFace},
    {&typeid(QTreeWidget), FontSource::Own, true, Background::ButtonFace},
    {&typeid(QToolBar), FontSource::Parent, false, Background::Parent},
    {&typeid(QStatusBar), FontSource::Parent, false, Background::Parent},
}};

const ControlLook *lookOf(const QWidget &control)
{
    const std::type_info &type = typeid(control);
    for (const ControlLook &look : Looks)
        if (*look.type == type)
            return &look;
    return nullptr;
}

QFont parentFont(const QWidget &control)
{
    return control.parentWidget() ? control.parentWidget()->font() : QApplication::font();
}

QFont fontOf(const QWidget &control, FontSource source, int size)
{
    QFont font = control.font();
    switch (source) {
    case FontSource::Own:
        return font;
    case FontSource::Parent:
        return parentFont(control);
    case FontSource::ParentCurrent:
        font = parentFont(control);
        break;
    case FontSource::OwnCurrent:
        break;
    case FontSource::DialogCurrent:
        font.setFamily(dialogFace());
        break;
    }
    font.setPointSize(size);
    return font;
}

void applyBackground(QWidget &control, Background background, QPalette &palette)
{
    switch (background) {
    case Background::Own:
        return;
    case Background::Parent:
        control.setAutoFillBackground(false);
        return;
    case Background::White:
        palette.setColor(QPalette::Base, Qt::white);
        return;
    case Background::ButtonFace:
        palette.setColor(QPalette::Base, buttonFace());
        return;
    }
}

void normalizeWindow(QWidget *window)
{
    // A window whose font nobody set, that was laid out at the default size,
    // or whose font is given in pixels (no point size to keep), takes the
    // settings' base size.
    const int ownSize = window->font().pointSize();
    const bool designedDefault =
        !window->testAttribute(Qt::WA_SetFont) || ownSize == DesignedDefaultSize || ownSize <= 0;
    currentSize() = designedDefault ? DNA().MasterFontSize : window->font().pointSize();
    QFont font = window->font();
    font.setFamily(dialogFace());
    font.setPointSize(screenSize(currentSize()));
    window->setFont(font);
    for (QWidget *child : window->findChildren<QWidget *>())
        NormalizeControlFont(child);
    QFont menuFont = QApplication::font("QMenu");
    menuFont.setPointSize(currentSize());
    QApplication::setFont(menuFont, "QMenu");
}

}  // namespace

int CurrentDialogFontSize()
{
    return currentSize();
}

int TextWidth(const QString &text, const QFont &font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

void NormalizeFormFonts(QWidget *form)
{
    if (!form)
        return;
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, buttonFace());
    palette.setColor(QPalette::WindowText, Qt::black);
    form->setPalette(palette);
    normalizeWindow(form);
    MarkDialogLook(*form);
}

void NormalizeFrameFonts(QWidget *frame)
{
    if (!frame)
        return;
    if (QWidget *parent = frame->parentWidget()) {
        if (!parent->layout()) {
            auto *fill = new QVBoxLayout(parent);
            fill->setContentsMargins(0, 0, 0, 0);
            fill->addWidget(frame);
        }
        frame->setPalette(parent->palette());
        frame->setFont(parent->font());
    }
    normalizeWindow(frame);
}

void NormalizeControlFont(QWidget *control)
{
    if (!control)
        return;
    const ControlLook *look = lookOf(*control);
    if (!look)
        return;
    // Controls follow the window's size on every screen, so a label never
    // shows smaller than the text of the window around it.
    const int size = screenSize(currentSize());
    control->setFont(fontOf(*control, look->font, size));
    QPalette palette = control->palette();
    if (look->blackText) {
        palette.setColor(QPalette::WindowText, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        palette.setColor(QPalette::Text, Qt::black);
    }
    applyBackground(*control, look->background, palette);
    control->setPalette(palette);
    if (look->buttonFaceHeader)
        if (auto *table = qobject_cast<QTableView *>(control)) {
            for (QHeaderView *header : {table->horizontalHeader(), table->verticalHeader()}) {
                QPalette headerPalette = header->palette();
                headerPalette.setColor(QPalette::Button, buttonFace());
                headerPalette.setColor(QPalette::Window, buttonFace());
                header->setPalette(headerPalette);
            }
        }
}
