/*
 * Runs a modal window around one QTextEdit in which a formatted text is edited and handed back.
 * EditHtmlText drives it: the text is converted into the editor's document, the dialog runs, and
 * on OK the document is converted back and stored. The editing commands are QActions built from
 * one table and looked up by caption, so menus, tool bar and shortcuts share an action with its
 * enabled and checked state. The constructor's order matters: the editor comes before the actions
 * wired to it, the actions before the menus, and the menus before the tool bar, which takes the
 * colour menu.
 */
#include "resources/ui/RichDialog.h"

#include "platform/PenStyle.h"
#include "platform/UiServices.h"
#include "resources/RichTextBridge.h"
#include "resources/ui/HXColors.h"
#include "resources/ui/RichTextRuler.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace {

// The colour choice of the window; one call, so another colour dialog can
// take its place.
// The program's colour choice, with the custom colours every dialog shares.
bool PickTextColor(QWidget *parent, TColor initial, TColor &chosen)
{
    // Works on a copy, so `chosen` keeps its value when the user cancels.
    TColor color = initial;
    if (!SelectColor(color, parent))
        return false;
    chosen = color;
    return true;
}

// The tags share the number range of the colours. As colours, 1 and 2 would be almost black, so
// those two shades cannot be offered as plain menu entries.
constexpr TColor kAutomaticTag = 1;
constexpr TColor kCustomTag = 2;

struct ColorItem {
    const char *caption;
    TColor tag;  // $00BBGGRR, or one of the two tags above
};
// Red sits in the low byte: 0x000080 is a red of 128 (Maroon), 0x800000 a blue of 128 (Navy). The
// order here is the order of the menu.
constexpr std::array<ColorItem, 18> kColorItems{{
    {"Black", 0x000000},
    {"Maroon", 0x000080},
    {"Green", 0x008000},
    {"Olive", 0x008080},
    {"Navy", 0x800000},
    {"Purple", 0x800080},
    {"Teal", 0x808000},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0x0000FF},
    {"Lime", 0x00FF00},
    {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
    {"Automatic         ", kAutomaticTag},
    {"Custom", kCustomTag},
}};

// A small picture for a tool button: a glyph in the button's font, optionally
// styled, or one of the drawn pictures named in angle brackets.
QIcon GlyphIcon(const QString &glyph, const QFont &base, TFontStyles style = {}, QColor bar = QColor())
{
    QPixmap pixmap(20, 20);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    if (glyph == u"<find>") {
        painter.drawEllipse(QRectF(3, 3, 9, 9));
        painter.setPen(QPen(Qt::black, 2.2));
        painter.drawLine(QPointF(11, 11), QPointF(17, 17));
        return QIcon(pixmap);
    }
    if (glyph == u"<copy>") {
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 2.5, 9, 11));
        painter.drawRect(QRectF(7.5, 6.5, 9, 11));
        return QIcon(pixmap);
    }
    if (glyph == u"<paste>") {
        painter.setBrush(QColor(0xC8, 0xA0, 0x64));
        painter.drawRect(QRectF(3.5, 3.5, 11, 14));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(7.5, 2.5, 4, 3));
        painter.drawRect(QRectF(8.5, 8.5, 9, 9));
        return QIcon(pixmap);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font = base;
    // A pixel size keeps the glyph within the 20 x 20 picture whatever point size the base font
    // has.
    font.setPixelSize(14);
    font.setBold(style.Contains(fsBold));
    font.setItalic(style.Contains(fsItalic));
    font.setUnderline(style.Contains(fsUnderline));
    painter.setFont(font);
    // With a bar the text box moves up two pixels, which leaves room for the bar in rows 16 to 18.
    painter.drawText(QRect(0, bar.isValid() ? -2 : 0, 20, 20), Qt::AlignCenter, glyph);
    if (bar.isValid())
        painter.fillRect(QRect(3, 16, 14, 3), bar);
    return QIcon(pixmap);
}

