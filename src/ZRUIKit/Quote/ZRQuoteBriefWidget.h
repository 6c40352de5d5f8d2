#pragma once

// The brief card of one security in the quote detail side panel. It holds no
// market-data logic: its ZRQuoteBriefDataProvider follows the code and hands
// it snapshots to render. The quote plug-in creates it with its watch-list
// delegate (may be null), calls subscribe, unsubscribe and setExpanded, and
// listens to the signals.

#include "ZRUIKit/Quote/ZRQuoteBriefSnapshot.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class ZRQuoteBriefDataProvider;
class ZRQuoteBriefWatchListDelegate;

class ZRUIKIT_EXPORT ZRQuoteBriefWidget : public QWidget
{
    Q_OBJECT
public:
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

Q_SIGNALS:
    void groupRequested(int id);
    void createGroupRequested(const QString &name);
    void retryRequested();
    void unfavoriteRequested();
    void expandToggledByUser(bool expanded);
    void metricHintClicked(EnZRBriefHint hint);
    void aboutClicked(EnZRBriefAboutTarget target, const QString &title);

private:
    ZRQuoteBriefSnapshot m_snapshot;
    bool m_expanded = true;
    ZRQuoteBriefDataProvider *m_provider = nullptr;
};
