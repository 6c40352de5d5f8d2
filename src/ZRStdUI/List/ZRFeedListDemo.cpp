/*
 * Builds a feed of deterministic fake posts and shows it through a recycling list. The demo owns
 * the view, the adapter and the data source. The adapter holds all generated posts but exposes
 * only the first visibleCount of them, which loading more raises page by page and a refresh cuts
 * back to one page. Data source requests sleep on a worker thread and are answered on the GUI
 * thread, where adapter and view are touched. Binding a row measures its content at the given
 * width and fixes its size, so a change of viewport width means that the rows must be reset.
 */
#include "ZRStdUI/List/ZRFeedListDemo.h"

#include "ZRStdUI/List/ZRLinearLayoutManager.h"
#include "ZRStdUI/List/ZRListAdapter.h"
#include "ZRStdUI/List/ZRListDataSource.h"
#include "ZRStdUI/List/ZRListView.h"
#include "ZRStdUI/List/ZRListViewHolder.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QApplication>
#include <QCache>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// generatePost indexes the text tables with fixed moduli (10 names, 8 times, 12 bodies, 6 handles,
// 10 comments), so a table that shrinks without its modulus being changed would be read out of
// range.
const QStringList kNames = {
    QStringLiteral("陳大文"), QStringLiteral("李小龍"), QStringLiteral("張曉明"), QStringLiteral("黃美玲"),
    QStringLiteral("王志強"), QStringLiteral("林嘉欣"), QStringLiteral("周子健"), QStringLiteral("吳家樂"),
    QStringLiteral("鄭思穎"), QStringLiteral("何俊傑"),
};
const QStringList kTimes = {
    QStringLiteral("1分鐘前"), QStringLiteral("5分鐘前"), QStringLiteral("12分鐘前"), QStringLiteral("30分鐘前"),
    QStringLiteral("45分鐘前"), QStringLiteral("1小時前"), QStringLiteral("2小時前"), QStringLiteral("昨天"),
};
const QStringList kBodies = {
    QStringLiteral("$騰訊控股 (00700.HK)$ 今日放量上漲，遊戲版號陸續發放，短線仍看好。"),
    QStringLiteral("恒指今日窄幅上落，成交略為萎縮，觀望氣氛濃厚。"),
    QStringLiteral("$美團 (03690.HK)$ 外賣業務增長放緩，但到店酒旅表現亮眼，估值已回到合理區間。"),
    QStringLiteral("港股通今日淨流入超過五十億，南下資金持續加倉高息股。"),
    QStringLiteral("$匯豐控股 (00005.HK)$ 派息穩定，適合長線收息。"),
    QStringLiteral("科技指數反彈乏力，等待美債息回落再考慮入市。"),
    QStringLiteral("$小米集團 (01810.HK)$ 新車訂單超預期，股價突破前高，成交額創新高。"),
    QStringLiteral("今日沽空比率偏高，留意大市回調風險。"),
    QStringLiteral("$阿里巴巴 (09988.HK)$ 雲業務分拆進展如何？有冇人研究過？"),
    QStringLiteral("內房股又再急跌，政策底未見市場底，小心接刀。"),
    QStringLiteral("$友邦保險 (01299.HK)$ 新業務價值按年增長，內地訪客保單回暖。"),
    QStringLiteral("本週留意美國非農數據，對港股資金流向影響好大。"),
};
// Freely licensed photographs (Unsplash licence) served in fixed sizes.
const QStringList kDefaultImages = {
    QStringLiteral("https://picsum.photos/id/1015/1280/720.jpg"),
    QStringLiteral("https://picsum.photos/id/1016/889/500.jpg"),
    QStringLiteral("https://picsum.photos/id/1018/1920/1080.jpg"),
    QStringLiteral("https://picsum.photos/id/1019/2560/1440.jpg"),
    QStringLiteral("https://picsum.photos/id/1039/1600/900.jpg"),
    QStringLiteral("https://picsum.photos/id/1043/1024/576.jpg"),
};
const QStringList kHandles = {
    QStringLiteral("@港股老手"), QStringLiteral("@收息族"), QStringLiteral("@短炒王"),
    QStringLiteral("@價值投資者"), QStringLiteral("@新手上路"), QStringLiteral("@夜貓交易員"),
};
const QStringList kComments = {
    QStringLiteral("同意！📈"),       QStringLiteral("我已經上車了 🚗"), QStringLiteral("再睇下先"),
    QStringLiteral("估值太高喇 😅"),  QStringLiteral("多謝分享 🙏"),    QStringLiteral("有冇目標價？"),
    QStringLiteral("呢隻我揸咗好耐"), QStringLiteral("小心高位接貨 ⚠️"), QStringLiteral("長線睇好 💪"),
    QStringLiteral("今日已經止賺"),
};

