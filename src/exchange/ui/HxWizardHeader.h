#pragma once
// The header band at the top of the wizard dialogs: for the current page a
// bold caption and a word-wrapped comment, at the right end a glyph (drawn
// with a transparent background) or one symbol character on a highlight
// square, and an etched line along the bottom. Wizards set PageNo whenever
// their page changes.

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

class THxWizardHeader : public QWidget {
    Q_OBJECT
public:
    explicit THxWizardHeader(QWidget *parent = nullptr);
    ~THxWizardHeader() override;

    QFont CaptionFont() const { return font(); }
    void SetCaptionFont(const QFont &value);
    const QFont &CommentFont() const { return m_commentFont; }
    void SetCommentFont(const QFont &value);
    const QFont &SymbolFont() const { return m_symbolFont; }
    void SetSymbolFont(const QFont &value);
    int PageNo() const { return m_pageNo; }
    void SetPageNo(int value);
    const QStringList &Captions() const { return m_captions; }
    void SetCaptions(const QStringList &value);
    const QStringList &Comments() const { return m_comments; }
    void SetComments(const QStringList &value);
    const QString &Symbol() const { return m_symbol; }
    void SetSymbol(const QString &value);
    const QImage &Glyph() const { return m_glyph; }
    void SetGlyph(const QImage &value);
    bool BufferedDraw() const { return m_bufferedDraw; }
    void SetBufferedDraw(bool value) { m_bufferedDraw = value; }

    // The caption and comment shown for the current page.
    QString CurrentCaption() const;
    QString CurrentComment() const;

    // Paints the header on any painter (the paint event uses it).
    void Paint(QPainter &painter);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_captions;
    QStringList m_comments;
    QFont m_commentFont;
    QFont m_symbolFont;
    QString m_symbol;
    QImage m_glyph;
    int m_pageNo = 1;
    bool m_bufferedDraw = false;
};

// Bitmap routines of the header's painting.
bool BitmapHasImage(const QImage &bitmap);
// 1 top-left, 2 bottom-left, 3 top-right, other non-zero bottom-right; 0 or
// no image gives black.
QColor BitmapCornerColor(const QImage &bitmap, int corner);
void ReplaceBitmapColor(QImage &bitmap, QColor from, QColor to);
// Layout 0 none, 1 stretch, 2 proportional, 3 tile; state 0 normal, 1
// disabled (embossed), 2 highlight colours replaced.
void DrawBitmap(QPainter &painter, const QImage &bitmap, const QRect &rect, int xOffset, int yOffset, int layout,
                int state, bool transparent, QColor transparentColor);
