#pragma once
// The window of the keyword import from a Gantrelia project: the project
// folder (whose database is looked up at once), the type tables to read and
// whether the keywords go to a new keyword file or into the edited table.

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TdlgImportHXDBKey : public QDialog {
    Q_OBJECT
public:
    explicit TdlgImportHXDBKey(QWidget *parent = nullptr);

    // The connection string of the database found for the folder; empty when none.
    QString ConnectionString;
    // The G-value column name of that database.
    QString sGValue;

    // The starting values: the project folder, the keyword file (whose folder
    // the file chooser starts in) and the table boxes checked by their bits.
    void Setup(const QString &folder, const QString &keywordFile, int tables);
    // The bits of the table boxes that are both enabled and checked.
    int ChosenTables() const;

    // Opens the folder's project database and sets the connection string,
    // the table boxes and the G-value column from it. Runs when the window
    // shows and after a folder is picked.
    void CheckFolder();
    // Picks the project folder through the folder chooser, then checks it.
    void BrowseFolder();
    // Picks the keyword file through the file chooser.
    void BrowseKeyFile();
    // Closes with OK once the folder, the tables and the file name pass.
    void OkClick();
    void HelpClick();

    QGroupBox *gbSource() const { return m_source; }
    QLineEdit *edtSrc() const { return m_src; }
    QToolButton *btnSrc() const { return m_srcBrowse; }
    QCheckBox *cbLith() const { return m_lith; }
    QCheckBox *cbStrat() const { return m_strat; }
    QCheckBox *cbWellConst() const { return m_wellConst; }
    QCheckBox *cbAquifer() const { return m_aquifer; }
    QGroupBox *gbDest() const { return m_dest; }
    QRadioButton *rbNew() const { return m_new; }
    QRadioButton *rbAppend() const { return m_append; }
    QLineEdit *edtKeyFile() const { return m_keyFile; }
    QToolButton *btnKeyFile() const { return m_keyFileBrowse; }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnCancel() const { return m_cancel; }
    QPushButton *btnHelp() const { return m_help; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    // The boxes in the order of the table bits (aquifers first).
    QCheckBox *TableBox(int bit) const;
    void SetTableBoxesEnabled(bool aquifer, bool others);
    void DestinationChanged();
    void Warn(const QString &text);

    // The folder the connection string belongs to.
    QString m_checkedFolder;
    QString m_keyFileFolder;

    QGroupBox *m_source = nullptr;
    QLineEdit *m_src = nullptr;
    QToolButton *m_srcBrowse = nullptr;
    QCheckBox *m_lith = nullptr;
    QCheckBox *m_strat = nullptr;
    QCheckBox *m_wellConst = nullptr;
    QCheckBox *m_aquifer = nullptr;
    QGroupBox *m_dest = nullptr;
    QRadioButton *m_new = nullptr;
    QRadioButton *m_append = nullptr;
    QLineEdit *m_keyFile = nullptr;
    QToolButton *m_keyFileBrowse = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
};

// Runs the window modally. On entry source is the project folder to start
// from; on OK with a database found it becomes the database's connection
// string, and the keyword file, the G-value column, the chosen tables (bits)
// and the append choice are set: the answer is true. Otherwise false, and
// source is empty.
bool ShowImportDBKeyDlg(QString &source, QString &keywordFile, QString &gValue, int &tables, bool &append);
