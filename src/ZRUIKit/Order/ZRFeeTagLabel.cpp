/*
 * Measures and paints a small gold tag whose text is cut with an ellipsis when it does not fit.
 * The free functions hold all font, width and paint rules, and the widget only stores a text,
 * turns the measured width into size hints and hands a rectangle to zrPaintFeeTag. Measuring and
 * painting go through the same font function, so the reserved width matches the drawn text.
 */
#include "ZRUIKit/Order/ZRFeeTagLabel.h"

#include "ZRStdUI/StdUI/ZRWindowComposition.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QEvent>
#include <QFontMetrics>
#include <QtMath>
#include <QPainter>

namespace {

constexpr int kFeeTagHeight = 16;
constexpr int kFeeTagPadding = 3;

} // namespace

QFont zrFeeTagFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

int zrFeeTagWidth(const QFont &base, const QString &text)
{
    // Rounded up: a tag exactly this wide shows its text without an ellipsis.
    return qCeil(QFontMetricsF(zrFeeTagFont(base)).horizontalAdvance(text)) + 2 * kFeeTagPadding;
}

void zrPaintFeeTag(QPainter *painter, const QRect &rect, const QFont &base, const QString &text)
{
    if (!painter || text.isEmpty() || rect.width() <= 2 * kFeeTagPadding)
        return;
    const QFont font = zrFeeTagFont(base);
    const QFontMetrics metrics(font);
    const QRect inner = rect.adjusted(kFeeTagPadding, 0, -kFeeTagPadding, 0);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, inner.width());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(zrColorOf(QStringLiteral("ct-block-gold-light")));
    painter->drawRoundedRect(QRectF(rect), 2, 2);
    painter->setFont(font);
    painter->setPen(zrColorOf(QStringLiteral("ct-text-gold")));
    // drawText with a point takes the baseline, so the ascent is added to the centred top. In a
    // rect 16 high with font height 13 and ascent 11, the baseline lies at 1 + 11 = 12 below the
    // top.
    painter->drawText(QPoint(inner.left(), inner.top() + (inner.height() - metrics.height()) / 2 + metrics.ascent()),
                      shown);
    painter->restore();
}

ZRFeeTagLabel::ZRFeeTagLabel(QWidget *parent)
    : QWidget(parent)
{
    // Beside the rounded tag its row shows through; shown as a window of its
    // own it stays opaque where the screen cannot compose.
    zrcomposition::useTranslucentBackground(this);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

ZRFeeTagLabel::~ZRFeeTagLabel() = default;

void ZRFeeTagLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QSize ZRFeeTagLabel::sizeHint() const
{
    // An empty text still asks for the padding, 6 pixels, although nothing is painted then.
    return QSize(zrFeeTagWidth(font(), m_text), kFeeTagHeight);
}

QSize ZRFeeTagLabel::minimumSizeHint() const
{
    // The label may shrink until just the ellipsis fits, but a text narrower than the ellipsis
    // keeps its own smaller width.
    const int ellipsis = zrFeeTagWidth(font(), QString(QChar(0x2026)));
    return QSize(qMin(sizeHint().width(), ellipsis), kFeeTagHeight);
}

void ZRFeeTagLabel::paintEvent(QPaintEvent *)
{
    // A label 100 wide with a 48 wide tag paints it from x = 52. In a narrower label the tag takes
    // the full width and its text is elided.
    const int tagWidth = qMin(zrFeeTagWidth(font(), m_text), width());
    QPainter painter(this);
    zrPaintFeeTag(&painter, QRect(width() - tagWidth, (height() - kFeeTagHeight) / 2, tagWidth, kFeeTagHeight), font(),
                  m_text);
}

void ZRFeeTagLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
}
