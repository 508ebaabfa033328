#pragma once
// The AGS import wizard ("Import from AGS Data File") and the command that
// runs it and opens every imported borehole in a data editor page.
//
// The wizard's first page chooses the AGS file, its decimal separator and an
// import template; then comes one page per group of the file (the location
// group first), each a field map frame; the last page sums the mappings up
// and imports. While the wizard exists it owns the shared objects of the
// import: the dictionary module (dmAGS), the error reporter writing to the
// project's "ImportError.log", and the keyword table the row converters
// extend (ImportKeyWords, written back to the keyword file when changed).

#include "ags/AgsTableProposal.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IXMLImportTemplateType;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TFileNameEdit;
class THxWizardHeader;
class TImportControl;
class TInputBlockAgs;
class TKeyList;
class TPageHost;
class TQDDataModule;
class TErrorObj;
class TdmAGS;
class TfrAGSFieldMap;
class TfrmAGSDataViewer;

class TdlgImportAGS : public QDialog {
public:
    explicit TdlgImportAGS(QWidget *parent = nullptr);
    ~TdlgImportAGS() override;

    // Loads an import template and applies its tables to the group pages.
    void OpenFromTemplate(const QString &aFileName);
    // The tables the open log design draws: the group pages propose the
    // program tables they pair with (set before a file is chosen).
    void SetDesignTables(std::vector<TAgsDesignTable> tables) { m_designTables = std::move(tables); }
    // The import template of the samples folder that maps the loaded file's
    // groups (the one mapping most of them); empty when there is none.
    QString MatchingSampleTemplate() const;
    // Writes the current mapping as an import template; raises Exception
    // when the file cannot be written.
    void SaveAsTemplate(const QString &aFileName);
    // Refreshes the buttons and, on the summary page, the summary.
    void UpdateButtons();
    // Loads the file named in edtFilename (nothing when it is the one loaded
    // or names no file).
    void edtFilenameDialogExecute();
    void edtDecimalSeparatorChange();
    void btnNextClick();
    void pmSummaryClick();
    // Shows the page of the drop-down menu's item index.
    void PopupClick(int index);
    void btnImportClick();
    void btnSaveTemplateClick();
    void btnHelpClick();
    // The project, file and transmission views behind the three view buttons.
    void ViewGroup(const QString &name, bool vertical);
    // The frames' request to see their group in the shared viewer.
    void ShowGroupData(const QString &Title, TInputBlockAgs *ImportBlock);
    // The field map frame of every group page, in page order, with its page index.
    void ForEachFieldMap(const std::function<void(TfrAGSFieldMap &frame, int page)> &Action);
    // The close question: true when the wizard may close.
    bool FormCloseQuery();

    TImportControl &ImportControl() { return *m_importControl; }
    // The boreholes the import made, taken from the dialog (after OK).
    std::vector<std::unique_ptr<TQDDataModule>> TakeBoreholes();
    // The project notes (RTF), empty while there are none.
    QString NoteText() const { return m_noteText.value_or(QString()); }
    // The program data kinds offered in every frame's data-type list, by name.
    const QStringList &QdDataNames() const { return m_qdDataNames; }
    // The groups whose import reported errors in the last Import.
    const QStringList &FailedGroups() const { return m_failedGroups; }

