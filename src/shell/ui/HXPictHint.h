#pragma once
// Hints that show a picture: a hint whose text is the path of an existing
// ".jpg" file shows that picture at its own size instead of the text (the
// project tree uses it to preview a design or log). Any other hint is shown as
// the ordinary text hint.

#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>

class THXHintWindow : public QWidget {
    Q_OBJECT
public:
    explicit THXHintWindow(QWidget *parent = nullptr);

    // Takes the hint: for a picture the rectangle gets the picture's size and
    // the text becomes empty (the picture is read again only for another
    // path); else the text is kept. Returns the rectangle to show.
    QRect ActivateHint(QRect Rect, const QString &AHint);
    const QString &HintText() const { return m_text; }

    QImage jpg;
    QString bmpname;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// True when the hint names an existing file with the extension ".jpg" (any case).
bool IsPictureHint(const QString &AHint);

// Shows picture hints in the whole application from now on (idempotent).
void InstallPictureHints();
