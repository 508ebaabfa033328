/*
 * Runs the window in which a vertical log is designed: up to six sections stacked in a splitter,
 * each a scrolled drawing surface, with tools at the left and a list of the items below. Actions,
 * keys and mouse events become calls on the TldController, whose callbacks come back to repaint
 * surfaces and to mark the design modified. Page size, unit and snapping are read from and written
 * to the settings in DNA(). Commands that edit items finish in AfterEdit, which refreshes the item
 * list and the enabled actions.
 */
#include "designer/ui/VertLogDesign.h"
#include "platform/FileStamp.h"
#include "shell/CloseQuestion.h"
#include "shell/ui/DecimalEdit.h"

#include "design/ImportLDF.h"
#include "design/ldBaseList.h"
#include "designer/DesignAlign.h"
#include "designer/DesignTools.h"
#include "designer/SnapGrid.h"
#include "designer/ui/DesignItemView.h"
#include "designer/ui/PageSetupDlg.h"
#include "designer/ui/SMRuler.h"
#include "designer/ui/ScrllPos.h"
#include "designer/ui/SectionSurface.h"
#include "designer/ui/SnapShiftDlgs.h"
#include "platform/Compat.h"
#include "platform/ScreenMetrics.h"
#include "platform/UiServices.h"
#include "platform/XmlDoc.h"
#include "resources/EnRasterTools.h"
#include "shell/FileHistory.h"
#include "shell/HXFiles_OS.h"
#include "shell/HXStrings.h"
#include "shell/HelpTopic.h"
#include "shell/LengthUnitText.h"
#include "shell/QdDna.h"
#include "shell/SettingsFacade.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/FileHistoryMenu.h"
#include "shell/ui/PageFactory.h"
#include "shell/ui/PageHost.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// The height of the item list below the sections, and the least it gives up
// to (its titles and two rows) when the sections need the room.
constexpr int kItemListHeight = 102;
constexpr int kLeastItemListHeight = 66;
// The body gets kMinBodyHeight pixels as far as each other shown section
// keeps the length of its title.
constexpr int kMinBodyHeight = 300;

// The sections in window order, with what the window gives each.
struct TSectionInfo {
    // This is also the section's index in m_parts, so code that walks kSections reaches a part
    // through Designer and not through the row number.
    TDesigner Designer;
    const char *Title;
    const char *ShortTitle;  // beside a section lower than its title
    const char *Prefix;
    const char *ToolsTitle;
    TLocId LocId;
    // The setting that remembers whether the section is shown. Being a pointer to a member, it
    // lets one loop in the constructor read the six settings and one loop in StoreSettings write
    // them.
    bool TDNA::*Visible;
};

// The row order is the order in the splitter and of the visibility boxes. It also settles which
// section takes over when the active one is hidden: the first row that is still shown.
const std::array<TSectionInfo, 6> kSections{{
    {dTitle, "Title Page", "Title", "Title_Page_", "Title Tools", liHeaderR, &TDNA::TitlePageEnabled},
    {dHeader1, "Header #1", "H #1", "Header_1_", "Header Tools", liHeader1, &TDNA::Header1PageEnabled},
    {dHeader2, "Header #2", "H #2", "Header_2_", "Header Tools", liHeader2, &TDNA::Header2PageEnabled},
    {dBody, "Log Body", "Body", "Log_Body_", "Body Tools", liBody, &TDNA::BodyPageEnabled},
    {dFooter1, "Footer #1", "F #1", "Footer_1_", "Footer Tools", liFooter1, &TDNA::Footer1PageEnabled},
    {dFooter2, "Footer #2", "F #2", "Footer_2_", "Footer Tools", liFooter2, &TDNA::Footer2PageEnabled},
}};

// The body columns that can show each kind of data.
const TQDDataArray<TDesignTypes> &NameListKinds()
{
    // Built once, at the first call. A kind of data without a line here keeps an empty set of
    // column types, and GetNameList then asks for the names of no column type.
    static const TQDDataArray<TDesignTypes> table = [] {
        TQDDataArray<TDesignTypes> t{};
        t[qdPoint] = {ldCurve, ldTextCol, ldCrossFill};
        t[qdInterval] = {ldHistogram, ldHistValues, ldVertText, ldIntervalText};
        t[qdTmInterval] = {ldHistogram, ldHistValues};
        t[qdLithology] = t[qdInterbed] = {ldLith, ldLithDesc};
        t[qdWaterLevel] = {ldAquifer};
        t[qdWellConstruction] = {ldWellCol};
        t[qdIntervalText] = {ldVertText, ldIntervalText};
        t[qdSymbol] = t[qdPtSymbol] = {ldSymCol};
        t[qdPercentage] = {ldPatPerc};
        t[qdOrientation] = {ldScaleBar, ldCurve};
        t[qdScales] = {ldUserScale};
        t[qdTadpole] = {ldTadpole};
        t[qdFracture] = {ldTadpole, ldFracture};
        t[qdFill] = {ldFillCol, ldFilteredFill};
        t[qdHorzLine] = {ldHorzLine};
        t[qdBitmap] = {ldBMPCol};
        t[qdPointText] = {ldTextCol};
        t[qdVerticalText] = {ldVertText};
        return t;
    }();
    return table;
}

const QString kDesignFilter =
    QStringLiteral("Log Design (*.LDFX8)|*.ldfx8|Log Design 7 (*.ldfx)|*.ldfx|Older Log Designs (*.ldf)|*.ldf");
const QString kRasterFilter = QStringLiteral(
    "All Raster Images|*.bmp;*.jpg;*.jpeg;*.tif;*.tiff;*.png|Bitmap (*.bmp)|*.bmp|JPEG (*.jpeg,*.jpg)|*.jpeg;*.jpg|"
    "PNG (*.png)|*.png|Targa (*.tga)|*.tga|Tiff (*.tiff,*.tif)|*.tiff;*.tif|All Files (*.*)|*.*");
const QString kClipboardMime = QStringLiteral("application/x-CF_QD_ENTITY_XDATA_8");
const QString kSeparatorCaption = QStringLiteral("---------------");

// The strip left of a section: its title written upwards; a click makes it
// active. Where the section is lower than its whole title, the strip shows
// the title's short form (the whole one in its tool tip) rather than a cut
// one; its size hint is the whole title's length, its least height the
// short form's, which is the height it needs to show a title at all.
class SectionLabel : public QWidget {
public:
    SectionLabel(const QString &title, const QString &shortTitle, std::function<void()> clicked, QWidget *parent)
        : QWidget(parent), m_title(title), m_shortTitle(shortTitle), m_clicked(std::move(clicked))
    {
        setFixedWidth(24);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        setToolTip(title);
    }

    QSize minimumSizeHint() const override { return QSize(24, LengthOf(m_shortTitle)); }
    QSize sizeHint() const override { return QSize(24, LengthOf(m_title)); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int) const override { return minimumSizeHint().height(); }
    // The form of the title the strip shows at its present height.
    QString ShownTitle() const { return height() >= LengthOf(m_title) ? m_title : m_shortTitle; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        // After the turn by -90 degrees the text runs upwards from its origin, so the origin lies
        // near the lower edge, kTitleMargin above it. The letters then rise to the left of the
        // baseline, and half the ascent to the right of the middle centres them across the strip.
        p.translate(width() / 2 + p.fontMetrics().ascent() / 2 - 1, height() - kTitleMargin);
        p.rotate(-90);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(0, 0, ShownTitle());
    }
    void mousePressEvent(QMouseEvent *) override
    {
        if (m_clicked)
            m_clicked();
    }

private:
    // Counted at both ends: a title 60 pixels long needs 60 + 2 * 4 = 68 pixels, and in a strip of
    // 67 the short form is drawn instead.
    static constexpr int kTitleMargin = 4;
    // A title's length with the room kept at either end.
    int LengthOf(const QString &title) const { return fontMetrics().horizontalAdvance(title) + 2 * kTitleMargin; }
    QString m_title;
    QString m_shortTitle;
    std::function<void()> m_clicked;
};

// The bytes of an item's design-file element: two items that write the same
// element hold the same design.
QByteArray ItemBytes(const TldBase &item)
{
    XmlDoc doc;
    item.SaveToXML(doc.resetRoot("ITEM"));
    return doc.toBytes();
}

// Runs one user command: an error ends the command with its message, never the program.
void Guarded(const std::function<void()> &command)
{
    // Commands start in Qt signal handlers, and an exception must not travel through Qt's event
    // loop. Something thrown that does not derive from std::exception is not caught here.
    try {
        command();
    } catch (const std::exception &e) {
        // The program's own Exception carries its text as a QString; for other exceptions what()
        // is read as UTF-8.
        const auto *ex = dynamic_cast<const Exception *>(&e);
        ZardozError(ex ? ex->Message() : QString::fromUtf8(e.what()), 0);
    }
}

QString WithExtension(const QString &fn, const QString &ext)
{
    const QFileInfo info(fn);
    // Only the last suffix is exchanged. With .LDFX8 as the new one, "log.v2.ldf" loses four
    // characters and becomes "log.v2.LDFX8", while "log" has no suffix to cut and becomes
    // "log.LDFX8".
    const QString base = info.completeSuffix().isEmpty() ? fn : fn.left(fn.size() - info.suffix().size() - 1);
    return base + ext;
}

}  // namespace

// ===========================================================================
// Building the window
// ===========================================================================

TLogDesignVertFrm::TLogDesignVertFrm(QWidget *parent) : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("LogDesignVertFrm"));
    setWindowTitle(QStringLiteral("Vertical Log Designer"));
    // The item view comes before the controller, which is given the address of its row list. The
    // destructor keeps to the reverse order: the controller is reset there, while the view, a
    // child widget, goes later with the window.
    m_itemView = new TDesignItemView(this);
    m_controller = std::make_unique<TldController>(&m_itemView->EntList());
    // The design follows the settings while the window is open: a unit, page,
    // font or library changed here or elsewhere applies at its next use.
    m_controller->SetSettingsSource(DesignSettingsFollowing(DNA()));
    TDNA &dna = DNA();
    m_controller->Header->Initialize(dna.PageHeight, dna.PageWidth, false, dna.PageOrientation, dna.SnapGridSize,
                                     dna.SnapGridVisible, dna.SnapEnabled, dna.Inches);
    // The four steps build on each other: the menus look up actions by name, the layout uses the
    // menu bar, the popup and the tool actions, and the callbacks need the surfaces.
    BuildActions();
    BuildMenus();
    BuildLayout();
    ConnectController();

    // The remembered section may come from an edited settings file: only the six sections are taken.
    m_active = dna.ActivePage >= dTitle && dna.ActivePage <= dFooter2 ? dna.ActivePage : dBody;
    // Setting a box from code emits no clicked signal, so Visible_Item_Click does not run for the
    // restored states.
    for (const TSectionInfo &s : kSections)
        m_parts[size_t(s.Designer)].ShowBox->setChecked(dna.*s.Visible);
    // The active section is shown even if its own setting says hidden, because the tools and the
    // current surface follow it.
    m_parts[size_t(m_active)].ShowBox->setChecked(true);
    m_itemView->SetColumnWidths(
        {dna.NameCol, dna.EntityCol, dna.LocationCol, dna.LeftCol, dna.TopCol, dna.RightCol, dna.BottomCol});
    SizeSurfaces();
    ShowUnits();
    ShowSnapSize();
    m_snapVisibleAction->setChecked(dna.SnapGridVisible);
    m_snapEnabledAction->setChecked(dna.SnapEnabled);
    SetFilename(QStringLiteral("untitled"));
    SetModified(false);
    // Until here Redraw_Work_Area, resizeEvent and Visible_Item_Click return at once. From this
    // point the parts, the surface sizes and the settings are complete and the first real layout
    // can follow.
    m_startingUp = false;
    Redraw_Work_Area(true);
    Highlight_Active_Designer();
    UpdateActions();
    resize(1000, 720);
}

