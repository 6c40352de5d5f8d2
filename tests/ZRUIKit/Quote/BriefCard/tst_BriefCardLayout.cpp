// The brief card's tree, size hint and refresh: a live code through the fake
// quote service, the size rules, the width audit, and how snapshot fields
// land on the named parts in their colour tokens.
#include "ZRBriefCardSamples.h"

#include "ZRUIKit/Quote/ZRQuoteBriefLabelCache.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMemoryWatchList.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"
#include "ZRUIKit/Support/ZRFixedTokenColours.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestWait.h"

#include <QBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zrbriefcard;

namespace {

// Asked for on each call and not kept, because the token changes with the trend colour scheme.
QString upToken()
{
    return QString::fromLatin1(ZRTrendColor::colorTokenOf(kZRTrendUp));
}

QString downToken()
{
    return QString::fromLatin1(ZRTrendColor::colorTokenOf(kZRTrendDown));
}

int layoutLogCount(const ZRTestLogCapture &log, const char *fragment)
{
    // Counts records and not occurrences: a record that holds the fragment twice adds 1.
    int count = 0;
    for (const ZRTestLogCapture::Record &record : log.records())
        count += record.text.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// The value labels of the shown metric cells, in tree order.
QStringList shownMetricValues(const ZRQuoteBriefWidget &card)
{
    QStringList values;
    const QWidget *columns = part<QWidget>(card, "briefMetricColumns");
    // numericFont() is what tells a value from a metric's name or footnote. Visibility is judged
    // relative to the card, so this works on a card that was never shown.
    for (const ZRLabel *label : columns->findChildren<ZRLabel *>()) {
        if (label->isVisibleTo(&card) && label->numericFont())
            values.append(label->text());
    }
    return values;
}

TEST(BriefCardLayout, FollowsACodeThroughTheFakeServiceInTrendTokens)
{
    // The cache is one instance for the whole process; clearing it keeps labels left by another
    // test out of this one.
    ZRQuoteBriefLabelCache::instance().clear();
    ZRFakeQuoteDataService fake;
    ZRMarketStatus trading;
    trading.desc = QStringLiteral("Trading");
    // The fake's answers are all set before subscribe(), so whatever the card asks for on
    // subscribing finds them in place.
    fake.setSecuStatusAnswer(trading);
    fake.setSecuRealTimeAnswer(20261217, 103015);
    const QString code = QStringLiteral("hk00700");
    // The figures agree with one another and describe a fall: 38500 - 39000 = -500, about -1.28
    // percent of pClose, given as -128. That is why the down token is expected below.
    const QByteArray json = R"({"name":"Tencent","first":1,"second":101,"third":10101,"power":3,
        "price":38500,"chgVal":-500,"chgPct":-128,"high":39000,"low":38000,"open":38200,"pClose":39000,
        "vol":12345678,"turnover":475000000000,"mktCap":357000000000000,"totalShares":9270000000,
        "qtDate":20261217,"qtTime":103015123,"exchange":"HKEX"})";
    ZRGroupQuote group;
    group.quote = ZRQuoteTick::fromJson(code, QJsonDocument::fromJson(json).object());
    group.label.permission = 1;
    group.label.exchange = QStringLiteral("SEHK");
    // The same tick is stored for the code and inside the group answer, so both sources give the
    // card the same price.
    fake.setQuote(code, group.quote);
    fake.setGroupQuoteAnswer(group);
    ZRQuoteBriefMemoryWatchList list;
    list.addGroup(9, QStringLiteral("AI"));

