/*
 * Draws one search hit and reports a click on it through a callback given at construction. The
 * market tag is a child widget, while the symbol and name are painted, starting from the tag's
 * right edge. Text highlighting is borrowed from the popup, which also owns the rows and updates
 * their keyword as the user types.
 */
#include "ZRUIKit/Order/ZROrderSearchResultRow.h"

#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Upper and lower case are treated alike; a market outside these four gives kUnknown, which the
// row shows as no tag.
ZRMarketTag::Market searchRowMarketOf(const QString &market)
{
    const QString key = market.toLower();
    if (key == QLatin1String("sh"))
        return ZRMarketTag::kSH;
    if (key == QLatin1String("sz"))
        return ZRMarketTag::kSZ;
    if (key == QLatin1String("hk"))
        return ZRMarketTag::kHK;
    if (key == QLatin1String("us"))
        return ZRMarketTag::kUS;
    return ZRMarketTag::kUnknown;
}

QFont searchRowFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

ZROrderSearchResultRow::ZROrderSearchResultRow(const QString &market, const QString &symbol, const QString &name,
                                               const QString &fullCode, std::function<void(const QString &)> onClicked,
                                               QWidget *parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_name(name)
    , m_fullCode(fullCode)
    , m_onClicked(std::move(onClicked))
{
    setFixedHeight(ZROrderSecuritySearchPopup::kRowHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);

    const ZRMarketTag::Market tagMarket = searchRowMarketOf(market);
    m_hasTag = tagMarket != ZRMarketTag::kUnknown;
    // Created even for an unknown market and then only hidden, so m_tag is set in every row and
    // m_hasTag decides whether it takes up room.
    m_tag = new ZRMarketTag(tagMarket, this);
    // 18 wide, or wider where the skin's caption font needs it: never an elided label.
    m_tag->setFixedSize(std::max(18, m_tag->sizeHint().width()), 14);
    m_tag->move(8, 9);
    // Clicks and the pointer pass through the tag to the row, which keeps the whole row one click
    // target.
    m_tag->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tag->setVisible(m_hasTag);
}

ZROrderSearchResultRow::~ZROrderSearchResultRow() = default;

void ZROrderSearchResultRow::setKeyword(const QString &keyword)
{
    if (keyword == m_keyword)
        return;
    m_keyword = keyword;
    update();
}

QRect ZROrderSearchResultRow::symbolRect() const
{
    // right() is the last pixel inside the tag, so + 9 leaves 8 free pixels: a tag at 8, 18 wide,
    // has right() 25 and the symbol starts at 34.
    return QRect(m_hasTag ? m_tag->geometry().right() + 9 : 8, 8, 80, 16);
}

QRect ZROrderSearchResultRow::nameRect() const
{
    const QRect symbol = symbolRect();
    const int left = symbol.x() + symbol.width();
    // Ends 4 before the row's right edge. In a row 242 wide with an 18 wide tag the name starts at
    // 123 and is 242 - 127 = 115 wide; a row too narrow gives width 0, for which no text is drawn.
    return QRect(left + 9, 8, std::max(0, width() - (left + 13)), 16);
}

void ZROrderSearchResultRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(zrColorOf(QStringLiteral("ct-block-hover")));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    painter.setFont(searchRowFont(font()));
    const QColor plain = zrColorOf(QStringLiteral("ct-text-h2"));
    const QColor strong = zrColorOf(QStringLiteral("ct-text-h1"));
    ZROrderSecuritySearchPopup::drawHighlightedText(&painter, symbolRect(), m_symbol, m_keyword, plain, strong);
    // A name without the keyword reads in the strong colour throughout.
    const bool nameMatches = !m_keyword.isEmpty() && m_name.contains(m_keyword, Qt::CaseInsensitive);
    ZROrderSecuritySearchPopup::drawHighlightedText(&painter, nameRect(), m_name, m_keyword,
                                                    nameMatches ? plain : strong, strong);
}

void ZROrderSearchResultRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void ZROrderSearchResultRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void ZROrderSearchResultRow::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed row also receives a release outside it, so dragging off the row before letting
    // go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Accepted before the callback, which may lead to the popup and this row being deleted;
    // nothing may touch the row after it.
    event->accept();
    if (m_onClicked)
        m_onClicked(m_fullCode);
}
