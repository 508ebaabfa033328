#pragma once
// Design items and the edit controller of one log design.
//
// A design item (TldBase) is a model object: it holds its fields and its
// Location (design units: thousandths of an inch from the top-left corner of
// its section), reads and writes its element of the design file, and draws a
// sample of itself on any Canvas. It needs no window. Location is the stored
// value: loading, saving, painting, hints and the item list never derive it
// from pixels. Only the controller's edits (drags, shifts, pastes) place an
// item in surface pixels, and then measure Location back from the pixels,
// exactly as the design window's controls did.
//
// Surface pixels are screen pixels on a section surface at the controller's
// zoom, counted from the surface's top-left corner (scrolling is the view's
// business). An item's control rectangle (BoundsRect) is its drawing
// rectangle (GetScreenBounds) grown by the grab-handle size on every side;
// "local" coordinates are counted from the control rectangle's top-left
// corner, as a control's mouse events would be.
//
// The edit controller (TldController) owns the items of a design, its
// header, the selection, the group names and the undo and redo stacks, and
// carries out the edits that concern more than one item. A full controller
// has six section surfaces (TldSurface): model objects that a design window
// shows; each lists its items in creation order and in stacking order. The
// window turns its mouse events into the items' MouseDown, MouseMove and
// MouseUp (or the controller's wrappers of them) and draws what the
// controller reports through its events (repaints, rubber bands). A
// controller made with CreateEmpty has no surfaces and only holds a design
// header, for headless loads.
//
// Main thread only.

#include "design/DesignSettings.h"
#include "design/XLDFHeader.h"
#include "design/UndoRedo.h"
#include "design/ldBaseList.h"
#include "design/ldTypes.h"
#include "platform/Canvas.h"
#include "platform/Compat.h"
#include "platform/RectTypes.h"
#include "platform/XmlDoc.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TldController;
class TldSurface;

// Cursor numbers of the platform.
using TCursor = int;
inline constexpr TCursor crDefault = 0, crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crDrag = -12,
                         crSizeAll = -22;

// The grab handles of an item.
enum TGrabber : int8_t { gNone, gMove, gLeft, gTop, gRight, gBottom, gTopLeft, gTopRight, gBottomRight, gBottomLeft };

enum TMouseButton : int8_t { mbLeft, mbRight, mbMiddle };
// Keys and buttons held during a mouse event (bits).
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32;

// The design window's tools; only dtSelect edits existing items, every other
// tool draws a new item.
enum TDesignTool : int8_t {
    dtSelect,
    dtStatText,
    dtEdText,
    dtHeadLine,
    dtHeadRect,
    dtHeadPict,
    dtHdrSym,
    dtHdrPat,
    dtHdrNote,
    dtHdrStNote,
    dtHLegend,
    dtHPatLegend,
    dtHSymLegend,
    dtLith,
    dtLithDesc,
    dtScaleBar,
    dtCurve,
    dtHistogram,
    dtTextCol,
    dtPatPerc,
    dtSymCol,
    dtFillCol,
    dtBodyLine,
    dtBMPCol,
    dtCrossFill,
    dtVertText,
    dtHorzLine,
    dtHistValue,
    dtWellCol,
    dtTadpole,
    dtIntText,
    dtAquifer,
    dtFracture
};

// The size of the grab handles, in pixels; one instance in the application
// context. A point hits a handle when its squared distance from the handle's
// centre is at most GSizeSqr.
class TGrabSize {
public:
    explicit TGrabSize(int GrabSize = 5) { SetGSize(GrabSize); }
    int GSize() const { return fGSize; }
    void SetGSize(int value)
    {
        fGSize = value;
        FGSizeSqr = value * value;
    }
    int GSizeSqr() const { return FGSizeSqr; }

private:
    int fGSize = 0;
    int FGSizeSqr = 0;
};
TGrabSize &GrabSize();

// ---------------------------------------------------------------------------
// Section surfaces and the item list, as the model sees them
// ---------------------------------------------------------------------------
class TldSurface {
public:
    explicit TldSurface(TLocId locId) : m_locId(locId) {}
    TldSurface(const TldSurface &) = delete;
    TldSurface &operator=(const TldSurface &) = delete;