    THxWizardHeader *WizardHeader() const { return m_header; }
    QTabWidget *pcWizard() const { return m_pcWizard; }
    QWidget *tsSource() const { return m_tsSource; }
    QWidget *tsSummary() const { return m_tsSummary; }
    TFileNameEdit *edtFilename() const { return m_edtFilename; }
    QLineEdit *edtDecimalSeparator() const { return m_edtDecimalSeparator; }
    TFileNameEdit *edtTemplateFile() const { return m_edtTemplateFile; }
    QCheckBox *cbxIncludeSource() const { return m_cbxIncludeSource; }
    QPlainTextEdit *memSummary() const { return m_memSummary; }
    QPushButton *btnImport() const { return m_btnImport; }
    QPushButton *btnNext() const { return m_btnNext; }
    QMenu *PopupMenu1() const { return m_popupMenu; }
    QPushButton *btnClose() const { return m_btnClose; }
    QPushButton *btnHelp() const { return m_btnHelp; }
    QPushButton *btnViewPROJ() const { return m_btnViewPROJ; }
    QPushButton *btnViewFILE() const { return m_btnViewFILE; }
    QPushButton *btnViewTRAN() const { return m_btnViewTRAN; }
    QPushButton *btnSaveTemplate() const { return m_btnSaveTemplate; }
    std::vector<TfrAGSFieldMap *> FieldMaps() const;

    // Closing asks first once a file is loaded (FormCloseQuery).
    void reject() override;

private:
    QWidget *BuildSourcePage();
    QWidget *BuildSummaryPage();
    QWidget *BuildButtonBar();
    void AddGroupPage(const QString &name);
    void RemoveGroupPages();
    void NewImportControl();
    void ShowPage(int index);
    void UpdateHeader();
    void FillSummary();
    // Every group page without a mapping proposes its program table.
    void ProposeTables();
    // Offers the sample template that maps the file's groups.
    void OfferSampleTemplate();
    // Gives each group page the first table of the template naming its group.
    void ApplyTemplate(const IXMLImportTemplateType &importTemplate);
    // The notes a viewer reads and extends.
    void ConnectNotes(TfrmAGSDataViewer &viewer);

    // Declared first, so they go last: the frames and the import control
    // reach them while they are torn down.
    std::unique_ptr<TdmAGS> m_dictionary;
    std::unique_ptr<TKeyList> m_keyWords;
    bool m_keyWordsLoaded = false;
    std::unique_ptr<TImportControl> m_importControl;
    QStringList m_qdDataNames;
    std::vector<int> m_qdDataKinds;
    std::optional<QString> m_noteText;
    TErrorObj *m_errorObj = nullptr;  // the reporter this wizard put in place
    QStringList m_failedGroups;
    std::vector<TAgsDesignTable> m_designTables;
    bool m_openingTemplate = false;  // a template being opened chose the file

    THxWizardHeader *m_header = nullptr;
    QTabWidget *m_pcWizard = nullptr;
    QWidget *m_tsSource = nullptr;
    QWidget *m_tsSummary = nullptr;
    TFileNameEdit *m_edtFilename = nullptr;
    QLineEdit *m_edtDecimalSeparator = nullptr;
    TFileNameEdit *m_edtTemplateFile = nullptr;
    QCheckBox *m_cbxIncludeSource = nullptr;
    QPlainTextEdit *m_memSummary = nullptr;
    QPushButton *m_btnImport = nullptr;
    QPushButton *m_btnNext = nullptr;
    QMenu *m_popupMenu = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnHelp = nullptr;
    QPushButton *m_btnViewPROJ = nullptr;
    QPushButton *m_btnViewFILE = nullptr;
    QPushButton *m_btnViewTRAN = nullptr;
    QPushButton *m_btnSaveTemplate = nullptr;
    TfrmAGSDataViewer *m_agsViewer = nullptr;  // child; null until first used
};

// The file name a borehole name becomes: one safe path component (no folder
// separators, no "..", no control characters); "Borehole" when nothing is left.
QString AgsBoreholeFileName(const QString &name);

// Opens each borehole in a new data editor page of the main window, with the
// comments (when not empty) as its comments; the pages own the modules.
void OpenAgsBoreholes(TPageHost &MainFrm, std::vector<std::unique_ptr<TQDDataModule>> boreholes,
                      const QString &comments);

// The AGS import command: runs the wizard and opens every borehole it made in
// a new data editor page of the main window.
void ExecuteAGSImport(TPageHost &MainFrm);
// The same on the program's main window.
void ExecuteAGSImport();
