#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class ZRSkeletonBone;
class ZRSvgWidget;
struct ZRAccountOverviewState;
struct ZRAssetSummary;
struct ZRAssetsDetail;
struct ZRCurrencyAmounts;
struct ZRCurrencyItem;
struct ZRLocalizedText;

// The asset overview card of the trade area: the total assets in a display
// currency, one card per account kind with its figures, a currency picker,
// an eye that masks every amount and three quick actions, all painted. The
// host drives it with start and stop: while started it joins the trade panel
// store's 30 s summary polling and the open-order tracking, and refreshes
// after store invalidations and valuation preference changes (merged over
// 300 ms). A skeleton shows until the first assets detail and summary arrived;
// when both first fetches fail, a retry view. A logout drops every figure, so
// the next user starts from the skeleton. Main thread only.
class ZRUIKIT_EXPORT ZRAccountOverviewWidget : public QWidget
{
    Q_OBJECT

public:
    enum EnCard {
        kUniversal = 0,
        kVirtual = 1,
        kUsPro = 2,
    };
    Q_ENUM(EnCard)

    explicit ZRAccountOverviewWidget(QWidget *parent = nullptr);
    // Stops polling and tracking: both end with the widget.
    ~ZRAccountOverviewWidget() override;

    void start();
    void stop();
    // One pass of currency names (until data arrived), assets detail and summary.
    void refresh();

    // Trimmed and upper-cased; blank or unchanged texts change nothing. Emits nothing.
    void setCurrency(const QString &currency);
    QString currentCurrency() const;
    void setAmountVisible(bool visible);
    bool isAmountVisible() const;

    // What the view shows, for the host's layout and tests.
    bool isLoadingView() const;
    bool isFailureView() const;
    bool isPolling() const;
    bool isCardExpanded(EnCard card) const;
    bool accountOpenState(int card) const;
    int accountTypeCount() const;
    // HKD, USD, CNH, then the assets' cash currencies (upper-cased, de-duplicated).
    QStringList currencyRows() const;
    // The hit areas of the pointer.
    QRect currencyHitRect() const;
    QRect eyeHitRect() const;
    QRect cardExpandHitRect(int card) const;
    QRect cardOpenInAppHitRect(int card) const;
    QRect quickCircleRect(int i) const;
    // The card's frame after the last layout.
    QRect cardRect(int card) const;
    // The total assets as painted: "***" while masked, "--" without a figure.
    QString totalAssetsText() const;
    // The available cash as painted, masked and dashed alike.
    QString availableBalanceText() const;

    // The currency menu's label of a code: the name in the current language
    // (31128 for CNY and CNH) with the code in parentheses; the code alone
    // when there is no name or the name is the code.
    static QString currencyMenuLabel(const QString &code, const ZRLocalizedText &names);
    // The circle flag of a code (upper-cased); empty when there is none.
    static QString circleFlagIcon(const QString &code);
    // The rectangular flag of the currency menu; empty when there is none.
    static QString rectangleFlagIcon(const QString &code);
    // The number of skeleton bones and extra flag icons made so far.
    int bonePoolSize() const;
    int extraFlagPoolSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currencyChanged(const QString &currency);
    void quickActionTriggered(const QString &actionId);
    void openInAppTriggered(ZRAccountOverviewWidget::EnCard card);

protected:
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct MetricItem
    {
        QString label;
        QString value;
        QColor color;
    };

    // Data (fetch, apply, view state).
    void toggleAmountVisible();
    void showCurrencyMenu();
    bool hasSubAccount(bool crypto) const;
    QString defaultAccountId() const;
    QString accountText() const;
    void applyAssetSummary(const ZRAssetSummary &summary);
    void applyAssetsDetail(const ZRAssetsDetail &detail);
    void applyCurrencyItems(bool ok, const std::vector<ZRCurrencyItem> &items);
    void onFirstFetchFailed(bool fromSummary);
    void onRetryRequested();
    void onStoreInvalidated(int kind);
    void onStoreChanged(int kind);
    void onLogout();
    void applyCachedStoreSummary();
    void syncViewState();
    void retranslateFailure();

    // Layout, placement and pointer.
    QFont widgetFont(int pixelSize, int weight) const;
    void recomputeLayout() const;
    void relayoutIcons();
    void relayoutBones();
    void relayoutFailure();
    ZRSkeletonBone *acquireBone(const QRect &rect, int radius);
    ZRSvgWidget *flagAt(int index);
    // The same rectangles from the layout of the running pass (paint or
    // relayout), which has just been computed: no second layout per use.
    QRect currencyHitRectInLayout() const;
    QRect eyeHitRectInLayout() const;
    QRect quickCircleRectInLayout(int i) const;
    int countLabelWidth() const;
    int amountSampleWidth() const;

    // Painting.
    void drawPanelTitle(QPainter &painter) const;
    void drawAccountRow(QPainter &painter) const;
    void drawSummaryRow(QPainter &painter) const;
    void drawCardFrames(QPainter &painter) const;
    void drawAccountCards(QPainter &painter) const;
    void drawEmptyState(QPainter &painter) const;
    int drawMetricRows(QPainter &painter, int y) const;
    int drawCurrencyBlock(QPainter &painter, int y) const;
    int drawQuickActions(QPainter &painter, int y) const;
    int drawMetricCell(QPainter &painter, int x, int y, int width, const MetricItem &item) const;
    QString displayAmount(const ZRCurrencyAmounts &amounts, bool plusSign) const;
    QColor signColor(const QString &text) const;
    QList<MetricItem> standardMetricItems() const;
    QList<MetricItem> compactMetricItems() const;
    MetricItem riskStatusItem(int riskStatus) const;
    std::array<QString, 3> cashRowFor(const QString &code) const;
    QString cardTailSource(int card) const;

    std::unique_ptr<ZRAccountOverviewState> d;
    ZRSvgWidget *m_currencyArrow = nullptr;
    ZRSvgWidget *m_eye = nullptr;
    ZRSvgWidget *m_allAccountsIcon = nullptr;
    std::array<ZRSvgWidget *, 3> m_flags{};
    std::array<ZRSvgWidget *, 3> m_quickIcons{};
    std::array<ZRSvgWidget *, 3> m_cardIcons{};
    ZRSvgWidget *m_expandArrow = nullptr;
    std::array<ZRSvgWidget *, 3> m_openInAppArrows{};
    std::array<bool, 3> m_cardExpanded{};
    bool m_amountVisible = true;
};
