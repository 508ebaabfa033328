/*
 * Calibrates a log picture by tying two of its pixel rows to depths and, if wanted, marking clip
 * rows. ShowLogCalForm loads the picture, starts the calibration from the caller's values and runs
 * the dialog. A click on the picture becomes a picture row, and Step asks the question that suits
 * the current mode of m_cal and passes the answer on to it. Once m_cal is done, Step accepts the
 * dialog and the results are copied out. Painting and click conversion share m_scale, the zoom,
 * which has to match the size given to the image widget.
 */
#include "editor/ui/LogCalForm.h"

#include "resources/EnRasterTools.h"
#include "resources/ui/DialogRunner.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"
#include "shell/ui/Font_Crud.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The paint box of the work space: the picture at the zoom, with the
// calibration lines over it.
class TLogCalImage : public QWidget {
public:
    explicit TLogCalImage(TLogCalForm &form) : QWidget(nullptr), m_form(form)
    {
        setCursor(Qt::CrossCursor);
        // Qt no longer erases the background with this set, so paintEvent has to cover the whole
        // exposed area itself, hence its white fill.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const double z = m_form.ZoomFactor();
        const QRect target = event->rect();
        // Maps the exposed area back to picture pixels, with one extra pixel each way to cover
        // rounding. At zoom 0.5, a strip starting at x 100 and 50 wide reads from picture column
        // 200, 101 columns wide.
        const QRect source(int(Round(target.left() / z)), int(Round(target.top() / z)),
                           int(Round(target.width() / z)) + 1, int(Round(target.height() / z)) + 1);
        painter.fillRect(target, Qt::white);
        // The destination is computed from the rounded source, not from the exposed area, so a
        // picture pixel lands on the same spot whichever part is being repainted.
        painter.drawImage(QRectF(source.left() * z, source.top() * z, source.width() * z, source.height() * z),
                          m_form.Picture(), source);
        DrawCalLines(painter, z);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_form.ImgMouseDown(event->position().toPoint());
    }

private:
    void DrawCalLines(QPainter &painter, double z)
    {
        const TLogCalibration &cal = m_form.Calibration();
        // Drawn in this order, so where rows coincide the green clip line covers the blue and the
        // red. A negative row draws nothing.
        const std::pair<int, QColor> lines[] = {
            {cal.HeaderPixels(), QColor(Qt::red)},
            {cal.FooterPixels(), QColor(Qt::blue)},
            {cal.ClipTop(), QColor(0, 128, 0)},
        };
        for (const auto &[row, colour] : lines) {
            if (row < 0)
                continue;
            // The width is in screen pixels, so the lines stay 3 pixels thick at any zoom.
            painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
            const int y = ScreenYOfRow(row, z);
            painter.drawLine(0, y, width(), y);
        }
    }

    TLogCalForm &m_form;
};

