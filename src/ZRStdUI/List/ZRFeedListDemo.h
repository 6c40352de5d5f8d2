#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class ZRListView;

// Developer demo of the recycling list view under a realistic load: a feed of
// generated posts whose rows differ in height (width, rich text, an optional
// picture, up to four comments), revealed 500 at a time, with refresh and
// load-more answered after a simulated network delay on a worker thread.
class ZRSTDUI_EXPORT ZRFeedListDemo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultResponseDelayMs = 5000;
    static constexpr int kDefaultPostCount = 10000;
    static constexpr int kPageSize = 500;

    struct FeedComment
    {
        QString author;
        QString text;
    };

    struct FeedPost
    {
        QString author;
        QString time;
        QString body;
        QString imageUrl;
        int likes = 0;
        int commentCount = 0;
        QList<FeedComment> comments;
    };

    explicit ZRFeedListDemo(QWidget *parent = nullptr);
    ~ZRFeedListDemo() override;

    void setPostCount(int count);
    void setPullToRefreshEnabled(bool on);
    void setLoadMoreEnabled(bool on);

    // The simulated server's answer time (tests shorten it).
    void setResponseDelayMs(int delayMs);
    int responseDelayMs() const;

    ZRListView *listView() const;
    int postCount() const;
    int visibleCount() const;

    // The six picture addresses posts choose from; tests and offline runs
    // point them at a local host. A table of another size is ignored.
    static void setImageUrls(const QStringList &urls);
    static QStringList imageUrls();
    // Post i, the same for the same index and picture table.
    static FeedPost generatePost(int index);
    // Bodies: text between two "$" struck through in the highlight colour;
    // everything else shown literally.
    static QString bodyToRichText(const QString &body);
    static QString commentToRichText(const FeedComment &comment);
    // Worker requests whose answer has not reached the GUI thread yet.
    static int pendingDeliveries();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Rows are laid out at the list's viewport width, which settles after the
    // demo's own size (when shown, for one): its width changes reset them too.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FeedAdapter;
    class FeedDataSource;

    void regenerate(int count);
    // Binds and measures every row again at the viewport's width.
    void resetRows();
    void resetRowsIfWidthChanged();

    ZRListView *m_view = nullptr;
    FeedAdapter *m_adapter = nullptr;
    FeedDataSource *m_dataSource = nullptr;
    bool m_generated = false;
    int m_boundWidth = -1;
    int m_responseDelayMs = kDefaultResponseDelayMs;
};
