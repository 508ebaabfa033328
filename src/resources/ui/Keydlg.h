#pragma once
// The keyword table editor: the modal window in which the user edits the
// current keyword table (the file named by the settings), its entries' fills,
// and opens, saves, appends, imports and lists keyword files.

#include "resources/KeyEditModel.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QSpinBox;
class TDBKeyWordReader;
class TKeyListItemModel;

class TKeyEditDlg : public QDialog {
    Q_OBJECT
public:
    // Loads the settings' keyword file; when it cannot be loaded the window
    // opens with an empty list.
    explicit TKeyEditDlg(QWidget *parent = nullptr);
    ~TKeyEditDlg() override;

    TKeyList &Keys() { return m_model.Keys(); }
    const TKeyEditModel &Model() const { return m_model; }
    bool Modified() const { return m_model.Modified(); }

    // Shows the selected entry: its fill in the preview, its numbers, width
    // and border (a default fill and "nil" numbers without a selection).
    void LoadKey();
    // Adds a keyword with the default values and selects it; a name the table
    // has already is refused with a warning. True when added.
    bool AddKey(const QString &Key);

    // The commands.
    void AddClick();
    void EditClick();
    void DeleteClick();
    void PatternClick();
    void BorderClick();
    void FillWidthChange();
    void FindChange();
    void HelpClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void AppendToCurrentFileClick();
    void ImportQuendal7Click();
    // Reads the keyword types of a Gantrelia project database into a new
    // keyword file, or appends them to the table after saving it.
    void miImpGantreliaDbClick();
    void ViewAsTextClick();

    // Every way of closing asks the save question first; Cancel keeps the window open.
    void done(int result) override;

    QListView *lbKeywords() const { return m_list; }
    QLineEdit *edtSearch() const { return m_search; }
    QLabel *imgPattern() const { return m_preview; }
    QLabel *lblPat() const { return m_patternText; }
    QSpinBox *edtFill() const { return m_fill; }
    QCheckBox *BorderCb() const { return m_border; }
    QPushButton *btnAdd() const { return m_add; }
    QPushButton *btnDelete() const { return m_delete; }
    QPushButton *btnPattern() const { return m_pattern; }
    QPushButton *btnEdit() const { return m_edit; }
    QPushButton *btnFile() const { return m_file; }
    QPushButton *btnHelp() const { return m_help; }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnCancel() const { return m_cancel; }
    QMenu *FileMenu() const { return m_fileMenu; }
    QAction *miImpGantreliaMdb() const { return m_importProject; }
    // The picture the preview shows.
    const QImage &PreviewImage() const { return m_previewImage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildFileMenu();
    void BuildLayout();
    bool LoadStep();
    // Writes the table, offering the standard extension first; the name
    // becomes the settings' keyword file. File errors raise Exception.
    void SaveStep(QString fileName);
    // True when the action that asked may go on.
    bool SaveQuestion();
    void MergeStep(const QString &fileName, const QString &saveName, bool append);
    // The two ends of the import from a project database.
    void AppendImportedKeywords(const TDBKeyWordReader &reader);
    void ReplaceByImportedKeywords(const TDBKeyWordReader &reader, const QString &keywordFile);
    // Runs a command; a file error it raises is shown, not passed on.
    void RunCommand(const std::function<void()> &command);
    void ShowFileCaption(const QString &fileName);
    // Tells the list the table changed and shows the model's selection.
    void RefreshList();
    void ShowSelection();
    void ListSelectionChanged();
    void DrawPreview();
    QString KeywordFolder() const;

    TKeyEditModel m_model;
    TKeyListItemModel *m_items = nullptr;
    QImage m_previewImage;
    QString m_openDir;
    QString m_saveDir;
    bool m_showingSelection = false;

    QListView *m_list = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_patternText = nullptr;
    QSpinBox *m_fill = nullptr;
    QCheckBox *m_border = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_pattern = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_file = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QMenu *m_fileMenu = nullptr;
    QAction *m_importProject = nullptr;
};

// Runs the editor on the settings' keyword file; true when it ended with OK.
// Whatever the answer, the windows that offer keywords are told it closed.
bool ExecuteKeywordEditor(QWidget *parent);

// Tells the windows that offer the table's keywords (the data editors' pick
// lists) that the keyword editor has closed, so they load the names again.
class TKeywordEditorNotifier : public QObject {
    Q_OBJECT
signals:
    void Closed();
};
TKeywordEditorNotifier &KeywordEditorNotifier();
