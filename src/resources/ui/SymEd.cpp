/*
 * Lets the user draw a vector symbol as line segments between the dots of a grid, in a modal
 * dialog. TSymbolTemplate shows an image and turns mouse events into signals; the form snaps those
 * points to dots and adds a finished segment to the list in m_edit. Both pictures are redrawn from
 * that list, so it is the one source of the drawing. EditVectorSymbol loads a symbol before
 * showing the form, and OK writes it back before the dialog may close.
 */
#include "resources/ui/SymEd.h"

#include "platform/PainterCanvas.h"
#include "platform/UiServices.h"
#include "platform/ui/DialogButtonRow.h"
#include "resources/ui/DialogRunner.h"
#include "shell/ZardozFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------
// The template surface
// ---------------------------------------------------------------------------
TSymbolTemplate::TSymbolTemplate(QWidget *parent)
    : QWidget(parent), m_image(EditorTemplateSize, EditorTemplateSize, QImage::Format_RGB32)
{
    // A new QImage holds undefined pixels.
    m_image.fill(Qt::white);
    setFixedSize(EditorTemplateSize, EditorTemplateSize);
    setCursor(Qt::CrossCursor);
    // The image is as large as the widget and covers it fully, so Qt need not clear the background
    // before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The line is painted over the image and not into it, so moving it, or removing it with nullopt,
// leaves the drawing intact.
void TSymbolTemplate::SetRubberLine(std::optional<QLine> line)
{
    m_rubber = line;
    update();
}

void TSymbolTemplate::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    if (m_rubber) {
        // A width of 0 gives Qt's cosmetic pen, one pixel wide at any scale.
        painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
        painter.drawLine(*m_rubber);
    }
}

void TSymbolTemplate::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit Pressed(event->position().toPoint());
}

void TSymbolTemplate::mouseMoveEvent(QMouseEvent *event)
{
    // Qt keeps sending moves to the pressed widget while the button is down, so the point may lie
    // outside the template.
    emit Moved(event->position().toPoint());
}

void TSymbolTemplate::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit Released(event->position().toPoint());
}

// ---------------------------------------------------------------------------
// The editor
// ---------------------------------------------------------------------------
namespace {

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// A dot segment is drawn as a small plus around its pixel.
void DrawSegment(Canvas &canvas, TPoint from, TPoint to)
{
    // A line of no length would hardly show, so two strokes cross at the pixel: for 50,50 they go
    // from x 49 to 52 and from y 51 to 48.
    if (from == to) {
        canvas.MoveTo(from.X - 1, from.Y);
        canvas.LineTo(from.X + 2, from.Y);
        canvas.MoveTo(from.X, from.Y + 1);
        canvas.LineTo(from.X, from.Y - 2);
        return;
    }
    canvas.MoveTo(from.X, from.Y);
    canvas.LineTo(to.X, to.Y);
}

// `from` and `to` are pixel positions used on both axes, not offsets from the origin. The pen
// keeps the new colour, so the caller sets its own again afterwards.
void DrawCross(Canvas &canvas, TColor color, int from, int to)
{
    canvas.Pen().Color = color;
    canvas.MoveTo(from, EditorOrigin);
    canvas.LineTo(to, EditorOrigin);
    canvas.MoveTo(EditorOrigin, from);
    canvas.LineTo(EditorOrigin, to);
}

QPoint ToQPoint(TPoint p)
{
    return QPoint(p.X, p.Y);
}

}  // namespace

