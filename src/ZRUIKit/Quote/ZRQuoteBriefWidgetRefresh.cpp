// How the brief card shows its stored snapshot: texts, colour tokens, icons
// and visibility on the fixed widget tree, nothing created.
#include "ZRUIKit/Quote/ZRQuoteBriefMarketCapPopup.h"
#include "ZRUIKit/Quote/ZRQuoteBriefWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace {

// These ids are resolved through IZRLang::tr on each refresh, so a language change shows with the
// next one.
constexpr int kBriefExpandTextId = 31040;
constexpr int kBriefCollapseTextId = 31041;
constexpr int kBriefFavoriteAddTextId = 31042;
constexpr int kBriefFavoriteEditTextId = 31043;
constexpr int kBriefRetryTextId = 31045;
constexpr int kBriefSessionOpenTextId = 31127;
// Captions of the four detail slots, in the order of the values array in refreshSession: high,
// low, turnover, volume. The ids are deliberately not ascending; sorting them would swap the last
// two captions.
constexpr int kBriefSessionSlotTextIds[] = {31000, 31001, 31005, 31004};

const QString &briefTextH1()
{
    static const QString token = QStringLiteral("ct-text-h1");
    return token;
}

const QString &briefIconH2()
{
    static const QString token = QStringLiteral("ct-icon-h2");
    return token;
}

// A snapshot trend (1 up, 2 down, else flat) in the current trend scheme.
QString briefTrendToken(int trend)
{
    // Down is 2 here. A value of -1, which ZRQuoteCardHeader uses for down, would come out flat.
    // The token is looked up on each call, so a changed colour scheme is picked up by the next
    // refresh.
    const EnZRTrend value = trend == 1 ? kZRTrendUp : trend == 2 ? kZRTrendDown : kZRTrendFlat;
    return QString::fromLatin1(ZRTrendColor::colorTokenOf(value));
}

