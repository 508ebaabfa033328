#pragma once
// The base of every compiled-log object: a self-drawing object with a pen, a
// brush, a bound rectangle in units (thousandths of an inch), the page section
// it belongs to, selection handles, and its tagged properties in the
// compiled-log file.
//
// Subclasses add their own properties by overriding Save (inherited part
// first, then their tags) and LoadProperty (their tags, every other tag to the
// inherited LoadProperty). A tag that no class in the chain knows ends the load
// with an error: nothing after it could be read reliably.

#include "design/ldTypes.h"
#include "log/QDTypes.h"
#include "platform/Canvas.h"

#include <QString>

#include <memory>
#include <vector>

class TQDDraw;
class TQDLayer;
class TQDReader;
class TQDWriter;
class TQDBase;

enum THandlePosition : int8_t {
    hpUpperLeft,
    hpUpper,
    hpUpperRight,
    hpRight,
    hpLowerRight,
    hpLower,
    hpLowerLeft,
    hpLeft,
    hpVertex,
    hpTextOrigin,
    hpTextDummy,
};

// Mouse cursors an object asks for over its handles (the platform's cursor numbers).
struct QDCursor {
    static constexpr int Default = 0, SizeNESW = -6, SizeNS = -7, SizeNWSE = -8, SizeWE = -9, Drag = -12, SizeAll = -22;
};

// Half the side of a drawn handle square in pixels, and the hit margin in
// units, both from the screen's resolution (5 and 52 at 96 pixels per inch).
int HandleSize();
int HandleSizeUnits();

class TQDHandle {
public:
    TQDHandle(TQDBase *owner, int x, int y, THandlePosition position) : Owner(owner), x(x), y(y), position(position) {}

    void SetPoint(TPoint p)
    {
        x = p.X;
        y = p.Y;
    }
    TPoint XY() const { return {x, y}; }
    void Draw(TQDDraw &draw) const;
    // The point in units lies in the handle's square (hit margin on every side).
    bool MouseInHandle(int mx, int my) const;

    TQDBase *Owner;
    int x;
    int y;
    THandlePosition position;
};

class THandleList {
public:
    int Count() const { return int(m_handles.size()); }
    TQDHandle &operator[](int i) { return *m_handles[size_t(i)]; }
    const TQDHandle &operator[](int i) const { return *m_handles[size_t(i)]; }
    int AddHandle(TQDBase *owner, int x, int y, THandlePosition position);
    void Clear() { m_handles.clear(); }
    void Draw(TQDDraw &draw) const;
    // The pixel point, in units with the scroll offsets, against every handle:
    // the first hit becomes the active handle.
    bool MouseInHandle(int x, int y, const TQDDraw &draw);
    const TQDHandle *ActiveHandle() const;

    int ActiveHandleIndex = -1;

private:
    std::vector<std::unique_ptr<TQDHandle>> m_handles;
};

class TQDBase {
public:
    TQDBase();
    virtual ~TQDBase();
    TQDBase(const TQDBase &) = delete;
    TQDBase &operator=(const TQDBase &) = delete;

    // The name the class is stored and registered under.
    virtual QString ClassName() const { return QStringLiteral("TQDBase"); }

    virtual void UpdateHandles();
    // Normalised; a zero width or height becomes 96 units.
    virtual void SetRect(const TRect &r);
    // Draws the object on the page the context describes. The base draws nothing.
    virtual void Draw(TQDDraw &draw);
    virtual void DrawRubber(TQDDraw &draw, int dx, int dy);
    virtual void Move(int dx, int dy);
    virtual void StartResize(TQDDraw &draw);
    virtual void Resize(int dx, int dy, TQDDraw &draw);
    virtual void EndResize(TQDDraw &draw);
    virtual bool MouseOn(int unitX, int unitY, TQDDraw &draw);
    virtual bool InRect(const TRect &mouseRect, TQDDraw &draw);
    // Writes the class name and the properties; false when the object is not
    // stored at all (then nothing was written).
    virtual bool Save(TQDWriter &writer);
    // Reads properties up to the end tag. Bad values and unknown tags raise
    // EQDReadError.
    virtual bool Load(TQDReader &reader);
    virtual void LoadProperty(TQDFlag flag, TQDReader &reader);
    virtual bool OptionsDialog(TPoint screenPos);

    bool MouseInHandle(int mouseX, int mouseY, const TQDDraw &draw);
    int AssignCursor(int x, int y, const TQDDraw &draw);
    bool Overlap(const TQDBase &other) const;

    bool Visible() const { return fVisible; }
    void SetVisible(bool visible) { fVisible = visible; }
    TColor BrushColor() const { return FBrushColor; }
    void SetBrushColor(TColor color) { FBrushColor = color; }
    TBrushStyle BrushStyle() const { return FBrushStyle; }
    void SetBrushStyle(TBrushStyle style) { FBrushStyle = style; }
    TQDGType GType() const { return FGType; }
    TPen &Pen() { return FPen; }
    const TPen &Pen() const { return FPen; }
    TQDLayer *Layer() const { return fLayer; }
    void SetLayer(TQDLayer *layer) { fLayer = layer; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool selected) { FSelected = selected; }
    bool Changed() const { return FChanged; }
    void SetChanged(bool changed) { FChanged = changed; }
    const TRect &BoundRect() const { return FBoundRect; }
    // Stores the rectangle as it is (a header line keeps its direction in it).
    void SetBoundRect(const TRect &r)
    {
        FBoundRect = r;
        UpdateHandles();
    }
    THandleList &Handles() { return FHandles; }

    TLocId LocID = liBody;  // the page section; stored only by header and footer objects

protected:
    // Raises the error for a tag no class in the chain handles (the tag has
    // just been read).
    [[noreturn]] static void UnknownProperty(TQDFlag flag, TQDReader &reader);

    bool fVisible = false;
    TColor FBrushColor = clWhite;
    TQDGType FGType = TQDGType::gNone;
    TQDLayer *fLayer = nullptr;  // not owned
    TPen FPen;
    TBrushStyle FBrushStyle = bsSolid;
    int FLayerID = 0;
    bool FSelected = false;
    bool FChanged = false;
    TRect FBoundRect;
    THandleList FHandles;
    TRect SizeRect;  // pixels, while a resize is under way
};