TSymbolEditorForm::TSymbolEditorForm(QWidget *parent)
    : QDialog(parent), m_previewImage(EditorPreviewSize, EditorPreviewSize, QImage::Format_RGB32)
{
    setWindowTitle(QStringLiteral("Halvorix Symbol Editor"));
    m_previewImage.fill(Qt::white);

    m_template = new TSymbolTemplate(this);
    m_template->setObjectName(QStringLiteral("UCell"));
    auto *left = new QVBoxLayout;
    left->addWidget(Caption(QStringLiteral("Design Template"), this));
    left->addWidget(m_template);
    left->addStretch(1);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("SymbolPreviewImage"));
    m_preview->setFixedSize(EditorPreviewSize, EditorPreviewSize);
    m_segmentCount = new QLabel(this);
    m_segmentCount->setObjectName(QStringLiteral("SegmentLbl"));
    m_segmentCount->setFrameShape(QFrame::Panel);
    m_segmentCount->setFrameShadow(QFrame::Sunken);
    m_segmentCount->setAlignment(Qt::AlignCenter);
    m_segmentCount->setMinimumWidth(48);
    m_undo = new QPushButton(QStringLiteral("&Undo"), this);
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    m_import = new QPushButton(QStringLiteral("&Import"), this);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);

    auto *right = new QVBoxLayout;
    right->addWidget(Caption(QStringLiteral("Symbol"), this));
    right->addWidget(m_preview, 0, Qt::AlignHCenter);
    right->addSpacing(6);
    right->addWidget(Caption(QStringLiteral("Segments"), this));
    right->addWidget(m_segmentCount, 0, Qt::AlignHCenter);
    right->addSpacing(6);
    right->addWidget(m_undo);
    right->addWidget(m_clear);
    right->addWidget(m_import);
    right->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(
        NewDialogButtonRow(this, {{m_ok, QDialogButtonBox::AcceptRole}, {m_cancel, QDialogButtonBox::RejectRole}}));
    // Ties the window to its layout's size, so the user cannot resize it around the fixed
    // pictures.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_template, &TSymbolTemplate::Pressed, this, &TSymbolEditorForm::TemplateMouseDown);
    connect(m_template, &TSymbolTemplate::Moved, this, &TSymbolEditorForm::TemplateMouseMove);
    connect(m_template, &TSymbolTemplate::Released, this, &TSymbolEditorForm::TemplateMouseUp);
    connect(m_undo, &QPushButton::clicked, this, &TSymbolEditorForm::Undo);
    connect(m_clear, &QPushButton::clicked, this, &TSymbolEditorForm::Clear);
    connect(m_import, &QPushButton::clicked, this, &TSymbolEditorForm::Import);
    // Goes to the form's own accept, which stores the symbol first, whereas Cancel goes straight
    // to QDialog::reject.
    connect(m_ok, &QPushButton::clicked, this, &TSymbolEditorForm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fills count and pictures at once, so the form has something to show before a Load.
    ShowDrawing();
}

// Returns an error text, or an empty string on success. After an error the title and the pictures
// stay as they were.
QString TSymbolEditorForm::Load(const QString &symbolFile, int number)
{
    if (QString error = m_edit.Load(symbolFile, number); !error.isEmpty())
        return error;
    setWindowTitle(QStringLiteral("Symbol #") + QString::number(number));
    ShowDrawing();
    return QString();
}

void TSymbolEditorForm::ShowSegmentCount()
{
    m_segmentCount->setText(QString::number(SegmentCounter()));
}

void TSymbolEditorForm::ShowDrawing()
{
    ShowSegmentCount();
    plot_unit_cell();
    plot_sym();
}

// Repaints the whole template from the segment list. The order sets what lies on top: background,
// dots, segments, then the origin.
void TSymbolEditorForm::plot_unit_cell()
{
    {
        // The inner braces end the canvas's life before the widget is asked to show the image.
        PainterCanvas canvas(m_template->Image());
        canvas.Pen().Color = clBlack;
        canvas.Brush().Color = clWhite;
        canvas.Brush().Style = bsSolid;
        // The filled rectangle wipes the previous drawing, so a segment taken from the list also
        // vanishes from the picture.
        canvas.Rectangle(0, 0, EditorTemplateSize, EditorTemplateSize);
        for (int i = 0; i < EditorDotsPerSide; ++i)
            for (int j = 0; j < EditorDotsPerSide; ++j) {
                const TPoint dot = DotPixel(TEditorDot{i, j});
                canvas.SetPixel(dot.X, dot.Y, clRed);
            }
        DrawCross(canvas, clPurple, EditorOrigin - 3, EditorOrigin + 3);
        canvas.Pen().Color = clBlack;
        const TSymbolSegments &segments = m_edit.Segments();
        for (int i = 0; i < segments.Count(); ++i) {
            const TEditorSegment &s = segments.At(i);
            DrawSegment(canvas, TemplatePixel(s.x1, s.y1), TemplatePixel(s.x2, s.y2));
        }
        // Drawn last so the origin stays visible over the segments; it runs along the same lines
        // as the purple cross and reaches further.
        DrawCross(canvas, clNavy, EditorOrigin - 4, EditorOrigin + 5);
        canvas.Pen().Color = clBlack;
    }
    m_template->update();
}