    TLocId LocId() const { return m_locId; }
    // The items on the surface in the order they were placed on it.
    const std::vector<TldBase *> &Components() const { return m_components; }
    // The items in stacking order, back to front (the order the design file keeps).
    const std::vector<TldBase *> &ZOrder() const { return m_zorder; }
    int StackIndexOf(const TldBase *item) const;
    // Moves the item to a stacking position (clamped to the items there).
    void MoveInStack(TldBase *item, int position);
    void BringToFront(TldBase *item) { MoveInStack(item, int(m_zorder.size()) - 1); }

    // The part of the surface the view shows, in surface pixels; none while no view shows it.
    std::optional<TRect> VisibleRect;
    TCursor Cursor = crDefault;

private:
    friend class TldBase;
    void Attach(TldBase *item);
    void Detach(TldBase *item);

    TLocId m_locId;
    std::vector<TldBase *> m_components;
    std::vector<TldBase *> m_zorder;
};

// One row of the design window's item list: the item, its name and its
// kind, section and place texts.
struct TldEntRow {
    TldBase *Data = nullptr;
    QString Caption;
    QStringList SubItems;
};

// The item list the design window shows (one row per item).
class TldEntList {
public:
    std::vector<TldEntRow> Rows;
    int Selected = -1;  // the selected row, -1 none

    int Find(const TldBase *item) const;
    void Delete(int index);
};

// A rubber band drawn in not-xor mode on a surface: drawing the same band
// twice erases it. A line band runs corner to corner.
struct TldRubberBand {
    TldSurface *Surface = nullptr;
    TRect Rect;
    bool Line = false;
    bool TopLeft = true;  // a line band from (Left, Top) to (Right, Bottom); else (Left, Bottom) to (Right, Top)
};

// Mouse events a drawing tool receives from the surface.
enum class TSurfaceMouse { Down, Move, Up };
struct TldSurfaceMouseEvent {
    TldSurface *Surface = nullptr;
    TSurfaceMouse Kind = TSurfaceMouse::Down;
    TMouseButton Button = mbLeft;
    TShiftState Shift = 0;
    TPoint Point;  // surface pixels
};

// ---------------------------------------------------------------------------
// TldBase: the design item
// ---------------------------------------------------------------------------
class TldBase {
public:
    // A new item of the section ALocID. With a controller that has surfaces,
    // the item is placed on its section's surface and edited through the
    // controller; otherwise (headless loads, undo snapshots) it has no surface
    // and no controller. QD8 (integer coordinates in LOCATION) follows the
    // controller's header, and is true without a controller.
    TldBase(TldBaseList *AParent, TldController *Cntrlr, TLocId ALocID);
    virtual ~TldBase();
    TldBase(const TldBase &) = delete;
    TldBase &operator=(const TldBase &) = delete;

    // The item's identity: unique in the run, never reused for another item.
    uint64_t Id() const { return m_id; }

    // --- handles and cursor (local coordinates) ------------------------------
    virtual TGrabber SetGrabber(int x, int y);
    virtual TCursor GetGrabCursor(int Y, int X, TCursor Default);
    // Draws the handles around r when the item is selected.
    virtual void DrawHandles(Canvas &ACanvas, const TRect &r);
    static void DrawHandle(Canvas &ACanvas, int X, int Y);
    static int DistanceSqr(int x1, int y1, int x2, int y2);

    // --- hint and item list ----------------------------------------------------
    // "[: l, t, r, b]" in the design list's unit, two decimals, user's format.
    virtual QString BuildHint();
    // Name, kind name, section name, then ReportLocation.
    QStringList Report();
    // Appends Location's edges in the controller's unit ("%.2f", user's format).
    virtual void ReportLocation(QStringList &sl);
    void AddToEntList();
    void UpdateEntList();

    // --- drawing ---------------------------------------------------------------
    // The sample of the item in r, on any canvas.
    virtual void Draw(Canvas &ACanvas, const TRect &r) = 0;
    // The item painting itself on its own canvas, in local coordinates.
    void Paint(Canvas &ACanvas);

