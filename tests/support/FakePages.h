#pragma once
// Light pages of every kind for the main window's own tests: each opens its
// document as far as the model goes (a data file into a data module, a design
// into a design list, a compiled log into a log) and behaves as a page of its
// kind for the main window (finding, closing, data names, the compiler's
// logs), without the real windows' grids, canvases and tools.
// Only a fake editor told its data changed holds changes; it asks before
// closing whether to save them (a Save closes it without writing anything).

#include "compile/LogReceiver.h"
#include "shell/FilePage.h"
#include "shell/ui/DocumentWindow.h"

#include <memory>

class TldBaseList;

class TFakeEditor : public TDocumentWindow, public TDataEditorPage, public TFilePage {
    Q_OBJECT
public:
    TFakeEditor();
    ~TFakeEditor() override;
    TDocumentPage &Document() override { return *this; }

    QString Caption() const override { return m_caption; }
    bool OpenDataFile(const QString &fileName, bool isTemplate) override;
    bool OpenQD7(const QString &fileName) override;
    bool OpenBhLog(const QString &) override { return false; }
    void LoadEditor(std::unique_ptr<TQDDataModule> data) override;
    const TQDDataModule *DataModule() const override { return m_inMemory ? m_data.get() : nullptr; }
    bool IsEmpty() const override { return !DataModule() && m_source.isEmpty(); }
    TQDDataModule &EditData() override;
    void DataChanged() override { m_modified = true; }
    bool Modified() const override { return m_modified; }
    QString FileName() const override { return m_source; }
    bool CloseQuery() override;
    bool ExecuteCommand(const QString &name) override;

    // The tables the page shows, kept as a module or only shown (as grids would).
    int ShownTables() const;

private:
    void Take(std::unique_ptr<TQDDataModule> data, const QString &source, bool inMemory);

    std::unique_ptr<TQDDataModule> m_data;
    QString m_source;
    QString m_caption;
    bool m_inMemory = false;
    bool m_modified = false;
};

class TFakeDesigner : public TDocumentWindow, public TDesignerPage, public TFilePage {
    Q_OBJECT
public:
    explicit TFakeDesigner(TPage kind);
    ~TFakeDesigner() override;
    TDocumentPage &Document() override { return *this; }

    TPage PageKind() const override { return m_kind; }
    QString Caption() const override { return m_caption; }
    bool Modified() const override { return false; }
    bool CloseQuery() override { return true; }
    bool OpenLogDesign(const QString &fileName) override;
    const TldBaseList &DesignList() const override { return *m_design; }
    std::unique_ptr<TldBaseList> DesignCopy() override;
    QString FileName() const override { return m_fileName; }

private:
    TPage m_kind;
    std::unique_ptr<TldBaseList> m_design;
    QString m_caption;
    QString m_fileName;
};

class TFakeLogView : public TDocumentWindow, public TLogViewerPage, public TFilePage {
    Q_OBJECT
public:
    TFakeLogView();
    ~TFakeLogView() override;
    TDocumentPage &Document() override { return *this; }

    QString Caption() const override { return m_caption; }
    bool Modified() const override { return false; }
    bool CloseQuery() override { return true; }
    bool LoadFromFile(const QString &fileName) override;
    void LoadFromList(std::unique_ptr<TQDBaseList> &list) override;
    QString FileName() const override { return m_fileName; }

    const TQDBaseList *Log() const { return m_log.get(); }

private:
    void SetCaption(const QString &caption);

    std::unique_ptr<TQDBaseList> m_log;
    QString m_caption;
    QString m_fileName;
};

// Makes the fakes the pages of every kind (in the application context's table).
void RegisterFakePages();
