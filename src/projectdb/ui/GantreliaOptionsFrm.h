#pragma once
// The transfer options window: the options of one write into the project
// database, page by page, with the template file they can be saved to and
// loaded from. The window shows and edits a TGantreliaOptions; the transfer
// driver talks to it through TTransferOptions.

#include "projectdb/GantreliaOptions.h"

#include <QDialog>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFieldSelector;
class TFileNameEdit;
class TFloatEdit;

class TfrmGantreliaOptions : public QDialog, public TTransferOptions {
    Q_OBJECT
public:
    // Reads [GANTRELIA] of the settings file.
    explicit TfrmGantreliaOptions(QWidget *parent = nullptr);
    // Writes [GANTRELIA] back.
    ~TfrmGantreliaOptions() override;

    // The options shown; every control writes into them at once.
    TGantreliaOptions Options;

    // --- TTransferOptions, answered by the options ---
    // Runs the transfer dialog; its "Options" shows this window modally.
    bool Execute(TQDDataModule &TheList, TDBBaseData &aDB, const QStringList &Fields) override;
    void ConvertQdDataList() override { Options.ConvertQdDataList(); }
    void ClearUnusedLocFields() override { Options.ClearUnusedLocFields(); }
    bool AddFieldsToDB(const QString &TableName, QStringList &Flds) override
    {
        return Options.AddFieldsToDB(TableName, Flds);
    }
    TLocReplaceOpts LocReplaceOpts() const override { return Options.LocReplaceOpts(); }
    TOptFieldMap OptFieldMap() const override { return Options.OptFieldMap(); }
    int Default_Symbol_Number() const override { return Options.Default_Symbol_Number(); }
    TColor Default_Symbol_Color() const override { return Options.Default_Symbol_Color(); }
    bool CheckIncludeField(TQDData QdType, const QString &QdField, QString &HxField) override
    {
        return Options.CheckIncludeField(QdType, QdField, HxField);
    }

    // One showing of the window, in two halves so it can be driven without a
    // modal loop: BeginEdit keeps a copy of the options and prepares the
    // window; EndEdit puts the copy back unless the window was accepted.
    void BeginEdit();
    void EndEdit(bool accepted);
    // Fills every control from the options.
    void ShowOptions();

    // The pages, in order.
    enum Page { pgLocation, pgLith, pgPatterns, pgSurvey, pgPoint, pgInterval, pgTime, pgIText, pgPText, pgSummary };
    QTabWidget *pcOptions() const { return m_pcOptions; }
    // The grid of a track kind, or the Edit-Text grid for dttUnknown.
    TFieldSelector *Grid(TDataTrackType type) const;
    QPushButton *btnOK() const { return m_btnOK; }
    QPushButton *btnCancel() const { return m_btnCancel; }
    QPlainTextEdit *memStatus() const { return m_memStatus; }

private:
    // A drop-down list of the options and its controls.
    struct ChoiceControl {
        TOptsChoice TGantreliaOptions::*Member;
        QGroupBox *Group;
        QComboBox *Box;
    };
    struct CheckListControl {
        TOptsCheckList TGantreliaOptions::*Member;
        QGroupBox *Group;
        QListWidget *List;
    };
    struct GridControl {
        TFieldSelectorModel TGantreliaOptions::*Member;
        int Page;  // -1 for the Edit-Text grid
        TFieldSelector *Selector;
    };
    // Groups laid out in rows that close up over the hidden ones.
    struct FlowControl {
        QGridLayout *Layout;
        std::vector<QGroupBox *> Groups;
        int Columns;
    };

    QWidget *BuildLocationPage();
    QWidget *BuildLithPage();
    QWidget *BuildPatternsPage();
    QWidget *BuildSurveyPage();
    QWidget *BuildSummaryPage();
    QWidget *BuildButtonPanel();
    QWidget *BuildTemplatePanel();
    QGroupBox *AddChoice(QWidget *parent, TOptsChoice TGantreliaOptions::*member, const char *name,
                         const QString &caption);
    QGroupBox *AddCheckList(QWidget *parent, TOptsCheckList TGantreliaOptions::*member, const char *name,
                            const QString &caption);
    TFieldSelector *AddGrid(QWidget *parent, TFieldSelectorModel TGantreliaOptions::*member, int page,
                            const QString &entity, const QString &target);

    void FormShow();
    void RunOptionsWindow();
    void ETRbClick();
    void ChoiceChanged(const ChoiceControl &control, int index);
    void btnTagClick(int tag);
    void imgSymbolClick();
    void imgPatternClick();
    void DrawDefaultSymbol();
    void DrawDefaultPattern();
    void btnHelpClick();
    void btnSaveClick();
    void edtFilenameDialogExecute();
    void cbUseTemplateClick(bool checked);
    void tsSummaryShow();
    void ShowPageVisibility();
    void ShowDepthControls();
    // Runs a file operation; a failure is shown instead of escaping the handler.
    void ReportingFailure(const QString &caption, const std::function<void()> &work);

    bool eventFilter(QObject *watched, QEvent *event) override;

    TGantreliaOptions m_saved;          // the options as they were before the window showed
    std::function<void()> m_runWindow;  // the options' hook to this window
    bool m_filling = false;             // controls are being filled from the options

    QTabWidget *m_pcOptions = nullptr;
    std::vector<ChoiceControl> m_choices;
    std::vector<CheckListControl> m_checkLists;
    std::vector<GridControl> m_grids;
    std::vector<FlowControl> m_flows;

    QRadioButton *m_rbETIgnore = nullptr;
    QRadioButton *m_rbETComments = nullptr;
    QRadioButton *m_rbETMap = nullptr;
    QButtonGroup *m_existsGroup = nullptr;
    QLabel *m_imgSymbol = nullptr;
    QGroupBox *m_gbMultDepths = nullptr;
    TFloatEdit *m_edtDepthMult = nullptr;
    QCheckBox *m_cbReverseDepthSign = nullptr;
    QFrame *m_bevel2 = nullptr;
    QGroupBox *m_gbDefaultPattern = nullptr;
    QLabel *m_imgPattern = nullptr;
    QButtonGroup *m_tagGroup = nullptr;
    QPlainTextEdit *m_memStatus = nullptr;
    QPushButton *m_btnOK = nullptr;
    QPushButton *m_btnCancel = nullptr;
    TFileNameEdit *m_edtFilename = nullptr;
    QCheckBox *m_cbUseTemplate = nullptr;
};

// Makes the options window the transfer options of every later write.
void RegisterGantreliaOptionsForm();