// Guards imageTable(), because the static setImageUrls and imageUrls are not tied to a demo object
// or its thread.
std::mutex g_imageMutex;
// Hands out the table by reference, so the caller must hold g_imageMutex for as long as it uses
// the result.
QStringList &imageTable()
{
    static QStringList table = kDefaultImages;
    return table;
}

// Counts requests across all demos in the process: raised when a worker is about to start, lowered
// when its answer runs on the GUI thread.
std::atomic<int> g_pendingDeliveries{0};

// A feed picture is a photograph of a few hundred KiB; a larger answer is
// not read to its end.
constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;
// Decoded pictures kept for rows bound again, in KiB.
constexpr int kPictureCacheKiB = 32 * 1024;

// Rich labels wrap, which makes their height depend on their width; plain ones stay on one line
// and show markup characters in their text literally. The label belongs to parent.
QLabel *makeLabel(QWidget *parent, const char *token, int pixelSize, bool rich)
{
    auto *label = new QLabel(parent);
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, zrColorOf(token));
    label->setPalette(palette);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    if (rich) {
        label->setWordWrap(true);
        label->setTextFormat(Qt::RichText);
    } else {
        label->setTextFormat(Qt::PlainText);
    }
    return label;
}

// QLabel answers -1 from heightForWidth when its height does not depend on the width, as without
// word wrap; the size hint then stands in.
int heightFor(QLabel *label, int width)
{
    const int h = label->heightForWidth(width);
    return h >= 1 ? h : label->sizeHint().height();
}

class FeedAvatar : public QWidget
{
public:
    explicit FeedAvatar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(36, 36);
    }
    void setLetter(const QString &letter)
    {
        // Rows are rebound often, so an unchanged letter does not cost a repaint.
        if (letter == m_letter)
            return;
        m_letter = letter;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(zrColorOf("ct-text-highlight"));
        // The rectangle is cut by one pixel to the right and below so that the antialiased edge
        // stays within the widget.
        p.drawEllipse(rect().adjusted(0, 0, -1, -1));
        QFont f = font();
        f.setPixelSize(18);
        f.setWeight(QFont::Bold);
        p.setFont(f);
        p.setPen(zrColorOf("ct-text-anti"));
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

class FollowPill : public QWidget
{
public:
    explicit FollowPill(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(64, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor color = zrColorOf("ct-text-highlight");
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        // A radius of 12 is half the widget's height of 24, which gives the pill round ends.
        p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 12, 12);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("+ 關注"));
    }
};

// The pictures of one feed: one access manager for all its rows and the
// decoded pictures of the addresses used last.
class FeedPictures : public QObject
{
public:
    explicit FeedPictures(QObject *parent)
        : QObject(parent)
        , m_cache(kPictureCacheKiB)
    {
        m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    }

    QNetworkReply *get(const QString &url) { return m_network.get(QNetworkRequest(QUrl(url))); }
    // Returns a copy because the cache may delete its own object at a later insert; a miss gives a
    // null pixmap. The lookup also marks the entry as recently used, which delays its eviction.
    QPixmap cached(const QString &url) const
    {
        const QPixmap *pixmap = m_cache.object(url);
        return pixmap ? *pixmap : QPixmap();
    }
    // The cost is the decoded size in KiB, not the download size: 1280 x 720 at 32 bits is 1280 *
    // 720 * 32 / 8 / 1024 = 3600. It is at least 1, so tiny pictures count too. The upper clamp
    // lies one above the capacity, which keeps the value within int while QCache still refuses,
    // and deletes, a picture too large to fit.
    void keep(const QString &url, const QPixmap &pixmap)
    {
        const qint64 kib = qint64(pixmap.width()) * pixmap.height() * pixmap.depth() / 8 / 1024;
        m_cache.insert(url, new QPixmap(pixmap), int(std::clamp<qint64>(kib, 1, kPictureCacheKiB + 1)));
    }

private:
    QNetworkAccessManager m_network;
    QCache<QString, QPixmap> m_cache;
};