    // --- the design-file element -------------------------------------------
    // Appends the item's element to inode; true.
    virtual bool SaveToXML(XmlElement inode) const;
    // Reads the item's element; true when it has a LOCATION child.
    virtual bool LoadFromXML(XmlElement inode) = 0;
    // Called when LOCATION has been read into Location (items that keep
    // Location in a form of their own put it in order here).
    virtual void LocationRead() {}
    // Copies another item of the same class through its design-file element.
    virtual void Assign(const TldBase &Source);

    // --- property dialog ---------------------------------------------------------
    // The property dialog of the item's kind; true when it was applied.
    virtual bool ModifyProperties();

    // --- geometry ---------------------------------------------------------------
    int Zoom() const;
    TRect InchsToPixels(const TRect &rr) const;
    TRect PixelsToInchs(const TRect &r) const;
    // The drawing rectangle on the surface, in surface pixels.
    virtual TRect GetScreenBounds() const;
    // The control rectangle on the surface: the drawing rectangle with room for the handles.
    virtual TRect BoundsRect() const;
    // The drawing rectangle in local coordinates.
    TRect GetLocalBounds() const;
    TPoint LocalToSurface(TPoint p) const;
    TPoint SurfaceToLocal(TPoint p) const;
    // Places the item so that its drawing rectangle is InsideRect (surface
    // pixels; Top and Bottom exchanged when inverted) and measures Location back.
    virtual void ResetBounds(TRect InsideRect);
    virtual void SetPosition(TRect r) { ResetBounds(r); }
    // Moves the item by pixels and measures Location back.
    virtual void OffsetPosition(TPoint Offset);
    // The end of a resize: the controller's rubber band, normalised, becomes the drawing rectangle.
    virtual void UpdateBounds();
    // Hands the item's rubber band to the controller, which reports it to the view.
    virtual void DrawXOR();
    // The anchor of items placed by a point, in local coordinates; (0, 0) for others.
    virtual TPoint GetLocalPoint();
    virtual void SetLocalPoint(TPoint pt);

    // --- mouse editing (local coordinates) ------------------------------------
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void DoMouseLeave() { Cursor = crDefault; }

    // The lowest point of the item on its section, in design units: what the
    // section's height must hold.
    virtual int SectionBottom() const;
    // Where a pasted item shows, in surface pixels (to bring it into view).
    virtual TRect PasteExtent() const { return GetScreenBounds(); }

    // The library the item's symbols are drawn from: its controller's; empty without one.
    QString SymbolLibrary() const;

    // The names by which queries find the item (its EntName; a cross plot has two).
    virtual QStringList ItemNames() const { return {EntName}; }
    bool IsSelected() const;

    TldBaseList *ParentList = nullptr;
    bool LeftMBDown = false;
    TPoint Start;
    TGrabber GrabHandle = gNone;
    TldSurface *Surface = nullptr;
    QString Group;
    TLocId LocID = liBody;
    DesignType ldID = ldUnknown;
    TRect rXOR;
    TRect Location;
    TColor Foreground = clBlack;
    TColor Background = clWhite;
    bool FillBG = false;
    QString EntName;
    TldController *Controller = nullptr;
    bool QD8 = true;
    TCursor Cursor = crDefault;

protected:
    // A coordinate in the unit of hints: the design list's, else ReportUnit's.
    double HintUnit(int v) const;
    // A coordinate in the unit of the item list: the controller's; without a
    // controller the design list's, else inches.
    double ReportUnit(int v) const;
    // True while the item paints itself (Paint) on this canvas.
    bool IsOwnCanvas(const Canvas &ACanvas) const { return m_ownCanvas == &ACanvas; }
    // How an item class ends a drag: whether the cursor is reset first,
    // whether the item-list rows are refreshed, and whether only the
    // horizontal offset counts (body columns).
    struct MouseUpForm {
        bool resetCursor = true;
        bool refreshRows = true;
        bool horizontalOnly = false;
    };
    void FinishMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y, const MouseUpForm &form);
    // The pointer moving over the item: status, cursor, and the rubber bands
    // of a drag. adjustResize may change a resize band before it is drawn;
    // horizontalOnly ignores the vertical offset and lets a resize move only
    // the left or right edge (body columns).
    void TrackMouse(TShiftState Shift, int X, int Y, const std::function<void(TRect &)> &adjustResize,
                    bool horizontalOnly);

