/*
 * Builds a fixed-height strip with a text, a link and a close button, and paints its background
 * itself. The setters store a value and then refresh either the style or the texts; a language
 * change refreshes the texts from the stored ids. One style name drives both the style sheet
 * property and the background colour. Clicks are only passed on as signals, so the owner decides
 * whether the bar is hidden.
 */
#include "ZRQuote/Detail/ZRQuoteBulletinBar.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRRepolish.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kZRBulletinIconSize = 12;
// How far below its card's top edge the bar still counts as the card's top.
constexpr int kZRBulletinTopSlack = 4;

// Returns the nearest enclosing card, not counting the widget itself, or null when there is none.
ZRCardFrame *zrBulletinCardOf(QWidget *widget)
{
    for (QWidget *ancestor = widget ? widget->parentWidget() : nullptr; ancestor;
         ancestor = ancestor->parentWidget()) {
        if (auto *card = qobject_cast<ZRCardFrame *>(ancestor))
            return card;
    }
    return nullptr;
}

} // namespace

ZRQuoteBulletinBar::ZRQuoteBulletinBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quoteBulletinBar"));
    setFixedHeight(kHeight);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("quoteBulletinText"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_label, 1);

    m_link = new QPushButton(this);
    m_link->setObjectName(QStringLiteral("quoteBulletinLink"));
    m_link->setFlat(true);
    m_link->setFocusPolicy(Qt::NoFocus);
    m_link->setCursor(Qt::PointingHandCursor);
    connect(m_link, &QPushButton::clicked, this, &ZRQuoteBulletinBar::linkClicked);
    layout->addWidget(m_link, 0, Qt::AlignVCenter);

    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("quoteBulletinClose"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFixedSize(kZRBulletinIconSize, kZRBulletinIconSize);
    auto *icon = new ZRSvgWidget(m_close);
    icon->setSvgName(QStringLiteral("icon_bulletin_close_12.svg"));
    icon->setIconColorToken(QStringLiteral("ct-icon-h2"));
    icon->setIconSize(kZRBulletinIconSize);
    icon->setFixedSize(kZRBulletinIconSize, kZRBulletinIconSize);
    // The icon covers the whole button, so mouse events must pass through it for the button to get
    // its clicks directly.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_close, &QToolButton::clicked, this, &ZRQuoteBulletinBar::closed);
    layout->addWidget(m_close, 0, Qt::AlignVCenter);

    applyStyle();
    retranslate();
    // The handler captures the bar, so the destructor has to unbind it.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
}

ZRQuoteBulletinBar::~ZRQuoteBulletinBar()
{
    IZRMessageDispatch::unBind(this);
}

void ZRQuoteBulletinBar::setKind(int kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    applyStyle();
}

void ZRQuoteBulletinBar::setTextId(int textId)
{
    if (textId == m_textId)
        return;
    m_textId = textId;
    retranslate();
}

void ZRQuoteBulletinBar::setLinkTextId(int linkTextId)
{
    if (linkTextId == m_linkTextId)
        return;
    m_linkTextId = linkTextId;
    retranslate();
}

QSize ZRQuoteBulletinBar::sizeHint() const
{
    return {QWidget::sizeHint().width(), kHeight};
}

// The result is also the tail of a colour token, so a new name needs a matching "ct-bulletin-"
// colour.
QString ZRQuoteBulletinBar::styleName(int kind)
{
    switch (kind) {
    case kBlue:
        return QStringLiteral("blue");
    case kOrange:
        return QStringLiteral("orange");
    case kRed:
        return QStringLiteral("red");
    default:
        return QStringLiteral("info");
    }
}

void ZRQuoteBulletinBar::applyStyle()
{
    // Qt does not re-evaluate style sheet rules when a dynamic property changes, hence the
    // repolish after it.
    setProperty("zrSemantic", styleName(m_kind));
    zrRepolish(this);
    // The text rules select on the bar's property, so its children re-read them.
    for (QWidget *child : {static_cast<QWidget *>(m_label), static_cast<QWidget *>(m_link)})
        zrRepolish(child);
    // The background comes from paintEvent(), not from the style sheet, so it needs its own
    // repaint.
    update();
}

void ZRQuoteBulletinBar::retranslate()
{
    // Ids of 0 or less give an empty text; without a link id the button is hidden as well, which
    // leaves its width to the label.
    m_label->setText(m_textId > 0 ? IZRLang::tr(m_textId) : QString());
    m_link->setText(m_linkTextId > 0 ? IZRLang::tr(m_linkTextId) : QString());
    m_link->setVisible(m_linkTextId > 0);
}

void ZRQuoteBulletinBar::paintEvent(QPaintEvent *)
{
    const QColor color = zrColorOf(QStringLiteral("ct-bulletin-") + styleName(m_kind));
    QPainter painter(this);
    // As a QRectF the right and bottom are the true edges, left + width and top + height; those of
    // a QRect lie one pixel short.
    const QRectF bounds = rect();
    ZRCardFrame *card = zrBulletinCardOf(this);
    // The card is an ancestor of the bar, as mapTo() requires. An offset of 4 still counts as the
    // top, 5 does not. The position is read at each paint, so a moved bar needs no stored state.
    const bool atCardTop = card && mapTo(card, QPoint(0, 0)).y() <= kZRBulletinTopSlack;
    if (!atCardTop) {
        painter.fillRect(bounds, color);
        return;
    }
    // Half the shorter side is the limit, so the two corners cannot overlap: a bar 300 wide and 32
    // high allows at most 16.
    const qreal radius = std::min<qreal>(ZRCardFrame::kCornerRadius, std::min(bounds.width(), bounds.height()) / 2);
    QPainterPath path;
    // Runs from the bottom left up and round to the bottom right. Each top corner is a curve with
    // the corner point as its control point; the bottom corners stay square to meet what lies
    // below.
    path.moveTo(bounds.left(), bounds.bottom());
    path.lineTo(bounds.left(), bounds.top() + radius);
    path.quadTo(bounds.topLeft(), QPointF(bounds.left() + radius, bounds.top()));
    path.lineTo(bounds.right() - radius, bounds.top());
    path.quadTo(QPointF(bounds.right(), bounds.top()), QPointF(bounds.right(), bounds.top() + radius));
    path.lineTo(bounds.right(), bounds.bottom());
    path.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, color);
}