// A post's picture, from the feed's cache or downloaded through the feed's
// access manager; rebinding to another address aborts the pending download,
// and only the reply of the current address may set the picture.
class FeedImageView : public QWidget
{
public:
    FeedImageView(FeedPictures *pictures, QWidget *parent)
        : QWidget(parent)
        , m_pictures(pictures)
    {
    }
    ~FeedImageView() override { dropReply(); }

    // Binding the same address again keeps the picture or the running download, so resetting the
    // rows does not restart it. For a new address the old picture is cleared first, so a recycled
    // row never shows the previous post's picture while its own loads.
    void setUrl(const QString &url)
    {
        if (url == m_url)
            return;
        m_url = url;
        m_pixmap = QPixmap();
        m_loading = false;
        dropReply();
        update();
        if (url.isEmpty() || !m_pictures)
            return;
        m_pixmap = m_pictures->cached(url);
        if (!m_pixmap.isNull())
            return;
        m_loading = true;
        QNetworkReply *reply = m_pictures->get(url);
        m_reply = reply;
        // The total is -1 while the server has not announced a length, so the bytes received are
        // checked as well. The abort emits finished, which leads to onFinished with an error and
        // ends the loading state there.
        connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64 total) {
            if (received > kMaxPictureBytes || total > kMaxPictureBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
    }
    bool isLoading() const { return m_loading; }
    bool hasPixmap() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 8, 8);
        p.setClipPath(clip);
        if (m_pixmap.isNull()) {
            // The placeholder serves both a running download and a failed one; m_loading decides
            // between the two texts.
            p.fillRect(rect(), zrColorOf("ct-block-card"));
            p.setPen(zrColorOf("ct-text-h3"));
            p.drawText(rect(), Qt::AlignCenter, m_loading ? QStringLiteral("圖片加載中…") : QStringLiteral("圖片"));
            return;
        }
        // Cover: the centred part of the picture with the widget's aspect ratio.
        const QSizeF source = m_pixmap.size();
        const QSizeF target = size();
        if (target.isEmpty())
            return;
        // The larger ratio fills the widget in both directions and crops the rest. For a 1280 x
        // 720 picture in a 336 x 150 widget the ratios are 0.2625 and about 0.208; 0.2625 wins, so
        // the cut is 1280 wide and about 571 high, starting about 74 pixels from the top.
        const double scale = std::max(target.width() / source.width(), target.height() / source.height());
        const QSizeF cut(target.width() / scale, target.height() / scale);
        const QRectF from(QPointF((source.width() - cut.width()) / 2, (source.height() - cut.height()) / 2), cut);
        p.drawPixmap(QRectF(rect()), m_pixmap, from);
    }

private:
    // Lets go of the current download, if there is one. The member is cleared and the signals are
    // disconnected before the abort, because abort emits finished at once and would otherwise
    // re-enter onFinished, possibly from the destructor.
    void dropReply()
    {
        if (!m_reply)
            return;
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        // A reply that already failed must not be told of another error.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
            reply->abort();
        reply->deleteLater();
    }

    // Runs for success, failure and abort alike. On failure m_pixmap stays null and the final
    // update switches the placeholder text.
    void onFinished(QNetworkReply *reply)
    {
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        m_loading = false;
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError) {
            // Asking for one byte more than the limit tells an answer of exactly the limit, which
            // is accepted, from a longer one, which is dropped undecoded.
            const QByteArray bytes = reply->read(kMaxPictureBytes + 1);
            QPixmap pixmap;
            if (bytes.size() <= kMaxPictureBytes && pixmap.loadFromData(bytes)) {
                m_pixmap = pixmap;
                if (m_pictures)
                    m_pictures->keep(m_url, pixmap);
            }
        }
        update();
    }

    // Guarded because the picture store belongs to the adapter and not to this widget; once it is
    // gone, setUrl and onFinished do without it.
    const QPointer<FeedPictures> m_pictures;
    QString m_url;
    QPixmap m_pixmap;
    bool m_loading = false;
    // Owned by the feed's access manager, which may go first.
    QPointer<QNetworkReply> m_reply;
};

