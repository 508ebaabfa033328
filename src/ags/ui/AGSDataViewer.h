#pragma once
// The AGS data viewer: one AGS group in a grid (one column per heading, or
// transposed for the one-row groups PROJ and TRAN), or the list of a file's
// groups. From a group it shows the dictionary's structure of that group;
// from the transposed view it adds the values to the import's project notes.

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;
class TAGSReader;
class TInputBlockAgs;

class TfrmAGSDataViewer : public QDialog {
public:
    explicit TfrmAGSDataViewer(QWidget *owner = nullptr);
    ~TfrmAGSDataViewer() override;

    void SetBlock(const QString &Title, TInputBlockAgs *ImportBlock);
    void SetBlockVert(const QString &Title, TInputBlockAgs *ImportBlock);
    void ShowAvailableBlocks(const TAGSReader &Reader);

    // Where the project notes (RTF) come from and go to.
    std::function<void(QString &)> OnReadNoteText;
    std::function<void(const QString &)> OnSaveNoteText;
    QString NoteText() const;
    void SetNoteText(const QString &text);

    QTableWidget *Grid() const { return m_grid; }
    QPushButton *btnClose() const { return m_btnClose; }
    QPushButton *btnStruct() const { return m_btnStruct; }
    QPushButton *btnSaveNotes() const { return m_btnSaveNotes; }

    void btnStructClick();
    void btnSaveNotesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SizeColumns();

    TInputBlockAgs *m_block = nullptr;  // the reader's block; not owned
    QTableWidget *m_grid = nullptr;
    QPushButton *m_btnClose = nullptr;
    QPushButton *m_btnStruct = nullptr;
    QPushButton *m_btnSaveNotes = nullptr;
};