TLogDesignVertFrm::~TLogDesignVertFrm()
{
    // A window closed through FormClose has stored its settings already; this covers one that is
    // deleted without being closed.
    if (!m_closing)
        StoreSettings();
    // The surfaces go first: they refer to the controller.
    for (TPart &part : m_parts) {
        // Deleting the panel deletes the title strip, the scroll box and the surface inside it.
        // Resetting the part clears the pointers, so a later loop over m_parts cannot reach the
        // deleted widgets.
        delete part.Panel;
        part = TPart{};
    }
    // The callbacks capture this window, and its parts are gone by now. They are emptied before
    // the controller is destroyed, so nothing done during its destruction can call back into them.
    m_controller->OnRepaint = nullptr;
    m_controller->OnRubberBand = nullptr;
    m_controller->OnStatusUpdate = nullptr;
    m_controller->OnSurfaceMouse = nullptr;
    m_controller->Undo->OnPush = nullptr;
    m_controller.reset();
}

QAction *TLogDesignVertFrm::AddAction(const QString &name, const QString &caption, const QKeySequence &key,
                                      const QString &hint, std::function<void()> run)
{
    // The command is wrapped here, so code that adds an action need not think of Guarded itself.
    return m_commands.Add(name, caption, hint, key, [run = std::move(run)] { Guarded(run); });
}

QAction *TLogDesignVertFrm::Action(const QString &name) const
{
    return m_commands.Find(name);
}

bool TLogDesignVertFrm::ExecuteCommand(const QString &name)
{
    QAction *action = Action(name);
    if (!action)
        return false;
    // The enabled states are normally refreshed when a menu opens or an edit ends; a command run
    // by name gets them brought up to date first. The returned true says that the name is known,
    // not that the command changed something.
    UpdateActions();
    action->trigger();
    return true;
}

void TLogDesignVertFrm::BuildActions()
{
    const QKeySequence none;
    AddAction(QStringLiteral("File_New_Action_"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N),
              QStringLiteral("New Log Design (Ctrl+N)"), [this] { File_New(); });
    AddAction(QStringLiteral("File_Open_Action_"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
              QStringLiteral("Open Log Design (Ctrl+O)"), [this] { File_Open(); });
    AddAction(QStringLiteral("File_Import_QD7_Action_"), QStringLiteral("&Import Quendal 7 Design Template"), none,
              QString(), [this] { File_Import(); });
    AddAction(QStringLiteral("File_Save_Action"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
              QStringLiteral("Save Log Design (Ctrl+S)"), [this] { File_Save(); });
    AddAction(QStringLiteral("File_SaveAs_Action"), QStringLiteral("Save &As"), QKeySequence(Qt::Key_F12), QString(),
              [this] { File_SaveAs(); });
    AddAction(QStringLiteral("File_Page_Setup_Action_"), QStringLiteral("Page Setup"), none,
              QStringLiteral("Page Setup"), [this] { File_Page_Setup(); });
    AddAction(QStringLiteral("File_Export_action_"), QStringLiteral("Export Bitmap"), none, QString(),
              [this] { File_Export(); });
    AddAction(QStringLiteral("CreateNewDataFile_Action_"), QStringLiteral("&Create New Data File"), none,
              QStringLiteral("New Data Editor from Log Design"), [this] {
                  // The main window makes the data editor from this design.
                  if (TPageHost *main = MainFrm())
                      main->CreateNewDataFile_Execute();
              });
    AddAction(QStringLiteral("Edit_Undo_Action"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
              QString(), [this] { Undo(); });
    AddAction(QStringLiteral("Edit_Redo_Action_"), QStringLiteral("&Redo"),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QString(), [this] { Redo(); });
    AddAction(QStringLiteral("Edit_Cut_Action_"), QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X),
              QStringLiteral("Cut (Ctrl+X)"), [this] { Cut(); });
    AddAction(QStringLiteral("Edit_Copy_Action_"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
              QStringLiteral("Copy (Ctrl+C)"), [this] { Copy(); });
    AddAction(QStringLiteral("Edit_Paste_Action_"), QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V),
              QStringLiteral("Paste (Ctrl+V)"), [this] { Paste(); });
    AddAction(QStringLiteral("Edit_Select_All_Action_"), QStringLiteral("Select All in Active Designer"), none,
              QString(), [this] { SelectAll(); });
    AddAction(QStringLiteral("Delete_Item_Action"), QStringLiteral("&Delete Item(s)"), QKeySequence(Qt::Key_Delete),
              QStringLiteral("Delete (Del)"), [this] { DeleteSelection(); });
    AddAction(QStringLiteral("Bring_ToFront_Action"), QStringLiteral("&Bring To Front"), none, QString(),
              [this] { BringToFront(); });
    AddAction(QStringLiteral("Send_To_Back_Action"), QStringLiteral("&Send To Back"), none, QString(),
              [this] { SendToBack(); });
    AddAction(QStringLiteral("Edit_Entity_Action_"), QStringLiteral("&Edit Item"), none, QString(),
              [this] { EditItem(); });
    // The position in these lists is the kind handed to AlignSelection, which casts it to
    // TAlignKind. Names, captions and the enum must therefore keep the same order.
    const char *alignNames[] = {"Align_Left_Action",      "Align_Top_Action",         "Align_Right_Action",
                                "Align_Bottom_Action",    "Horzontal_Spacing_Action", "Vertical_Spacing_Action",
                                "Horizontal_Snap_Action", "Vertical_Snap_Action"};
    const char *alignCaptions[] = {"&Left Edges",        "Top Edges",        "Right Edges",     "Bottom Edges",
                                   "Horizontal Spacing", "Vertical Spacing", "Horizontal Snap", "Vertical Snap"};
    for (int kind = 0; kind < 8; ++kind)
        AddAction(QString::fromLatin1(alignNames[kind]), QString::fromLatin1(alignCaptions[kind]), none, QString(),
                  [this, kind] { AlignSelection(kind); });
    AddAction(QStringLiteral("Select_Arrow_Action_"), QString(), QKeySequence(Qt::Key_Escape), QString(),
              [this] { EscapeTool(); });
    AddAction(QStringLiteral("Shift_Selected_Action_"), QStringLiteral("Shift Selected"), none, QString(),
              [this] { ShiftSelected(); });
    AddAction(QStringLiteral("Shift_All_Action_"), QStringLiteral("Shift All"), none, QString(),
              [this] { ShiftAll(); });
    AddAction(QStringLiteral("Set_Snap_Margin_Action"), QStringLiteral("Set Snap Margin"), none, QString(),
              [this] { SetSnapMargin(); });
    // The command passed in is empty, as the work hangs on a signal with the new state. The two
    // snap actions use toggled, which also fires when code changes the check mark. Zoom and lock
    // use triggered, so setting their check mark from code does not run them.
    m_snapVisibleAction = AddAction(QStringLiteral("SnapGridVisibleAction"), QStringLiteral("Snap Grid Visible"), none,
                                    QStringLiteral("Display or Hide Snap Grid"), [] {});
    m_snapVisibleAction->setCheckable(true);
    connect(m_snapVisibleAction, &QAction::toggled, this, [this](bool on) { SetSnapGridVisible(on); });
    m_snapEnabledAction =
        AddAction(QStringLiteral("SnapEnabledAction"), QStringLiteral("Snap To Grid"), none, QString(), [] {});
    m_snapEnabledAction->setCheckable(true);
    connect(m_snapEnabledAction, &QAction::toggled, this, [this](bool on) { SetSnapEnabled(on); });
    m_zoomAction = AddAction(QStringLiteral("ZoomBtn"), QStringLiteral("Zoom"), none, QStringLiteral("Zoom"), [] {});
    m_zoomAction->setCheckable(true);
    connect(m_zoomAction, &QAction::triggered, this, [this](bool on) { SetZoomFactor(on ? 2 : 1); });
    m_lockAction = AddAction(QStringLiteral("LockBtn"), QStringLiteral("Lock"), none,
                             QStringLiteral("Lock the position of all items."), [] {});
    m_lockAction->setCheckable(true);
    connect(m_lockAction, &QAction::triggered, this, [this](bool on) { LockBtnClick(on); });

    // The arrow keys nudge the selection (Alt+Up/Down steps through the item list).
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
        for (Qt::KeyboardModifiers mods :
             {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier),
              Qt::KeyboardModifiers(Qt::AltModifier)}) {
            // Four keys with three modifiers make twelve shortcuts. Their context limits them to
            // the time when the focus is in this window or one of its children, so other pages
            // keep their arrow keys.
            auto *shortcut = new QShortcut(QKeySequence(int(mods) | key), this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this, key, mods] { Guarded([&] { FormKeyDown(key, mods); }); });
        }
    }

    // The tools: one action per tool; each bar has its own Select.
    m_toolActions.assign(DesignTools().size(), nullptr);
    for (const TDesignToolInfo &info : DesignTools()) {
        if (info.Tool == dtSelect)
            continue;
        auto *action = new QAction(QString::fromLatin1(info.Caption), this);
        action->setObjectName(QString::fromLatin1(info.Action));
        action->setToolTip(QString::fromLatin1(info.Hint));
        action->setCheckable(true);
        const TDesignTool tool = info.Tool;
        connect(action, &QAction::triggered, this, [this, tool] { Guarded([&] { SetDrawMode(tool); }); });
        // The list is indexed by the tool's value. A tool without an action leaves a null entry,
        // which BuildToolBar passes over.
        if (size_t(tool) < m_toolActions.size())
            m_toolActions[size_t(tool)] = action;
    }
    // A QAction can belong to one action group at a time, and each tool bar has an exclusive group
    // of its own. A single Select shared by both would drop out of the first bar's group.
    for (int bar = 0; bar < 2; ++bar) {
        auto *select = new QAction(QStringLiteral("Select"), this);
        select->setObjectName(QStringLiteral("Select_Action"));
        select->setToolTip(QStringLiteral("Select and edit"));
        select->setCheckable(true);
        select->setChecked(true);
        connect(select, &QAction::triggered, this, [this] { SetDrawMode(dtSelect); });
        m_selectActions[size_t(bar)] = select;
    }
}

