/*
 * Places a security's name, code, market tag and status badge in one of three arrangements.
 * setRow() runs refresh(), which copies the texts, picks the tag and the badge and then calls
 * relayout(). relayout() works out the rectangles for the variant and the row height, prepares the
 * texts and moves or toggles the children. The tag's width is cached in m_tagWidth, so a resize
 * does not measure the tag again.
 */
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"

#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZRSymbolTagHeight = 14;
constexpr int kZRSymbolBadgeSize = 12;
constexpr int kZRSymbolBadgeRoom = 16;

// Width of the text once elided to at most maxWidth; whole pixels rounded
// up, so a text that fits is never elided.
int zrElidedWidth(ZRWatchListCellLine &line, const QFont &font, int maxWidth)
{
    // An advance of 40.2 gives 42 px, cut to 30 if maxWidth is 30. A negative maxWidth counts as
    // 0, since std::clamp needs its upper bound not to be below the lower one.
    const int advance = int(std::ceil(line.advance(font))) + 1;
    return std::clamp(advance, 0, std::max(maxWidth, 0));
}

} // namespace

ZRWatchListSymbolCell::ZRWatchListSymbolCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent, int variant)
    : QWidget(parent)
    , m_rows(rows)
    , m_variant(variant)
    , m_tag(new ZRMarketTag(this))
{
    zrwatchlistcell::makePassive(this);
    m_name.setColorKey(QStringLiteral("ct-text-h1"));
    m_code.setColorKey(m_variant == 0 ? QStringLiteral("ct-text-h2") : QStringLiteral("ct-text-h1"));
    applyFonts();
    zrwatchlistcell::makePassive(m_tag);
    // The tag stays hidden until relayout() has given it a place.
    m_tag->hide();
    refresh();
}

ZRWatchListSymbolCell::~ZRWatchListSymbolCell() = default;

void ZRWatchListSymbolCell::setRow(int index)
{
    m_row = index;
    refresh();
}

QString ZRWatchListSymbolCell::displaySymbol(const QString &code)
{
    return zrWatchListDisplayCode(code);
}

QSize ZRWatchListSymbolCell::sizeHint() const
{
    return {128, 48};
}

QSize ZRWatchListSymbolCell::minimumSizeHint() const
{
    return sizeHint();
}

bool ZRWatchListSymbolCell::event(QEvent *event)
{
    // The tag asks for this when its font changed (a skin switch): measured again.
    if (event->type() == QEvent::LayoutRequest && m_hasTag) {
        // The cell has no layout of its own to react to the tag, so the cached width is renewed
        // here; code and badge move with it.
        m_tagWidth = m_tag->sizeHint().width();
        relayout();
    }
    return QWidget::event(event);
}

void ZRWatchListSymbolCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRWatchListSymbolCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        applyFonts();
        relayout();
    }
}

void ZRWatchListSymbolCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_name.paint(painter, m_nameFont, Qt::AlignLeft | Qt::AlignVCenter);
    m_code.paint(painter, m_codeFont, Qt::AlignLeft | Qt::AlignVCenter);
}

void ZRWatchListSymbolCell::applyFonts()
{
    m_nameFont = ZRLabel::styleFont(ZRLabel::kBody, false, font());
    // Variant 0 sets the code as a smaller line under the name; in variant 1 the code is the main
    // text and takes the body font.
    m_codeFont = m_variant == 0 ? ZRLabel::styleFont(ZRLabel::kNsCaption1, false, font())
                                : ZRLabel::styleFont(ZRLabel::kBody, true, font());
}

void ZRWatchListSymbolCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    struct TagOf
    {
        ZRMarketTag::Market market;
        const char *text; // set over the market's own label
    };
    // Indexed by marketKind - 1, so the order must follow the market codes: 6 picks kHK, 3 picks
    // kUnknown with the label "BJ".
    static const TagOf kTags[] = {{ZRMarketTag::kSH, nullptr}, {ZRMarketTag::kSZ, nullptr},
                                  {ZRMarketTag::kUnknown, "BJ"}, {ZRMarketTag::kBD, nullptr},
                                  {ZRMarketTag::kMF, nullptr}, {ZRMarketTag::kHK, nullptr},
                                  {ZRMarketTag::kUS, nullptr}, {ZRMarketTag::kCC, nullptr}};
    // Guards the table index: 0 or anything above 8 means no tag.
    m_hasTag = row.marketKind >= 1 && row.marketKind <= 8;
    if (m_hasTag) {
        const TagOf &tag = kTags[row.marketKind - 1];
        const QString text = tag.text ? QString::fromLatin1(tag.text) : QString();
        // Rows of the same market keep the tag as it is, which spares a new measurement on each
        // setRow(). A zero width means it was never measured, so the first tag passes even if its
        // market already matches.
        if (tag.market != m_tag->market() || (tag.text && text != m_tag->text()) || m_tagWidth == 0) {
            m_tag->setMarket(tag.market);
            // The text goes in after the market, because it has to replace that market's own
            // label.
            if (tag.text)
                m_tag->setText(text);
            m_tagWidth = m_tag->sizeHint().width();
        }
    }
    m_hasBadge = row.status >= 1 && row.status <= 9;
    const auto status = m_hasBadge ? ZRStockStatusBadge::Status(row.status) : ZRStockStatusBadge::kNone;
    // The badge (an icon of its own) is made for the first row that has one.
    if (m_hasBadge && !m_badge) {
        m_badge = new ZRStockStatusBadge(this);
        zrwatchlistcell::makePassive(m_badge);
        m_badge->hide();
    }
    // A badge made for an earlier row is kept and set to kNone when this row has no status.
    if (m_badge && status != m_badge->status())
        m_badge->setStatus(status);
    m_name.text = row.name;
    m_code.text = displaySymbol(row.code);
    setAccessibleName(m_name.text + QLatin1Char(' ') + m_code.text);
    relayout();
    update();
}

