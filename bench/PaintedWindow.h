#pragma once
// A window's paint, measured as the screen gets it. A window shown is painted
// once the window system has exposed it, which it tells in an event; until
// then repaint() paints nothing at all. A benchmark that times show() and
// repaint() without letting that event in times no painting, so the paints
// are counted and a measured step that painted nothing fails the benchmark.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <string>

// Counts the paints a widget receives.
class TPaintCount : public QObject {
public:
    explicit TPaintCount(QWidget &widget) : m_widget(widget) { m_widget.installEventFilter(this); }
    ~TPaintCount() override { m_widget.removeEventFilter(this); }
    TPaintCount(const TPaintCount &) = delete;
    TPaintCount &operator=(const TPaintCount &) = delete;
    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    QWidget &m_widget;
    int m_paints = 0;
};

// Shows the window and serves its events until `painted` (a widget of it)
// has been painted, as on the screen: answers false when that has not
// happened within a few seconds.
inline bool ShowUntilPainted(QWidget &window, QWidget &painted)
{
    const TPaintCount count(painted);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (count.Paints() == 0 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return count.Paints() > 0;
}

// Fails the benchmark when a step meant to paint did not.
inline void RequirePainted(benchmark::State &state, const char *what, int paints)
{
    if (paints == 0)
        state.SkipWithError((std::string(what) + " was not painted").c_str());
}