// One row of the feed. Child widgets are created once and reused for every post; bind measures
// them and stores the heights, and layoutItem places them from those stored heights.
class FeedItemView : public QWidget
{
public:
    FeedItemView(FeedPictures *pictures, QWidget *parent)
        : QWidget(parent)
    {
        m_avatar = new FeedAvatar(this);
        m_name = makeLabel(this, "ct-text-h1", 13, false);
        QFont bold = m_name->font();
        bold.setWeight(QFont::Bold);
        m_name->setFont(bold);
        m_time = makeLabel(this, "ct-text-h3", 11, false);
        m_follow = new FollowPill(this);
        m_image = new FeedImageView(pictures, this);
        m_body = makeLabel(this, "ct-text-h1", 13, true);
        m_like = makeLabel(this, "ct-text-h3", 12, false);
        m_commentCount = makeLabel(this, "ct-text-h3", 12, false);
        // Room for the most comments a row shows. They start hidden, and layoutItem shows as many
        // as the bound post needs.
        for (int k = 0; k < 4; ++k) {
            QLabel *label = makeLabel(this, "ct-text-h1", 12, true);
            label->hide();
            m_comments << label;
        }
    }

    // Must overwrite everything left by the previous post, since the row is recycled. The texts
    // are set first because the heights are measured from them, and all heights are stored before
    // setFixedSize, whose resize event may already call layoutItem.
    void bind(const ZRFeedListDemo::FeedPost &post, int width)
    {
        m_avatar->setLetter(post.author.left(1));
        m_name->setText(post.author);
        m_time->setText(post.time);
        m_body->setText(ZRFeedListDemo::bodyToRichText(post.body));
        m_like->setText(QStringLiteral("👍 %1").arg(post.likes));
        m_commentCount->setText(QStringLiteral("💬 %1").arg(post.commentCount));
        m_image->setUrl(post.imageUrl);

        // Widths below 2 become 1, so a row bound before its parent has a width still gets a valid
        // size. The content is 24 narrower, for the margins of 12 on both sides.
        const int d = width >= 2 ? width : 1;
        const int c = d - 24 >= 2 ? d - 24 : 1;
        m_headerHeight = std::max(m_name->sizeHint().height() + m_time->sizeHint().height() + 2, 36);
        m_bodyHeight = heightFor(m_body, c);
        m_footerHeight = std::max(m_like->sizeHint().height(), m_commentCount->sizeHint().height());
        m_shownComments = std::min(int(post.comments.size()), 4);
        m_commentHeights.clear();
        for (int k = 0; k < m_shownComments; ++k) {
            m_comments[k]->setText(ZRFeedListDemo::commentToRichText(post.comments[k]));
            m_commentHeights << heightFor(m_comments[k], c);
        }
        m_imageHeight = post.imageUrl.isEmpty() ? 0 : 150;
        // The sums must match the positions in layoutItem. With header 36, body 34 and footer 16
        // the total is 36 + 34 + 16 + 28 = 114; a picture adds 150 plus a gap of 6, giving 270;
        // two comments of 16 add 2 * 20 + 6, giving 316; the closing 9 makes the row 325 high.
        int total = m_bodyHeight + m_headerHeight + m_footerHeight + 28;
        if (m_imageHeight > 0)
            total += 156;
        if (m_shownComments > 0) {
            for (int h : std::as_const(m_commentHeights))
                total += h + 4;
            total += 6;
        }
        m_fixedSize = QSize(d, total + 9);
        setFixedSize(m_fixedSize);
        // Called directly because setFixedSize sends no resize event when the size stays the same,
        // yet two posts of equal total height can divide it differently.
        layoutItem();
    }