// ===========================================================================
// Depth prompt
// ===========================================================================
TGetStubForm::TGetStubForm(bool IsClip, double Depth, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_isClip(IsClip), m_depth(Depth)
{
    setObjectName(QStringLiteral("GetStubForm"));
    setStyleSheet(QStringLiteral("#GetStubForm { border: 1px solid palette(dark); }"));
    m_label = new QLabel(IsClip ? QStringLiteral("Clip Point") : QStringLiteral("Depth:"), this);
    m_edit = new QLineEdit(this);
    // Written with the same format settings that accept() parses with, so an untouched default is
    // read back under the same decimal separator.
    m_edit->setText(FloatToStr(Depth, LocalFormatSettings()));
    // A clip prompt has no value to enter: it only asks for OK or Cancel on the clicked row.
    m_edit->setVisible(!IsClip);
    m_label->setBuddy(m_edit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    if (!IsClip) {
        m_edit->setFocus();
        m_edit->selectAll();
    }
}

TGetStubForm::~TGetStubForm() = default;

// Text that does not parse keeps the dialog open, because the base accept() is not reached, and
// leaves m_depth as it was. A clip prompt skips the check.
void TGetStubForm::accept()
{
    if (!m_isClip) {
        double value = 0;
        if (!TryStrToFloat(m_edit->text().trimmed(), value, LocalFormatSettings())) {
            uiServices().message(MessageKind::Warning, QString(),
                                 QStringLiteral("'%1' is not a valid floating point value").arg(m_edit->text()));
            m_edit->setFocus();
            m_edit->selectAll();
            return;
        }
        m_depth = value;
    }
    QDialog::accept();
}

// Takes the position in screen coordinates. Depth is both the value offered and the result, and is
// written only on OK, so a cancelled prompt leaves the caller's value alone.
bool ShowGetStubForm(int left, int top, bool IsClip, double &Depth)
{
    TGetStubForm form(IsClip, Depth, QApplication::activeWindow());
    form.adjustSize();
    form.move(left, top);
    if (RunPickerDialog(form) != QDialog::Accepted)
        return false;
    Depth = form.Depth();
    return true;
}

// ===========================================================================
// Clip style
// ===========================================================================
MessageRequest ClipStyleRequest()
{
    MessageRequest request;
    request.kind = MessageKind::Information;
    request.caption = QStringLiteral("Log Clipping Options");
    request.instruction = QStringLiteral("How would you like to clip your log?");
    request.buttons = {};
    request.commandLinks = true;
    // Each command carries the code ClipStyleCommand gives its style; AskClipStyle compares
    // against the same codes to turn the answer back into a style.
    request.commands = {
        {ClipStyleCommand(csCurrPts), QStringLiteral("&Clip Based on Calibration Points"), QString()},
        {ClipStyleCommand(csNewPts), QStringLiteral("&Add Top and Bottom Clip Points"), QString()},
        {ClipStyleCommand(csNoClip), QStringLiteral("&No Clipping"), QString()},
    };
    request.defaultResult = ClipStyleCommand(csCurrPts);
    return request;
}

TClipStyle AskClipStyle()
{
    const ModalResult result = uiServices().ask(ClipStyleRequest()).result;
    for (TClipStyle style : {csCurrPts, csNewPts, csNoClip})
        if (result == ClipStyleCommand(style))
            return style;
    // A result that matches none of the commands counts as csCurrPts, the same choice the request
    // offers as its default.
    return csCurrPts;
}

// ===========================================================================
// Calibrator
// ===========================================================================
TLogCalForm::TLogCalForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Raster Log Calibrator"));
    m_prompt = new QLabel(this);
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);

    m_workSpace = new QScrollArea(this);
    m_workSpace->setBackgroundRole(QPalette::Dark);
    // The event filter sits on the size box and the viewport, not on the scroll area itself, so a
    // focused scroll area would act on Page Up and Page Down before HandleKey saw them.
    m_workSpace->setFocusPolicy(Qt::NoFocus);
    m_image = new TLogCalImage(*this);
    // The scroll area takes ownership of the image widget, which was created without a parent.
    m_workSpace->setWidget(m_image);
    m_workSpace->setWidgetResizable(false);
    m_workSpace->hide();

    auto *sizeLabel = new QLabel(QStringLiteral("Image Size (%):"), this);
    m_size = new QSpinBox(this);
    // load_bitmap clamps its fitted percentage to these same limits; change both together.
    m_size->setRange(1, 1000);
    m_size->setValue(100);
    sizeLabel->setBuddy(m_size);

    // The calibration ends with its last click; Cancel leaves it without a
    // result, as closing the window does.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(sizeLabel);
    bottom->addWidget(m_size);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_workSpace, 1);
    layout->addLayout(bottom);
    NormalizeFormFonts(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    else
        resize(800, 600);

    m_size->installEventFilter(this);
    m_workSpace->viewport()->installEventFilter(this);
    // Connected after the starting 100 is set, so building the form does not run SizeChange.
    connect(m_size, &QSpinBox::valueChanged, this, &TLogCalForm::SizeChange);
    UpdatePrompt();
}

TLogCalForm::~TLogCalForm() = default;

QWidget *TLogCalForm::Image() const
{
    return m_image;
}

// The form is disabled under a wait cursor while the file is read. Both exits have to undo both,
// and the failing one does so before it reports the error.
bool TLogCalForm::load_bitmap(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    m_dib = LoadGraphicFromFile(fileName);
    if (m_dib.isNull()) {
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        ZardozError(QFileInfo(fileName).fileName() + QStringLiteral(" is not a valid bitmap image."), 0);
        return false;
    }
    ZardozStatus(QStringLiteral("Allocating memory for %1 x %2 image ...").arg(m_dib.width()).arg(m_dib.height()));
    // The exact fit is then floored to a whole percentage: a picture 3000 pixels wide in 1000
    // pixels of room gives 0.3333, so 33, and SizeChange sets m_scale to 0.33. The small 1e-9
    // keeps a fit of 0.29, whose product can come out just under 29, from dropping to 28.
    m_scale = FittingScale();
    // The whole percentage below the fit: one rounded up would be a few
    // pixels wider than the work space and bring a sideways scroll bar.
    const int size = int(std::clamp<int64_t>(int64_t(std::floor(m_scale * 100 + 1e-9)), 1, 1000));
    // A spin box emits no valueChanged when given the value it already holds. A fit of exactly 100
    // on a fresh form would then leave the image widget unsized, so SizeChange is called directly.
    if (size == m_size->value())
        SizeChange(size);
    else
        m_size->setValue(size);
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    setWindowTitle(QStringLiteral("Raster Log Calibrator (") + fileName + u')');
    m_workSpace->show();
    ZardozClose();
    return true;
}