void TLogDesignVertFrm::BuildMenus()
{
    m_menuBar = new QMenuBar(this);
    // The menu bar must stay inside the window, also on a platform with one global menu bar, since
    // BuildLayout puts the command bar into its corner.
    m_menuBar->setNativeMenuBar(false);
    QMenu *file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->addAction(Action(QStringLiteral("File_New_Action_")));
    file->addAction(Action(QStringLiteral("File_Open_Action_")));
    m_recentMenu = file->addMenu(QStringLiteral("Recent"));
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { RecentMenuAboutToShow(); });
    file->addAction(Action(QStringLiteral("File_Import_QD7_Action_")));
    file->addAction(Action(QStringLiteral("File_Save_Action")));
    file->addAction(Action(QStringLiteral("File_SaveAs_Action")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("CreateNewDataFile_Action_")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("File_Page_Setup_Action_")));
    file->addSeparator();
    file->addAction(Action(QStringLiteral("File_Export_action_")));

    // Used twice, for the Edit menu and for the popup, so both offer the same alignment commands.
    auto addAlign = [this](QMenu *menu) {
        for (const char *name : {"Align_Left_Action", "Align_Top_Action", "Align_Right_Action", "Align_Bottom_Action"})
            menu->addAction(Action(QString::fromLatin1(name)));
        menu->addSeparator();
        for (const char *name :
             {"Horzontal_Spacing_Action", "Vertical_Spacing_Action", "Horizontal_Snap_Action", "Vertical_Snap_Action"})
            menu->addAction(Action(QString::fromLatin1(name)));
        menu->addSeparator();
        menu->addAction(Action(QStringLiteral("Set_Snap_Margin_Action")));
    };
    QMenu *edit = m_menuBar->addMenu(QStringLiteral("&Edit"));
    for (const char *name :
         {"Edit_Undo_Action", "Edit_Redo_Action_", "Edit_Cut_Action_", "Edit_Copy_Action_", "Edit_Paste_Action_",
          "Edit_Select_All_Action_", "Delete_Item_Action", "Bring_ToFront_Action", "Send_To_Back_Action"})
        edit->addAction(Action(QString::fromLatin1(name)));
    edit->addSeparator();
    edit->addAction(Action(QStringLiteral("Edit_Entity_Action_")));
    edit->addSeparator();
    QMenu *shift = edit->addMenu(QStringLiteral("Shift (Active Panel)"));
    shift->addAction(Action(QStringLiteral("Shift_Selected_Action_")));
    shift->addAction(Action(QStringLiteral("Shift_All_Action_")));
    addAlign(edit->addMenu(QStringLiteral("Align")));
    // The clipboard may have changed since the last edit without this window hearing of it, so the
    // states are worked out again just before the menu appears.
    connect(edit, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    m_popup = new QMenu(this);
    m_popup->addAction(Action(QStringLiteral("Edit_Entity_Action_")));
    m_popup->addSeparator();
    for (const char *name : {"Edit_Cut_Action_", "Edit_Copy_Action_", "Edit_Paste_Action_", "Delete_Item_Action"})
        m_popup->addAction(Action(QString::fromLatin1(name)));
    m_popup->addSeparator();
    m_popup->addAction(Action(QStringLiteral("Edit_Select_All_Action_")));
    m_popup->addSeparator();
    m_popup->addAction(Action(QStringLiteral("Send_To_Back_Action")));
    m_popup->addAction(Action(QStringLiteral("Bring_ToFront_Action")));
    m_popup->addSeparator();
    m_popup->addAction(Action(QStringLiteral("Shift_Selected_Action_")));
    m_popup->addAction(Action(QStringLiteral("Shift_All_Action_")));
    m_popup->addSeparator();
    addAlign(m_popup->addMenu(QStringLiteral("&Align")));
    connect(m_popup, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    m_commandBar = new QToolBar(this);
    m_commandBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char *name : {"File_New_Action_", "File_Open_Action_", "File_Save_Action", "",
                             "CreateNewDataFile_Action_", "", "File_Page_Setup_Action_", "", "Edit_Cut_Action_",
                             "Edit_Copy_Action_", "Edit_Paste_Action_", "Delete_Item_Action", ""}) {
        // An empty name in the list stands for a separator.
        if (*name)
            m_commandBar->addAction(Action(QString::fromLatin1(name)));
        else
            m_commandBar->addSeparator();
    }
    QAction *help = m_commandBar->addAction(QStringLiteral("Help"));
    help->setToolTip(QStringLiteral("Log Deisgn Help"));
    connect(help, &QAction::triggered, this, [] { ShowHelpTopic(QStringLiteral("log_designer_introduction")); });
}

QToolBar *TLogDesignVertFrm::BuildToolBar(bool body)
{
    auto *bar = new QToolBar;
    bar->setOrientation(Qt::Vertical);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"
                                      "QToolButton { min-width: 110px; text-align: left; }"));
    auto *group = new QActionGroup(bar);
    group->setExclusive(true);
    for (const std::optional<TDesignTool> &entry : ToolBarLayout(body ? TToolBar::Body : TToolBar::Header)) {
        QAction *action = nullptr;
        // An empty entry marks a gap between groups of tools. It is drawn as a disabled line of
        // dashes and stays out of the action group, so it cannot be chosen.
        if (!entry) {
            action = bar->addAction(kSeparatorCaption);
            action->setEnabled(false);
            continue;
        }
        // Index 1 is the Select of the body bar and index 0 that of the header bar; the other
        // tools have one action each.
        action = *entry == dtSelect ? m_selectActions[body ? 1 : 0] : m_toolActions[size_t(*entry)];
        if (!action)
            continue;
        group->addAction(action);
        bar->addAction(action);
    }
    (body ? m_bodyGroup : m_headerGroup) = group;
    // The whole list stands in its scroll box, which scrolls it, instead of folding the last tools away.
    bar->setMinimumHeight(bar->sizeHint().height());
    return bar;
}

QWidget *TLogDesignVertFrm::BuildStatusBar()
{
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto panel = [bar](int width, const QString &hint) {
        auto *label = new QLabel;
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(width);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        label->setToolTip(hint);
        bar->addWidget(label);
        return label;
    };
    m_pointerPanel = panel(110, QStringLiteral("Mouse coordinates"));
    bar->addAction(m_snapVisibleAction);
    bar->addAction(m_snapEnabledAction);
    m_snapSizeEd = new TDecimalEdit;
    m_snapSizeEd->setToolTip(QStringLiteral("Snap grid spacing."));
    m_snapSizeEd->setDecimals(5);
    m_snapSizeEd->setSingleStep(0.0625);
    m_snapSizeEd->setMinimum(0);
    m_snapSizeEd->setMaximum(5.0);
    m_snapSizeEd->setMinimumWidth(80);
    // Connected after the limits are set, so that setting them cannot run SnapSizeEdChange and
    // alter the stored spacing.
    connect(m_snapSizeEd, &QDoubleSpinBox::valueChanged, this, [this](double v) { SnapSizeEdChange(v); });
    bar->addWidget(m_snapSizeEd);
    m_modifiedPanel = panel(70, QString());
    m_filenamePanel = panel(180, QString());
    bar->addAction(m_zoomAction);
    bar->addAction(m_lockAction);
    return bar;
}

void TLogDesignVertFrm::BuildSections(QWidget *area)
{
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainDesignPanel = new QSplitter(Qt::Vertical);
    m_mainDesignPanel->setObjectName(QStringLiteral("MainDesignPanel"));
    m_mainDesignPanel->setHandleWidth(5);
    // Without this, dragging a handle could fold a section away although its visibility box is
    // still ticked.
    m_mainDesignPanel->setChildrenCollapsible(false);
    layout->addWidget(m_mainDesignPanel);
    const int ppi = Ppi();
    for (const TSectionInfo &s : kSections) {
        TPart &part = m_parts[size_t(s.Designer)];
        const QString prefix = QString::fromLatin1(s.Prefix);
        const TDesigner d = s.Designer;
        part.Title = QString::fromLatin1(s.Title);
        part.Tools_Title = QString::fromLatin1(s.ToolsTitle);
        part.Panel = new QFrame;
        part.Panel->setObjectName(prefix + QStringLiteral("Panel"));
        part.Panel->setAutoFillBackground(true);
        auto *row = new QHBoxLayout(part.Panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        part.Image_Panel = new SectionLabel(
            part.Title, QString::fromLatin1(s.ShortTitle), [this, d] { Set_Designer(d); }, part.Panel);
        part.Image_Panel->setObjectName(prefix + QStringLiteral("Image_Panel"));
        row->addWidget(part.Image_Panel);
        part.Sub_Panel = new QWidget;
        part.Sub_Panel->setObjectName(prefix + QStringLiteral("Sub_Panel"));
        auto *sub = new QVBoxLayout(part.Sub_Panel);
        sub->setContentsMargins(0, 0, 0, 0);
        row->addWidget(part.Sub_Panel, 1);
        part.Scroll_Box = new TScrollTrack;
        part.Scroll_Box->setObjectName(prefix + QStringLiteral("Scroll_Box"));
        part.Scroll_Box->setFrameShape(QFrame::NoFrame);
        // The surface keeps the size that SizeSurfaces gives it, and the box scrolls over it
        // instead of stretching it.
        part.Scroll_Box->setWidgetResizable(false);
        // One shared bar scrolls every section sideways; the body scrolls only sideways.
        part.Scroll_Box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        if (d == dBody)
            part.Scroll_Box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A section may be smaller than its scroll box would ask for (its
        // items scroll), never smaller than its title.
        part.Scroll_Box->setMinimumHeight(1);
        sub->addWidget(part.Scroll_Box);
        part.PaintBox = new TSectionSurface(*m_controller, s.LocId);
        // The surface is one and a half pages large, with 1000 page units to ppi pixels: a width
        // of 8500 at 96 ppi gives 8500 * 3 * 96 / 2000 = 1224 pixels. The height matters longest
        // for the body, because SizeSurfaces leaves that one as it is made here.
        part.PaintBox->resize(MulDiv(DNA().PageWidth * 3, ppi, 2000), MulDiv(DNA().PageHeight * 3, ppi, 2000));
        part.PaintBox->OnSurfaceMouse = [this](TSectionSurface &surface, TSurfaceMouse kind, QPoint p,
                                               Qt::KeyboardModifiers) {
            Guarded([&] {
                if (kind == TSurfaceMouse::Down)
                    SurfaceMouseDown(surface, p);
                else if (kind == TSurfaceMouse::Move)
                    SurfaceMouseMove(surface, p);
                else
                    SurfaceMouseUp(surface, p);
            });
        };
        // Pressing a surface makes its section active by the same path as a click on the title
        // strip, through Set_Designer.
        part.PaintBox->OnActivate = [this, d] { Designer_Clicked(d); };
        part.PaintBox->OnPressDone = [this] { AfterEdit(); };
        part.PaintBox->OnPopup = [this](QPoint global) {
            UpdateActions();
            m_popup->popup(global);
        };
        part.Scroll_Box->setWidget(part.PaintBox);
        connect(part.Scroll_Box->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { UpdateVisibleRects(); });
        connect(part.Scroll_Box->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { UpdateVisibleRects(); });
        m_mainDesignPanel->addWidget(part.Panel);

        part.ShowBox = new QCheckBox(part.Title);
        part.ShowBox->setObjectName(prefix + QStringLiteral("ShowBox"));
        // The signal is clicked and not toggled: code ticks boxes as well, in the constructor and
        // in Set_Designer, and arranges the layout itself afterwards.
        connect(part.ShowBox, &QCheckBox::clicked, this, [this, d] { Visible_Item_Click(d); });
    }
}

void TLogDesignVertFrm::BuildLayout()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The commands share the menu's row: the sections keep that height.
    m_menuBar->setCornerWidget(m_commandBar, Qt::TopRightCorner);
    outer->addWidget(m_menuBar);

    auto *split = new QSplitter(Qt::Horizontal);
    outer->addWidget(split, 1);

    // Left: the tools of the active section's kind, and the visibility boxes.
    auto *left = new QWidget;
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    m_optionsGroup = new QGroupBox(QStringLiteral("Options"));
    auto *optionsLayout = new QVBoxLayout(m_optionsGroup);
    optionsLayout->setContentsMargins(2, 2, 2, 2);
    m_toolPages = new QStackedWidget;
    for (bool body : {false, true}) {
        auto *scroll = new QScrollArea;
        scroll->setObjectName(body ? QStringLiteral("Body") : QStringLiteral("Header"));
        scroll->setWidgetResizable(true);
        scroll->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
        QToolBar *bar = BuildToolBar(body);
        (body ? m_bodyTools : m_headerTools) = bar;
        scroll->setWidget(bar);
        m_toolPages->addWidget(scroll);
    }
    // Changing between header and body tools drops the chosen tool, which may not exist on the
    // other page. The connection waits until both pages are in, as adding the first page already
    // changes the current index.
    connect(m_toolPages, &QStackedWidget::currentChanged, this, [this] { ResetToSelectTool(); });
    optionsLayout->addWidget(m_toolPages);
    leftLayout->addWidget(m_optionsGroup, 1);
    auto *visible = new QGroupBox(QStringLiteral("Visible Sections"));
    auto *visibleLayout = new QVBoxLayout(visible);
    leftLayout->addWidget(visible);

    auto *right = new QWidget;
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);

    // The unit button and the ruler, lined up with the surfaces.
    auto *rulerStrip = new QWidget;
    rulerStrip->setFixedHeight(25);
    auto *rulerLayout = new QHBoxLayout(rulerStrip);
    rulerLayout->setContentsMargins(0, 0, 0, 0);
    rulerLayout->setSpacing(0);
    m_unitsButton = new QToolButton;
    m_unitsButton->setObjectName(QStringLiteral("units_panel"));
    // As wide as SectionLabel, so the ruler beside it starts where the surfaces start. The left
    // margin of the scroll bar strip below uses the same 24 pixels, and the three have to be
    // changed together.
    m_unitsButton->setFixedWidth(24);
    auto *unitsMenu = new QMenu(m_unitsButton);
    connect(unitsMenu->addAction(QStringLiteral("Inches")), &QAction::triggered, this, [this] { SetUnits(true); });
    connect(unitsMenu->addAction(QStringLiteral("Centimeters")), &QAction::triggered, this,
            [this] { SetUnits(false); });
    // The menu drops from the button without a menu arrow, which in the
    // section strip's width would stand over the unit's name.
    connect(m_unitsButton, &QToolButton::clicked, unitsMenu,
            [this, unitsMenu] { unitsMenu->popup(m_unitsButton->mapToGlobal(QPoint(0, m_unitsButton->height()))); });
    rulerLayout->addWidget(m_unitsButton);
    m_ruler = new TScaledRuler;
    m_ruler->setObjectName(QStringLiteral("Ruler"));
    m_ruler->SetDirection(smdHorizontalUp);
    m_ruler->SetMeasure(smmInch);
    m_ruler->SetScaler(1);
    rulerLayout->addWidget(m_ruler, 1);
    rightLayout->addWidget(rulerStrip);

    auto *sections = new QWidget;
    BuildSections(sections);
    // The boxes are made by BuildSections, so this loop has to come after it.
    for (const TSectionInfo &s : kSections)
        visibleLayout->addWidget(m_parts[size_t(s.Designer)].ShowBox);
    rightLayout->addWidget(sections, 1);

    auto *barStrip = new QWidget;
    auto *barLayout = new QHBoxLayout(barStrip);
    barLayout->setContentsMargins(24, 0, 0, 0);
    m_hbar = new QScrollBar(Qt::Horizontal);
    m_hbar->setObjectName(QStringLiteral("Horizontal_Scroll_Bar"));
    // A first range only; Redraw_Work_Area replaces range and steps with values taken from the
    // active section.
    m_hbar->setRange(0, 1000);
    m_hbar->setPageStep(50);
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int v) { ScrollHorizontally(v); });
    barLayout->addWidget(m_hbar);
    rightLayout->addWidget(barStrip);
    rightLayout->addWidget(BuildStatusBar());

    m_itemSplitter = new QSplitter(Qt::Vertical);
    m_itemSplitter->addWidget(right);
    m_itemSplitter->addWidget(m_itemView);
    m_itemSplitter->setStretchFactor(0, 1);
    m_itemSplitter->setStretchFactor(1, 0);
    m_itemSplitter->setSizes({560, kItemListHeight});
    // The list may give up rows down to its least height.
    m_itemView->List()->setMinimumHeight(kLeastItemListHeight / 2);
    m_itemView->SetContextMenu(m_popup);
    m_itemView->OnRowSelected = [this](TldBase *item) { Guarded([&] { RowSelected(item); }); };
    m_itemView->OnRowClicked = [this](TldBase *item) {
        if (!item || !m_controller->Selected)
            return;
        m_controller->Selected->Clear();
        m_controller->Selected->Add(item);
        m_controller->Repaint(m_controller->CurrentSurface());
        UpdateActions();
    };
    m_itemView->OnRowDoubleClicked = [this] { Guarded([this] { EditItem(); }); };
    m_itemView->OnLayoutChanged = [this] {
        if (!m_closing)
            Redraw_Work_Area(true);
    };

    split->addWidget(left);
    split->addWidget(m_itemSplitter);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 840});
}

