/*
 * Shows a status as a small icon held in a child widget. setStatus() looks up the file name, and
 * an empty name both clears and hides the child, so svgName() agrees with what is visible.
 */
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"

#include "ZRStdUI/StdUI/ZRSvgWidget.h"

#include <iterator>

namespace {

constexpr int kStatusBadgeSize = 12;

} // namespace

ZRStockStatusBadge::ZRStockStatusBadge(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ZRSvgWidget(this))
{
    // The badge keeps its size when only the child icon is hidden, so neighbouring widgets do not
    // shift.
    setFixedSize(kStatusBadgeSize, kStatusBadgeSize);
    m_icon->setIconSize(kStatusBadgeSize);
    m_icon->setPreserveColors(true);
    m_icon->hide();
}

ZRStockStatusBadge::~ZRStockStatusBadge() = default;

QString ZRStockStatusBadge::assetNameFor(Status status)
{
    // Indexed by the Status value, so the order must follow the enum; slot 0 stands for kNone.
    static const char *const kIcons[] = {
        nullptr,
        "icon_watchlist_hold_12.svg",
        "icon_watchlist_delay_12.svg",
        "icon_watchlist_delist_12.svg",
        "icon_watchlist_earnings_12.svg",
        "icon_watchlist_exrights_12.svg",
        "icon_watchlist_coderev_12.svg",
        "icon_watchlist_note_12.svg",
        "icon_watchlist_star_12.svg",
        "icon_watchlist_alert_12.svg",
    };
    const int index = int(status);
    // With ten slots, 1 to 9 pass; the null entry is never turned into a string.
    if (index <= 0 || index >= int(std::size(kIcons)))
        return {};
    return QString::fromLatin1(kIcons[index]);
}

void ZRStockStatusBadge::setStatus(Status status)
{
    m_status = status;
    const QString name = assetNameFor(status);
    m_icon->setSvgName(name);
    m_icon->setVisible(!name.isEmpty());
}

QString ZRStockStatusBadge::svgName() const
{
    return m_icon->svgName();
}

QSize ZRStockStatusBadge::sizeHint() const
{
    return QSize(kStatusBadgeSize, kStatusBadgeSize);
}

QSize ZRStockStatusBadge::minimumSizeHint() const
{
    return sizeHint();
}