    // Reports the size measured by the last bind; before the first bind the stored size is invalid
    // and the default hint applies.
    QSize sizeHint() const override { return m_fixedSize.isValid() ? m_fixedSize : QWidget::sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        layoutItem();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QWidget::paintEvent(event);
        QPainter p(this);
        p.fillRect(0, height() - 1, width(), 1, zrColorOf("ct-line-list"));
    }

private:
    // Places the children from the heights of the last bind without measuring the wrapped texts
    // again. Changing an offset here calls for the same change to the total in bind, or the
    // content will be cut off or leave a gap.
    void layoutItem()
    {
        const int w = width();
        if (w < 1)
            return;
        const int nameHeight = m_name->sizeHint().height();
        // Leaves room for the avatar on the left and the pill on the right: at width 360 the name
        // spans 56 to 276 and the pill 284 to 348, which keeps 8 between them and 12 at the edge.
        const int side = std::max(w - 140, 1);
        const int inner = std::max(w - 24, 1);
        m_avatar->setGeometry(12, 10, 36, 36);
        m_name->setGeometry(56, 10, side, nameHeight);
        m_time->setGeometry(56, nameHeight + 12, side, m_time->sizeHint().height());
        m_follow->setGeometry(w - 76, 10, 64, 24);
        m_body->setGeometry(12, m_headerHeight + 16, inner, m_bodyHeight);
        const int y = m_headerHeight + m_bodyHeight + 22;
        m_image->setGeometry(12, y, inner, m_imageHeight);
        m_image->setVisible(m_imageHeight >= 1);
        // Without a picture the footer moves up into the picture's place; with one it starts 6
        // below it.
        const int footerY = m_imageHeight >= 1 ? m_headerHeight + m_bodyHeight + m_imageHeight + 28 : y;
        const int likeWidth = m_like->sizeHint().width();
        m_like->setGeometry(12, footerY, likeWidth, m_footerHeight);
        m_commentCount->setGeometry(likeWidth + 28, footerY, m_commentCount->sizeHint().width(), m_footerHeight);
        int commentY = footerY + m_footerHeight + 6;
        for (int k = 0; k < m_comments.size(); ++k) {
            // Labels beyond the bound post's comments are hidden, as they may still hold the text
            // of an earlier post.
            if (k < m_shownComments && k < m_commentHeights.size()) {
                m_comments[k]->setGeometry(12, commentY, inner, m_commentHeights[k]);
                m_comments[k]->show();
                commentY += m_commentHeights[k] + 4;
            } else {
                m_comments[k]->hide();
            }
        }
    }

    FeedAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_time = nullptr;
    FollowPill *m_follow = nullptr;
    FeedImageView *m_image = nullptr;
    QLabel *m_body = nullptr;
    QLabel *m_like = nullptr;
    QLabel *m_commentCount = nullptr;
    QList<QLabel *> m_comments;
    QSize m_fixedSize;
    int m_headerHeight = 0;
    int m_bodyHeight = 0;
    int m_imageHeight = 0;
    int m_footerHeight = 0;
    int m_shownComments = 0;
    QList<int> m_commentHeights;
};

} // namespace

class ZRFeedListDemo::FeedAdapter : public ZRListAdapter
{
public:
    using ZRListAdapter::ZRListAdapter;

    int itemCount() const override { return visibleCount; }
    // All rows share one type, so a holder can be reused for any post, whether or not it has a
    // picture or comments.
    int viewType(int) const override { return 0; }
    ZRListViewHolder *createViewHolder(int viewType, QWidget *parent) override
    {
        auto *holder = new ZRListViewHolder(viewType, parent);
        holder->setItemView(new FeedItemView(pictures, holder));
        return holder;
    }
    void bindViewHolder(ZRListViewHolder *holder, int position) override
    {
        if (position < 0 || position >= visibleCount)
            return;
        // The holder's parent sets the width at which the row is measured; without a parent it is
        // 0, which bind raises to 1.
        if (auto *view = dynamic_cast<FeedItemView *>(holder->itemView()))
            view->bind(posts.at(position), holder->parentWidget() ? holder->parentWidget()->width() : 0);
    }

    // Replaces the posts without telling the view, so the caller has to reset the rows afterwards,
    // as the demo's regenerate does.
    void regenerate(int count)
    {
        posts.clear();
        posts.reserve(count);
        for (int i = 0; i < count; ++i)
            posts.append(ZRFeedListDemo::generatePost(i));
        visibleCount = std::min(count, kPageSize);
    }
    // The count is raised before the view is notified, so that the view can already bind the new
    // positions. With 500 rows visible and 500 added, the insertion is reported from position 500.
    // The caller must keep the sum within posts.size().
    void reveal(int added)
    {
        const int from = visibleCount;
        visibleCount += added;
        notifyItemsInserted(from, added);
    }

    QList<FeedPost> posts;
    int visibleCount = 0;
    // Made after the list view, so its rows go first.
    FeedPictures *const pictures = new FeedPictures(this);
};

class ZRFeedListDemo::FeedDataSource : public ZRListDataSource
{
public:
    enum Task { kRefresh = 0, kLoadMore = 1 };

    explicit FeedDataSource(ZRFeedListDemo *demo)
        : ZRListDataSource(demo)
        , m_demo(demo)
    {
    }