void ZRWatchListSymbolCell::relayout()
{
    const int w = width();
    const int h = height();
    const int tagWidth = m_hasTag ? m_tagWidth : 0;
    // With a 20 px tag the next item starts at 16 + 20 + 4 = 40; without a tag it starts at 16.
    const int afterTag = 16 + (m_hasTag ? tagWidth + 4 : 0);
    const int badgeRoom = m_hasBadge ? kZRSymbolBadgeRoom : 0;
    const int badgeShift = m_hasBadge ? 0 : 4;
    // Geometry before visibility: a child shown unplaced would size itself first.
    QRect tag;
    QRect badge;
    if (m_variant == 1) {
        m_name.shown = false;
        m_code.shown = true;
        tag = QRect(16, (h - kZRSymbolTagHeight) / 2, tagWidth, kZRSymbolTagHeight);
        m_code.rect = QRect(afterTag, (h - 16) / 2, std::max(w - 8 - afterTag, 0), 16);
    } else if (m_variant == 2) {
        m_code.shown = false;
        m_name.shown = true;
        // The name's limit leaves 8 px on each side plus the badge's room: at 128 px wide with a
        // badge it is 96. The badge then starts at 108, 4 px after the name, and ends at 120.
        const int nameWidth = zrElidedWidth(m_name, m_nameFont, w - 16 - badgeRoom);
        m_name.rect = QRect(8, (h - 16) / 2, nameWidth, 16);
        badge = QRect(nameWidth + (m_hasBadge ? 12 : 8), (h - kZRSymbolBadgeSize) / 2, kZRSymbolBadgeSize,
                      kZRSymbolBadgeSize);
    } else if (zrwatchlistcell::isTall(this)) {
        m_name.shown = true;
        m_code.shown = true;
        m_name.rect = QRect(16, 7, std::max(w - 20, 0), 16);
        tag = QRect(16, 27, tagWidth, kZRSymbolTagHeight);
        // The code takes just its own width so that the badge can follow it closely. At 128 px
        // wide with a 20 px tag and a badge the limit is 128 - 40 - 16 - 4 = 68; a 50 px code puts
        // the badge at x 94.
        const int codeWidth = zrElidedWidth(m_code, m_codeFont, w - afterTag - badgeRoom - 4);
        m_code.rect = QRect(afterTag, 27, codeWidth, 14);
        badge = QRect(afterTag + 4 + codeWidth - badgeShift, 28, kZRSymbolBadgeSize, kZRSymbolBadgeSize);
    } else {
        m_name.shown = true;
        m_code.shown = false;
        tag = QRect(16, (h - kZRSymbolTagHeight) / 2, tagWidth, kZRSymbolTagHeight);
        // A compact row has one line: the name takes the code's place after the tag, under the
        // same width limit.
        const int nameWidth = zrElidedWidth(m_name, m_nameFont, w - afterTag - badgeRoom - 4);
        m_name.rect = QRect(afterTag, (h - 16) / 2, nameWidth, 16);
        badge = QRect(afterTag + 4 + nameWidth - badgeShift, (h - kZRSymbolBadgeSize) / 2, kZRSymbolBadgeSize,
                      kZRSymbolBadgeSize);
    }
    if (m_name.shown)
        m_name.prepare(m_nameFont, true);
    if (m_code.shown)
        m_code.prepare(m_codeFont, true);
    const bool showTag = m_hasTag && m_variant != 2;
    const bool showBadge = m_hasBadge && m_variant != 1;
    if (showTag && m_tag->geometry() != tag)
        m_tag->setGeometry(tag);
    // showBadge implies that m_badge exists, because refresh() makes the badge before it calls
    // relayout().
    if (showBadge && m_badge->geometry() != badge)
        m_badge->setGeometry(badge);
    // isHidden() tells the child's own state, whereas isVisible() would also be false under a
    // hidden parent. The call is made only when the state has to change.
    if (m_tag->isHidden() == showTag)
        m_tag->setVisible(showTag);
    if (m_badge && m_badge->isHidden() == showBadge)
        m_badge->setVisible(showBadge);
}
