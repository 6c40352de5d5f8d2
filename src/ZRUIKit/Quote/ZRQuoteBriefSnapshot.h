#pragma once

// What a security's brief card shows, as final display texts: the card only
// renders these values and does no number formatting of its own. A trend is
// 0 flat or no value, 1 up, 2 down; a text without value reads "--" where the
// formats say so and is empty otherwise.
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QString>

// The hint button beside a metric name.
enum EnZRBriefHint : int {
    kZRBriefHintNone = 0,
    kZRBriefHintMarketCap = 1, // market capitalisation in the other currencies
    kZRBriefHintPriceToBook = 2,
};

// The blocks whose titles carry an about button.
enum EnZRBriefAboutTarget : int {
    kZRBriefAboutDualCounter = 0,
    kZRBriefAboutAdr = 1,
    kZRBriefAboutAfterHours = 2,
    kZRBriefAboutNight = 3,
};

// One US extended-session block. A visible block is either in price mode
// (placeholderText empty) or in placeholder mode (only title and
// placeholderText set); an invisible one has only its title.
struct ZRUIKIT_EXPORT ZRQuoteBriefSessionSnapshot {
    ZRQuoteBriefSessionSnapshot();
    ZRQuoteBriefSessionSnapshot(const ZRQuoteBriefSessionSnapshot &other);
    ZRQuoteBriefSessionSnapshot(ZRQuoteBriefSessionSnapshot &&other) noexcept;
    ZRQuoteBriefSessionSnapshot &operator=(const ZRQuoteBriefSessionSnapshot &other);
    ZRQuoteBriefSessionSnapshot &operator=(ZRQuoteBriefSessionSnapshot &&other) noexcept;
    ~ZRQuoteBriefSessionSnapshot();

    QString title;
    QString timeText; // "HH:mm" and the zone text, or empty
    QString priceText;
    QString changeText;
    QString changePercentText;
    QString placeholderText;
    QString highText;
    QString lowText;
    QString turnoverText;
    QString volumeText;
    int trend = 0;
    bool visible = false;
};

// A Hong Kong security's ADR compared with its own price.
struct ZRUIKIT_EXPORT ZRQuoteBriefAdrSnapshot {
    ZRQuoteBriefAdrSnapshot();
    ZRQuoteBriefAdrSnapshot(const ZRQuoteBriefAdrSnapshot &other);
    ZRQuoteBriefAdrSnapshot(ZRQuoteBriefAdrSnapshot &&other) noexcept;
    ZRQuoteBriefAdrSnapshot &operator=(const ZRQuoteBriefAdrSnapshot &other);
    ZRQuoteBriefAdrSnapshot &operator=(ZRQuoteBriefAdrSnapshot &&other) noexcept;
    ~ZRQuoteBriefAdrSnapshot();

    QString title;
    QString priceText;
    bool hasPrice = false;
    QString diffTitle;
    QString diffText; // ADR minus the HK price
    QString diffPercentText;
    bool hasDiff = false;
    int trend = 0;
};

// The other counter of a Hong Kong dual-counter pair.
struct ZRUIKIT_EXPORT ZRQuoteBriefDualCounterSnapshot {
    ZRQuoteBriefDualCounterSnapshot();
    ZRQuoteBriefDualCounterSnapshot(const ZRQuoteBriefDualCounterSnapshot &other);
    ZRQuoteBriefDualCounterSnapshot(ZRQuoteBriefDualCounterSnapshot &&other) noexcept;
    ZRQuoteBriefDualCounterSnapshot &operator=(const ZRQuoteBriefDualCounterSnapshot &other);
    ZRQuoteBriefDualCounterSnapshot &operator=(ZRQuoteBriefDualCounterSnapshot &&other) noexcept;
    ~ZRQuoteBriefDualCounterSnapshot();

    QString name;
    QString priceText;
    QString changeText;
    QString changePercentText;
    int trend = 0;
    bool visible = false;
};

// One badge under the price.
struct ZRUIKIT_EXPORT ZRQuoteBriefAttributeSnapshot {
    ZRQuoteBriefAttributeSnapshot();
    ZRQuoteBriefAttributeSnapshot(const ZRQuoteBriefAttributeSnapshot &other);
    ZRQuoteBriefAttributeSnapshot(ZRQuoteBriefAttributeSnapshot &&other) noexcept;
    ZRQuoteBriefAttributeSnapshot &operator=(const ZRQuoteBriefAttributeSnapshot &other);
    ZRQuoteBriefAttributeSnapshot &operator=(ZRQuoteBriefAttributeSnapshot &&other) noexcept;
    ~ZRQuoteBriefAttributeSnapshot();

    QString icon; // SVG file name; empty for a market badge outside the five markets
    QString iconColorToken;
    QString text; // the exchange on the market badge
    QString tooltip;
    bool keepIconColors = false; // draw the icon in its own colours
};