double TLogCalForm::FittingScale()
{
    // The work space is laid out and measured before the window is shown:
    // the room its scroll bars leave, less the upright bar that a picture
    // taller than the view at that scale brings.
    m_workSpace->show();
    // Forces the layout to run now; without it the viewport size read next could date from before
    // the work space was shown.
    layout()->activate();
    const QSize room = m_workSpace->maximumViewportSize();
    m_workSpace->hide();
    // Divides by the picture's width, so m_dib must already hold a valid picture. With room of
    // 1000 x 700 and a 2000 x 3000 picture, the first scale is 0.5; the height of 1500 exceeds
    // 700, so a 16 pixel bar is taken off and the result is 984 / 2000 = 0.492.
    double scale = double(room.width()) / m_dib.width();
    if (m_dib.height() * scale > room.height()) {
        const int bar = m_workSpace->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_workSpace);
        scale = double(room.width() - bar) / m_dib.width();
    }
    return scale;
}

void TLogCalForm::StartCalibration(double upper, double lower, int headerPixels, int footerPixels)
{
    m_cal.Start(upper, lower, headerPixels, footerPixels);
    UpdatePrompt();
    m_image->update();
}

// The step is also remembered, because showEvent applies it to the bars again.
void TLogCalForm::SetScrollIncrement(int increment)
{
    m_scrollIncrements = increment;
    m_workSpace->verticalScrollBar()->setSingleStep(increment);
    m_workSpace->horizontalScrollBar()->setSingleStep(increment);
}

void TLogCalForm::SetSizeIncrement(int increment)
{
    m_size->setSingleStep(increment);
}

// Keeps the same part of the picture at the top left by scaling the scroll positions with the
// zoom: going from 50 to 100 percent moves a bar from 200 to 400. Before a picture is loaded only
// the scale is recorded.
void TLogCalForm::SizeChange(int value)
{
    const double old = m_scale;
    m_scale = value / 100.0;
    if (m_dib.isNull())
        return;
    QScrollBar *h = m_workSpace->horizontalScrollBar();
    QScrollBar *v = m_workSpace->verticalScrollBar();
    const int oldX = h->value();
    const int oldY = v->value();
    // Resized before the bars are set, since their ranges follow the widget's size and setValue
    // would cut a larger position down to the old maximum.
    m_image->setFixedSize(int(Round(m_scale * m_dib.width())), int(Round(m_scale * m_dib.height())));
    h->setValue(int(Round(oldX * m_scale / old)));
    v->setValue(int(Round(oldY * m_scale / old)));
    m_image->update();
}

// The point is in image widget coordinates, already including the scroll offset, so dividing out
// the zoom is enough to find the row. The prompt opens 16 pixels above the click.
void TLogCalForm::ImgMouseDown(QPoint at)
{
    const int row = PictureRowAt(at.y(), m_scale);
    Step(row, m_image->mapToGlobal(at).y() - 16);
}

// Runs one question of the calibration for a picture row. Cancelling a prompt skips the call into
// m_cal, so the next click asks the same question again.
void TLogCalForm::Step(int row, int promptTop)
{
    const int promptLeft = frameGeometry().left() + 100;
    switch (m_cal.Mode()) {
    case amTopCal: {
        // Blanks the instruction while the depth is being asked; UpdatePrompt below brings back
        // the text for whatever mode follows.
        m_prompt->clear();
        double depth = m_cal.UpperDepth();
        if (ShowGetStubForm(promptLeft, promptTop, false, depth))
            m_cal.SetTop(row, depth);
        break;
    }
    case amBaseCal: {
        double depth = m_cal.LowerDepth();
        if (!ShowGetStubForm(promptLeft, promptTop, false, depth))
            break;
        QString refusal;
        // A refused base brings its reason back in refusal, and the clip question is then not
        // asked.
        if (!m_cal.SetBase(row, depth, refusal)) {
            uiServices().message(MessageKind::Warning, QString(), refusal);
            break;
        }
        // Requests a repaint first, so the new base line can appear behind the clip style
        // question.
        m_image->update();
        m_cal.ChooseClipStyle(AskClipStyle(), m_dib.height());
        break;
    }
    case amTopClip:
    case amBaseClip: {
        double unused = 0;
        if (!ShowGetStubForm(promptLeft, promptTop, true, unused))
            break;
        if (m_cal.Mode() == amTopClip)
            m_cal.SetTopClip(row);
        else
            m_cal.SetBaseClip(row);
        break;
    }
    }
    UpdatePrompt();
    m_image->update();
    // Checked after the repaint request, whichever mode ran; accept() closes the dialog with a
    // result, while Cancel rejects it.
    if (m_cal.Done())
        accept();
}

