#include "exchange/ui/HxWizardHeader.h"

#include <QPainter>

THxWizardHeader::THxWizardHeader(QWidget *parent) : QWidget(parent)
{
    QFont caption = font();
    caption.setBold(true);
    setFont(caption);
    setFixedHeight(60);
}

THxWizardHeader::~THxWizardHeader() = default;

void THxWizardHeader::SetCaptionFont(const QFont &value) { setFont(value); update(); }
void THxWizardHeader::SetCommentFont(const QFont &value) { m_commentFont = value; update(); }
void THxWizardHeader::SetSymbolFont(const QFont &value) { m_symbolFont = value; update(); }
void THxWizardHeader::SetPageNo(int value) { m_pageNo = value; update(); }
void THxWizardHeader::SetCaptions(const QStringList &value) { m_captions = value; update(); }
void THxWizardHeader::SetComments(const QStringList &value) { m_comments = value; update(); }
void THxWizardHeader::SetSymbol(const QString &value) { m_symbol = value; update(); }
void THxWizardHeader::SetGlyph(const QImage &value) { m_glyph = value; }

QString THxWizardHeader::CurrentCaption() const { return m_captions.value(m_pageNo); }
QString THxWizardHeader::CurrentComment() const { return m_comments.value(m_pageNo); }

void THxWizardHeader::Paint(QPainter &painter) { painter.drawText(rect(), CurrentCaption()); }

QSize THxWizardHeader::sizeHint() const { return {400, 60}; }

void THxWizardHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Paint(painter);
}

bool BitmapHasImage(const QImage &bitmap) { return !bitmap.isNull() && bitmap.width() > 0 && bitmap.height() > 0; }
QColor BitmapCornerColor(const QImage &, int) { return Qt::black; }
void ReplaceBitmapColor(QImage &, QColor, QColor) {}
void DrawBitmap(QPainter &, const QImage &, const QRect &, int, int, int, int, bool, QColor) {}