QIcon Swatch(TColor color)
{
    // The swatch of an owner-drawn colour item: 18 x 12 with a dark frame.
    QPixmap pixmap(18, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(ToQColor(color));
    // A one-pixel outline reaches one pixel past the given width and height, so 17 x 11 fills the
    // 18 x 12 picture exactly.
    painter.drawRect(0, 0, 17, 11);
    return QIcon(pixmap);
}

// One editing command: caption, shortcut and the glyph of its tool button.
struct CommandSpec {
    // Also the key by which Command finds the action; changing it here means changing the lookups
    // too.
    const char *caption;
    const char *shortcut;
    const char *glyph;
    TFontStyles style;
};
// An empty shortcut or glyph leaves the action without one. Glyphs in angle brackets select a
// picture drawn by GlyphIcon instead of text.
constexpr std::array<CommandSpec, 17> kCommands{{
    {"Find...", "Ctrl+F", "<find>", {}},
    {"Cut", "Ctrl+X", "\u2702", {}},
    {"Copy", "Ctrl+C", "<copy>", {}},
    {"Paste", "Ctrl+V", "<paste>", {}},
    {"Undo", "Ctrl+Z", "\u21b6", {}},
    {"Redo", "Ctrl+Shift+Z", "\u21b7", {}},
    {"Font...", "", "F", {}},
    {"Bold", "Ctrl+B", "B", {fsBold}},
    {"Italic", "Ctrl+I", "I", {fsItalic}},
    {"Underline", "Ctrl+U", "U", {fsUnderline}},
    {"Subscript", "", "x\u2082", {}},
    {"Superscript", "", "x\u00b2", {}},
    {"Select All", "Ctrl+A", "", {}},
    {"Delete", "", "", {}},
    {"Date and Time...", "", "\u25f7", {}},
    {"Insert char...", "", "\u03a9", {}},
    {"Replace", "Ctrl+H", "", {}},
}};

}  // namespace

TfrmRichDialog::TfrmRichDialog(QWidget *parent) : QDialog(parent), ChooseColor(PickTextColor)
{
    setWindowTitle(QStringLiteral("Text Editor"));
    setMinimumSize(640, 300);
    resize(687, 433);

    m_editor = new QTextEdit(this);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editor->setAcceptRichText(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    m_editor->setFont(font);
    m_editor->document()->setDefaultFont(font);
    m_ruler = new RichTextRuler(this);
    // The editor has no frame and the layout no margins, so the document margin alone separates
    // the left edge from the text, and the ruler's zero falls on the first character.
    m_ruler->SetOrigin(int(m_editor->document()->documentMargin()));

    BuildActions();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    BuildMenus();
    // BuildMenus parents the top-level menus to the dialog, and they come back in creation order:
    // Edit, View, Insert, Format. The Measurement submenu belongs to View and is not found here;
    // the colour menu is a direct child but hangs on a tool button, so it is left out.
    for (QMenu *menu : findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly))
        if (menu != m_colorMenu)
            menuBar->addMenu(menu);
    auto *toolBar = new QToolBar(this);
    toolBar->setIconSize(QSize(20, 20));
    BuildToolBar(toolBar);
    layout->addWidget(toolBar);
    layout->addWidget(m_ruler);
    layout->addWidget(m_editor, 1);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    const int widths[3] = {70, 70, 50};
    // Panel 0 shows the caret position and panel 1 the modified mark.
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(status);
        m_status[i]->setFixedWidth(widths[i]);
        m_status[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 2)
            m_status[i]->setAlignment(Qt::AlignCenter);
        status->addWidget(m_status[i]);
    }
    layout->addWidget(status);

    auto *bottom = new QWidget(this);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(8, 6, 8, 6);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, bottom);
    bottomLayout->addWidget(buttons);
    layout->addWidget(bottom);
    // Accepting just ends the dialog; EditHtmlText stores the text afterwards.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Both signals are needed: selectionChanged stays silent while a bare caret moves, as no text
    // is selected before or after.
    connect(m_editor, &QTextEdit::cursorPositionChanged, this, &TfrmRichDialog::RichEditSelectionChange);
    connect(m_editor, &QTextEdit::selectionChanged, this, &TfrmRichDialog::RichEditSelectionChange);
    connect(m_editor, &QTextEdit::textChanged, this, &TfrmRichDialog::RichEditChange);
    // The modified flag can also change without an edit, for example through setModified, so it is
    // watched on its own.
    connect(m_editor->document(), &QTextDocument::modificationChanged, this, &TfrmRichDialog::RichEditChange);

    // The word-wrap item follows the editor; the measurement item of the editor's measurement is checked.
    m_wordWrap->setChecked(m_editor->lineWrapMode() != QTextEdit::NoWrap);
    // Needs the action group made by BuildMenus. It brings ruler and menu in line with the default
    // unit, inches.
    SetMeasurement(m_measurement);
    // No signal has come from the editor yet, so the panels are filled by hand; an empty document
    // shows "1: 1".
    RichEditSelectionChange();
}

