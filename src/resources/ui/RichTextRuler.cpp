#include "resources/ui/RichTextRuler.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {

// Ticks of one measurement, counted in steps of its smallest tick.
struct RulerScale {
    double stepsPerInch;
    int midEvery;    // steps between longer ticks
    int labelEvery;  // steps between labelled ticks
    double labelPerStep;
    const char *unit;  // named beside the first label, so the numbers read as lengths
};
constexpr std::array<RulerScale, 3> kScales{{
    {12.0, 6, 12, 6.0, "pt"},  // points: a tick every 6 points, labels every 72
    {8.0, 4, 8, 0.125, "in"},  // inches: eighths, labels every inch
    {25.4, 5, 10, 1.0, "mm"},  // millimetres: labels every centimetre
}};

}  // namespace

RichTextRuler::RichTextRuler(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RichTextRuler::SetMeasurement(int measurement)
{
    m_measurement = measurement >= 0 && measurement < int(kScales.size()) ? measurement : 1;
    update();
}

void RichTextRuler::SetOrigin(int pixels)
{
    m_origin = pixels;
    update();
}

QSize RichTextRuler::sizeHint() const
{
    return QSize(200, fontMetrics().height() + 10);
}

void RichTextRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(QRect(m_origin, 2, width() - m_origin, height() - 4), palette().base());
    painter.setPen(palette().color(QPalette::WindowText));
    const RulerScale &scale = kScales[size_t(m_measurement)];
    const double pixelsPerStep = logicalDpiX() / scale.stepsPerInch;
    const int bottom = height() - 3;
    for (int step = 1;; ++step) {
        const int x = m_origin + int(std::lround(step * pixelsPerStep));
        if (x >= width())
            break;
        if (step % scale.labelEvery == 0) {
            QString label = QString::number(step * scale.labelPerStep, 'g', 4);
            if (step == scale.labelEvery)
                label += QLatin1Char(' ') + QLatin1String(scale.unit);
            const int half = painter.fontMetrics().horizontalAdvance(label) / 2 + 2;
            const QRect box(x - half, 2, 2 * half, bottom - 2);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, label);
        } else {
            const int length = step % scale.midEvery == 0 ? 6 : 3;
            painter.drawLine(x, bottom - length, x, bottom);
        }
    }
}