private:
    friend class TldController;
    uint64_t m_id;
    const Canvas *m_ownCanvas = nullptr;
};

// ---------------------------------------------------------------------------
// TldController: the edit controller of one design
// ---------------------------------------------------------------------------
class TldController {
public:
    // A controller with six section surfaces and the window's item list
    // (not owned; may be nullptr).
    explicit TldController(TldEntList *AListView = nullptr);
    // A controller without surfaces: only a header holder for headless loads.
    static std::unique_ptr<TldController> CreateEmpty();
    ~TldController();
    TldController(const TldController &) = delete;
    TldController &operator=(const TldController &) = delete;

    // Empties the selection, the design list (freeing the items) and the group names.
    void ClearAll();

    // --- surfaces -------------------------------------------------------------
    bool HasSurfaces() const { return m_hasSurfaces; }
    // The surface of a section; nullptr for a controller without surfaces.
    TldSurface *Surface(TLocId loc) const;
    TldSurface *CurrentSurface() const { return FCurrentSurface; }
    // A new current surface empties the selection and repaints the old one.
    void SetCurrentSurface(TldSurface *Value);
    // The surface of the section with that TLocId number; any other number makes none current.
    void SetCurrent(int TargetIndex);
    void SetBodyCursor(TCursor cr);
    void SetHeaderFooterCursor(TCursor cr);
    void RepaintAll();
    void Repaint(TldSurface *surface);

    // --- selection and the item list --------------------------------------------
    // Selects every item of the surface whose control rectangle meets
    // SelectRect (all of them when SelectRect.Left is negative).
    int Select(TldSurface *AnOwner, const TRect &SelectRect);
    void SelectItem(TldBase *obj);
    int FindInListView(const TldBase *obj) const;
    // The topmost item of the surface whose control rectangle holds the point, or nullptr.
    TldBase *ItemAt(TldSurface *surface, TPoint p) const;
    void UpdateStatus(TldBase *sender, TPoint xy);
    void DoMouseDone();
    // True when this press on the item follows the previous press on the same
    // item within the double-click time and distance (p in surface pixels).
    bool DoubleClick(const TldBase *item, TPoint p);

    // Mouse events of an item, with the point in surface pixels.
    void MouseDown(TldBase &item, TMouseButton Button, TShiftState Shift, TPoint p);
    void MouseMove(TldBase &item, TShiftState Shift, TPoint p);
    void MouseUp(TldBase &item, TMouseButton Button, TShiftState Shift, TPoint p);

    // --- stacking ----------------------------------------------------------------
    void SendToBack(TldSurface *ASurface);
    void BringToFront(TldSurface *ASurface);

    // --- deleting ----------------------------------------------------------------
    void DeleteSelected();
    void DeleteItem(int OListIdx);
    bool Delete();

    // --- clipboard ---------------------------------------------------------------
    bool CopyToClipboard(bool Cut);
    bool CutToClipboard() { return CopyToClipboard(true); }
    bool PasteFromClipboard();

    // --- editing -----------------------------------------------------------------
    bool ModifyProperties(TldBase &obj);
    void ShiftSelected(TPoint sd);
    void ShiftAllInPanel(TPoint sd, TLocId pnl);
    void SetZoom(int Value);
    int ZoomFactor() const { return FZoom; }

    // --- rubber bands ---------------------------------------------------------------
    // Reports rXOR as a rectangle / line band of the current surface.
    void DrawXORRect();
    void DrawXORLine(bool TopLeft);

    // --- units -----------------------------------------------------------------------
    double ConvF() const;  // 1.0 in inches, 2.54 in centimetres (the unit of Settings)
    int RealToUnits(double r) const;
    double UnitsToReal(int v) const;
    double RightGutter() const;  // the page width of Settings in the current unit
    bool QD8() const;