void TLogDesignVertFrm::ConnectController()
{
    TldController &c = *m_controller;
    c.OnRepaint = [this](TldSurface &surface) {
        // The controller speaks of model surfaces and SurfaceOf finds the widget that shows one. A
        // surface without a widget here is passed over.
        if (TSectionSurface *view = SurfaceOf(surface)) {
            view->ClearRubberBands();
            view->update();
        }
    };
    c.OnRubberBand = [this](const TldRubberBand &band) {
        // A band may come without a surface, so the pointer is tested before SurfaceOf takes it as
        // a reference.
        if (TSectionSurface *view = band.Surface ? SurfaceOf(*band.Surface) : nullptr)
            view->ToggleRubberBand(band);
    };
    c.OnStatusUpdate = [this](TldBase *, TPoint xy) { ShowPointerPosition(xy.X, xy.Y); };
    // A drawing tool pressed on an item draws as on the empty surface.
    c.OnSurfaceMouse = [this](const TldSurfaceMouseEvent &e) {
        TSectionSurface *view = e.Surface ? SurfaceOf(*e.Surface) : nullptr;
        if (!view)
            return;
        const QPoint p(e.Point.X, e.Point.Y);
        Guarded([&] {
            if (e.Kind == TSurfaceMouse::Down)
                SurfaceMouseDown(*view, p);
            else if (e.Kind == TSurfaceMouse::Move)
                SurfaceMouseMove(*view, p);
            else
                SurfaceMouseUp(*view, p);
        });
    };
    // Any new undo record is a change of the design. A property dialog's record
    // is taken before the dialog opens: whether it changed anything is known
    // only afterwards (AfterEdit).
    c.Undo->OnPush = [this] {
        // CreateNewEntity and EditItem raise m_quiet while they run a property dialog. They judge
        // from the dialog's answer whether the design has changed.
        if (m_quiet)
            return;
        if (m_controller->DialogOpen) {
            m_pendingEdit = true;
            return;
        }
        SetModified(true);
    };
}

// ===========================================================================
// Helpers
// ===========================================================================

int TLogDesignVertFrm::Ppi() const
{
    return ScreenMetrics::screenPpi();
}

TPageHost *TLogDesignVertFrm::MainFrm() const
{
    // The search goes up the chain of parents. A window that stands alone has no page host, and
    // the result is null, which callers have to test.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = dynamic_cast<TPageHost *>(w))
            return main;
    return nullptr;
}

TSectionSurface *TLogDesignVertFrm::SurfaceOf(const TldSurface &surface) const
{
    // Surfaces are compared by address, as each section widget has a model of its own.
    for (const TPart &part : m_parts)
        if (part.PaintBox && &part.PaintBox->Model() == &surface)
            return part.PaintBox;
    return nullptr;
}

void TLogDesignVertFrm::RefreshItemView()
{
    m_itemView->Refresh();
}

// After a command or a press on an item: a property dialog that ran counts as
// a change only when it changed its item; the item list and the actions follow.
void TLogDesignVertFrm::AfterEdit()
{
    // A dialog still open has not finished its changes, so the flag is kept for the call that
    // comes after it closes.
    if (m_pendingEdit && !m_controller->DialogOpen) {
        m_pendingEdit = false;
        const TUndoActions &undo = *m_controller->Undo;
        // The record at index 0 is taken as the dialog's. It holds a copy of the item from before
        // the dialog, and its Address finds the item in the design. The two are compared by what
        // they would write to the file, so a dialog closed without a difference leaves the design
        // unmodified.
        if (!undo.IsEmpty() && undo.At(0).UndoAction == uModify && !undo.At(0).ItemList.empty()) {
            const TUndoItem &snapshot = *undo.At(0).ItemList.front();
            const TldBase *live = m_controller->OList->FindById(snapshot.Address);
            if (live && ItemBytes(*live) != ItemBytes(*snapshot.Item))
                SetModified(true);
        }
    }
    RefreshItemView();
    UpdateActions();
}

// ===========================================================================
// File name, modified state, caption
// ===========================================================================

QString TLogDesignVertFrm::Caption() const
{
    // The part after the last dot is left out: "well.v2.LDFX8" gives "LogDesigner - well.v2", and
    // a design without a file gives "LogDesigner - untitled".
    return QStringLiteral("LogDesigner - ") + QFileInfo(m_filenamePanel->text()).completeBaseName();
}

void TLogDesignVertFrm::SetModified(bool value)
{
    m_modified = value;
    QPalette pal = m_modifiedPanel->palette();
    if (value) {
        m_modifiedPanel->setText(QStringLiteral("Modified"));
        pal.setColor(QPalette::Window, Qt::yellow);
    } else {
        // An unmodified design without a file has not been saved anywhere, so the panel stays
        // empty instead of reading "Saved".
        m_modifiedPanel->setText(m_filename.isEmpty() ? QString() : QStringLiteral("Saved"));
        pal.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    }
    m_modifiedPanel->setPalette(pal);
}

void TLogDesignVertFrm::SetFilename(const QString &value)
{
    // The word "untitled", in upper or lower case, stands for no file: m_filename becomes empty,
    // which is what File_Save and CheckSaveChanges test. For another name the suffix is exchanged,
    // so opening "old.ldfx" makes "old.LDFX8" the name to save to.
    if (value.compare(QStringLiteral("untitled"), Qt::CaseInsensitive) == 0) {
        m_filename.clear();
        m_fileStamp = TFileStamp();
        m_filenamePanel->setText(QStringLiteral("untitled"));
        m_filenamePanel->setToolTip(QString());
        UpdateCaption();
    } else {
        // An opened design of an older name is saved beside it, in the current form.
        TakeFilename(WithExtension(value, QStringLiteral(".LDFX8")));
    }
}

void TLogDesignVertFrm::TakeFilename(const QString &fileName)
{
    m_filename = fileName;
    // The stamp records the state of the file as this window knows it; File_Save passes it to
    // MayOverwrite to find out whether the file has changed since.
    m_fileStamp = TFileStamp::Of(fileName);
    TDNA &dna = DNA();
    if (dna.QdVertHistory)
        dna.QdVertHistory->AddFile(m_filename);
    dna.DesignFile = m_filename;
    m_filenamePanel->setText(QFileInfo(m_filename).fileName());
    m_filenamePanel->setToolTip(m_filename);
    // A design in the current format starts out unmodified. One in an older format is given the
    // new ID and the user is asked about saving. It counts as modified unless the user agrees and
    // the save succeeds.
    if (m_controller->QD8()) {
        SetModified(false);
    } else {
        m_controller->Header->ID = QStringLiteral("8.0");
        if (ZardozConfirm(
                QStringLiteral("This file has been converted to a Quendal 8 format. Do you want to save it now?")))
            SetModified(!SaveAtZoom1(m_filename));
        else
            SetModified(true);
    }
    UpdateCaption();
}

void TLogDesignVertFrm::UpdateCaption()
{
    setWindowTitle(Caption());
    emit CaptionChanged();
}

void TLogDesignVertFrm::ClearDesign()
{
    m_controller->ClearAll();
    SetFilename(QStringLiteral("untitled"));
    m_itemView->EntList().Rows.clear();
    m_itemView->EntList().Selected = -1;
    RefreshItemView();
    SetModified(false);
    // The records belong to items of the design that was just cleared, so both lists are emptied
    // and Undo cannot reach back into it.
    m_controller->Undo->ClearAll();
    m_controller->Redo->ClearAll();
    UpdateActions();
}

// The answer true means the caller may replace or close the design; false means it has to stop and
// leave everything as it is.
bool TLogDesignVertFrm::CheckSaveChanges()
{
    if (!m_modified)
        return true;
    if (TPageHost *main = MainFrm())
        main->ShowForm(*this);
    const QString question =
        m_filename.isEmpty()
            ? QStringLiteral("Save the new, untitled log design?")
            : QStringLiteral("Save modifications to log design file [%1]?").arg(QFileInfo(m_filename).fileName());
    switch (AskSaveBeforeClosing(question)) {
    case TCloseAnswer::Save:
        File_Save();
        // Saving may have failed, or the user may have cancelled the file dialog. The modified
        // mark shows which, since it is cleared only by a save that worked.
        return !m_modified;
    case TCloseAnswer::Discard:
        return true;
    case TCloseAnswer::Cancel:
        break;
    }
    return false;
}

QStringList TLogDesignVertFrm::GetNameList(TQDData dataType) const
{
    // A value outside the table has no column types and gives an empty list, without an access
    // past the end.
    if (size_t(dataType) >= NameListKinds().size())
        return {};
    const TDesignTypes kinds = NameListKinds()[size_t(dataType)];
    return m_controller->GetBodyNameList(m_controller->Surface(liBody), kinds);
}

// ===========================================================================
// Opening a design
// ===========================================================================

std::unique_ptr<TldBaseList> TLogDesignVertFrm::DesignCopy()
{
    // Through the design's document, as a save and a load would take it.
    auto copy = std::make_unique<TldBaseList>(true);
    // The copy is read from a document built in memory, so it shares no items with the open
    // design. No controller is passed to the load, which leaves the window's own untouched.
    copy->LoadFromXml(m_controller->BuildDocument(), nullptr);
    return copy;
}

