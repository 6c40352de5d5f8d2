#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"

#include "ZRQuote/WatchList/Cells/ZRWatchListCellRow.h"
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"

#include <QEvent>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZRSymbolTagHeight = 14;
constexpr int kZRSymbolBadgeSize = 12;
constexpr int kZRSymbolBadgeRoom = 16;

// Width of the label's text once elided to at most maxWidth; whole pixels
// rounded up, so a text that fits is never elided.
int zrElidedWidth(ZRLabel *label, int maxWidth)
{
    label->ensurePolished();
    const int advance = int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text()))) + 1;
    return std::clamp(advance, 0, std::max(maxWidth, 0));
}

} // namespace

ZRWatchListSymbolCell::ZRWatchListSymbolCell(const QList<ZRWatchListRowSnapshot> *rows, QWidget *parent, int variant)
    : QWidget(parent)
    , m_rows(rows)
    , m_variant(variant)
    , m_name(new ZRLabel(this))
    , m_tag(new ZRMarketTag(this))
    , m_code(new ZRLabel(this))
    , m_badge(new ZRStockStatusBadge(this))
{
    zrwatchlistcell::makePassive(this);
    m_name->setZrStyle(ZRLabel::kBody);
    m_name->setTextColorKey(QStringLiteral("ct-text-h1"));
    if (m_variant == 0) {
        m_code->setZrStyle(ZRLabel::kNsCaption1);
        m_code->setTextColorKey(QStringLiteral("ct-text-h2"));
    } else {
        m_code->setZrStyle(ZRLabel::kBody);
        m_code->setNumericFont(true);
        m_code->setTextColorKey(QStringLiteral("ct-text-h1"));
    }
    for (ZRLabel *label : {m_name, m_code}) {
        label->setTextOverflow(ZRLabel::kElideRight);
        zrwatchlistcell::makePassive(label);
    }
    zrwatchlistcell::makePassive(m_tag);
    zrwatchlistcell::makePassive(m_badge);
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

void ZRWatchListSymbolCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRWatchListSymbolCell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        relayout();
}

void ZRWatchListSymbolCell::refresh()
{
    const ZRWatchListRowSnapshot &row = zrwatchlistcell::rowAt(m_rows, m_row);
    struct TagOf
    {
        ZRMarketTag::Market market;
        const char *text; // set over the market's own label
    };
    static const TagOf kTags[] = {{ZRMarketTag::kSH, nullptr}, {ZRMarketTag::kSZ, nullptr},
                                  {ZRMarketTag::kUnknown, "BJ"}, {ZRMarketTag::kBD, nullptr},
                                  {ZRMarketTag::kMF, nullptr}, {ZRMarketTag::kHK, nullptr},
                                  {ZRMarketTag::kUS, nullptr}, {ZRMarketTag::kCC, nullptr}};
    m_hasTag = row.marketKind >= 1 && row.marketKind <= 8;
    if (m_hasTag) {
        const TagOf &tag = kTags[row.marketKind - 1];
        m_tag->setMarket(tag.market);
        if (tag.text)
            m_tag->setText(QString::fromLatin1(tag.text));
    }
    m_hasBadge = row.status >= 1 && row.status <= 9;
    m_badge->setStatus(m_hasBadge ? ZRStockStatusBadge::Status(row.status) : ZRStockStatusBadge::kNone);
    m_name->setText(row.name);
    m_code->setText(displaySymbol(row.code));
    relayout();
}

void ZRWatchListSymbolCell::relayout()
{
    const int w = width();
    const int h = height();
    const int tagWidth = m_hasTag ? m_tag->sizeHint().width() : 0;
    const int afterTag = 16 + (m_hasTag ? tagWidth + 4 : 0);
    const int badgeRoom = m_hasBadge ? kZRSymbolBadgeRoom : 0;
    const int badgeShift = m_hasBadge ? 0 : 4;
    m_tag->setVisible(m_hasTag && m_variant != 2);
    m_badge->setVisible(m_hasBadge && m_variant != 1);

    if (m_variant == 1) {
        m_name->hide();
        m_code->show();
        m_tag->setGeometry(16, (h - kZRSymbolTagHeight) / 2, tagWidth, kZRSymbolTagHeight);
        m_code->setGeometry(afterTag, (h - 16) / 2, std::max(w - 8 - afterTag, 0), 16);
        return;
    }
    if (m_variant == 2) {
        m_code->hide();
        m_name->show();
        const int nameWidth = zrElidedWidth(m_name, w - 16 - badgeRoom);
        m_name->setGeometry(8, (h - 16) / 2, nameWidth, 16);
        m_badge->setGeometry(nameWidth + (m_hasBadge ? 12 : 8), (h - kZRSymbolBadgeSize) / 2, kZRSymbolBadgeSize,
                             kZRSymbolBadgeSize);
        return;
    }
    m_name->show();
    if (zrwatchlistcell::isTall(this)) {
        m_name->setGeometry(16, 7, std::max(w - 20, 0), 16);
        m_tag->setGeometry(16, 27, tagWidth, kZRSymbolTagHeight);
        m_code->show();
        const int codeWidth = zrElidedWidth(m_code, w - afterTag - badgeRoom - 4);
        m_code->setGeometry(afterTag, 27, codeWidth, 14);
        m_badge->setGeometry(afterTag + 4 + codeWidth - badgeShift, 28, kZRSymbolBadgeSize, kZRSymbolBadgeSize);
    } else {
        m_code->hide();
        m_tag->setGeometry(16, (h - kZRSymbolTagHeight) / 2, tagWidth, kZRSymbolTagHeight);
        const int nameWidth = zrElidedWidth(m_name, w - afterTag - badgeRoom - 4);
        m_name->setGeometry(afterTag, (h - 16) / 2, nameWidth, 16);
        m_badge->setGeometry(afterTag + 4 + nameWidth - badgeShift, (h - kZRSymbolBadgeSize) / 2, kZRSymbolBadgeSize,
                             kZRSymbolBadgeSize);
    }
}