    void refresh() override { runInWorker(kRefresh); }
    void loadMore() override { runInWorker(kLoadMore); }

private:
    // Only the wait runs on the worker. The answer goes to the application
    // object, which lives as long as the GUI thread; the guarded pointer is
    // read there only, where nothing can destroy the data source in between.
    void runInWorker(Task task)
    {
        const QPointer<FeedDataSource> guard(this);
        // The delay is copied here on the calling thread, so the worker never touches the demo.
        const int delayMs = m_demo->m_responseDelayMs;
        // A refresh raises the count before taking its number, which makes every load requested
        // earlier outdated. A load asked for at count 0 that is answered after a refresh has made
        // the count 1 reveals nothing.
        if (task == kRefresh)
            ++m_refreshes;
        const int asked = m_refreshes;
        ++g_pendingDeliveries;
        QThread *thread = QThread::create([guard, task, asked, delayMs] {
            QThread::msleep(ulong(delayMs));
            QMetaObject::invokeMethod(
                qApp,
                [guard, task, asked] {
                    // Lowered before the guard is checked, so the count also returns to zero when
                    // the data source has been destroyed during the wait.
                    --g_pendingDeliveries;
                    if (FeedDataSource *source = guard.data())
                        source->deliver(task, asked);
                },
                Qt::QueuedConnection);
        });
        // The thread has no parent and deletes itself when done, so destroying the demo does not
        // wait for a sleeping worker.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }

    // asked: the refresh count when the request was made.
    void deliver(Task task, int asked)
    {
        FeedAdapter *adapter = m_demo->m_adapter;
        ZRListView *view = m_demo->m_view;
        const int total = int(adapter->posts.size());
        if (task == kRefresh) {
            // A refresh does not generate new posts; it folds the list back to its first page.
            adapter->visibleCount = std::min(total, kPageSize);
            m_demo->resetRows();
            view->finishRefresh();
            return;
        }
        // A page asked for before a refresh belongs to the old list: it only
        // ends the load.
        if (asked == m_refreshes && total > adapter->visibleCount)
            adapter->reveal(std::min(total - adapter->visibleCount, kPageSize));
        // Also tells the view whether more can be loaded. With 1200 posts, loads take the count
        // from 500 to 1000 and then to 1200, where the last page has only 200 rows and the flag
        // turns false.
        view->finishLoadMore(adapter->visibleCount < total);
    }

    ZRFeedListDemo *m_demo;
    int m_refreshes = 0;
};

// The view is created before the adapter because QObject deletes children in the order they were
// added: the rows go while the adapter and its picture store still exist.
ZRFeedListDemo::ZRFeedListDemo(QWidget *parent)
    : QWidget(parent)
{
    setMinimumWidth(280);
    m_view = new ZRListView(this);
    m_adapter = new FeedAdapter(this);
    m_dataSource = new FeedDataSource(this);
    m_view->setAdapter(m_adapter);
    m_view->setDataSource(m_dataSource);
    m_view->setLayoutManager(std::make_unique<ZRLinearLayoutManager>());
    m_view->setPullToRefreshEnabled(true);
    m_view->setLoadMoreEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->viewport()->installEventFilter(this);
}

ZRFeedListDemo::~ZRFeedListDemo() = default;

// The width is recorded before the view is notified, so a resize check during the reset compares
// against the width now being bound.
void ZRFeedListDemo::resetRows()
{
    m_boundWidth = m_view->viewport()->width();
    m_view->notifyDataSetChanged();
}

// Reached from the demo's own resize and from the viewport's; whichever comes second finds the
// width already recorded and does nothing. Height changes alone do not rebind the rows.
void ZRFeedListDemo::resetRowsIfWidthChanged()
{
    if (m_generated && m_view->viewport()->width() != m_boundWidth)
        resetRows();
}

bool ZRFeedListDemo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        resetRowsIfWidthChanged();
    return QWidget::eventFilter(watched, event);
}

void ZRFeedListDemo::regenerate(int count)
{
    m_adapter->regenerate(count);
    m_generated = true;
    resetRows();
}

// Generates at once, even while hidden, and so keeps the first show from generating the default
// count. Counts below 1 become 1.
void ZRFeedListDemo::setPostCount(int count)
{
    regenerate(std::max(count, 1));
}

void ZRFeedListDemo::setPullToRefreshEnabled(bool on)
{
    m_view->setPullToRefreshEnabled(on);
}