    ZRQuoteBriefWidget card(&list);
    card.resize(390, 600);
    card.subscribe(code);
    // Quotes may arrive later than the subscribe call, so the test waits for the price label to
    // fill before it reads anything.
    ASSERT_TRUE(waitUntil([&] { return !part(card, "briefPrice")->text().isEmpty(); }));
    // The labels are compared with the card's own snapshot and not with literals, so this test
    // checks that fields reach their labels and leaves number formatting out.
    const ZRQuoteBriefSnapshot &s = card.snapshot();
    EXPECT_EQ(part(card, "briefPrice")->text(), s.priceText);
    EXPECT_EQ(part(card, "briefChange")->text(), s.changeText);
    EXPECT_EQ(part(card, "briefPercent")->text(), s.changePercentText);
    EXPECT_EQ(part(card, "briefTradeState")->text(), s.statusText);
    for (const char *name : {"briefPrice", "briefChange", "briefPercent"})
        EXPECT_EQ(part(card, name)->textColorKey(), downToken()) << name;
    EXPECT_EQ(part(card, "briefName")->text(), s.title);

    QStringList expected;
    for (const ZRQuoteBriefMetricColumn &column : s.metricColumns)
        for (const ZRQuoteBriefMetricGroup &g : column.groups)
            for (const ZRQuoteBriefMetric &m : g.metrics)
                expected.append(m.valueText);
    ASSERT_FALSE(expected.isEmpty());
    // Both lists are sorted because the widget tree and the snapshot need not run in the same
    // order. Duplicates are kept, so a missing or repeated value still shows up.
    QStringList shown = shownMetricValues(card);
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);
    // The provider's watch-list groups reach the star.
    EXPECT_TRUE(part<QPushButton>(card, "briefFavorite")->isEnabled());
}

TEST(BriefCardLayout, SizeHintAndColumnSpacing)
{
    ZRQuoteBriefWidget card(nullptr);
    // An empty card asks for 390 by 162. The minimum width is 0, so a narrow parent may squeeze
    // the card, but the height is held.
    EXPECT_EQ(card.sizeHint(), QSize(390, 162));
    EXPECT_EQ(card.minimumSizeHint(), QSize(0, 162));

    ZRQuoteBriefSnapshot s;
    s.metricColumns = {column({3, 5})};
    card.setSnapshot(s);
    // Eight metrics in two groups add 344, which makes 506. Collapsed, only the first group of
    // three counts and adds 121, which makes 283.
    EXPECT_EQ(card.sizeHint().height(), 162 + 344);
    card.setExpanded(false);
    EXPECT_EQ(card.sizeHint().height(), 162 + 121);
    card.setExpanded(true);

    // An open after-hours block adds its detail panel, a placeholder only its row.
    // (+1: the separator line above the block, which the body's own hint adds.)
    s.afterHours = session(QStringLiteral("After hours"));
    card.setSnapshot(s);
    // 506 + 84 + 1 = 591. The placeholder below adds 32 for its row alone, so the open detail
    // panel accounts for the other 52.
    EXPECT_EQ(card.sizeHint().height(), 162 + 344 + 84 + 1);
    s.afterHours = session(QStringLiteral("After hours"), true);
    card.setSnapshot(s);
    EXPECT_EQ(card.sizeHint().height(), 162 + 344 + 32 + 1);

    const QLayout *columns = part<QWidget>(card, "briefMetricColumns")->layout();
    // Shown first, because Qt holds back resize events for a hidden widget and the spacing would
    // not follow the new width.
    card.show();
    card.resize(376, 700);
    // The widths 376 and 400 lie on either side of the point where the gap between columns goes
    // from 0 to 8.
    EXPECT_EQ(columns->spacing(), 0);
    card.resize(400, 700);
    EXPECT_EQ(columns->spacing(), 8);
}

