#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRUIKit/List/ZRListFilters.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QWidget>

#include <memory>

struct ZRHistorySegment;
struct ZROrder;
class ZROrderDetailPopup;

// The user's past orders in the position panel: securities orders of up to
// ten years (or since the first trade), or wealth orders while the product
// filter is wealth-only. Filters and searches the loaded rows locally, fits
// its columns until the user resizes one, refreshes 800 ms after the last
// order update while started, opens an order's detail and a security's quote
// page. Main thread.
class ZRUIKIT_EXPORT ZRHistoryOrderWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZRHistoryOrderWidget(QWidget *parent = nullptr);
    ~ZRHistoryOrderWidget() override;

    // Each start fetches again; stop drops what is outstanding.
    void start();
    void stop();

    void setListFilters(const ZRListFilters &filters);
    // Filters the loaded rows only; nothing unless both dates are valid.
    void setDateRange(const QDate &from, const QDate &to);
    void setMinimumContentWidth(int width);
    // Shown in round brackets after the status column's title.
    void setStatusHeaderText(const QString &text);
    // Codes of every loaded row passing the other filters, once per market and code.
    QList<ZRListSearchCandidate> searchCandidates(const QString &keyword) const;
    QList<int> presentStatusCategories() const;

    // {"view": list state of the columns, "widths_user_set": bool}; a state of
    // any shape restores what still applies of it. The column order stays.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);
    int horizontalOffset() const;

    // For the host's tests and demos.
    const ZRHistorySegment &segment() const { return *m_segment; }
    // Opens the detail of the row shown at `viewRow` as its detail icon
    // would; wealth rows have no icon, so demos reach their detail here.
    void showDetailOfRow(int viewRow);

Q_SIGNALS:
    void horizontalOffsetChanged(int offset);
    void viewStateChanged();
    void statusHeaderFilterClicked(const QPoint &globalPosition);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void refreshWealth();
    void fetchFailed(const char *what);
    void requestEarliestDate();
    void fitColumns();
    void syncLoadingState();
    void retranslate();
    QString statusHeaderTitle() const;
    void layoutStatusArrow();
    ZROrderDetailPopup *ensureDetailPopup(int height);
    void presentDetailPopup();
    void showOrderDetail(const ZROrder &row);
    void showOrderDetailNow(const ZROrder &row);
    void showWealthOrderDetail(const ZROrder &row);
    void openQuote(int viewRow);
    void setEmptyText(unsigned int id);
    void serviceNotReady(const char *what);

    std::unique_ptr<ZRHistorySegment> m_segment;
};

// A level-2 (warning) toast with the text, raised in the anchor's window.
ZRUIKIT_EXPORT void zrShowFeedbackToast(QWidget *anchor, unsigned int textId, const QString &dedupe);
