#pragma once

// The brief card of one security in the quote detail side panel. It holds no
// market-data logic: its ZRQuoteBriefDataProvider follows the code and hands
// it snapshots to render. The quote plug-in creates it with its watch-list
// delegate (may be null), calls subscribe, unsubscribe and setExpanded, and
// listens to the signals.
//
// The widget tree is built in the constructor, except the metric cells and
// their hint buttons: a cell is made the first time a snapshot has a metric
// for it, a hint button the first time its metric has a hint, and both are
// kept. A snapshot otherwise only sets texts, colour tokens, icons and
// visibility. The group menu and the market-value popup are made when first
// opened.

#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/Quote/ZRQuoteBriefViews.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QTimer;
class ZRFunctionTooltip;
class ZRMenuPopup;
class ZRQuoteBriefDataProvider;
class ZRQuoteBriefMarketCapPopup;
class ZRQuoteBriefWatchListDelegate;
class ZRSeparator;

class ZRUIKIT_EXPORT ZRQuoteBriefWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCardWidth = 390;
    static constexpr int kMetricColumnWidth = 86;
    // The most metrics one group of a column shows.
    static constexpr int kMetricCellsPerGroup = 8;
    static constexpr int kTooltipDelayMs = 100;

    explicit ZRQuoteBriefWidget(ZRQuoteBriefWatchListDelegate *delegate, QWidget *parent = nullptr);
    ~ZRQuoteBriefWidget() override;

    // Called by the provider with each new snapshot.
    void setSnapshot(const ZRQuoteBriefSnapshot &snapshot);
    const ZRQuoteBriefSnapshot &snapshot() const { return m_snapshot; }

    void subscribe(const QString &code);
    void unsubscribe();
    QString currentCode() const;

    // All metric groups (true) or the first group of each column.
    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // Asks for a new group's name in a modal dialog; an accepted, non-blank
    // name is reported by createGroupRequested. For the host's own menus: no
    // control of the card calls it.
    void createGroup();

    bool eventFilter(QObject *watched, QEvent *event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void groupRequested(int id);
    void createGroupRequested(const QString &name);
    void retryRequested();
    void unfavoriteRequested();
    void expandToggledByUser(bool expanded);
    void metricHintClicked(EnZRBriefHint hint);
    void aboutClicked(EnZRBriefAboutTarget target, const QString &title);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    template <typename T>
    T *own(T *object)
    {
        m_owned.emplace_back(object);
        return object;
    }

    // Construction
    void build();
    void buildTitle(QWidget *body);
    void buildQuote(QWidget *body);
    void buildMetrics(QWidget *body);
    void buildRelations(QWidget *body);
    void buildSessions(QWidget *body);
    void buildSessionBlock(QWidget *body, ZRBriefSessionView &view, EnZRBriefAboutTarget target,
                           const QString &toggleName);
    void buildFooter(QWidget *body);
    QWidget *buildTradeRow(QWidget *parent);
    QPushButton *makeAboutButton(QWidget *parent, EnZRBriefAboutTarget target);
    ZRLabel *makeLabel(QWidget *parent, int style, const char *colorToken, bool numeric);
    QWidget *makeRow(QWidget *parent, QBoxLayout *layout, const char *objectName);
    // The group's cell at index, made with those before it when missing.
    ZRBriefMetricCellView &metricCell(ZRBriefMetricGroupView &group, qsizetype index);
    QPushButton *metricHintButton(ZRBriefMetricCellView &cell);
    int metricColumnCount() const;

    // Layout
    void layoutMetricColumns();
    void layoutAttributes();
    void remeasureContent();
    void auditContentWidth();

    // Refresh
    void refresh();
    void refreshAttributes();
    void refreshMetrics();
    void refreshRelations();
    void refreshSessions();
    void refreshSession(const ZRQuoteBriefSessionSnapshot &session, ZRBriefSessionView &view, bool open);
    void applyChangeOrder(bool percentFirst);

    // Interactions
    void installTooltip(QWidget *widget);
    bool handleTooltipEvent(QWidget *target, QEvent *event);
    void showTooltipFor(QWidget *target);
    void dismissTooltip();
    QWidget *tooltipTargetUnderCursor() const;
    void toggleExpanded();
    void showGroups();
    void syncGroupMenu();
    void onMetricHint(QPushButton *button);
    void toggleMarketCap(QWidget *anchor);
    QString aboutTitle(EnZRBriefAboutTarget target) const;

    ZRQuoteBriefSnapshot m_snapshot;
    bool m_expanded = true;
    bool m_afterHoursExpanded = true;
    bool m_nightExpanded = false;
    bool m_widthOverflow = false;

    // Deleted last to first before QWidget deletes the remaining children.
    std::vector<QPointer<QObject>> m_owned;

    QPointer<QWidget> m_tooltipTarget;
    QList<QWidget *> m_tooltipTargets;
    QPointer<ZRMenuPopup> m_groupMenu;
    QPointer<ZRQuoteBriefMarketCapPopup> m_marketCapPopup;
    ZRQuoteBriefDataProvider *m_provider = nullptr;

    QWidget *m_body = nullptr;
    ZRLabel *m_nameLabel = nullptr;
    QPushButton *m_favoriteButton = nullptr;
    ZRSvgWidget *m_favoriteIcon = nullptr;
    ZRLabel *m_priceLabel = nullptr;
    QHBoxLayout *m_changeRowLayout = nullptr;
    ZRLabel *m_changeLabel = nullptr;
    ZRLabel *m_percentLabel = nullptr;
    ZRLabel *m_tradeState = nullptr;
    ZRLabel *m_tradeDate = nullptr;
    ZRLabel *m_tradeClock = nullptr;
    ZRLabel *m_tradeDelay = nullptr;
    QWidget *m_attributes = nullptr;
    QList<QWidget *> m_chips;
    QList<ZRSvgWidget *> m_chipIcons;
    QList<ZRLabel *> m_chipLabels;
    QWidget *m_metrics = nullptr;
    QWidget *m_metricColumnsRow = nullptr;
    QHBoxLayout *m_metricColumnsLayout = nullptr;
    QList<ZRBriefMetricColumnView> m_columns;
    QPushButton *m_expandButton = nullptr;
    ZRSvgWidget *m_expandIcon = nullptr;
    ZRLabel *m_expandLabel = nullptr;
    QWidget *m_separatorRow = nullptr;
    QWidget *m_adrRow = nullptr;
    ZRLabel *m_adrName = nullptr;
    QPushButton *m_adrAbout = nullptr;
    ZRLabel *m_adrValue = nullptr;
    QWidget *m_adrRelative = nullptr;
    QList<ZRLabel *> m_adrRelativeLabels;
    QWidget *m_dualRow = nullptr;
    ZRLabel *m_dualName = nullptr;
    QPushButton *m_dualAbout = nullptr;
    QList<ZRLabel *> m_dualValues;
    ZRBriefSessionView m_afterHoursView;
    ZRBriefSessionView m_nightView;
    QWidget *m_divider = nullptr;
    ZRLabel *m_footerLabel = nullptr;
    QPushButton *m_retryButton = nullptr;

    ZRFunctionTooltip *m_tooltip = nullptr;
    QTimer *m_tooltipTimer = nullptr;
};