void ZRFeedListDemo::setLoadMoreEnabled(bool on)
{
    m_view->setLoadMoreEnabled(on);
}

void ZRFeedListDemo::setResponseDelayMs(int delayMs)
{
    m_responseDelayMs = std::max(0, delayMs);
}

int ZRFeedListDemo::responseDelayMs() const
{
    return m_responseDelayMs;
}

ZRListView *ZRFeedListDemo::listView() const
{
    return m_view;
}

int ZRFeedListDemo::postCount() const
{
    return int(m_adapter->posts.size());
}

int ZRFeedListDemo::visibleCount() const
{
    return m_adapter->visibleCount;
}

// Posts copy their address when generated, so existing ones keep the old addresses until the posts
// are generated again.
void ZRFeedListDemo::setImageUrls(const QStringList &urls)
{
    if (urls.size() != kDefaultImages.size())
        return;
    std::lock_guard lock(g_imageMutex);
    imageTable() = urls;
}

QStringList ZRFeedListDemo::imageUrls()
{
    std::lock_guard lock(g_imageMutex);
    return imageTable();
}

ZRFeedListDemo::FeedPost ZRFeedListDemo::generatePost(int index)
{
    // Scrambles the index so that neighbouring posts differ; the unsigned arithmetic wraps on
    // overflow by definition. Index 0 stays 0 through every step, so post 0 has the first name,
    // time and body, no likes, no picture and four comments.
    quint32 h = quint32(index) * 2654435761u;
    h ^= h >> 13;
    h *= 1540483477u;
    h ^= h >> 15;
    // The comment shifts below reach 3 * 3 + 29 = 38, which would be undefined on a 32-bit value.
    const quint64 wide = h;
    const QStringList images = imageUrls();

    FeedPost post;
    post.author = kNames[int(h % 10)];
    post.time = kTimes[int((h >> 5) % 8)];
    post.body = kBodies[int((h >> 9) % 12)];
    post.likes = int((h >> 13) % 60);
    // Hashes divisible by 5 leave the address empty, which gives the row no picture area.
    if (h % 5 != 0)
        post.imageUrl = images[int((h >> 17) % 6)];
    // Every seventh post, starting with 0, gets the full four comments; the others get 0 to 2.
    post.commentCount = index % 7 != 0 ? int((h >> 19) % 3) : 4;
    for (int k = 0; k < post.commentCount; ++k) {
        post.comments.append({kHandles[int((wide >> (3 * k + 23)) % 6)], kComments[int((wide >> (3 * k + 29)) % 10)]});
    }
    return post;
}

// Scans for pairs of "$" and escapes each piece on its own before adding markup, so a body cannot
// inject tags. "a$b$c" gives a, a styled b and c without the signs; in "a$b" the sign has no
// partner, so it and the rest are kept as they are.
QString ZRFeedListDemo::bodyToRichText(const QString &body)
{
    const QString highlight = zrColorOf("ct-text-highlight").name();
    QString out;
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype open = body.indexOf(QLatin1Char('$'), pos);
        if (open < 0) {
            out += body.mid(pos).toHtmlEscaped();
            break;
        }
        out += body.mid(pos, open - pos).toHtmlEscaped();
        const qsizetype close = body.indexOf(QLatin1Char('$'), open + 1);
        if (close < 0) {
            out += body.mid(open).toHtmlEscaped();
            break;
        }
        // Passing both values to one arg call replaces them in a single pass, so a "%1" inside the
        // text is not taken for a placeholder.
        out += QStringLiteral("<span style=\"color:%1; text-decoration:line-through;\">%2</span>")
                   .arg(highlight, body.mid(open + 1, close - open - 1).toHtmlEscaped());
        pos = close + 1;
    }
    return out;
}

QString ZRFeedListDemo::commentToRichText(const FeedComment &comment)
{
    return QStringLiteral("<span style=\"color:%1;\">%2：</span>%3")
        .arg(zrColorOf("ct-text-h3").name(), comment.author.toHtmlEscaped(), comment.text.toHtmlEscaped());
}

int ZRFeedListDemo::pendingDeliveries()
{
    return g_pendingDeliveries.load();
}

// Puts off generating the default posts until the first show, and skips it when setPostCount has
// already made some.
void ZRFeedListDemo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_generated)
        regenerate(kDefaultPostCount);
}

void ZRFeedListDemo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resetRowsIfWidthChanged();
}