// One metric cell.
struct ZRUIKIT_EXPORT ZRQuoteBriefMetric {
    ZRQuoteBriefMetric();
    ZRQuoteBriefMetric(const ZRQuoteBriefMetric &other);
    ZRQuoteBriefMetric(ZRQuoteBriefMetric &&other) noexcept;
    ZRQuoteBriefMetric &operator=(const ZRQuoteBriefMetric &other);
    ZRQuoteBriefMetric &operator=(ZRQuoteBriefMetric &&other) noexcept;
    ~ZRQuoteBriefMetric();

    QString key; // the quote JSON key
    QString label;
    QString tip; // footnote under the name
    QString valueText;
    EnZRBriefHint hintKind = kZRBriefHintNone;
    bool hintEnabled = false;
    int trend = 0;
};

// The cells of one block of a column, top to bottom.
struct ZRUIKIT_EXPORT ZRQuoteBriefMetricGroup {
    ZRQuoteBriefMetricGroup();
    ZRQuoteBriefMetricGroup(const ZRQuoteBriefMetricGroup &other);
    ZRQuoteBriefMetricGroup(ZRQuoteBriefMetricGroup &&other) noexcept;
    ZRQuoteBriefMetricGroup &operator=(const ZRQuoteBriefMetricGroup &other);
    ZRQuoteBriefMetricGroup &operator=(ZRQuoteBriefMetricGroup &&other) noexcept;
    ~ZRQuoteBriefMetricGroup();

    QList<ZRQuoteBriefMetric> metrics;
};

// At most two blocks; a block without cells is left out.
struct ZRUIKIT_EXPORT ZRQuoteBriefMetricColumn {
    ZRQuoteBriefMetricColumn();
    ZRQuoteBriefMetricColumn(const ZRQuoteBriefMetricColumn &other);
    ZRQuoteBriefMetricColumn(ZRQuoteBriefMetricColumn &&other) noexcept;
    ZRQuoteBriefMetricColumn &operator=(const ZRQuoteBriefMetricColumn &other);
    ZRQuoteBriefMetricColumn &operator=(ZRQuoteBriefMetricColumn &&other) noexcept;
    ~ZRQuoteBriefMetricColumn();

    QList<ZRQuoteBriefMetricGroup> groups;
};

// One watch-list group in the card's group menu.
struct ZRUIKIT_EXPORT ZRQuoteBriefGroup {
    ZRQuoteBriefGroup();
    ZRQuoteBriefGroup(const ZRQuoteBriefGroup &other);
    ZRQuoteBriefGroup(ZRQuoteBriefGroup &&other) noexcept;
    ZRQuoteBriefGroup &operator=(const ZRQuoteBriefGroup &other);
    ZRQuoteBriefGroup &operator=(ZRQuoteBriefGroup &&other) noexcept;
    ~ZRQuoteBriefGroup();

    int id = 0;
    QString name;
    bool checked = false; // the security is in this group
};

// Market capitalisation in one currency; used only inside this library.
struct ZRQuoteBriefMarketCapRow {
    int currency = 0; // 1 HKD, 2 USD, 3 CNY
    QString amountText;
    QString rateText; // empty in the home-currency row
};

struct ZRUIKIT_EXPORT ZRQuoteBriefSnapshot {
    ZRQuoteBriefSnapshot();
    ZRQuoteBriefSnapshot(const ZRQuoteBriefSnapshot &other);
    ZRQuoteBriefSnapshot(ZRQuoteBriefSnapshot &&other) noexcept;
    ZRQuoteBriefSnapshot &operator=(const ZRQuoteBriefSnapshot &other);
    ZRQuoteBriefSnapshot &operator=(ZRQuoteBriefSnapshot &&other) noexcept;
    ~ZRQuoteBriefSnapshot();

    QString title; // "name（symbol）"
    QString priceText;
    QString changeText;
    QString changePercentText;
    bool percentFirst = false; // index or fund: percent before value
    bool showDivider = true;
    QString statusText;
    QString statusDate; // "MM/dd"
    QString statusTime; // "HH:mm:ss" and the zone text
    QString delayText;
    QString footerText; // set by the data provider
    QList<ZRQuoteBriefAttributeSnapshot> attributes;
    QList<ZRQuoteBriefMetricColumn> metricColumns;
    QList<ZRQuoteBriefMarketCapRow> marketCapRows;
    QList<ZRQuoteBriefGroup> groups; // set by the data provider
    ZRQuoteBriefSessionSnapshot afterHours; // pre-market or after-hours
    ZRQuoteBriefSessionSnapshot night;
    ZRQuoteBriefAdrSnapshot adr;
    ZRQuoteBriefDualCounterSnapshot dualCounter;
    int trend = 0;
    bool inWatchList = false;
    bool watchListEnabled = false;
    bool saving = false;
    bool loadFailed = false;
};