bool TLogDesignVertFrm::OpenLogDesign(const QString &fileName)
{
    if (!CheckSaveChanges())
        return false;
    bool result = false;
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        // The zoom returns to 1 before the old design goes, so the new items are read at the same
        // factor at which SaveAtZoom1 writes them.
        SetZoomFactor(1);
        SetZoomButton(false);
        ClearDesign();
        // The destructor does the final scrolling and repainting on each way out of this block:
        // after a good load, after a refused import and when reading throws.
        struct ScrollHome {
            TLogDesignVertFrm &w;
            ~ScrollHome()
            {
                w.ScrollHorizontally(0);
                for (TPart &part : w.m_parts)
                    part.Scroll_Box->SetVertPos(0);
                w.RefreshItemView();
                w.UpdateActions();
                w.RepaintAll();
            }
        } home{*this};
        if (QFileInfo(fileName).suffix().compare(QStringLiteral("ldf"), Qt::CaseInsensitive) == 0) {
            // The import works directly on the controller, so after a failure the design is
            // cleared again in case some items were already added.
            if (!ImportLDFFile(fileName, *m_controller)) {
                ClearDesign();
                return false;
            }
            DNA().PageOrientation = m_controller->Header->Orientation;
            // The imported design is read back as if saved and opened: nothing is written beside the source.
            m_controller->ReloadThroughMemory();
            result = true;
            SetFilename(QStringLiteral("untitled"));
            SetModified(true);
        } else {
            const XmlDoc doc = XmlDoc::fromFile(fileName);
            result = m_controller->OList->LoadFromXml(doc, m_controller.get());
            m_controller->Locked = m_controller->Header->Locked;
            m_lockAction->setChecked(m_controller->Locked);
            SetFilename(fileName);
        }
        m_controller->Undo->ClearAll();
        m_controller->Redo->ClearAll();
        // The unit read from the file goes to the item list and to the settings before anything is
        // displayed, because ShowUnits and ShowSnapSize take it from DNA().
        m_controller->OList->Inchs = m_controller->Header->Inchs;
        DNA().Inches = m_controller->Header->Inchs;
        // The design brings its page size into the settings: the surfaces
        // follow it, and the sections share the room by what they hold.
        DNA().PageWidth = m_controller->OList->PageWidth;
        DNA().PageHeight = m_controller->OList->PageHeight;
        SizeSurfaces();
        Redraw_Work_Area(true);
        ShowUnits();
        ShowSnapSize();
        RefreshItemView();
        m_itemView->Sort();
    } else {
        // Without the path of an existing file the user is asked for one. File_Open calls this
        // method again, but only with a file that exists, so the calls do not go deeper than that.
        File_Open();
        result = !m_filename.isEmpty();
    }
    if (isEnabled() && isVisible()) {
        if (TPageHost *main = MainFrm())
            main->ShowForm(*this);
        else
            activateWindow();
    }
    return result;
}

// ===========================================================================
// Sections
// ===========================================================================

void TLogDesignVertFrm::SizeSurfaces()
{
    // A factor below 1 is taken as 1, here and in the other places that scale by the zoom, so that
    // no size or division works with zero.
    const int zoom = std::max(1, m_controller->ZoomFactor());
    const int ppi = Ppi();
    const TDNA &dna = DNA();
    for (const TSectionInfo &s : kSections) {
        TSectionSurface *surface = m_parts[size_t(s.Designer)].PaintBox;
        const int w = SurfaceWidth(dna.PageWidth, zoom, ppi);
        // The body keeps the height it was made with: its columns fill rows 0 to 200.
        const int h = s.Designer == dBody ? surface->height() : SurfaceHeight(dna.PageHeight, zoom, ppi);
        surface->resize(w, h);
        surface->SetPageSize(dna.PageWidth, dna.PageHeight);
    }
    // The visible rectangles are computed from the scroll positions, and resizing a surface can
    // move those.
    UpdateVisibleRects();
}

namespace {

// The body is where the log is designed: it gets kMinBodyHeight pixels as
// far as the other shown sections keep the length of their whole titles, or
// where the room is too small for that, of their short titles. The other
// sections get the height their items reach (wanted), as far as the rest of
// the room allows, shared out evenly when it does not; what they leave goes
// to the body, or is shared among them when the body is hidden. Without a
// known room (before the first layout) fixed shares stand in.
constexpr size_t kSectionCount = 6;  // the sections before dNone
// Below the lowest item, so that its bottom edge shows.
constexpr int kSectionPad = 6;
using TSectionFlags = std::array<bool, kSectionCount>;
using TSectionWants = std::array<int, kSectionCount>;

// The item list below the sections keeps kItemListHeight pixels while the
// sections have what they need; in a smaller window it gives up rows, down
// to kLeastItemListHeight, and takes them back when the window grows again.

void ShareWithItemList(QSplitter &split, int sectionsHeight, int needed)
{
    // Before the first layout the splitter has no real sizes; sharing would then work with zeros,
    // so it is left for a later call.
    QList<int> sizes = split.sizes();
    if (sizes.size() != 2 || sizes[0] <= 0)
        return;
    // Positive when the sections have pixels to give away, negative when they lack some. With 400
    // pixels high and 430 needed it is -30, and a list of 102 pixels shrinks to 72. When the
    // window has grown and 10 pixels are spare, the list goes from 72 back to 82.
    const int spare = sectionsHeight - needed;
    int list = sizes[1];
    // The inner minimum matters for a list that is already below kLeastItemListHeight, say at 50:
    // it stays at 50 and is not made taller while the sections lack room.
    if (spare < 0)
        list = std::max(std::min(list, kLeastItemListHeight), list + spare);
    else if (list < kItemListHeight)
        list = std::min(kItemListHeight, list + spare);
    if (list == sizes[1])
        return;
    // What the list gives up goes to the sections and the other way round, so the sum of the two
    // sizes stays the same.
    sizes[0] += sizes[1] - list;
    sizes[1] = list;
    split.setSizes(sizes);
}

QList<int> SectionHeights(const TSectionFlags &shown, const TSectionWants &wanted, const TSectionWants &whole,
                          const TSectionWants &least, int room)
{
    const bool body = shown[size_t(dBody)];
    std::vector<size_t> others;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] && TDesigner(i) != dBody)
            others.push_back(i);
    // The result has one entry for each section, in the order of the splitter's widgets; a hidden
    // section keeps 0.
    QList<int> sizes(int(kSectionCount), 0);
    // Without a known room, or with no section shown, the sizes are only proportions: 200 for the
    // body against 100 for another section. Leaving here also makes sure that below there is at
    // least one other section whenever the body is hidden, so the division by count is sound.
    if (room <= 0 || (others.empty() && !body)) {
        for (size_t i = 0; i < shown.size(); ++i)
            sizes[int(i)] = shown[i] ? (TDesigner(i) == dBody ? 200 : 100) : 0;
        return sizes;
    }
    const int count = int(others.size());
    const auto othersNeed = [&](const TSectionWants &heights) {
        int sum = 0;
        for (const size_t i : others)
            sum += heights[i];
        return sum;
    };
    // Whole titles are kept if the body still gets its 300 pixels. With 600 pixels and titles of
    // 60 and 70, 470 remain and the whole titles stay. With 350 pixels only 220 would remain, so
    // the short titles are used as the lower limit.
    const bool wholeTitles = !body || room - othersNeed(whole) >= kMinBodyHeight;
    const TSectionWants &title = wholeTitles ? whole : least;
    // The outer clamp keeps the body between 0 and the room, even where the titles alone need more
    // than there is.
    const int bodyHeight = body ? std::clamp(std::min(kMinBodyHeight, room - othersNeed(title)), 0, room) : 0;
    // The smallest wishes are granted first; who wants more than an even
    // share of what is left gets that share.
    std::sort(others.begin(), others.end(), [&](size_t a, size_t b) { return wanted[a] < wanted[b]; });
    // With 600 pixels, wishes of 50 and 400 and titles of 60 and 70, the body takes 300 and leaves
    // 300. The first section may have 150 and takes 60, its title being longer than its items. The
    // second then has a share of 240 and gets just that instead of 400.
    int left = room - bodyHeight;
    for (int k = 0; k < count; ++k) {
        const size_t i = others[size_t(k)];
        const int share = left / (count - k);
        const int height = std::min(std::max(wanted[i], title[i]), share);
        sizes[int(i)] = height;
        left -= height;
    }
    if (body) {
        sizes[int(dBody)] = bodyHeight + left;
    } else {
        // The remainder is dealt out one pixel at a time: 11 pixels among three sections add 4, 4
        // and 3, so the heights fill the room exactly.
        for (int k = 0; k < count; ++k)
            sizes[int(others[size_t(k)])] += left / count + (k < left % count ? 1 : 0);
    }
    return sizes;
}

}  // namespace

void TLogDesignVertFrm::Redraw_Work_Area(bool resize)
{
    if (m_startingUp)
        return;
    if (resize) {
        int n = 0;
        for (const TPart &part : m_parts)
            n += part.ShowBox->isChecked() ? 1 : 0;
        TSectionFlags shown{};
        TSectionWants wanted{};
        TSectionWants whole{};
        TSectionWants least{};
        const int zoom = std::max(1, m_controller->ZoomFactor());
        // There is one handle fewer than shown sections: three sections with handles of 5 pixels
        // lose 10. With no section shown the maximum prevents a negative width.
        int needed = m_mainDesignPanel->handleWidth() * std::max(0, n - 1);
        const int handles = needed;
        for (size_t i = 0; i < m_parts.size(); ++i) {
            shown[i] = m_parts[i].ShowBox->isChecked();
            m_parts[i].Panel->setVisible(shown[i]);
            const int extent = m_controller->GetExtents(&m_parts[i].PaintBox->Model());
            // The extent counts 1000 units to the inch: items reaching 2000 units at 96 ppi and
            // zoom 1 want 192 pixels, and 6 more for the padding.
            wanted[i] = MulDiv(extent, zoom * Ppi(), 1000) + kSectionPad;
            whole[i] = m_parts[i].Image_Panel->sizeHint().height();
            // The smallest height comes from the whole panel, not from the strip alone, so it
            // covers what the splitter will insist on for that section.
            least[i] = m_parts[i].Panel->minimumSizeHint().height();
            if (shown[i])
                needed += TDesigner(i) == dBody ? std::max(kMinBodyHeight, whole[i]) : whole[i];
        }
        ShareWithItemList(*m_itemSplitter, m_mainDesignPanel->height(), needed);
        // The panel's height is read again after ShareWithItemList, which may just have moved the
        // boundary to the item list.
        const int room = m_mainDesignPanel->height() - handles;
        if (n > 0)
            m_mainDesignPanel->setSizes(SectionHeights(shown, wanted, whole, least, room));
    }
    m_hbar->setValue(0);
    // The active section stays among the shown ones.
    if (!m_parts[size_t(m_active)].ShowBox->isChecked()) {
        // The first shown section in window order takes over. If none is shown, m_active keeps its
        // value, and the code below still has a valid part to read.
        for (const TSectionInfo &s : kSections)
            if (m_parts[size_t(s.Designer)].ShowBox->isChecked()) {
                m_active = s.Designer;
                break;
            }
    }
    const TPart &active = m_parts[size_t(m_active)];
    // How much wider the surface is than the part in view: 1224 pixels in a viewport of 800 can
    // scroll by 424. If the surface is the narrower one, the range shrinks to 0 and the bar is
    // disabled.
    const int d = active.PaintBox->width() - active.Scroll_Box->viewport()->width();
    m_hbar->setEnabled(d >= 0);
    m_hbar->setRange(0, std::max(0, d));
    m_hbar->setPageStep(std::max(1, active.Scroll_Box->viewport()->width()));
    m_hbar->setSingleStep(std::max(1, Ppi() / 8));
    RebuildGrid();
    RepaintAll();
}