TfrmRichDialog::~TfrmRichDialog() = default;

// Creates the actions in table order and wires them to the editor, which must exist already.
// Command returns null for an unknown caption, and some results are dereferenced directly, so the
// captions used here must match the table letter for letter.
void TfrmRichDialog::BuildActions()
{
    for (const CommandSpec &spec : kCommands) {
        auto *action = new QAction(QString::fromUtf8(spec.caption), this);
        if (*spec.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
        if (*spec.glyph)
            action->setIcon(GlyphIcon(QString::fromUtf8(spec.glyph), font(), spec.style));
        // A tool tip drops the dots of the caption: "Find..." becomes "Find".
        action->setToolTip(action->text().remove(QStringLiteral("...")));
        // Adding the action to the dialog makes its shortcut work while the window is active,
        // whether or not a menu or tool button shows it.
        addAction(action);
        m_commands.push_back(action);
    }
    QTextEdit *edit = m_editor;
    connect(Command("Find..."), &QAction::triggered, this, &TfrmRichDialog::FindText);
    connect(Command("Replace"), &QAction::triggered, this, &TfrmRichDialog::ReplaceText);
    connect(Command("Cut"), &QAction::triggered, edit, &QTextEdit::cut);
    connect(Command("Copy"), &QAction::triggered, edit, &QTextEdit::copy);
    connect(Command("Paste"), &QAction::triggered, edit, &QTextEdit::paste);
    connect(Command("Undo"), &QAction::triggered, edit, &QTextEdit::undo);
    connect(Command("Redo"), &QAction::triggered, edit, &QTextEdit::redo);
    connect(Command("Select All"), &QAction::triggered, edit, &QTextEdit::selectAll);
    connect(Command("Delete"), &QAction::triggered, edit, [edit] { edit->textCursor().removeSelectedText(); });
    connect(Command("Date and Time..."), &QAction::triggered, this, &TfrmRichDialog::InsertDateTime);
    connect(Command("Insert char..."), &QAction::triggered, this, &TfrmRichDialog::InsertChar);
    connect(Command("Font..."), &QAction::triggered, this, &TfrmRichDialog::ChooseFont);
    // The signals below report changes, not the present state, so both commands start disabled to
    // match a document without history.
    Command("Undo")->setEnabled(false);
    Command("Redo")->setEnabled(false);
    connect(edit, &QTextEdit::undoAvailable, Command("Undo"), &QAction::setEnabled);
    connect(edit, &QTextEdit::redoAvailable, Command("Redo"), &QAction::setEnabled);

    // The formatting switches act on the selection and follow the caret.
    struct Switch {
        const char *caption;
        std::function<void(QTextCharFormat &, bool)> set;
        std::function<bool(const QTextCharFormat &)> get;
    };
    // Bold counts from DemiBold upwards, so semi-bold text shows the switch as on, and switching
    // it off takes the text to Normal.
    const Switch switches[] = {
        {"Bold", [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); },
         [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; }},
        {"Italic", [](QTextCharFormat &f, bool on) { f.setFontItalic(on); },
         [](const QTextCharFormat &f) { return f.fontItalic(); }},
        {"Underline", [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); },
         [](const QTextCharFormat &f) { return f.fontUnderline(); }},
        {"Subscript",
         [](QTextCharFormat &f, bool on) {
             // Subscript and superscript are two values of one property. Switching one on replaces
             // the other, and the format signal connected below then clears the other's check
             // mark.
             f.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
         },
         [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; }},
        {"Superscript",
         [](QTextCharFormat &f, bool on) {
             f.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
         },
         [](const QTextCharFormat &f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; }},
    };
    for (const Switch &item : switches) {
        QAction *action = Command(QString::fromLatin1(item.caption));
        action->setCheckable(true);
        // Listens to triggered rather than toggled: setChecked, used below to follow the caret,
        // emits toggled but not triggered, so moving the caret does not write a format back into
        // the text. The functions are captured by copy because the table is gone once this method
        // returns.
        connect(action, &QAction::triggered, edit, [edit, set = item.set](bool on) {
            QTextCharFormat format;
            set(format, on);
            // The format holds just the one property set above, so merging leaves font, colour and
            // the other attributes of the selection alone.
            edit->mergeCurrentCharFormat(format);
        });
        connect(edit, &QTextEdit::currentCharFormatChanged, action,
                [action, get = item.get](const QTextCharFormat &format) { action->setChecked(get(format)); });
    }
}