void setBriefText(ZRLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

// Setting a tooltip sends ToolTipChange, which makes handleTooltipEvent show an open tip again, so
// an unchanged text is not set. The same text becomes the accessible name, giving icon-only
// buttons something for a screen reader to read.
void setBriefTip(QWidget *widget, const QString &text)
{
    if (widget->toolTip() != text)
        widget->setToolTip(text);
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

// A column as wide as its widest cell, never narrower than the grid's: a
// footnote stays beside the name it notes, a long value shows whole.
int briefMetricColumnWidth(const ZRBriefMetricColumnView &column)
{
    int width = ZRQuoteBriefWidget::kMetricColumnWidth;
    for (const ZRBriefMetricGroupView &group : column.groups) {
        for (const ZRBriefMetricCellView &cell : group.cells) {
            // isHidden reports the cell's own flag. isVisible would be false for every cell while
            // the card is off screen, and the column would fall back to its minimum width.
            if (cell.cell->isHidden())
                continue;
            const int spacing = cell.header->layout()->spacing();
            int header = cell.nameLabel->sizeHint().width();
            if (!cell.subLabel->isHidden())
                header += spacing + cell.subLabel->sizeHint().width();
            if (cell.hintButton && !cell.hintButton->isHidden())
                header += spacing + cell.hintButton->width();
            // With a name of 50, a spacing of 4 and a footnote of 20 the header needs 74; a value
            // of 95 then makes the column 95 wide, while a value of 60 leaves it at 86.
            width = std::max({width, header, cell.valueLabel->sizeHint().width()});
        }
    }
    return width;
}

void setBriefIcon(ZRSvgWidget *icon, const char *name, const QString &token)
{
    icon->setSvgName(QString::fromLatin1(name));
    icon->setIconColorToken(token);
}

} // namespace

// Rebuilds the whole display from m_snapshot and the card's own open flags, so it can run at any
// time, also without a new snapshot, as toggleExpanded and showGroups do. Texts and visibility are
// settled first and the content is measured last.
void ZRQuoteBriefWidget::refresh()
{
    const ZRQuoteBriefSnapshot &s = m_snapshot;
    setBriefText(m_nameLabel, s.title);
    setBriefText(m_priceLabel, s.priceText);
    setBriefText(m_changeLabel, s.changeText);
    setBriefText(m_percentLabel, s.changePercentText);
    applyChangeOrder(s.percentFirst);
    const QString trendToken = briefTrendToken(s.trend);
    m_priceLabel->setTextColorKey(trendToken);
    m_changeLabel->setTextColorKey(trendToken);
    m_percentLabel->setTextColorKey(trendToken);

    // An empty text also hides its label, so that it takes no room or spacing in its row.
    const auto showText = [](ZRLabel *label, const QString &text) {
        setBriefText(label, text);
        label->setVisible(!text.isEmpty());
    };
    showText(m_tradeState, s.statusText);
    showText(m_tradeDate, s.statusDate);
    showText(m_tradeClock, s.statusTime);
    showText(m_tradeDelay, s.delayText);
    showText(m_footerLabel, s.footerText);

    const QString retryText = IZRLang::tr(kBriefRetryTextId);
    if (m_retryButton->text() != retryText)
        m_retryButton->setText(retryText);
    m_retryButton->setVisible(s.loadFailed);

    // While a save is running the button is disabled, so no second request starts from it;
    // showGroups checks the same conditions again.
    m_favoriteButton->setEnabled(s.watchListEnabled && !s.saving);
    setBriefTip(m_favoriteButton, IZRLang::tr(s.inWatchList ? kBriefFavoriteEditTextId : kBriefFavoriteAddTextId));
    if (s.inWatchList)
        setBriefIcon(m_favoriteIcon, "icon_quote_favorite_filled_24.svg", QStringLiteral("ct-icon-highlight"));
    else
        setBriefIcon(m_favoriteIcon, "icon_quote_favorite_24.svg", briefIconH2());

    // The first column alone decides: with one group there the control is hidden, even if another
    // column has two.
    m_expandButton->setVisible(!s.metricColumns.isEmpty() && s.metricColumns.first().groups.size() >= 2);
    // The label names what a click will do, so an expanded card reads as collapse. It is set
    // before the tip, which reads the label's text back.
    setBriefText(m_expandLabel, IZRLang::tr(m_expanded ? kBriefCollapseTextId : kBriefExpandTextId));
    setBriefTip(m_expandButton, m_expandLabel->text());
    setBriefIcon(m_expandIcon, m_expanded ? "icon_arrow_doubled_8x14.svg" : "icon_arrow_doubled_down_8x14.svg",
                 briefIconH2());
    m_expandIcon->show();

    refreshAttributes();
    refreshMetrics();
    refreshSessions();
    refreshRelations();
    // An open popup follows each refresh; a closed one gets its rows from toggleMarketCap when it
    // is next opened.
    if (m_marketCapPopup && m_marketCapPopup->isVisible())
        m_marketCapPopup->setRows(s.marketCapRows);
    // These conditions repeat the ones by which refreshRelations and refreshSession show their
    // rows. A new kind of row has to be added here too, or it would appear without the separator.
    m_separatorRow->setVisible(s.adr.hasPrice || s.adr.hasDiff || s.dualCounter.visible || s.afterHours.visible ||
                               s.night.visible);

    // Has to follow the calls above, since hidden rows and changed texts alter what is measured.
    remeasureContent();
    // A card not on screen is laid out when it is shown: activating it now
    // would polish and measure every row a first time for nothing.
    if (m_body->isVisible())
        m_body->layout()->activate();
    updateGeometry();
}

void ZRQuoteBriefWidget::applyChangeOrder(bool percentFirst)
{
    QWidget *first = percentFirst ? static_cast<QWidget *>(m_percentLabel) : m_changeLabel;
    QWidget *second = percentFirst ? static_cast<QWidget *>(m_changeLabel) : m_percentLabel;
    // Leaves the layout untouched when the order already holds, which is the usual case between
    // two snapshots of one security.
    if (m_changeRowLayout->indexOf(first) == 0 && m_changeRowLayout->indexOf(second) == 1)
        return;
    // Both labels are taken out before either goes back, so positions 0 and 1 count from a row
    // without them: [change, percent] becomes [percent, change]. removeWidget leaves the labels'
    // parent as it is.
    m_changeRowLayout->removeWidget(first);
    m_changeRowLayout->removeWidget(second);
    m_changeRowLayout->insertWidget(0, first);
    m_changeRowLayout->insertWidget(1, second);
}

void ZRQuoteBriefWidget::refreshAttributes()
{
    const QList<ZRQuoteBriefAttributeSnapshot> &attributes = m_snapshot.attributes;
    // The chips are a fixed set, and m_chips, m_chipIcons and m_chipLabels share one index. With 7
    // attributes and 5 chips the first 5 are shown; with 2 attributes the last 3 chips are hidden.
    const qsizetype shown = qMin<qsizetype>(attributes.size(), m_chips.size());
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        if (i >= shown) {
            m_chips[i]->hide();
            continue;
        }
        const ZRQuoteBriefAttributeSnapshot &attribute = attributes[i];
        ZRSvgWidget *icon = m_chipIcons[i];
        const bool hasIcon = !attribute.icon.isEmpty();
        icon->setVisible(hasIcon);
        if (hasIcon) {
            icon->setSvgName(attribute.icon);
            icon->setPreserveColors(attribute.keepIconColors);
            // An icon that keeps its own colours gets no token; otherwise an empty token falls
            // back to the default icon colour.
            if (!attribute.keepIconColors)
                icon->setIconColorToken(attribute.iconColorToken.isEmpty() ? briefIconH2() : attribute.iconColorToken);
        }
        // An icon replaces the text, which then lives on only in the tip, unless the attribute
        // brings its own tooltip.
        m_chipLabels[i]->setVisible(!hasIcon);
        setBriefText(m_chipLabels[i], hasIcon ? QString() : attribute.text);
        setBriefTip(m_chips[i], attribute.tooltip.isEmpty() ? attribute.text : attribute.tooltip);
        m_chips[i]->show();
    }
    // The chips' visibility and texts are final here. eventFilter calls the same function when the
    // strip is resized.
    layoutAttributes();
}