void TLogDesignVertFrm::RebuildGrid()
{
    const TPart &active = m_parts[size_t(m_active)];
    // There is one grid picture for the whole window, sized for the active section's viewport. It
    // has to be rebuilt when the active section, the spacing or the zoom changes.
    BuildDotGrid(m_dotGrid, active.Scroll_Box->viewport()->width(), active.Scroll_Box->viewport()->height(),
                 DNA().SnapGridSize, std::max(1, m_controller->ZoomFactor()), Ppi());
}

void TLogDesignVertFrm::RepaintAll()
{
    const bool grid = DNA().SnapGridVisible;
    for (const TSectionInfo &s : kSections) {
        TSectionSurface *surface = m_parts[size_t(s.Designer)].PaintBox;
        surface->SetActive(s.Designer == m_active);
        // The surfaces receive a pointer to the shared m_dotGrid, and null turns the grid off.
        // Hidden sections get their state too and are right when shown again; only the repaint is
        // spared.
        surface->SetGridTile(grid ? &m_dotGrid : nullptr);
        if (m_parts[size_t(s.Designer)].ShowBox->isChecked())
            surface->update();
    }
}

void TLogDesignVertFrm::UpdateVisibleRects()
{
    for (TPart &part : m_parts) {
        // The scroll bars are connected one section at a time while BuildSections runs, so this
        // can be called before the later parts have a surface.
        if (!part.PaintBox)
            continue;
        const QWidget *viewport = part.Scroll_Box->viewport();
        // The rectangle is in the surface's own pixels: scrolled by 300 with a viewport 800 wide,
        // it runs from 300 to 1100.
        const int x = part.Scroll_Box->HorizPos();
        const int y = part.Scroll_Box->VertPos();
        part.PaintBox->Model().VisibleRect = TRect{x, y, x + viewport->width(), y + viewport->height()};
    }
}

void TLogDesignVertFrm::ScrollHorizontally(int pos)
{
    // Hidden sections are left where they are; Redraw_Work_Area sets the shared bar back to 0 when
    // the set of shown sections changes.
    for (TPart &part : m_parts)
        if (part.ShowBox->isChecked())
            part.Scroll_Box->SetHorizPos(pos);
    const int zoom = std::max(1, m_controller->ZoomFactor());
    // The ruler moves against the scrolling and in unzoomed pixels: at zoom 2 a position of 300
    // becomes an offset of -150.
    m_ruler->SetOffsetStart(-pos / zoom);
}

void TLogDesignVertFrm::ResetScrollBars()
{
    // A bar that already stands at 0 emits no signal, so the shown sections and the ruler are also
    // reset directly below.
    m_hbar->setValue(0);
    for (TPart &part : m_parts) {
        if (!part.ShowBox->isChecked())
            continue;
        part.Scroll_Box->SetHorizPos(0);
        part.Scroll_Box->SetVertPos(0);
    }
    m_ruler->SetOffsetStart(0);
}

void TLogDesignVertFrm::Highlight_Active_Designer()
{
    // Making a section active drops the selection and the chosen tool. A caller that wants an item
    // selected has to select it afterwards, as RowSelected does.
    if (m_controller->Selected) {
        m_controller->Selected->Clear();
        m_controller->RepaintAll();
    }
    m_itemView->EntList().Selected = -1;
    RefreshItemView();
    ResetToSelectTool();
    for (const TSectionInfo &s : kSections) {
        TPart &part = m_parts[size_t(s.Designer)];
        const bool active = s.Designer == m_active;
        QPalette pal = part.Panel->palette();
        pal.setColor(QPalette::Window, active ? QColor(Qt::white) : QColor(0xBF, 0xCD, 0xDB));
        part.Panel->setPalette(pal);
        part.Scroll_Box->viewport()->setPalette(pal);
        part.Scroll_Box->viewport()->setAutoFillBackground(true);
    }
    // The title, the tool page and the controller's current surface change together, so the tools
    // on offer fit the surface on which the next command works.
    m_optionsGroup->setTitle(m_parts[size_t(m_active)].Tools_Title);
    m_toolPages->setCurrentIndex(m_active == dBody ? 1 : 0);
    m_controller->SetCurrentSurface(&m_parts[size_t(m_active)].PaintBox->Model());
    RebuildGrid();
    RepaintAll();
    UpdateActions();
}

void TLogDesignVertFrm::Set_Designer(TDesigner d)
{
    m_active = d;
    // Ticking the box from code runs no handler, so the newly shown section gets its room from the
    // explicit call here.
    if (!m_parts[size_t(d)].ShowBox->isChecked()) {
        m_parts[size_t(d)].ShowBox->setChecked(true);
        Redraw_Work_Area(true);
    }
    Highlight_Active_Designer();
}

void TLogDesignVertFrm::Designer_Clicked(TDesigner d)
{
    Set_Designer(d);
}

void TLogDesignVertFrm::Visible_Item_Click(TDesigner d)
{
    if (m_startingUp)
        return;
    const bool ticked = m_parts[size_t(d)].ShowBox->isChecked();
    // A section just shown becomes the active one. Hiding the active section passes the role to
    // the first other shown section; hiding the last one leaves m_active unchanged. Hiding an
    // inactive section changes nothing about the active one.
    if (ticked) {
        m_active = d;
    } else if (d == m_active) {
        for (const TSectionInfo &s : kSections)
            if (s.Designer != d && m_parts[size_t(s.Designer)].ShowBox->isChecked()) {
                m_active = s.Designer;
                break;
            }
    }
    // The heights are shared out before the highlight, because Highlight_Active_Designer builds
    // the grid from the active viewport's size.
    Redraw_Work_Area(true);
    Highlight_Active_Designer();
    if (TPageHost *main = MainFrm())
        if (main->ProjectTree())
            main->ProjectTree()->setFocus();
}

void TLogDesignVertFrm::resizeEvent(QResizeEvent *event)
{
    TDocumentWindow::resizeEvent(event);
    if (m_startingUp)
        return;
    // The snap settings live in DNA(), outside this window, so the two actions are brought in line
    // with them here.
    m_snapVisibleAction->setChecked(DNA().SnapGridVisible);
    m_snapEnabledAction->setChecked(DNA().SnapEnabled);
    Redraw_Work_Area(true);
    UpdateVisibleRects();
}

void TLogDesignVertFrm::showEvent(QShowEvent *event)
{
    TDocumentWindow::showEvent(event);
    // The sizes are known by the time the window is shown. With false the heights of the sections
    // are not shared out again, and only scroll bar, grid and painting are renewed.
    Redraw_Work_Area(false);
    UpdateVisibleRects();
}

// ===========================================================================
// Tools and the mouse on the empty surface
// ===========================================================================

void TLogDesignVertFrm::SetDrawMode(TDesignTool tool)
{
    if (tool != m_drawMode) {
        m_drawMode = tool;
        m_controller->DesignState = tool;
        if (tool == dtSelect) {
            m_controller->SetBodyCursor(crDefault);
            m_controller->SetHeaderFooterCursor(crDefault);
            m_drawing = false;
        } else {
            if (IsBodyTool(tool))
                m_controller->SetBodyCursor(crCross);
            else
                m_controller->SetHeaderFooterCursor(crCross);
            // m_drawing arms the next press. SurfaceMouseDown turns it into m_buttonDown and
            // clears it, so one choice of a tool draws one item.
            m_drawing = true;
        }
        // The controller sets the cursor in its model surfaces; the widgets have to be given it
        // separately.
        for (TPart &part : m_parts)
            part.PaintBox->setCursor(CursorShapeOf(part.PaintBox->Model().Cursor));
    }
    // Outside the test on purpose: choosing the same tool again also ends a drag that is under
    // way.
    m_buttonDown = false;
}

void TLogDesignVertFrm::ResetToSelectTool()
{
    for (QAction *select : m_selectActions)
        if (select)
            select->setChecked(true);
    // Checking an action from code does not emit triggered, so the mode has to be set here as
    // well.
    SetDrawMode(dtSelect);
}

void TLogDesignVertFrm::EscapeTool()
{
    ResetToSelectTool();
}

void TLogDesignVertFrm::SurfaceMouseDown(TSectionSurface &surface, QPoint p)
{
    TldController &c = *m_controller;
    c.SetCurrentSurface(&surface.Model());
    int x = p.x();
    int y = p.y();
    // rXOR is the rectangle of the current drag, in surface pixels. It starts as a single point,
    // and the moves and the release work on it.
    c.rXOR = {x, y, x, y};
    if (m_drawing) {
        m_buttonDown = true;
        const TDNA &dna = DNA();
        const int zoom = std::max(1, c.ZoomFactor());
        // With snapping on, x is rounded to the grid for each tool, but y only for tools whose
        // height follows the pointer. The others get fixed rows, which rounding must not move.
        if (dna.SnapEnabled) {
            x = SnapToGrid(x, zoom, dna.SnapGridSize, Ppi());
            if (IsVerticalFollowTool(m_drawMode))
                y = SnapToGrid(y, zoom, dna.SnapGridSize, Ppi());
        }
        c.rXOR = {x, y, x, y};
        switch (m_drawMode) {
        case dtHeadLine:
            c.DrawXORLine(true);
            break;
        case dtScaleBar:
        case dtBodyLine:
            c.rXOR.Top = 4;
            c.rXOR.Bottom = 200;
            c.DrawXORLine(true);
            break;
        case dtHorzLine:
            c.rXOR.Top = c.rXOR.Bottom = 98;
            c.DrawXORLine(true);
            break;
        default:
            // An item drawn in the body fills rows 4 to 200 whatever the height of the press, so
            // the band shows that from the start.
            if (m_active == dBody) {
                c.rXOR.Top = 4;
                c.rXOR.Bottom = 200;
            }
            c.DrawXORRect();
            break;
        }
        // The tool is used up by this press; from here m_buttonDown alone tells that a drawing is
        // in progress.
        m_drawing = false;
    } else {
        // With no tool armed the press opens a selection rectangle. It is not snapped, as it only
        // picks items and places none.
        m_selecting = true;
        c.DrawXORRect();
    }
}

void TLogDesignVertFrm::SurfaceMouseMove(TSectionSurface &, QPoint p)
{
    ShowPointerPosition(p.x(), p.y());
    TldController &c = *m_controller;
    int x = p.x();
    int y = p.y();
    if (m_buttonDown) {
        const TDNA &dna = DNA();
        const int zoom = std::max(1, c.ZoomFactor());
        if (dna.SnapEnabled) {
            x = SnapToGrid(x, zoom, dna.SnapGridSize, Ppi());
            if (IsVerticalFollowTool(m_drawMode))
                y = SnapToGrid(y, zoom, dna.SnapGridSize, Ppi());
        }
        const bool line = m_drawMode == dtHeadLine || m_drawMode == dtScaleBar || m_drawMode == dtBodyLine ||
                          m_drawMode == dtHorzLine;
        // Drawing the same band a second time removes it. The first call must therefore come
        // before rXOR changes, because with new corners it would leave the old band on the
        // surface.
        auto redraw = [&c, line] { line ? c.DrawXORLine(true) : c.DrawXORRect(); };
        redraw();  // erases the old band
        switch (m_drawMode) {
        case dtHeadLine:
            c.rXOR.Right = x;
            c.rXOR.Bottom = y;
            break;
        // Both edges follow the pointer: these are upright lines, which a drag moves sideways
        // without making them wider.
        case dtScaleBar:
        case dtBodyLine:
            c.rXOR.Left = c.rXOR.Right = x;
            break;
        // Only the right end follows the pointer; the line stays on row 98, where the press put
        // it.
        case dtHorzLine:
            c.rXOR.Right = x;
            break;
        default:
            c.rXOR.Right = x;
            if (IsVerticalFollowTool(m_drawMode)) {
                c.rXOR.Bottom = y;
            } else {
                c.rXOR.Top = 4;
                c.rXOR.Bottom = 200;
            }
            break;
        }
        redraw();
    } else if (m_selecting) {
        c.DrawXORRect();
        c.rXOR.Right = x;
        c.rXOR.Bottom = y;
        c.DrawXORRect();
    }
}

