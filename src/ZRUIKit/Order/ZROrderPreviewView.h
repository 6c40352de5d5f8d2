#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QWidget>

#include <memory>

// The preview of one order, painted by hand, 520 wide: side, account, order
// type, session, price, quantity, validity, total, the estimated fee rows
// with their commission tags, the estimate and a status line. While the
// estimate loads or after it failed, an indicator covers the view (with a
// retry in the failed state). It decides nothing: the order panel fills it.
class ZRUIKIT_EXPORT ZROrderPreviewView : public QWidget
{
    Q_OBJECT
public:
    enum Direction {
        kBuy = 0,
        kSell = 1,
    };
    Q_ENUM(Direction)
    enum EnZRRequestState {
        Content = 0,
        Loading = 1,
        Failed = 2,
    };
    Q_ENUM(EnZRRequestState)

    struct FeeRow
    {
        QString label;
        QString value;
        bool strikeOut = false; // a coupon waives the amount
        QString tag;            // drawn after the value; empty: none
        bool operator==(const FeeRow &other) const = default;
    };

    static constexpr int kWidth = 520;
    static constexpr int kRowHeight = 32;

    explicit ZROrderPreviewView(QWidget *parent = nullptr);
    ~ZROrderPreviewView() override;

    void setIdentityValues(const QString &account, const QString &side, const QString &name, const QString &code);
    void setDirection(Direction direction);
    void setTypeValue(const QString &text);
    void setPriceValue(const QString &text);
    void setQuantityValue(const QString &text);
    void setPeriodValue(const QString &text);
    void setTotalValue(const QString &text);
    void setEstimatedValue(const QString &text);
    // Not empty adds the session row (the view grows by 32).
    void setSessionValue(const QString &text);
    // Shown under the estimate in the Content state (the view grows by 42).
    void setStatusText(const QString &text);
    // Equal rows change nothing.
    void setFeeRows(const QList<FeeRow> &rows);
    void setRequestState(EnZRRequestState state);
    EnZRRequestState requestState() const;
    // The height while loading or failed; 0 keeps the content's height.
    void setLoadingHeightHint(int height);

    QString accountText() const;
    QString sideText() const;
    QString nameText() const;
    QString codeText() const;
    Direction direction() const;
    QString typeValue() const;
    QString priceValue() const;
    QString quantityValue() const;
    QString periodValue() const;
    QString sessionValue() const;
    QString totalValue() const;
    QString estimatedValue() const;
    QString statusText() const;
    QList<FeeRow> feeRows() const;
    int feeRowCount() const;
    // Where the tag of each fee row was painted last (row index per rect).
    QList<QPair<QRect, int>> tagHitAreas() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void retryRequested();
    void feeTagClicked(int row);

protected:
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Private;

    void retranslate();
    void setShownText(QString &field, const QString &text);
    void applyHeight();
    // The row of the tag under the point, or -1.
    int tagAt(const QPoint &point) const;

    std::unique_ptr<Private> d;
};
