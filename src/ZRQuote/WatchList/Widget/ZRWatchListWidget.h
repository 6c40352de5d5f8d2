#pragma once

#include "ZRQuote/WatchList/Table/ZRWatchListViewModel.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>

class QStackedWidget;
class ZRSectionTitle;
class ZRWatchListPage;

// The watch list as the plug-in sees it: a section title over two pages, the
// user's watch list and the recently viewed securities. Configuration goes
// to both pages, data and load states to the page of one feature, and every
// page signal comes out as the widget's own. The recent page is made when
// first asked for, with the configuration given so far.
class ZRQUOTE_EXPORT ZRWatchListWidget : public QWidget
{
    Q_OBJECT
public:
    enum class Feature {
        kWatchList = 0,
        kRecent = 1,
    };
    Q_ENUM(Feature)

    explicit ZRWatchListWidget(QWidget *parent = nullptr);
    ~ZRWatchListWidget() override;

    void setDisplayMode(int mode);
    void setColumnLayout(int layout);
    void setChangeStyle(int style);
    void setActivation(int activation);
    void setConfigKey(const QString &key);
    void setMetrics(const QStringList &keys);
    void clearSelection();
    // Both lists highlight the security shown beside them, or nothing.
    void followSymbol(const QString &symbol);
    void revertGroupToggle(const QString &symbol, int groupId, bool joined);

    void setLoadState(Feature feature, bool loading, bool failed);
    void setGroupList(Feature feature, const QList<ZRWatchListGroupTab> &groups, const QList<bool> &hidden);
    void setViewModel(Feature feature, const ZRWatchListViewModel &model);
    void retranslate();

    Feature currentFeature() const { return m_feature; }
    // The user's watch list draws a sparkline per row.
    bool showsSparklines() const;
    // Makes the recent page on the first call for it.
    ZRWatchListPage *page(Feature feature) const;
    ZRSectionTitle *title() const { return m_title; }

Q_SIGNALS:
    void groupSelected(int groupId);
    void symbolSelected(const QString &symbol);
    void symbolActivated(const QString &symbol);
    void removeRequested(const QString &symbol);
    void groupToggledRequested(const QString &symbol, int groupId, bool joined);
    void pinRequested(const QString &symbol);
    void unpinRequested(const QString &symbol);
    void tradeRequested(const QString &symbol);
    void orderRequested(const QStringList &symbols);
    void sortRequested(int metric, bool ascending);
    void createGroupRequested(const QString &name);
    void renameGroupRequested(int groupId, const QString &name);
    void deleteGroupRequested(int groupId);
    void toggleGroupHiddenRequested(int groupId);
    void groupsReordered(const QList<int> &ids);
    void retryRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The configuration both pages follow, kept for a page made later.
    struct Settings
    {
        std::optional<QString> configKey;
        std::optional<QStringList> metrics;
        std::optional<int> columnLayout;
        std::optional<int> displayMode;
        std::optional<int> changeStyle;
        std::optional<int> activation;
        int titleOffset = 0;
        bool selectionCleared = false;
    };

    template<typename Call>
    void forBoth(Call call);
    ZRWatchListPage *makePage();
    void connectPage(ZRWatchListPage *page);

    Feature m_feature = Feature::kWatchList;
    ZRSectionTitle *m_title;
    QStackedWidget *m_stack;
    ZRWatchListPage *m_watchList = nullptr;
    ZRWatchListPage *m_recent = nullptr;
    Settings m_settings;
};