void TLogDesignVertFrm::SurfaceMouseUp(TSectionSurface &surface, QPoint)
{
    TldController &c = *m_controller;
    if (m_buttonDown) {
        m_drawing = false;
        m_buttonDown = false;
        surface.ClearRubberBands();
        const int ppi = Ppi();
        const TDNA &dna = DNA();
        TRect &r = c.rXOR;
        // Pressed and released at (100, 50) at 96 ppi, the rectangle becomes 100 to 292 across and
        // 50 to 146 down. A body column has rows 4 to 200 by now and does not match this test.
        if (r.Left == r.Right && r.Top == r.Bottom) {
            // A click makes an item two inches wide and one high.
            r.Right = r.Left + 2 * ppi;
            r.Bottom = r.Bottom + ppi;
        }
        // The right and bottom edges are rounded again, since the default size just added need not
        // be a multiple of the grid.
        if (dna.SnapEnabled) {
            const int zoom = std::max(1, c.ZoomFactor());
            r.Right = SnapToGrid(r.Right, zoom, dna.SnapGridSize, ppi);
            if (IsVerticalFollowTool(m_drawMode))
                r.Bottom = SnapToGrid(r.Bottom, zoom, dna.SnapGridSize, ppi);
        }
        if (m_drawMode == dtHorzLine) {
            r.Top = r.Bottom = 98;
        } else if (IsBodyTool(m_drawMode)) {
            r.Top = 4;
            r.Bottom = 200;
        }
        // A header line keeps the direction in which it was drawn. Ordering the corners would turn
        // a line from (10, 50) to (100, 20), which rises, into one from (10, 20) to (100, 50),
        // which falls.
        if (m_drawMode != dtHeadLine)
            r = r.Normalized();
        // Snapping or a plain click can leave a column without width, so it gets one inch. The
        // three upright or free lines are exempt, as equal left and right edges are proper for
        // them.
        if (m_drawMode != dtHeadLine && m_drawMode != dtScaleBar && m_drawMode != dtBodyLine && r.Left == r.Right)
            r.Right = r.Left + ppi;
        CreateNewEntity();
        surface.update();
    } else if (m_selecting) {
        m_selecting = false;
        surface.ClearRubberBands();
        // The surface's own pixels are the items' coordinates: scrolling moves the view, not the surface.
        c.Select(&surface.Model(), c.rXOR.Normalized());
        surface.update();
    } else {
        // Neither a drawing nor a selection is open, for instance because Escape ended the drawing
        // before the button came up. The cursors and the item list then need no update.
        return;
    }
    // The controller's cursors and those of the widgets are separate, so both are set back to the
    // arrow.
    c.SetBodyCursor(crDefault);
    c.SetHeaderFooterCursor(crDefault);
    for (TPart &part : m_parts)
        part.PaintBox->setCursor(Qt::ArrowCursor);
    AfterEdit();
}

void TLogDesignVertFrm::CreateNewEntity()
{
    TldController &c = *m_controller;
    const TDesignTool tool = m_drawMode;
    // The destructor returns to the Select tool on each way out, also when the item cannot be made
    // or the dialog throws, so the used tool does not stay active.
    struct BackToSelect {
        TLogDesignVertFrm &w;
        ~BackToSelect() { w.ResetToSelectTool(); }
    } back{*this};
    const TLocId loc = m_parts[size_t(m_active)].PaintBox->Section();
    // The unique_ptr owns the item until it joins the design. If the dialog is cancelled, the
    // early return below destroys it.
    std::unique_ptr<TldBase> item = CreateToolItem(tool, c, loc);
    if (!item)
        throw Exception(QStringLiteral("Undefined CreateNewEntity Error"));
    item->SetPosition(c.rXOR);
    const TJoinsDesign when = DesignToolInfo(tool).Joins;
    // Three rules are possible: join at once without a dialog, join after the dialog whatever its
    // answer, or join only if the dialog was applied.
    bool joins = when == TJoinsDesign::AtOnce;
    if (!joins) {
        // The dialog's record names an item that is not part of the design yet;
        // the new item gets a record of its own when it joins.
        m_quiet = true;
        const bool applied = c.ModifyProperties(*item);
        c.Undo->Pop();
        m_quiet = false;
        m_pendingEdit = false;
        joins = applied || when == TJoinsDesign::AfterDialog;
    }
    if (!joins)
        return;
    // Ownership leaves the unique_ptr here, so the item outlives this method as a member of the
    // design, and the calls below can go on using the pointer.
    TldBase *raw = item.release();
    c.OList->Add(raw);
    raw->AddToEntList();
    c.SelectItem(raw);
    c.Selected->Clear();
    c.Selected->Add(raw);
    auto undo = std::make_unique<TUndo>(uAdd);
    undo->Add(std::make_unique<TUndoItem>(*raw));
    // m_quiet is down again, so this record marks the design as modified through OnPush. It is
    // pushed after the item has joined, and Undo can then take the item out again.
    c.PushUndo(std::move(undo));
    c.Repaint(raw->Surface);
}

// ===========================================================================
// File commands
// ===========================================================================

void TLogDesignVertFrm::File_New()
{
    // Clearing also resets the file name and the undo lists, so the next save asks for a name.
    if (CheckSaveChanges())
        ClearDesign();
}

void TLogDesignVertFrm::File_Open()
{
    if (!CheckSaveChanges())
        return;
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Open a Template");
    request.filter = kDesignFilter;
    request.filterIndex = 1;
    request.defaultExt = QStringLiteral(".LDFX8");
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty() && QFileInfo(answer.path).isFile())
        OpenLogDesign(answer.path);
}

// Differs from File_Open in its title and in the filter it starts with. OpenLogDesign decides how
// to read the file: an .ldf goes through the importer, other files are read as XML.
void TLogDesignVertFrm::File_Import()
{
    if (!CheckSaveChanges())
        return;
    FileRequest request;
    request.mode = FileDialogMode::Open;
    request.title = QStringLiteral("Import an Older Quendal Template");
    request.filter = kDesignFilter;
    request.filterIndex = 2;
    request.initialDir = DNA().ProjectFolder;
    request.mustExist = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (answer.accepted && !answer.path.isEmpty() && QFileInfo(answer.path).isFile())
        OpenLogDesign(answer.path);
}

bool TLogDesignVertFrm::SaveAtZoom1(const QString &fileName)
{
    const int zoom = m_controller->ZoomFactor();
    // A design is written at zoom 1 whatever the view shows, and the user's zoom is put back
    // afterwards. Changing the zoom also scrolls the sections to the left edge, so it is skipped
    // when the zoom is 1 already.
    if (zoom != 1)
        SetZoomFactor(1);
    bool saved = false;
    try {
        // If this throws, the handler below restores the zoom and passes the error on, so the
        // caller still learns that nothing was saved.
        saved = m_controller->SaveFile(fileName, false);
    } catch (...) {
        if (zoom != 1)
            SetZoomFactor(zoom);
        throw;
    }
    if (zoom != 1)
        SetZoomFactor(zoom);
    return saved;
}

void TLogDesignVertFrm::File_Save()
{
    if (m_filename.isEmpty()) {
        File_SaveAs();
        return;
    }
    // Another program may have changed the file since this window read it.
    bool saveElsewhere = false;
    // On a refusal nothing is written and the design stays modified, unless the user chose another
    // place, in which case File_SaveAs takes over.
    if (!MayOverwrite(m_filename, m_fileStamp, saveElsewhere)) {
        if (saveElsewhere)
            File_SaveAs();
        return;
    }
    const bool saved = SaveAtZoom1(m_filename);
    // Without a new stamp the next save would take this window's own writing for a change made by
    // another program.
    if (saved)
        m_fileStamp = TFileStamp::Of(m_filename);
    SetModified(!saved);
}

void TLogDesignVertFrm::File_SaveAs()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = kDesignFilter;
    request.defaultExt = QStringLiteral(".LDFX8");
    request.fileName = QFileInfo(m_filename).fileName();
    request.initialDir = DNA().ProjectFolder;
    request.overwritePrompt = true;
    TPageHost *main = MainFrm();
    // The proposed name avoids those that other open pages hold. The user may still choose or type
    // one of them, so the answer is checked once more before writing.
    if (main)
        request.fileName = NameNoOtherPageHolds(main->Pages(), request.initialDir, request.fileName, this);
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    if (main && RefusedAsHeldByOtherPage(main->Pages(), answer.path, this))
        return;
    // The file was written in the current form under the name chosen; the
    // window keeps that name, so the next Save writes the same file.
    if (SaveAtZoom1(answer.path))
        TakeFilename(answer.path);
}

void TLogDesignVertFrm::File_Page_Setup()
{
    TDNA &dna = DNA();
    // The new size arrives in the settings; from there it goes to the surfaces and to the header,
    // which belongs to the design.
    if (ShowPageSetupDlg(dna.PageWidth, dna.PageHeight)) {
        SizeSurfaces();
        m_controller->Header->PageWidth = dna.PageWidth;
        m_controller->Header->PageHeight = dna.PageHeight;
        // Called even if the unit is the same: it also renews the rows of the item list and marks
        // the design as modified for its new page size.
        UnitsChanged();
        Redraw_Work_Area(false);
        ResetScrollBars();
    }
    RepaintAll();
}

void TLogDesignVertFrm::File_Export()
{
    FileRequest request;
    request.mode = FileDialogMode::Save;
    request.filter = kRasterFilter;
    request.defaultExt = QStringLiteral("png");
    request.initialDir = DNA().ProjectFolder;
    request.overwritePrompt = true;
    const FileAnswer answer = uiServices().chooseFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor gives the cursor back on each way out, also after an empty picture or an
    // exception.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;
    const QImage picture = m_controller->CreateRaster(ClampRound(m_controller->Header->PageWidth),
                                                      ClampRound(m_controller->Header->PageHeight));
    if (picture.isNull())
        return;
    // The picture is opened only after it has been written successfully.
    if (SaveGraphicToFile(answer.path, picture, 80, ifTrueColor, tcLZW, ifTrueColor, pf24bit))
        ShellOpen(answer.path);
}

void TLogDesignVertFrm::RecentMenuAboutToShow()
{
    THistoryList *history = DNA().QdVertHistory.get();
    if (!history)
        return;
    // The list is shared by every design window: the one whose menu opens answers its clicks.
    history->SetOnClick([window = QPointer<TLogDesignVertFrm>(this)](int index) {
        // The click may come long after the menu was built. The list is therefore fetched again,
        // the index is checked against its present length, and the QPointer is null if the window
        // has been deleted meanwhile.
        THistoryList *list = DNA().QdVertHistory.get();
        if (window && list && index >= 0 && index < list->Count())
            Guarded([&] { window->OpenLogDesign((*list)[index]); });
    });
    BuildElMenu(*history, m_recentMenu);
}

// ===========================================================================
// Edit commands
// ===========================================================================

void TLogDesignVertFrm::UpdateActions()
{
    // These commands work on the selection, so one test decides for the whole group below.
    const bool any = m_controller->Selected && !m_controller->Selected->IsEmpty();
    for (const char *name : {"Edit_Cut_Action_", "Edit_Copy_Action_", "Edit_Entity_Action_", "Delete_Item_Action",
                             "Shift_Selected_Action_", "Bring_ToFront_Action", "Send_To_Back_Action"})
        if (QAction *a = Action(QString::fromLatin1(name)))
            a->setEnabled(any);
    bool canPaste = false;
    // Qt may give no data object for the clipboard, and pasting is then disabled. Only content in
    // the designer's own format enables it.
    if (const QMimeData *mime = QGuiApplication::clipboard()->mimeData())
        canPaste = mime->hasFormat(kClipboardMime);
    Action(QStringLiteral("Edit_Paste_Action_"))->setEnabled(canPaste);
    Action(QStringLiteral("Edit_Undo_Action"))->setEnabled(!m_controller->Undo->IsEmpty());
    Action(QStringLiteral("Edit_Redo_Action_"))->setEnabled(!m_controller->Redo->IsEmpty());
    // Items of the body have fixed rows, so spacing or snapping them vertically makes no sense
    // there. AlignSelection tests the same condition for calls that do not come through these
    // actions.
    const bool notBody = m_active != dBody;
    Action(QStringLiteral("Vertical_Spacing_Action"))->setEnabled(notBody);
    Action(QStringLiteral("Vertical_Snap_Action"))->setEnabled(notBody);
}

