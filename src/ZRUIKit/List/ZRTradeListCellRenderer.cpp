/*
 * Paints one table cell from its map, as a row of links or as one or two lines of text. Fonts,
 * link rectangles and trend colours come from ZRTradeListSupport, so what is drawn agrees with
 * what is measured and hit-tested there. Nothing is kept between calls: the map, the style option
 * and the theme decide the result.
 */
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"

#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"

#include <QPainter>

namespace {

const QString kCellKind = QStringLiteral("kind");
const QString kCellActions = QStringLiteral("a");
const QString kCellPrimary = QStringLiteral("p");
const QString kCellSecondary = QStringLiteral("s");
const QString kCellAlign = QStringLiteral("align");
const QString kCellColor = QStringLiteral("color");
const QString kCellTone = QStringLiteral("tone");
const QString kCellDirection = QStringLiteral("direction");
const QString kLinkToken = QStringLiteral("ct-text-link");
const QString kPrimaryToken = QStringLiteral("ct-text-h1");
const QString kSecondaryToken = QStringLiteral("ct-text-h2");

// The two lines share a 32-pixel block centred in the cell.
constexpr int kTwoLineBlock = 32;
// 16 for the first line, a gap of 2 and 14 for the second add up to the block of 32; changing one
// value means adjusting the others.
constexpr int kFirstLineHeight = 16;
constexpr int kSecondLineTop = 18;
constexpr int kSecondLineHeight = 14;

} // namespace

ZRTradeListCellRenderer::ZRTradeListCellRenderer(QObject *parent)
    : ZRTableCellRenderer(parent)
{
}

ZRTradeListCellRenderer::~ZRTradeListCellRenderer() = default;

void ZRTradeListCellRenderer::paintContent(QPainter *painter, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    const QVariantMap cell = cellData(index).toMap();
    if (cell.isEmpty())
        return;
    const QRect r = option.rect;
    const bool action = cell.value(kCellKind).toString() == QLatin1String("action");
    // An action cell without link texts does not stop here: it goes on as a text cell, with its
    // first line in the link colour.
    const QStringList actions = action ? cell.value(kCellActions).toStringList() : QStringList();
    if (!actions.isEmpty()) {
        const QFont font = ZRTradeListSupport::primaryTextFont(option.font);
        const QColor link = zrColorOf(kLinkToken);
        // A link that runs over the cell's edge has a clipped rectangle, so its text is elided
        // there.
        for (const ZRTradeListSupport::ActionRect &hit : ZRTradeListSupport::actionRects(font, r, actions))
            drawElidedText(painter, hit.rect, actions.at(hit.index), link, Qt::AlignLeft | Qt::AlignVCenter, font);
        return;
    }

    const QString primary = cell.value(kCellPrimary).toString();
    const QString secondary = cell.value(kCellSecondary).toString();
    if (primary.isEmpty() && secondary.isEmpty())
        return;
    const Qt::Alignment alignment = (cell.value(kCellAlign).toString() == QLatin1String("right") ? Qt::AlignRight
                                                                                                   : Qt::AlignLeft)
                                    | Qt::AlignVCenter;
    // Empty when the cell has neither a known tone nor a direction; each line then falls back to
    // its own default colour.
    const QString trend =
        ZRTradeListSupport::trendTokenOf(cell.value(kCellTone).toString(), cell.value(kCellDirection).toString());
    // The first match wins: action, explicit colour, trend, default. The second line ignores the
    // explicit colour, so a cell with both "color" and tone "up" shows its first line in that
    // colour and its second in the trend's.
    QString primaryToken = kPrimaryToken;
    if (action)
        primaryToken = kLinkToken;
    else if (const QString color = cell.value(kCellColor).toString(); !color.isEmpty())
        primaryToken = color;
    else if (!trend.isEmpty())
        primaryToken = trend;

    const QFont primaryFont = ZRTradeListSupport::primaryTextFont(option.font);
    if (secondary.isEmpty()) {
        drawElidedText(painter, r, primary, zrColorOf(primaryToken), alignment, primaryFont);
        return;
    }
    // In a cell of height 48 at y = 100 the block starts at 108, with the lines at 108 and 126. In
    // a cell lower than 32 the offset turns negative and the block sticks out at both ends.
    const int top = r.top() + (r.height() - kTwoLineBlock) / 2;
    drawElidedText(painter, QRect(r.left(), top, r.width(), kFirstLineHeight), primary, zrColorOf(primaryToken),
                   alignment, primaryFont);
    drawElidedText(painter, QRect(r.left(), top + kSecondLineTop, r.width(), kSecondLineHeight), secondary,
                   zrColorOf(trend.isEmpty() ? kSecondaryToken : trend), alignment,
                   ZRTradeListSupport::secondaryTextFont(option.font));
}
