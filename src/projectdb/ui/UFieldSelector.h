#pragma once
// The mapping grid of the transfer options: one row per entity of the data (a
// data sheet or an edit-text entry), a check box saying whether the row is
// transferred, and its database target picked from a drop-down list shown over
// the target cell. The rows live in a TFieldSelectorModel the options own;
// the selector shows that model and writes every edit into it at once.
//
// The selector is a widget holding its grid (laid out to fill it) and its
// drop-down list (floating over the grid, placed on the selected target cell),
// so wherever the selector is put both go with it.

#include "projectdb/FieldSelectorModel.h"

#include <QWidget>

class QComboBox;
class QTableWidget;

class TFieldSelector : public QWidget {
    Q_OBJECT
public:
    explicit TFieldSelector(QWidget *parent = nullptr);

    // The rows shown (not owned; the options keep them). Null shows nothing.
    void SetModel(TFieldSelectorModel *model);
    TFieldSelectorModel *Model() const { return m_model; }
    // Redraws the grid and the target list from the model.
    void Refresh();

    QTableWidget *Grd() const { return m_grd; }
    QComboBox *Cbx() const { return m_cbx; }

    // The kind of track the grid maps, and the add entry of its list; both are
    // the model's.
    TDataTrackType TrackType() const;
    void SetTrackType(TDataTrackType type);
    QString fAddStr() const;

    // Asked when the user picks the add entry on a row.
    TGetFieldEvent OnAddField;

    // The captions of columns 1 and 2 (column 0 is "Select").
    void SetCaptions(const QString &entity, const QString &target);

    // The band colour of the first, third, fifth ... data rows.
    static QColor BandColor();

    // The grid's events, as the selector handles them.
    // Cells of columns 0 and 1 cannot be selected; a column-2 cell shows the
    // list over it with the cell's text chosen. False when refused.
    bool GrdSelectCell(int ACol, int ARow);
    // A character key on column 0 toggles the current row; answers whether
    // the key was taken.
    bool GrdKeyPress(int key, const QString &text);
    // A click toggles a column-0 cell and hides the list outside column 2.
    void GrdMouseUp(const QPoint &viewportPos);
    // A picked item goes into the current row, included.
    void cbxCloseUp();
    void cbxExit();

signals:
    // A row's mark or target changed through the grid.
    void RowsEdited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillTargets();
    void PlaceCbx();
    bool IsDataRow(int row) const;

    QTableWidget *m_grd;
    QComboBox *m_cbx;
    TFieldSelectorModel *m_model = nullptr;
    int m_cbxRow = -1;  // the row the list stands over
};
