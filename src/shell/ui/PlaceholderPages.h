#pragma once
// Stand-in pages for the document windows that are not there yet: each
// opens its document as far as the model goes (a data file into a data
// module, a design into a design list, a compiled log into a log), says what
// the page will hold and what it has read, and behaves as a page of its kind
// for the main window (finding, closing, data names, the compiler's logs).
// Only a data editor that had tables added from a design holds changes; it
// asks before closing that they will be lost (it cannot save them).

#include "shell/ui/DocumentWindow.h"

#include <memory>

class QLabel;
class TldBaseList;

// The common frame: an icon, a heading and the description.
class TPlaceholderWindow : public TDocumentWindow {
    Q_OBJECT
public:
    TPlaceholderWindow(TPage kind, const QString &heading);

    QString Description() const;

protected:
    void SetDescription(const QString &text);
    void SetCaption(const QString &caption);
    QString CaptionText() const { return m_caption; }

private:
    QLabel *m_description;
    QString m_caption;
};

class TPlaceholderEditor : public TPlaceholderWindow, public TDataEditorPage {
    Q_OBJECT
public:
    TPlaceholderEditor();
    ~TPlaceholderEditor() override;
    TDocumentPage &Document() override { return *this; }

    QString Caption() const override { return CaptionText(); }
    bool OpenDataFile(const QString &fileName, bool isTemplate) override;
    bool OpenQD7(const QString &fileName) override;
    bool OpenBhLog(const QString &) override { return false; }
    void LoadEditor(std::unique_ptr<TQDDataModule> data) override;
    const TQDDataModule *DataModule() const override { return m_inMemory ? m_data.get() : nullptr; }
    bool IsEmpty() const override { return !DataModule() && m_source.isEmpty(); }
    TQDDataModule &EditData() override;
    void DataChanged() override;
    bool Modified() const override { return m_modified; }
    bool CloseQuery() override;
    bool ExecuteCommand(const QString &name) override;

    const QString &Source() const { return m_source; }
    bool IsTemplate() const { return m_template; }

private:
    void Show(const QString &source, const QString &what);

    std::unique_ptr<TQDDataModule> m_data;
    QString m_source;
    bool m_template = false;
    bool m_inMemory = false;  // the data module is kept (not only shown, as grids would)
    bool m_modified = false;
};

class TPlaceholderDesigner : public TPlaceholderWindow, public TDesignerPage {
    Q_OBJECT
public:
    explicit TPlaceholderDesigner(TPage kind);
    ~TPlaceholderDesigner() override;
    TDocumentPage &Document() override { return *this; }

    TPage PageKind() const override { return m_kind; }
    QString Caption() const override { return CaptionText(); }
    bool Modified() const override { return false; }
    bool CloseQuery() override { return true; }
    bool OpenLogDesign(const QString &fileName) override;
    const TldBaseList &DesignList() const override { return *m_design; }

    const QString &Source() const { return m_source; }

private:
    TPage m_kind;
    std::unique_ptr<TldBaseList> m_design;
    QString m_source;
};

class TPlaceholderLogView : public TPlaceholderWindow, public TLogViewerPage {
    Q_OBJECT
public:
    TPlaceholderLogView();
    ~TPlaceholderLogView() override;
    TDocumentPage &Document() override { return *this; }

    QString Caption() const override { return CaptionText(); }
    bool Modified() const override { return false; }
    bool CloseQuery() override { return true; }
    bool LoadFromFile(const QString &fileName) override;
    void LoadFromList(std::unique_ptr<TQDBaseList> &list) override;

    const TQDBaseList *Log() const { return m_log.get(); }
    const QString &Source() const { return m_source; }

private:
    void Describe();

    std::unique_ptr<TQDBaseList> m_log;
    QString m_source;
};

// The placeholder of a kind.
TDocumentWindow *MakePlaceholderPage(TPage kind);