// Compares the whole caption, dots included: "Find..." is found, "Find" gives null.
QAction *TfrmRichDialog::Command(const QString &caption) const
{
    for (QAction *action : m_commands)
        if (action->text() == caption)
            return action;
    return nullptr;
}

void TfrmRichDialog::BuildMenus()
{
    // The dialog must be the parent, since the constructor collects the menus for the menu bar
    // from its direct children.
    auto *edit = new QMenu(QStringLiteral("&Edit"), this);
    // An empty caption stands for a separator.
    for (const char *caption :
         {"Undo", "Redo", "", "Cut", "Copy", "Paste", "Delete", "Select All", "", "Find...", "Replace"})
        if (*caption)
            edit->addAction(Command(QString::fromLatin1(caption)));
        else
            edit->addSeparator();

    auto *view = new QMenu(QStringLiteral("&View"), this);
    m_wordWrap = view->addAction(QStringLiteral("WordWrap"));
    m_wordWrap->setCheckable(true);
    connect(m_wordWrap, &QAction::triggered, this, &TfrmRichDialog::WordWrapClick);
    QMenu *measurement = view->addMenu(QStringLiteral("Measurement"));
    // An action group is exclusive by default, so checking one unit unchecks the previous one.
    m_measurements = new QActionGroup(this);
    const char *units[] = {"Points", "Inches", "Millimeters"};
    // The tag is the TRichMeasurement value and is also the ruler's scale number, so the order of
    // the units must match both.
    for (int tag = 0; tag < 3; ++tag) {
        QAction *item = measurement->addAction(QString::fromLatin1(units[tag]));
        item->setCheckable(true);
        item->setData(tag);
        m_measurements->addAction(item);
        connect(item, &QAction::triggered, this, [this, tag] { SetMeasurement(TRichMeasurement(tag)); });
    }

    auto *insert = new QMenu(QStringLiteral("&Insert"), this);
    insert->addAction(Command("Date and Time..."));
    insert->addAction(Command("Insert char..."));

    auto *format = new QMenu(QStringLiteral("F&ormat"), this);
    format->addAction(Command("Font..."));
    // The menu is built but kept out of sight; its one command is hidden as well when the tool bar
    // is built.
    format->menuAction()->setVisible(false);

    BuildColorMenu();
}

void TfrmRichDialog::BuildColorMenu()
{
    m_colorMenu = new QMenu(QStringLiteral("Color"), this);
    for (const ColorItem &item : kColorItems) {
        QAction *action = m_colorMenu->addAction(QString::fromLatin1(item.caption).trimmed());
        action->setData(item.tag);
        // For the two tags this first swatch is a placeholder, replaced whenever the menu opens.
        action->setIcon(Swatch(item.tag));
        connect(action, &QAction::triggered, this, [this, tag = item.tag] { ApplyColorTag(tag); });
    }
    // "Automatic" shows the editor's font colour, "Custom" the selection's.
    connect(m_colorMenu, &QMenu::aboutToShow, this, [this] {
        // Worked out at each opening because both colours depend on the editor's state at that
        // moment.
        for (QAction *action : m_colorMenu->actions()) {
            if (action->data().toInt() == kAutomaticTag)
                action->setIcon(Swatch(FontColor()));
            else if (action->data().toInt() == kCustomTag)
                action->setIcon(Swatch(SelectionColor()));
        }
    });
}

