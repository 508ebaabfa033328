#pragma once
// What a host window passes on to a frame it hosts: its window events and the
// edit commands of its menu.

enum TEditCommand { ecDelete, ecCut, ecCopy, ecPaste, ecSelectAll };

class IFrameEvents {
public:
    virtual ~IFrameEvents() = default;
    virtual void FrmClose() = 0;
    // The host is about to close: CanClose false keeps it open.
    virtual void FrmCloseQuery(bool &CanClose) = 0;
    virtual void FrmActivate() = 0;
    virtual void FrmResized() = 0;
    virtual void FrmEdit(TEditCommand Command) = 0;
};