void TSymbolEditorForm::plot_sym()
{
    {
        PainterCanvas canvas(m_previewImage);
        canvas.Pen().Color = clBlack;
        canvas.Brush().Color = clWhite;
        canvas.Brush().Style = bsSolid;
        canvas.Rectangle(0, 0, EditorPreviewSize, EditorPreviewSize);
        const TSymbolSegments &segments = m_edit.Segments();
        for (int i = 0; i < segments.Count(); ++i) {
            const TEditorSegment &s = segments.At(i);
            const TPoint from = PreviewPixel(s.x1, s.y1);
            const TPoint to = PreviewPixel(s.x2, s.y2);
            // Segments are drawn as they are here, without the plus that marks a dot on the
            // template.
            canvas.MoveTo(from.X, from.Y);
            canvas.LineTo(to.X, to.Y);
        }
    }
    // The label holds its own pixmap, so a changed image must be handed over again.
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

void TSymbolEditorForm::TemplateMouseDown(QPoint point)
{
    // Tested at the press, so a full list stops the drag before it begins: Drawing stays false,
    // and the move and release that follow add nothing.
    if (m_edit.Segments().IsFull()) {
        ZardozWarning(Format(QStringLiteral("The maximum (%d) number of symbol segments has been reached."),
                             {TSymbolSegments::Capacity}));
        return;
    }
    // The start is kept as the pixel of the nearest dot, not of the mouse, so the rubber line
    // already shows the segment that would be stored.
    Origin = DotPixel(SnapToDot(TPoint{point.x(), point.y()}));
    MovePt = Origin;
    Drawing = true;
    m_template->SetRubberLine(QLine(ToQPoint(Origin), ToQPoint(MovePt)));
}

void TSymbolEditorForm::TemplateMouseMove(QPoint point)
{
    if (!Drawing)
        return;
    MovePt = DotPixel(SnapToDot(TPoint{point.x(), point.y()}));
    m_template->SetRubberLine(QLine(ToQPoint(Origin), ToQPoint(MovePt)));
}

// Ends a drag and stores its segment. A release without a started drag just redraws the preview.
void TSymbolEditorForm::TemplateMouseUp(QPoint point)
{
    if (Drawing) {
        MovePt = DotPixel(SnapToDot(TPoint{point.x(), point.y()}));
        // Cleared before the segment is added, so one drag stores one segment.
        Drawing = false;
        m_template->SetRubberLine(std::nullopt);
        // Origin and MovePt are template pixels, so they are turned back into dots and then into
        // the editor's coordinates, the form in which the list keeps segments.
        const TPoint from = EditorPointOfDot(SnapToDot(Origin));
        const TPoint to = EditorPointOfDot(SnapToDot(MovePt));
        // Pressing and releasing on the same dot gives equal ends; this is kept as a dot segment,
        // not discarded.
        m_edit.Segments().Add(TEditorSegment{from.X, from.Y, to.X, to.Y});
        ShowSegmentCount();
        plot_unit_cell();
    }
    plot_sym();
}

void TSymbolEditorForm::Undo()
{
    m_edit.Segments().Undo();
    ShowDrawing();
}

void TSymbolEditorForm::Clear()
{
    m_edit.Segments().Clear();
    ShowSegmentCount();
    plot_unit_cell();
    // The preview is simply filled white, without going through plot_sym.
    m_previewImage.fill(Qt::white);
    m_preview->setPixmap(QPixmap::fromImage(m_previewImage));
}

void TSymbolEditorForm::Import()
{
    InputRequest request;
    request.caption = QStringLiteral("Import Existing Symbol");
    request.prompt = QStringLiteral("Index number for symbol to be imported ...");
    // Offers the number of the symbol being edited as the starting answer.
    request.text = QString::number(SymbolNumber());
    const TextAnswer answer = uiServices().inputQuery(request);
    if (!answer.accepted)
        return;
    // The answer goes on as typed, and an unusable one comes back as an error text. The pictures
    // are redrawn after success.
    if (const QString error = m_edit.Import(answer.text); !error.isEmpty()) {
        ZardozWarning(error);
        return;
    }
    ShowDrawing();
}

// Closes the dialog once the symbol is stored. On an error it stays open with the drawing intact,
// so the user can try again or cancel.
void TSymbolEditorForm::accept()
{
    if (const QString error = m_edit.Store(); !error.isEmpty()) {
        ZardozError(error, 0);
        return;
    }
    QDialog::accept();
}

// Edits one symbol of the file. False means that loading failed, in which case the form is not
// shown, or that the user did not confirm; true follows a successful Store, since accept lets the
// dialog close after nothing less.
bool EditVectorSymbol(int number, const QString &symbolFile)
{
    TSymbolEditorForm form(QApplication::activeWindow());
    if (const QString error = form.Load(symbolFile, number); !error.isEmpty()) {
        ZardozError(error, 0);
        return false;
    }
    return RunPickerDialog(form) == QDialog::Accepted;
}
