#pragma once
// The vector symbol editor: one symbol of a library file drawn as straight
// segments between the dots of a 21 x 21 design grid, with undo, clear and
// the import of another symbol's segments; OK writes the library file.

#include "platform/RectTypes.h"
#include "resources/SymbolEditGrid.h"

#include <QDialog>
#include <QImage>
#include <QLine>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

// The design template: shows its image, and the rubber line of a drag over
// it; mouse input goes to the editor.
class TSymbolTemplate : public QWidget {
    Q_OBJECT
public:
    explicit TSymbolTemplate(QWidget *parent = nullptr);

    QImage &Image() { return m_image; }
    const QImage &Image() const { return m_image; }
    void SetRubberLine(std::optional<QLine> line);

signals:
    void Pressed(QPoint point);
    void Moved(QPoint point);
    void Released(QPoint point);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    std::optional<QLine> m_rubber;
};

class TSymbolEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TSymbolEditorForm(QWidget *parent = nullptr);

    // Loads the library and the symbol and shows them. Empty on success, else
    // why the symbol cannot be edited.
    QString Load(const QString &symbolFile, int number);

    const TSymbolRecordEdit &Edit() const { return m_edit; }
    int SymbolNumber() const { return m_edit.Number(); }
    int SegmentCounter() const { return m_edit.Segments().Count(); }

    // The drag state.
    bool Drawing = false;
    TPoint Origin;
    TPoint MovePt;

    // The template's mouse input, in template pixels.
    void TemplateMouseDown(QPoint point);
    void TemplateMouseMove(QPoint point);
    void TemplateMouseUp(QPoint point);

    void Undo();
    void Clear();
    void Import();
    // Writes the symbol into the library file and closes; a file that cannot
    // be written is reported and the window stays open.
    void accept() override;

    // The template and the preview drawn anew from the segments.
    void plot_unit_cell();
    void plot_sym();

    TSymbolTemplate *UCell() const { return m_template; }
    QLabel *SymbolPreviewImage() const { return m_preview; }
    const QImage &PreviewImage() const { return m_previewImage; }
    QLabel *SegmentLbl() const { return m_segmentCount; }
    QPushButton *UndoButton() const { return m_undo; }
    QPushButton *ClearButton() const { return m_clear; }
    QPushButton *ImportButton() const { return m_import; }
    QPushButton *CancelButton() const { return m_cancel; }
    QPushButton *OkButton() const { return m_ok; }

private:
    void ShowSegmentCount();
    void ShowDrawing();

    TSymbolRecordEdit m_edit;
    QImage m_previewImage;
    TSymbolTemplate *m_template = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_segmentCount = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_ok = nullptr;
};

// Edits vector symbol number of a library file; a missing file or a number
// the file does not hold is reported and no window opens. True when the
// symbol was written back.
bool EditVectorSymbol(int number, const QString &symbolFile);