TEST(BriefCardLayout, AFootnoteStaysBesideTheNameItNotesAndColumnsNeverOverlap)
{
    ZRQuoteBriefWidget card(nullptr);
    card.resize(390, 700);
    card.show();
    // The Hong Kong stock's last row: two names with the last-year footnote.
    ZRQuoteBriefSnapshot s;
    // Four columns of two metrics each; replacing index 1 in the last two puts both footnotes in
    // the bottom row.
    s.metricColumns = {column({2}), column({2}), column({2}), column({2})};
    ZRQuoteBriefMetric dividend = metric(QStringLiteral("每股股息"), QStringLiteral("0.258"));
    dividend.tip = QStringLiteral("上一财年");
    ZRQuoteBriefMetric yield = metric(QStringLiteral("股息率"), QStringLiteral("0.88%"));
    yield.tip = dividend.tip;
    s.metricColumns[2].groups[0].metrics[1] = dividend;
    s.metricColumns[3].groups[0].metrics[1] = yield;
    card.setSnapshot(s);
    // Lets the pending layout requests run; the geometry read below would otherwise be out of
    // date.
    QCoreApplication::processEvents();

    for (const ZRLabel *name : part<QWidget>(card, "briefMetricColumns")->findChildren<ZRLabel *>()) {
        // && binds tighter than ||, so a label is skipped when it is hidden, or when its text is
        // neither of the two names.
        if (!name->isVisibleTo(&card) || name->text() != dividend.label && name->text() != yield.label)
            continue;
        // The footnote is looked for under the name's own parent, so finding it there shows that
        // it belongs to this name and not to the neighbouring column.
        const auto *header = name->parentWidget();
        const ZRLabel *tip = nullptr;
        for (const ZRLabel *label : header->findChildren<ZRLabel *>())
            if (label->text() == dividend.tip)
                tip = label;
        ASSERT_NE(tip, nullptr);
        const std::string what = name->text().toStdString();
        // A label narrower than its text's advance would have to cut it.
        EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text())) << what << ": the name is cut";
        // right() is the last pixel inside the name, so the footnote must start beyond it.
        EXPECT_GT(tip->x(), name->geometry().right()) << what << ": the footnote lies over the name";
        EXPECT_GE(tip->width(), tip->fontMetrics().horizontalAdvance(tip->text())) << what;
        // Mapped to card coordinates, since the footnote's own geometry is relative to its header.
        EXPECT_LE(header->mapTo(&card, QPoint(tip->geometry().right(), 0)).x(), card.width()) << what;
    }
    // Side by side, never over one another.
    QList<QRect> columns;
    // Direct children of one parent share its coordinates, so their rectangles can be compared as
    // they are.
    for (const QWidget *c : part<QWidget>(card, "briefMetricColumns")->findChildren<QWidget *>(
             QString(), Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(&card))
            columns.append(c->geometry());
    ASSERT_EQ(columns.size(), 4);
    // Children are listed in the order of the widget tree, which need not be left to right; after
    // sorting, comparing each column with the one before it is enough.
    std::sort(columns.begin(), columns.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    for (int i = 1; i < columns.size(); ++i)
        EXPECT_GT(columns[i].x(), columns[i - 1].right()) << "column " << i;
}

TEST(BriefCardLayout, WidthAuditLogsOnlyOnAChange)
{
    // Created before the card, so records from the card's construction are caught too.
    ZRTestLogCapture log;
    ZRQuoteBriefWidget card(nullptr);
    card.resize(390, 300);
    card.show();
    ZRQuoteBriefSnapshot wide;
    // Eight long badges cannot fit in 390 pixels, which brings about the overflow.
    for (int i = 0; i < 8; ++i) {
        ZRQuoteBriefAttributeSnapshot chip;
        chip.text = QStringLiteral("A very long badge text %1").arg(i);
        wide.attributes.append(chip);
    }
    const ZRQuoteBriefSnapshot narrow;
    card.setSnapshot(wide);
    // The audit may run after setSnapshot() has returned, so its record is waited for.
    ASSERT_TRUE(waitUntil([&] { return layoutLogCount(log, "[brief-width]") == 1; })) << log.dump();
    EXPECT_EQ(layoutLogCount(log, "overflow=1 panel=390"), 1) << log.dump();
    // The same snapshot overflows in the same way, so the total must still be 1 after a quiet
    // spell.
    card.setSnapshot(wide);
    quietFor(50);
    EXPECT_EQ(layoutLogCount(log, "[brief-width]"), 1);
    card.setSnapshot(narrow);
    ASSERT_TRUE(waitUntil([&] { return layoutLogCount(log, "overflow=0") == 1; })) << log.dump();
    // The record for a card that fits again names no widget: the widest field is empty and right
    // is -1.
    EXPECT_EQ(layoutLogCount(log, "widest= right=-1"), 1) << log.dump();
    // Overflowing again is a new change, so an identical wide snapshot is logged a second time.
    card.setSnapshot(wide);
    ASSERT_TRUE(waitUntil([&] { return layoutLogCount(log, "overflow=1") == 2; })) << log.dump();
}

TEST(BriefCardLayout, LongStatusTextElidesInsteadOfWideningTheCard)
{
    ZRTestLogCapture log;
    ZRQuoteBriefWidget card(nullptr);
    card.resize(390, 300);
    card.show();
    ZRQuoteBriefSnapshot s = stockSnapshot();
    s.statusText = QStringLiteral("A STATUS TEXT FAR LONGER THAN THE CARD HAS ROOM FOR");
    s.delayText = QStringLiteral("Delayed");
    card.setSnapshot(s);
    // Delivers the pending layout requests for all widgets at once; the quiet spell then leaves
    // time for an audit that runs later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    quietFor(50);
    // The audit reports a change to overflow, so an empty log means that the card fitted
    // throughout.
    EXPECT_EQ(layoutLogCount(log, "[brief-width]"), 0) << log.dump();
    const QWidget *body = part<QWidget>(card, "briefBody");
    EXPECT_LE(body->width(), card.width());
    const QWidget *chips = part<QWidget>(card, "briefAttributes");
    // The right edge of the badges is mapped into the body, because a long status could push them
    // out while the body itself kept its width.
    EXPECT_LE(chips->mapTo(body, QPoint(chips->width(), 0)).x(), card.width());
    // The label keeps the whole text; only what is drawn gets shortened.
    EXPECT_EQ(part(card, "briefTradeState")->text(), s.statusText);
}

TEST(BriefCardLayout, ChangeOrderAndHeaderTokens)
{
    ZRQuoteBriefWidget card(nullptr);
    ZRQuoteBriefSnapshot s = stockSnapshot();
    // Change and percent share one row layout, and their index in it is their order on screen. The
    // labels are moved within it, so the same pointers serve for both orders.
    const QBoxLayout *row = qobject_cast<QBoxLayout *>(part(card, "briefChange")->parentWidget()->layout());
    ASSERT_NE(row, nullptr);
    s.percentFirst = true;
    card.setSnapshot(s);
    EXPECT_EQ(row->indexOf(part(card, "briefPercent")), 0);
    EXPECT_EQ(row->indexOf(part(card, "briefChange")), 1);
    s.percentFirst = false;
    s.trend = 0;
    card.setSnapshot(s);
    EXPECT_EQ(row->indexOf(part(card, "briefChange")), 0);
    EXPECT_EQ(row->indexOf(part(card, "briefPercent")), 1);
    // A flat header takes the scheme's flat token; a flat metric the plain text token.
    EXPECT_EQ(part(card, "briefPrice")->textColorKey(), QString::fromLatin1(ZRTrendColor::colorTokenOf(kZRTrendFlat)));
    // The list includes cells that are not in use, so the loop filters by visibility and then by
    // numeric font to reach the values.
    const QList<ZRLabel *> labels = part<QWidget>(card, "briefMetricColumns")->findChildren<ZRLabel *>();
    int flatMetrics = 0;
    int upMetrics = 0;
    for (const ZRLabel *label : labels) {
        if (!label->isVisibleTo(&card) || !label->numericFont())
            continue;
        // The High metric of stockSnapshot() is the one metric with a trend, and its value text
        // picks it out.
        if (label->text() == QStringLiteral("390.000"))
            upMetrics += label->textColorKey() == upToken() ? 1 : 0;
        else
            flatMetrics += label->textColorKey() == QStringLiteral("ct-text-h1") ? 1 : 0;
    }
    EXPECT_EQ(upMetrics, 1);
    // 13 metrics in the four groups, less the High one, leave 12 in the plain text token.
    EXPECT_EQ(flatMetrics, 3 + 5 + 3 + 2 - 1);
}

TEST(BriefCardLayout, SessionBlocksNormalAndPlaceholder)
{
    ZRQuoteBriefWidget card(nullptr);
    ZRQuoteBriefSnapshot s;
    s.afterHours = session(QStringLiteral("After hours"));
    s.night = session(QStringLiteral("Night"), true);
    card.setSnapshot(s);
    // Direct children of the body, in the order after-hours, then night; the indexes below depend
    // on it.
    const QList<QWidget *> blocks = part<QWidget>(card, "briefBody")->findChildren<QWidget *>(
        QStringLiteral("briefSession"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(blocks.size(), 2);
    // The row's labels are addressed by position: 0 is the title and 1 the price, or the
    // placeholder text when there is one.
    const auto labelsOf = [](QWidget *block) {
        return block->findChild<QWidget *>(QStringLiteral("briefSessionRow"))->findChildren<ZRLabel *>();
    };
    // After-hours: open by default, priced, in the up token.
    QWidget *after = blocks[0];
    EXPECT_TRUE(after->findChild<QWidget *>(QStringLiteral("briefSessionHover"))->isVisibleTo(&card));
    const QList<ZRLabel *> afterLabels = labelsOf(after);
    ASSERT_GE(afterLabels.size(), 5);
    EXPECT_EQ(afterLabels[0]->text(), QStringLiteral("After hours"));
    EXPECT_EQ(afterLabels[1]->text(), QStringLiteral("190.500"));
    EXPECT_TRUE(afterLabels[1]->numericFont());
    EXPECT_EQ(afterLabels[1]->textColorKey(), upToken());
    const QList<ZRLabel *> detail =
        after->findChild<QWidget *>(QStringLiteral("briefSessionHover"))->findChildren<ZRLabel *>();
    // Four pairs of name and value, so values sit at odd indexes: 1, the high, takes the up token
    // and 3, the low, the down token.
    ASSERT_EQ(detail.size(), 8);
    EXPECT_EQ(detail[0]->text(), QStringLiteral("文31000"));
    EXPECT_EQ(detail[1]->textColorKey(), upToken());
    EXPECT_EQ(detail[3]->textColorKey(), downToken());

    // Night: a placeholder in the plain font and h3; no change, time, toggle or panel.
    QWidget *night = blocks[1];
    const QList<ZRLabel *> nightLabels = labelsOf(night);
    EXPECT_EQ(nightLabels[1]->text(), QStringLiteral("No trades yet"));
    EXPECT_FALSE(nightLabels[1]->numericFont());
    EXPECT_EQ(nightLabels[1]->textColorKey(), QStringLiteral("ct-text-h3"));
    EXPECT_FALSE(nightLabels[2]->isVisibleTo(&card));
    EXPECT_FALSE(nightLabels[3]->isVisibleTo(&card));
    EXPECT_FALSE(nightLabels[4]->isVisibleTo(&card));
    auto *nightToggle = part<ZRIconButton>(card, "briefNightToggle");
    EXPECT_FALSE(nightToggle->isVisibleTo(&card));
    // Even with its open flag set the placeholder never opens its panel.
    s.night.placeholderText.clear();
    // Without its placeholder text the block counts as a normal session again. Unlike after-hours
    // it starts closed, so one click opens its panel.
    card.setSnapshot(s);
    nightToggle->click();
    EXPECT_TRUE(night->findChild<QWidget *>(QStringLiteral("briefSessionHover"))->isVisibleTo(&card));
    // The open flag survives from the click, yet the returning placeholder must win over it.
    s.night.placeholderText = QStringLiteral("No trades yet");
    card.setSnapshot(s);
    EXPECT_FALSE(night->findChild<QWidget *>(QStringLiteral("briefSessionHover"))->isVisibleTo(&card));
    EXPECT_TRUE(part<QWidget>(card, "briefSectionSeparator")->isVisibleTo(&card));
}

TEST(BriefCardLayout, EightChipsIconsHideTextTooltipsFallBack)
{
    ZRQuoteBriefWidget card(nullptr);
    ZRQuoteBriefSnapshot s;
    // Twelve badges for eight chips: T0 to T7 are shown and the last four are dropped. Only T1 has
    // an icon and a tooltip of its own.
    for (int i = 0; i < 12; ++i) {
        ZRQuoteBriefAttributeSnapshot a;
        a.text = QStringLiteral("T%1").arg(i);
        if (i == 1) {
            a.icon = QStringLiteral("badge_night_16.svg");
            a.tooltip = QStringLiteral("Night trading");
        }
        s.attributes.append(a);
    }
    card.setSnapshot(s);
    const QList<QWidget *> chips =
        part<QWidget>(card, "briefAttributes")->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(chips.size(), 8);
    for (QWidget *chip : chips)
        EXPECT_TRUE(chip->isVisibleTo(&card));
    // Without an icon the text shows and doubles as the tooltip; with one, the icon replaces the
    // text and the tooltip given is used.
    const ZRLabel *plainText = chips[0]->findChild<ZRLabel *>();
    EXPECT_EQ(plainText->text(), QStringLiteral("T0"));
    EXPECT_EQ(chips[0]->toolTip(), QStringLiteral("T0"));
    EXPECT_FALSE(chips[0]->findChild<ZRSvgWidget *>()->isVisibleTo(&card));
    EXPECT_FALSE(chips[1]->findChild<ZRLabel *>()->isVisibleTo(&card));
    EXPECT_TRUE(chips[1]->findChild<ZRSvgWidget *>()->isVisibleTo(&card));
    EXPECT_EQ(chips[1]->findChild<ZRSvgWidget *>()->iconColorToken(), QStringLiteral("ct-icon-h2"));
    EXPECT_EQ(chips[1]->toolTip(), QStringLiteral("Night trading"));
    EXPECT_EQ(chips[7]->toolTip(), QStringLiteral("T7"));

    s.attributes = s.attributes.mid(0, 2);
    card.setSnapshot(s);
    // Chips are hidden when not needed and not deleted, so the pointers taken earlier can still be
    // used.
    EXPECT_FALSE(chips[2]->isVisibleTo(&card));
}

TEST(BriefCardLayout, CollapsedGridAndExpandControl)
{
    ZRQuoteBriefWidget card(nullptr);
    ZRQuoteBriefSnapshot s;
    // An empty first group and four metrics in the second: this column has nothing to show once
    // the card is collapsed.
    ZRQuoteBriefMetricColumn onlySecond = column({0, 4});
    s.metricColumns = {column({3, 5}), onlySecond};
    card.setSnapshot(s);
    auto *expand = part<QPushButton>(card, "briefExpand");
    EXPECT_TRUE(expand->isVisibleTo(&card));
    EXPECT_EQ(expand->toolTip(), QStringLiteral("文31041"));
    EXPECT_EQ(shownMetricValues(card).size(), 3 + 5 + 4);
    const QList<QWidget *> columnWidgets = part<QWidget>(card, "briefMetricColumns")
                                               ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // All four column widgets exist whatever the snapshot holds; those beyond its two columns are
    // hidden.
    ASSERT_EQ(columnWidgets.size(), 4);
    EXPECT_TRUE(columnWidgets[1]->isVisibleTo(&card));
    EXPECT_FALSE(columnWidgets[2]->isVisibleTo(&card));

    card.setExpanded(false);
    // Collapsing keeps the first group of each column: 3 from the first and 0 from the second,
    // which is hidden as a whole. Expanded, the count was 3 + 5 + 4 = 12.
    EXPECT_EQ(shownMetricValues(card).size(), 3);
    EXPECT_FALSE(columnWidgets[1]->isVisibleTo(&card));
    EXPECT_EQ(expand->toolTip(), QStringLiteral("文31040"));

    // One group in the first column: no expand control, whatever the others have.
    s.metricColumns = {column({2}), column({1, 1})};
    card.setSnapshot(s);
    EXPECT_FALSE(expand->isVisibleTo(&card));
}

TEST(BriefCardLayout, TrendSchemeChangeRetokensWithoutSnapshot)
{
    ZRQuoteBriefWidget card(nullptr);
    ZRQuoteBriefSnapshot s = stockSnapshot();
    // The session block and the dual counter are added so that the switch has to reach more than
    // the header and the metrics.
    s.afterHours = session(QStringLiteral("After hours"));
    s.dualCounter.visible = true;
    s.dualCounter.name = QStringLiteral("Tencent-R");
    s.dualCounter.priceText = QStringLiteral("421.000");
    s.dualCounter.trend = 1;
    card.setSnapshot(s);
    const EnZRTrendColorScheme before = ZRTrendColor::currentScheme();
    // Picks the scheme that is not in force, so the switch is a real change whichever one the run
    // started with.
    const EnZRTrendColorScheme after = before == kZRSchemeRedUp ? kZRSchemeGreenUp : kZRSchemeRedUp;
    ASSERT_TRUE(ZRTrendColor::switchScheme(after));
    // Read after the switch, since upToken() answers for the scheme then in force.
    const QString newUp = upToken();
    // No snapshot is set after the switch, so a new token on the price can only come from the card
    // following the scheme.
    ASSERT_TRUE(waitUntil([&] { return part(card, "briefPrice")->textColorKey() == newUp; }));
    EXPECT_EQ(part(card, "briefChange")->textColorKey(), newUp);
    int retokened = 0;
    for (const ZRLabel *label : card.findChildren<ZRLabel *>())
        retokened += label->isVisibleTo(&card) && label->textColorKey() == newUp ? 1 : 0;
    // price, change, percent, the high metric, session price/change/percent/high, dual counter x3
    EXPECT_EQ(retokened, 3 + 1 + 4 + 3);
    // The scheme is shared by the whole process, so it is put back for the tests that follow.
    ZRTrendColor::switchScheme(before);
}

TEST(BriefCardLayout, HundredSnapshotsCreateNoWidget)
{
    ZRQuoteBriefWidget card(nullptr);
    card.resize(390, 700);
    card.show();
    card.setSnapshot(stockSnapshot());
    // Taken after the first snapshot, so widgets created on first use are already in the count.
    const qsizetype before = card.findChildren<QWidget *>().size();
    // The updates vary what might tempt the card to build widgets: the price runs from 380 to 386,
    // the trend alternates between 1 and 2, and percent leads on every third. Odd rounds add an
    // after-hours block, as a placeholder at 1, 5, 9 and priced at 3, 7, 11; even rounds have
    // none.
    for (int i = 0; i < 100; ++i) {
        ZRQuoteBriefSnapshot s = stockSnapshot();
        s.priceText = QStringLiteral("%1.000").arg(380 + i % 7);
        s.trend = 1 + i % 2;
        s.percentFirst = i % 3 == 0;
        if (i % 2)
            s.afterHours = session(QStringLiteral("After hours"), i % 4 == 1);
        card.setSnapshot(s);
    }
    EXPECT_EQ(card.findChildren<QWidget *>().size(), before);
}

TEST(BriefCardLayout, PriceIsPaintedInTheTrendColour)
{
    ZRQuoteBriefWidget card(nullptr);
    card.resize(390, 400);
    card.setSnapshot(stockSnapshot());
    card.show();
    // Until the layout has run the label has no width, and the area scanned below would be empty.
    ASSERT_TRUE(waitUntil([&] { return part(card, "briefPrice")->width() > 0; }));
    QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
    // A known background, so that pixels the card leaves alone cannot match the trend colour by
    // chance.
    image.fill(Qt::white);
    card.render(&image);
    const ZRLabel *price = part(card, "briefPrice");
    // The label's rectangle is moved into card coordinates, because the image is of the whole
    // card.
    const QRect area(price->mapTo(&card, QPoint(0, 0)), price->size());
    const QRgb wanted = zrtest::fixedTokenColour(upToken()).rgb();
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += image.pixel(x, y) == wanted ? 1 : 0;
    // Only exact matches count. Smoothed glyph edges blend with the background and miss, so the
    // test asks for a modest number of solid pixels.
    EXPECT_GT(hits, 10);
}

} // namespace
