#pragma once
// The symbol window: picks a symbol (a vector symbol of a library, or an
// interval symbol) and manages a vector symbol library: open, save, import
// and move ranges of symbols, edit a symbol, print an index sheet.

#include "platform/Compat.h"
#include "resources/SymbolsObj.h"
#include "shell/TypeDefs.h"

#include <QDialog>
#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TInterval_Symbol_Selector_Frame;

// The numbered grid of the vector symbols 1 .. 1000, drawn from a library in
// one colour; cells after 1000 stay empty and cannot be selected.
class TVectorSymbolGrid : public QWidget {
    Q_OBJECT
public:
    explicit TVectorSymbolGrid(const TSymbolList &library, QWidget *parent = nullptr);

    int ColCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    // The rows follow: as many as 1000 symbols need.
    void SetColCount(int columns);
    int Selected() const { return m_selected; }
    // Selects a symbol's cell; numbers that cannot be selected are ignored.
    void SelectSymbol(int number);
    void SetColor(TColor color);

    // The number of the cell at a point of the grid (above 1000 for the empty
    // cells), 0 outside every cell.
    int SymbolAt(QPoint point) const;
    QRect CellRect(int number) const;

signals:
    // A user picked a cell that can be selected.
    void SymbolSelected(int number);
    // The pointer is over the cell of a number.
    void SymbolUnderPointer(int number);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    const TSymbolList &m_library;
    int m_columns = 1;
    int m_rows = 1000;
    int m_selected = 1;
    TColor m_color = clBlack;
};

class TSymbolDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSymbolDialog(QWidget *parent = nullptr);
    ~TSymbolDialog() override;

    int CurrVectorSym = 1;
    TSymbolList Sym;

    const QString &SymFile() const { return m_symFile; }
    void SetSymFile(const QString &fileName) { m_symFile = fileName; }
    bool ShowRaster() const { return m_showRaster; }
    void SetShowRaster(bool show) { m_showRaster = show; }
    // The colour panel is offered only when asked.
    void SetShowColor(bool show);
    // Browse mode: a single "Close" button that answers like OK.
    void SetBrowse(bool browse);

    // Loads SymFile into Sym (an error notice when the file does not exist).
    void LoadSymbolFile();
    // Interval symbols open the interval page with the symbol; vector symbols
    // the vector page with its number and colour.
    void SetSymbol(const TSymbolRec &symbol);
    TSymbolRec GetSymbol() const;
    TColor SymbolColor() const { return m_color; }
    void SetSymbolColor(TColor color);

    // Builds what showing the window builds (the interval picker when interval
    // symbols are offered); showing calls it, and so may a caller before.
    void Prepare();
    // The library has changes that are not saved to SymFile.
    bool LibraryChanged() const { return m_changed; }

    // The commands of the window's buttons and menu.
    void OpenLibrary();
    bool SaveLibrary();
    void SaveLibraryAs();
    void ImportLibrarySymbols();
    void MoveLibrarySymbols();
    void EditCurrentSymbol();
    void ChooseSymbolColor();
    void CreatePrintableIndex();
    // Selects a vector symbol and shows it (number panel and preview).
    void ShowVectorSymbol(int number);
    // The grid size for the current width of the vector page.
    void ArrangeGrid();

    QTabWidget *PcSymbols() const { return m_pages; }
    QWidget *TsVecSym() const { return m_vectorPage; }
    QWidget *TsBmpSym() const { return m_intervalPage; }
    TVectorSymbolGrid *GrdVectorSym() const { return m_grid; }
    QPushButton *BtnEdit() const { return m_edit; }
    QFrame *PnlColor() const { return m_colorPanel; }
    QFrame *PnlSymColor() const { return m_colorSwatch; }
    QLabel *ImgVectorPreview() const { return m_preview; }
    QPushButton *BtnMove() const { return m_move; }
    QMenu *VsfPopup() const { return m_filePopup; }
    QAction *MiVOpen() const { return m_miOpen; }
    QAction *MiVSaveAs() const { return m_miSaveAs; }
    QAction *MiImportSymbols() const { return m_miImport; }
    QAction *MiExit() const { return m_miExit; }
    QPushButton *HelpBtn() const { return m_help; }
    QPushButton *BtnOK() const { return m_ok; }
    QPushButton *BtnCancel() const { return m_cancel; }
    QPushButton *BtnPrintIndex() const { return m_printIndex; }
    QLabel *PnlSymbolNumber() const { return m_symbolNumber; }
    QLabel *PnlDefaultSymbol() const { return m_defaultSymbol; }
    TInterval_Symbol_Selector_Frame *IntervalSymbols() const { return m_intervalSymbols; }

    // Closing asks first when the library has unsaved changes; answering
    // Cancel keeps the window open.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildVectorPage();
    void PageChanged();
    void UpdateCaption();
    void DrawPreview();
    void RefreshSelection();
    void LibraryReplaced();
    // Yes saves, No drops the changes; false for Cancel (or a failed save).
    bool SettleUnsavedChanges();
    void ReportCopy(const QString &error);

    QString m_symFile;
    bool m_showRaster = false;
    bool m_prepared = false;
    bool m_changed = false;
    bool m_pendingInterval = false;
    TSymbolRec m_intervalSymbol;
    TColor m_color = clBlack;

    QTabWidget *m_pages = nullptr;
    QWidget *m_vectorPage = nullptr;
    QWidget *m_intervalPage = nullptr;
    TVectorSymbolGrid *m_grid = nullptr;
    QScrollArea *m_gridArea = nullptr;
    QPushButton *m_edit = nullptr;
    QFrame *m_colorPanel = nullptr;
    QLabel *m_colorLabel = nullptr;
    QFrame *m_colorSwatch = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_move = nullptr;
    QToolButton *m_file = nullptr;
    QMenu *m_filePopup = nullptr;
    QAction *m_miOpen = nullptr;
    QAction *m_miSave = nullptr;
    QAction *m_miSaveAs = nullptr;
    QAction *m_miImport = nullptr;
    QAction *m_miExit = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_printIndex = nullptr;
    QLabel *m_symbolNumber = nullptr;
    QLabel *m_defaultSymbol = nullptr;
    TInterval_Symbol_Selector_Frame *m_intervalSymbols = nullptr;
};

// Picks any symbol, as a TSymbolRec text ('/' delimiter). On OK the file
// receives the library shown (the user may have opened another) and the text
// the chosen symbol; true. Otherwise both stay and the result is false.
bool SelectSymbol(QString &symbolFile, QString &symbolText, bool showColor, bool browse, bool showIntervalSymbols);
// Picks a vector symbol by number and colour; interval symbols are not offered.
bool SelectVectorSymbol(QString &symbolFile, int &number, TColor &color, bool showColor);
// The library manager: starts on the default symbol; only the file the user
// ended with is returned. True when closed with OK (or Close in browse mode).
bool ManageSymbols(QString &symbolFile, bool browse);