void TfrmRichDialog::BuildToolBar(QToolBar *bar)
{
    bar->addAction(Command("Find..."));
    bar->addSeparator();
    for (const char *caption : {"Cut", "Copy", "Paste"})
        bar->addAction(Command(QString::fromLatin1(caption)));
    bar->addSeparator();
    bar->addAction(Command("Undo"));
    bar->addAction(Command("Redo"));
    bar->addSeparator();
    bar->addAction(Command("Date and Time..."));

    // Font name and size boxes tied to the editor; hidden, as the font command is.
    auto *fontBox = new QFontComboBox(bar);
    // Set before the signal is connected, so preselecting Arial does not change the font in the
    // editor.
    fontBox->setCurrentFont(QFont(QStringLiteral("Arial")));
    auto *sizeBox = new QComboBox(bar);
    for (int size : QFontDatabase::standardSizes())
        sizeBox->addItem(QString::number(size));
    connect(fontBox, &QFontComboBox::currentFontChanged, m_editor,
            [this](const QFont &font) { m_editor->setFontFamily(font.family()); });
    connect(sizeBox, &QComboBox::textActivated, m_editor,
            [this](const QString &size) { m_editor->setFontPointSize(size.toDouble()); });
    // A tool bar governs its widgets through the action addWidget returns, so visibility is set on
    // that action and not on the box.
    bar->addWidget(fontBox)->setVisible(false);
    bar->addWidget(sizeBox)->setVisible(false);
    bar->addAction(Command("Font..."));
    // Hides the command wherever it was added, in the tool bar and in the Format menu.
    Command("Font...")->setVisible(false);
    bar->addSeparator();
    for (const char *caption : {"Underline", "Italic", "Bold"})
        bar->addAction(Command(QString::fromLatin1(caption)));
    bar->addSeparator();
    auto *color = new QToolButton(bar);
    color->setIcon(GlyphIcon(QStringLiteral("A"), font(), {}, Qt::red));
    color->setToolTip(QStringLiteral("Color"));
    color->setMenu(m_colorMenu);
    // The button has no command of its own; a click opens the colour menu at once.
    color->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(color);
    bar->addSeparator();
    bar->addAction(Command("Subscript"));
    bar->addAction(Command("Superscript"));
}

QLabel *TfrmRichDialog::StatusPanel(int index) const
{
    return index >= 0 && index < 3 ? m_status[index] : nullptr;
}

QAction *TfrmRichDialog::MeasurementItem(TRichMeasurement measurement) const
{
    for (QAction *item : m_measurements->actions())
        if (item->data().toInt() == int(measurement))
            return item;
    return nullptr;
}

// Keeps field, ruler and menu together; a change of unit should go through here. Checking the item
// does not emit triggered, so the menu's handler does not call back into this method.
void TfrmRichDialog::SetMeasurement(TRichMeasurement measurement)
{
    m_measurement = measurement;
    m_ruler->SetMeasurement(int(measurement));
    if (QAction *item = MeasurementItem(measurement))
        item->setChecked(true);
}

// The global function of the same name fills the document; the :: is needed because this member
// hides it. An exception it throws passes on to the caller.
void TfrmRichDialog::LoadFormattedText(const QString &text, int width)
{
    ::LoadFormattedText(*m_editor->document(), text, width);
    m_editor->moveCursor(QTextCursor::Start);
    // Called directly because moveCursor emits nothing when the caret already stands at the start.
    RichEditSelectionChange();
}

bool TfrmRichDialog::CheckForChanged() const
{
    // This is Qt's own document flag, which can clear again when undo returns to the unmodified
    // state.
    return m_editor->document()->isModified();
}

TColor TfrmRichDialog::FontColor() const
{
    return FromQColor(m_editor->palette().color(QPalette::Text));
}

// Text without a colour of its own carries no foreground property, and its brush would read as
// Qt's default black, so the palette colour is returned instead. In a selection of mixed colours
// the format at the caret decides.
TColor TfrmRichDialog::SelectionColor() const
{
    const QTextCharFormat format = m_editor->currentCharFormat();
    return format.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(format.foreground().color()) : FontColor();
}

// For example, 0x0000FF colours the selection red, 1 writes the palette's text colour into it, and
// 2 asks the user. A cancelled choice, or an empty ChooseColor, leaves the text unchanged.
void TfrmRichDialog::ApplyColorTag(TColor tag)
{
    TColor color = tag;
    if (tag == kAutomaticTag)
        color = FontColor();
    else if (tag == kCustomTag && !(ChooseColor && ChooseColor(this, SelectionColor(), color)))
        return;
    m_editor->setTextColor(ToQColor(color));
}

void TfrmRichDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_editor->setFocus();
    const QTextCursor cursor = m_editor->textCursor();
    qDebug().noquote() << QStringLiteral("start=%1 len=%2")
                              .arg(cursor.selectionStart())
                              .arg(cursor.selectionEnd() - cursor.selectionStart());
}