void ZRQuoteBriefWidget::refreshMetrics()
{
    static const ZRQuoteBriefMetricColumn kNoColumn;
    static const ZRQuoteBriefMetricGroup kNoGroup;
    const QList<ZRQuoteBriefMetricColumn> &columns = m_snapshot.metricColumns;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        const ZRQuoteBriefMetricColumn &column = c < columns.size() ? columns[c] : kNoColumn;
        ZRBriefMetricColumnView &columnView = m_columns[c];
        bool columnShown = false;
        for (qsizetype g = 0; g < columnView.groups.size(); ++g) {
            const bool mayShow = m_expanded || g == 0;
            const ZRQuoteBriefMetricGroup &group = g < column.groups.size() ? column.groups[g] : kNoGroup;
            ZRBriefMetricGroupView &groupView = columnView.groups[g];
            // Cells are made the first time a metric fills them, at most the grid's.
            const qsizetype needed = mayShow ? qMin<qsizetype>(group.metrics.size(), kMetricCellsPerGroup) : 0;
            // Asking for the last cell also makes those before it, so each index below needed
            // exists in the loop. With 3 cells and 5 metrics, index 4 adds two.
            if (needed > 0)
                metricCell(groupView, needed - 1);
            bool groupShown = false;
            for (qsizetype k = 0; k < groupView.cells.size(); ++k) {
                ZRBriefMetricCellView &cell = groupView.cells[k];
                // Cells beyond the need, left from a longer list or an expanded card, are hidden
                // and kept for reuse.
                if (k >= needed) {
                    cell.cell->hide();
                    continue;
                }
                const ZRQuoteBriefMetric &metric = group.metrics[k];
                setBriefText(cell.nameLabel, metric.label);
                setBriefText(cell.subLabel, metric.tip);
                cell.subLabel->setVisible(!metric.tip.isEmpty());
                // A cell without a hint gets no button. Once it has one, the button is updated
                // even for a metric without a hint, as it would otherwise stay visible with the
                // previous kind.
                if (metric.hintEnabled || cell.hintButton) {
                    QPushButton *hint = metricHintButton(cell);
                    hint->setVisible(metric.hintEnabled);
                    const QVariant kind(int(metric.hintKind));
                    if (hint->property("zrHintKind") != kind)
                        hint->setProperty("zrHintKind", kind);
                }
                setBriefText(cell.valueLabel, metric.valueText);
                // A metric with trend 0 uses the normal text colour, not the flat trend colour.
                cell.valueLabel->setTextColorKey(metric.trend == 0 ? briefTextH1() : briefTrendToken(metric.trend));
                cell.cell->show();
                groupShown = true;
            }
            groupView.group->setVisible(mayShow && groupShown);
            columnShown = columnShown || (mayShow && groupShown);
        }
        columnView.column->setVisible(columnShown);
        // Measured after the cells are filled and shown or hidden, because hidden ones don't
        // count; a column with none showing gets the minimum width.
        const int width = briefMetricColumnWidth(columnView);
        // setFixedWidth sets the minimum and maximum alike, so comparing the minimum is enough to
        // skip an unchanged width.
        if (columnView.column->minimumWidth() != width)
            columnView.column->setFixedWidth(width);
    }
    layoutMetricColumns();
}

