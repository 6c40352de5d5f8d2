/*
 * Paints a filled tag, a separator line and a group outline directly with QPainter. The tag leaves
 * its text to a child label, so its paint event only fills the background behind it.
 */
#include "ZRUIKit/History/ZROrderDetailParts.h"

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QHBoxLayout>
#include <QPainter>

ZROrderDetailTag::ZROrderDetailTag(QWidget *parent)
    : QWidget(parent)
    , m_label(new ZRLabel(this))
{
    setFixedHeight(14);
    // Maximum keeps a layout from stretching the tag past its size hint but lets it shrink, in
    // which case the label elides on the right.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_label->setZrStyle(ZRLabel::kCaption1);
    m_label->setTextColorKey(QStringLiteral("ct-text-anti"));
    m_label->setTextOverflow(ZRLabel::kElideRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);
    layout->addWidget(m_label, 0, Qt::AlignVCenter);
}

void ZROrderDetailTag::setText(const QString &text)
{
    m_label->setText(text);
}

void ZROrderDetailTag::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(QStringLiteral("ct-block-gold")));
    painter.drawRoundedRect(rect(), 2, 2);
}

ZROrderDetailDivider::ZROrderDetailDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
}

void ZROrderDetailDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // In a widget 100 px wide the line covers x = 8 to 91, 84 px.
    painter.fillRect(rect().adjusted(8, 0, -8, 0), zrColorOf(QStringLiteral("ct-line-separator")));
}

ZROrderDetailGroupBox::ZROrderDetailGroupBox(QWidget *parent)
    : QWidget(parent)
{
}

void ZROrderDetailGroupBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(zrColorOf(QStringLiteral("ct-line-separator")), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1 px pen on pixel centres. On the bare rectangle the stroke
    // would straddle the edge and lose its outer half.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