void TfrmRichDialog::RichEditSelectionChange()
{
    const QTextCursor cursor = m_editor->textCursor();
    // Qt counts from 0 and the panel from 1: a caret behind the fourth character of the third
    // paragraph shows "3: 5". Blocks are paragraphs, so lines made by word wrap are not counted.
    m_status[0]->setText(QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
    RichEditChange();
}

void TfrmRichDialog::RichEditChange()
{
    m_status[1]->setText(CheckForChanged() ? QStringLiteral("Modified") : QString());
}

// Qt has already flipped the check mark when this runs, so it holds the new state. The caret goes
// to the start of the former selection, which is dropped: with 32 to 37 selected, it ends at 32.
void TfrmRichDialog::WordWrapClick()
{
    const int start = m_editor->textCursor().selectionStart();
    m_editor->setLineWrapMode(m_wordWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QTextCursor cursor = m_editor->textCursor();
    // Without KeepAnchor the anchor moves along, which is what removes the selection.
    cursor.setPosition(start);
    m_editor->setTextCursor(cursor);
    RichEditSelectionChange();
}

// Searches onward from the caret or selection and, failing that, once more from the start, so a
// repeated search wraps round. Qt ignores case unless told otherwise. If nothing is found at all,
// the caret is left at the start of the text.
void TfrmRichDialog::FindText()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, m_editor->textCursor().selectedText(), &ok);
    if (ok && !text.isEmpty() && !m_editor->find(text)) {
        m_editor->moveCursor(QTextCursor::Start);
        if (!m_editor->find(text))
            uiServices().message(MessageKind::Information, QStringLiteral("Find"),
                                 QStringLiteral("\"%1\" was not found.").arg(text));
    }
}

void TfrmRichDialog::ReplaceText()
{
    bool ok = false;
    const QString find = QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Find what:"),
                                               QLineEdit::Normal, m_editor->textCursor().selectedText(), &ok);
    // An empty search text ends the command, whereas an empty replacement below is accepted and
    // deletes the occurrences.
    if (!ok || find.isEmpty())
        return;
    const QString with = QInputDialog::getText(this, QStringLiteral("Replace"), QStringLiteral("Replace with:"),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return;
    // Every occurrence, as one edit the user can undo.
    QTextCursor edit(m_editor->document());
    // The edit block belongs to the document, so insertions made through the other cursors join it
    // as well.
    edit.beginEditBlock();
    // After insertText the cursor stands behind the new text and the next search begins there.
    // Replacing "a" with "aa" therefore ends, as inserted text is not searched again.
    for (QTextCursor found = m_editor->document()->find(find); !found.isNull();
         found = m_editor->document()->find(find, found))
        found.insertText(with);
    edit.endEditBlock();
}

void TfrmRichDialog::InsertDateTime()
{
    // Uses the default locale's short format and, like typing, replaces a selection.
    m_editor->insertPlainText(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
}

void TfrmRichDialog::InsertChar()
{
    bool ok = false;
    const QString text = QInputDialog::getText(this, QStringLiteral("Insert char"), QStringLiteral("Character:"),
                                               QLineEdit::Normal, QString(), &ok);
    // The whole answer is inserted, so it may be longer than one character.
    if (ok && !text.isEmpty())
        m_editor->insertPlainText(text);
}

void TfrmRichDialog::ChooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_editor->currentFont(), this);
    if (ok)
        m_editor->setCurrentFont(font);
}

bool EditHtmlText(QString &text, bool inches, int width)
{
    TfrmRichDialog dialog;
    dialog.SetMeasurement(inches ? rmInches : rmMillimeters);
    // Puts the window's middle on the middle of the free screen area. On a 1920 x 1040 area
    // starting at 0,0 a 687 x 433 window goes to 959 - 343 = 616 and 519 - 216 = 303.
    if (const QScreen *screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // A failed load returns before the window is shown and before `text` is written, so the caller
    // keeps the original.
    try {
        dialog.LoadFormattedText(text, width > 0 ? width : dialog.width());
    } catch (const std::exception &error) {
        uiServices().message(MessageKind::Error, QStringLiteral("Text Editor"),
                             QStringLiteral("The text cannot be edited (%1). It is left as it was.")
                                 .arg(QString::fromUtf8(error.what())));
        return false;
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The document belongs to the local dialog, so it is converted before the dialog goes out of
    // scope.
    return StoreConvertedText(text, DocumentToFormattedText(*dialog.RichEdit()->document()));
}