void ZRQuoteBriefWidget::refreshSessions()
{
    // Whether a block is open is the card's own state, not the snapshot's, so new data never folds
    // or unfolds it. After-hours starts open and night closed.
    refreshSession(m_snapshot.afterHours, m_afterHoursView, m_afterHoursExpanded);
    refreshSession(m_snapshot.night, m_nightView, m_nightExpanded);
    m_divider->setVisible(m_snapshot.showDivider);
}

void ZRQuoteBriefWidget::refreshSession(const ZRQuoteBriefSessionSnapshot &session, ZRBriefSessionView &view,
                                        bool open)
{
    // A hidden block keeps its old texts; they are all replaced before it shows again.
    view.block->setVisible(session.visible);
    if (!session.visible)
        return;
    setBriefText(view.titleLabel, session.title);
    // A placeholder takes the place of the price: it is set in the ordinary font and a muted
    // colour, and the change, percentage, time, toggle and details are hidden. The open flag is
    // untouched, so the details return along with a real price.
    const bool normal = session.placeholderText.isEmpty();
    view.priceLabel->setNumericFont(normal);
    setBriefText(view.priceLabel, normal ? session.priceText : session.placeholderText);
    setBriefText(view.changeLabel, session.changeText);
    setBriefText(view.percentLabel, session.changePercentText);
    view.changeLabel->setVisible(normal);
    view.percentLabel->setVisible(normal);
    const QString token = normal ? briefTrendToken(session.trend) : QStringLiteral("ct-text-h3");
    view.priceLabel->setTextColorKey(token);
    view.changeLabel->setTextColorKey(token);
    view.percentLabel->setTextColorKey(token);
    setBriefText(view.timeLabel, session.timeText);
    view.timeLabel->setVisible(normal);
    view.toggleButton->setVisible(normal);
    setBriefIcon(view.arrowIcon, open ? "icon_arrow_up_8.svg" : "icon_arrow_down_8.svg", briefIconH2());
    setBriefTip(view.toggleButton, IZRLang::tr(open ? kBriefCollapseTextId : kBriefSessionOpenTextId));
    setBriefTip(view.aboutButton, session.title);
    view.detailPanel->setVisible(open && normal);

    const QString values[] = {session.highText, session.lowText, session.turnoverText, session.volumeText};
    // High and low always take the up and down colours, whatever the session's own trend.
    const QString tokens[] = {briefTrendToken(1), briefTrendToken(2), briefTextH1(), briefTextH1()};
    for (int slot = 0; slot < 4; ++slot) {
        setBriefText(view.detailNames[slot], IZRLang::tr(kBriefSessionSlotTextIds[slot]));
        setBriefText(view.detailValues[slot], values[slot]);
        view.detailValues[slot]->setTextColorKey(tokens[slot]);
    }
}

void ZRQuoteBriefWidget::refreshRelations()
{
    const ZRQuoteBriefAdrSnapshot &adr = m_snapshot.adr;
    // Price and difference can come separately. The row shows if either is there, and each half is
    // then shown or hidden by itself.
    const bool adrShown = adr.hasPrice || adr.hasDiff;
    m_adrRow->setVisible(adrShown);
    if (adrShown) {
        const QString token = briefTrendToken(adr.trend);
        setBriefText(m_adrName, adr.title);
        setBriefTip(m_adrAbout, adr.title);
        m_adrValue->setVisible(adr.hasPrice);
        setBriefText(m_adrValue, adr.priceText);
        m_adrValue->setTextColorKey(token);
        m_adrRelative->setVisible(adr.hasDiff);
        setBriefText(m_adrRelativeLabels[0], adr.diffTitle);
        setBriefText(m_adrRelativeLabels[1], adr.diffText);
        setBriefText(m_adrRelativeLabels[2], adr.diffPercentText);
        // Only the two figures follow the trend; the caption at index 0 keeps its colour.
        m_adrRelativeLabels[1]->setTextColorKey(token);
        m_adrRelativeLabels[2]->setTextColorKey(token);
    }

    const ZRQuoteBriefDualCounterSnapshot &dual = m_snapshot.dualCounter;
    m_dualRow->setVisible(dual.visible);
    if (dual.visible) {
        const QString token = briefTrendToken(dual.trend);
        setBriefText(m_dualName, dual.name);
        setBriefTip(m_dualAbout, dual.name);
        // Matches the order of m_dualValues: price, change, percentage.
        const QString values[] = {dual.priceText, dual.changeText, dual.changePercentText};
        for (int i = 0; i < 3; ++i) {
            setBriefText(m_dualValues[i], values[i]);
            m_dualValues[i]->setTextColorKey(token);
        }
    }
}