void TLogDesignVertFrm::AlignSelection(int kind)
{
    if (kind == akVertSpacing || kind == akVertSnap) {
        if (m_active == dBody)
            return;
    }
    // Items are placed in surface pixels, whatever the view's scrolling: no scroll offset applies.
    AlignSelected(*m_controller, TAlignKind(kind), TPoint{0, 0}, DNA().SnapMargin, Ppi());
    AfterEdit();
}

void TLogDesignVertFrm::SelectAll()
{
    // The four values of -1 take the place of a dragged rectangle and ask for the items of the
    // active surface without an area.
    m_controller->Select(&ActiveSurface()->Model(), TRect{-1, -1, -1, -1});
    ActiveSurface()->update();
    AfterEdit();
}

void TLogDesignVertFrm::DeleteSelection()
{
    m_controller->DeleteSelected();
    ActiveSurface()->update();
    AfterEdit();
}

void TLogDesignVertFrm::Cut()
{
    m_controller->CopyToClipboard(true);
    AfterEdit();
}

void TLogDesignVertFrm::Copy()
{
    m_controller->CopyToClipboard(false);
    AfterEdit();
}

void TLogDesignVertFrm::Paste()
{
    m_controller->PasteFromClipboard();
    AfterEdit();
}

void TLogDesignVertFrm::Undo()
{
    if (m_controller->Undo->IsEmpty())
        return;
    m_controller->PopUndo();
    // Set directly, since taking a record back changes the design without relying on a new undo
    // record to say so.
    SetModified(true);
    RepaintAll();
    AfterEdit();
}

void TLogDesignVertFrm::Redo()
{
    if (m_controller->Redo->IsEmpty())
        return;
    m_controller->PopRedo();
    SetModified(true);
    RepaintAll();
    AfterEdit();
}

void TLogDesignVertFrm::BringToFront()
{
    if (m_controller->Selected->IsEmpty())
        return;
    m_controller->BringToFront(&ActiveSurface()->Model());
    AfterEdit();
}

void TLogDesignVertFrm::SendToBack()
{
    if (m_controller->Selected->IsEmpty())
        return;
    m_controller->SendToBack(&ActiveSurface()->Model());
    AfterEdit();
}

void TLogDesignVertFrm::EditItem()
{
    TldBaseList &selected = *m_controller->Selected;
    while (selected.Count() > 2)
        selected.Extract(selected[0]);
    ActiveSurface()->update();
    if (!selected.IsEmpty()) {
        TldBase &item = *selected[0];
        // The dialog's record is taken before it opens; only an applied dialog changes the design.
        m_quiet = true;
        const bool applied = m_controller->ModifyProperties(item);
        m_quiet = false;
        // OnPush returned early under m_quiet and left no pending edit for AfterEdit to examine,
        // so an applied dialog is marked as a change here.
        if (applied) {
            item.UpdateEntList();
            SetModified(true);
        }
    }
    RepaintAll();
    AfterEdit();
}

void TLogDesignVertFrm::ShiftSelected()
{
    if (m_controller->Selected->IsEmpty())
        return;
    // Opening the dialog is not a change. The design is marked modified and repainted in the
    // callback, which the dialog runs when it has something to report.
    m_shiftDialog = ShowShiftDesignFrm(ActiveSurface()->Section(), true, *m_controller, this, [this] {
        SetModified(true);
        RepaintAll();
        AfterEdit();
    });
    RepaintAll();
}

void TLogDesignVertFrm::ShiftAll()
{
    m_shiftDialog = ShowShiftDesignFrm(ActiveSurface()->Section(), false, *m_controller, this, [this] {
        SetModified(true);
        RepaintAll();
        AfterEdit();
    });
    RepaintAll();
}

void TLogDesignVertFrm::SetSnapMargin()
{
    const QString unit = LengthUnitText(DNA().Inches);
    // The margin is kept in design units and shown in inches or centimetres, so it is converted on
    // the way into the dialog and back on the way out.
    const double shown = m_controller->UnitsToReal(DNA().SnapMargin);
    DNA().SnapMargin = m_controller->RealToUnits(ShowSnapMarginFrm(shown, unit));
    RepaintAll();
}

void TLogDesignVertFrm::RowSelected(TldBase *item)
{
    if (!item || !m_controller->Selected)
        return;
    m_controller->Selected->Clear();
    const TDesigner section = LocIdToDesigner[size_t(item->LocID)];
    // A row may belong to a section that is hidden or not active. Designer_Clicked shows and
    // activates it first, so the selected item can be seen.
    if (section != m_active || !m_parts[size_t(section)].ShowBox->isChecked()) {
        const int row = m_itemView->EntList().Find(item);
        Designer_Clicked(section);
        // Making the section active empties the list's selection: the row stays chosen.
        m_itemView->EntList().Selected = row;
        RefreshItemView();
    }
    m_controller->Selected->Clear();
    m_controller->Selected->Add(item);
    m_controller->Repaint(item->Surface);
    UpdateActions();
}

// ===========================================================================
// Status bar: snapping, units, zoom, lock, pointer
// ===========================================================================

void TLogDesignVertFrm::SetSnapGridVisible(bool visible)
{
    DNA().SnapGridVisible = visible;
    RepaintAll();
}

void TLogDesignVertFrm::SetSnapEnabled(bool enabled)
{
    DNA().SnapEnabled = enabled;
    ActiveSurface()->update();
}

void TLogDesignVertFrm::ShowSnapSize()
{
    // Without the blocker, showing the value would run SnapSizeEdChange, which would write the
    // rounded number on display back into the settings.
    const QSignalBlocker block(m_snapSizeEd);
    m_snapSizeEd->setValue(SnapSizeShown(DNA().SnapGridSize, DNA().Inches));
}

void TLogDesignVertFrm::SnapSizeEdChange(double value)
{
    // A value that has no stored form gives no result, and the spacing in use stays as it is.
    const std::optional<int> stored = SnapSizeStored(value, DNA().Inches);
    if (!stored)
        return;
    DNA().SnapGridSize = *stored;
    RebuildGrid();
    RepaintAll();
}

void TLogDesignVertFrm::ShowUnits()
{
    const bool inches = DNA().Inches;
    m_ruler->SetMeasure(inches ? smmInch : smmCentimetre);
    m_unitsButton->setText(LengthUnitText(inches));
}

void TLogDesignVertFrm::SetUnits(bool inches)
{
    // The setting is changed first, because UnitsChanged and the displays it refreshes read the
    // unit from DNA().
    DNA().Inches = inches;
    UnitsChanged();
}

void TLogDesignVertFrm::UnitsChanged()
{
    const bool inches = DNA().Inches;
    // The header and the item list keep their own copies of the unit, which must agree with the
    // setting.
    m_controller->Header->Inchs = inches;
    m_controller->OList->Inchs = inches;
    ShowUnits();
    ShowSnapSize();
    // The rows of the item list show lengths, so each item has to write its row again before the
    // view is refreshed.
    for (TldBase *item : *m_controller->OList)
        item->UpdateEntList();
    RefreshItemView();
    SetModified(true);
}

void TLogDesignVertFrm::SetZoomButton(bool down)
{
    const QSignalBlocker block(m_zoomAction);
    m_zoomAction->setChecked(down);
}

void TLogDesignVertFrm::SetZoomFactor(int zoom)
{
    // The controller is told first: SizeSurfaces, RebuildGrid and the pointer text ask it for the
    // factor. The section heights are left alone, and only the surfaces grow or shrink.
    m_controller->SetZoom(zoom);
    SetZoomButton(zoom == 2);
    // The ruler takes the inverse of the zoom: 1 at normal size and 0.5 at zoom 2.
    m_ruler->SetScaler(1.0 / zoom);
    m_hbar->setValue(0);
    m_ruler->SetOffsetStart(0);
    // Called directly because the bar emits nothing if it was at 0 before, and the sections have
    // to start from the left edge in either case.
    ScrollHorizontally(0);
    SizeSurfaces();
    RebuildGrid();
    Redraw_Work_Area(false);
}

void TLogDesignVertFrm::LockBtnClick(bool locked)
{
    m_controller->Locked = locked;
    SetModified(true);
}

void TLogDesignVertFrm::ShowPointerPosition(int x, int y)
{
    m_ruler->SetPosition(x);
    // The position arrives in surface pixels, which depend on the zoom, so the factor is passed
    // along to give a length on the page.
    m_pointerPanel->setText(
        PointerPositionText(x, y, std::max(1, m_controller->ZoomFactor()), Ppi(), DNA().Inches, LocalFormatSettings()));
}

// Returns whether the key was used. Alt goes to the item list and is decided first, so Alt with
// Left or Right answers false and does not move the selection.
bool TLogDesignVertFrm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::AltModifier) {
        if (key == Qt::Key_Up)
            m_itemView->StepUp();
        else if (key == Qt::Key_Down)
            m_itemView->StepDown();
        else
            return false;
        return true;
    }
    TNudgeKey nudge;
    switch (key) {
    case Qt::Key_Left:
        nudge = TNudgeKey::Left;
        break;
    case Qt::Key_Right:
        nudge = TNudgeKey::Right;
        break;
    case Qt::Key_Up:
        nudge = TNudgeKey::Up;
        break;
    case Qt::Key_Down:
        nudge = TNudgeKey::Down;
        break;
    default:
        return false;
    }
    // Without a selection there is nothing to move, and the key is reported as not used.
    if (m_controller->Selected->IsEmpty())
        return false;
    NudgeSelected(nudge, modifiers & Qt::ControlModifier);
    return true;
}

void TLogDesignVertFrm::NudgeSelected(TNudgeKey key, bool ctrl)
{
    if (m_controller->Selected->IsEmpty())
        return;
    // The lock and the active section go into the calculation. No offset means the key must not
    // move the items, and no shift is then made.
    const std::optional<TPoint> offset =
        NudgeOffset(key, ctrl, std::max(1, m_controller->ZoomFactor()), DNA().SnapGridSize, Ppi(), m_controller->Locked,
                    m_active == dBody);
    if (!offset)
        return;
    m_controller->ShiftSelected(*offset);
    AfterEdit();
}

// ===========================================================================
// Closing
// ===========================================================================

void TLogDesignVertFrm::StoreSettings()
{
    TDNA &dna = DNA();
    const QRect g = geometry();
    // The last two values are the width and the height, not the right and bottom edges, so code
    // that reads these bounds must not treat them as corners.
    dna.VDesignerBounds = TRect{g.left(), g.top(), g.width(), g.height()};
    dna.ActivePage = m_active;
    for (const TSectionInfo &s : kSections)
        dna.*s.Visible = m_parts[size_t(s.Designer)].ShowBox->isChecked();
    const std::array<int, kEntListColumns> widths = m_itemView->ColumnWidths();
    // The order has to match the list handed to SetColumnWidths in the constructor; otherwise the
    // widths would change places at the next start.
    int *targets[] = {&dna.NameCol, &dna.EntityCol, &dna.LocationCol, &dna.LeftCol,
                      &dna.TopCol,  &dna.RightCol,  &dna.BottomCol};
    // A width of 0 is not stored, so a column that has no width at this moment keeps its last
    // useful one.
    for (size_t i = 0; i < widths.size(); ++i)
        if (widths[i] > 0)
            *targets[i] = widths[i];
}

void TLogDesignVertFrm::FormClose()
{
    // Raised first, so that layout changes during closing start no redraw and the destructor does
    // not store the settings a second time.
    m_closing = true;
    StoreSettings();
}

void TLogDesignVertFrm::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with its changes after a cancelled question or a
    // save that failed.
    if (!CheckSaveChanges()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void RegisterDesignWindowPage()
{
    // The window is made without a parent, and whoever calls the factory takes it over. MainFrm
    // finds the page host once the window has been placed inside it.
    RegisterPageFactory(pVertDesigner, []() -> TDocumentWindow * { return new TLogDesignVertFrm; });
}