    // --- what the design takes from the program's settings ---------------------------
    // Its owner hands them: fixed values, or a source asked at each use (a
    // window that follows the settings while it is open). Without either,
    // the defaults of TDesignSettings.
    void SetSettings(const TDesignSettings &settings);
    void SetSettingsSource(TDesignSettingsSource source);
    TDesignSettings Settings() const;
    // The library the design's symbols are drawn from; empty without one.
    QString SymbolLibrary() const;

    // --- undo and redo -----------------------------------------------------------------
    void PushUndo(std::unique_ptr<TUndo> undo_item);
    void PopUndo();
    void PopRedo();
    void Restore(std::unique_ptr<TUndo> AnUndo, bool FromUndo);

    // --- the design file -------------------------------------------------------------------
    // Creates the items of one section element (see the design file).
    bool Load(XmlElement iNode, TLocId ALocID, bool FromClipboard, TPoint Offset, TldBaseList *PList,
              QStringList *Groups);
    // Appends the element key with the surface's items in stacking order.
    bool Save(XmlElement inode, TldSurface *ASurface, const char *key);
    // The whole design document (section heights recomputed first).
    XmlDoc BuildDocument();
    // Writes the design file with its backup and preview; false when refused or failed.
    bool SaveFile(const QString &fn, bool Silent = false);
    // Writes the design into memory and reads it back into this controller,
    // as if it had been saved and opened again (no file is written).
    void ReloadThroughMemory();

    // --- queries ------------------------------------------------------------------------------
    void UpdateHeader();
    int GetExtents(const TldSurface *AnOwner) const;
    int MinimumHeaderFooterYCoord(TLocId pnl) const;
    void AddDeignGroupNames(DesignType IdType, QStringList &GroupList) const;
    // Sorted (ignoring case) names without duplicates; empty when there are none.
    QStringList GetBodyNameList(const TldSurface *Body, TDesignTypes ldTypes) const;
    TldBase *ItemByNameAndType(const QString &AName, const TldSurface *ASurface, TDesignTypes ldTypes) const;
    void UpdateHeaderItemByNameAnType(const QString &AName, TDesignTypes ldTypes);
    // The design's header 1, body and footer 1 drawn at 96 pixels per inch;
    // a null image (after an error notice) on failure.
    QImage CreateRaster(int w, int h);

    // --- state ----------------------------------------------------------------------------------
    std::unique_ptr<TXLDFHeader> Header;
    bool Drawing = false;
    TDesignTool DesignState = dtSelect;
    TRect rXOR;
    std::unique_ptr<TldBaseList> Selected;  // not owning; nullptr without surfaces
    std::unique_ptr<TldBaseList> OList;     // owning; nullptr without surfaces
    uint32_t ClickTime = 0;
    bool DialogOpen = false;
    QStringList GroupList;
    std::unique_ptr<TUndoActions> Undo;
    std::unique_ptr<TUndoActions> Redo;
    bool Locked = false;
    TldEntList *ListView = nullptr;

    // The tick clock (milliseconds), the double-click time and the distance
    // (pixels) two presses of a double click may lie apart; tests set them.
    std::function<uint32_t()> TickCount;
    uint32_t DoubleClickTime = 500;
    int DoubleClickDistance = 5;

    // Events for the design window.
    std::function<void()> OnMouseDone;
    std::function<void(TldBase *sender, TPoint xy)> OnStatusUpdate;
    std::function<void(TldSurface &)> OnRepaint;
    std::function<void(const TldRubberBand &)> OnRubberBand;
    std::function<void(const TldSurfaceMouseEvent &)> OnSurfaceMouse;

private:
    struct EmptyTag {};
    explicit TldController(EmptyTag);
    friend class TldBase;
    // An item is going away: it leaves the selection and the item list.
    void Forget(TldBase *item);
    void ShiftItems(const std::vector<TldBase *> &items, TPoint sd);
    void ReinsertRecreated(std::vector<std::pair<TldBase *, const TUndoItem *>> &made);

    TDesignSettingsSource m_settings;
    TldSurface *FCurrentSurface = nullptr;
    uint64_t m_clickItem = 0;  // the item of the last press (its identity), 0 none
    TPoint m_clickPoint;
    int FZoom = 0;
    bool m_hasSurfaces = false;
    std::array<std::unique_ptr<TldSurface>, LocIdCount> m_surfaces;
};