void TLogCalForm::UpdatePrompt()
{
    m_prompt->setText(m_cal.Prompt());
}

// Returns true when the key is used up, which keeps it from the focused control and from QDialog.
bool TLogCalForm::HandleKey(int key)
{
    QScrollBar *v = m_workSpace->verticalScrollBar();
    const int page = m_workSpace->viewport()->height();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is swallowed even when there is nothing to calibrate, such as in the clip modes,
        // since QDialog would otherwise use it to press a button.
        if (m_dib.isNull() || (m_cal.Mode() != amTopCal && m_cal.Mode() != amBaseCal))
            return true;
        if (m_cal.Mode() == amTopCal) {
            // Enter stands for a click on the picture's outer edge: row 0 for the top and the last
            // row for the base, 2999 in a picture 3000 rows high.
            Step(0, m_image->mapToGlobal(QPoint(0, 0)).y() - 16);
        } else {
            // A picture shorter than the view ends above the view's bottom edge, so the smaller
            // height places the prompt at the picture's own end.
            const int visible = qMin(m_image->height(), m_workSpace->viewport()->height());
            Step(m_dib.height() - 1, m_workSpace->viewport()->mapToGlobal(QPoint(0, visible)).y() - 16);
        }
        return true;
    case Qt::Key_PageUp:
        v->setValue(qMax(0, v->value() - page));
        return true;
    case Qt::Key_Home:
        v->setValue(0);
        return true;
    case Qt::Key_PageDown:
        // The image height lies beyond the bar's maximum; setValue cuts it back, so this and End
        // stop at the bottom.
        v->setValue(qMin(m_image->height(), v->value() + page));
        return true;
    case Qt::Key_End:
        v->setValue(m_image->height());
        return true;
    default:
        return false;
    }
}

bool TLogCalForm::eventFilter(QObject *watched, QEvent *event)
{
    // Keys go to the calibrator first, whichever control has the focus.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent *>(event)->key()))
        return true;
    // The wheel moves the picture by the wheel's own distance.
    if (event->type() == QEvent::Wheel && watched == m_workSpace->viewport()) {
        QScrollBar *v = m_workSpace->verticalScrollBar();
        // Rolling away from the user gives a positive delta, which has to lower the position: a
        // usual notch of 120 moves the bar from 500 to 380. Returning true keeps the scroll area
        // from scrolling a second time.
        v->setValue(v->value() - static_cast<QWheelEvent *>(event)->angleDelta().y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLogCalForm::keyPressEvent(QKeyEvent *event)
{
    // Keys that HandleKey leaves, such as Escape, keep their usual dialog meaning.
    if (!HandleKey(event->key()))
        QDialog::keyPressEvent(event);
}

void TLogCalForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    SetScrollIncrement(m_scrollIncrements);
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
}

// The four references supply the starting values and receive the results. They are written only
// after the calibration ends with ok(), so a file that fails to load or a cancelled dialog leaves
// them untouched.
bool ShowLogCalForm(const QString &fileName, double &Upper, double &Lower, int &HeaderPixels, int &FooterPixels,
                    int scrollIncrement, int sizeIncrement)
{
    TLogCalForm form(QApplication::activeWindow());
    if (!form.load_bitmap(fileName))
        return false;
    form.StartCalibration(Upper, Lower, HeaderPixels, FooterPixels);
    form.SetScrollIncrement(scrollIncrement);
    form.SetSizeIncrement(sizeIncrement);
    RunPickerDialog(form);
    if (!form.ok())
        return false;
    const TLogCalibration &cal = form.Calibration();
    Upper = cal.UpperDepth();
    Lower = cal.LowerDepth();
    HeaderPixels = cal.HeaderPixels();
    FooterPixels = cal.FooterPixels();
    return true;
}
