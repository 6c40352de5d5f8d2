#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <memory>

class QPainter;

// The order as the user confirms it, painted by hand, 520 wide: security,
// a direction box (side, order type, session, price, quantity), validity,
// account and total, a skip-notice box and the cancel and confirm buttons.
// 379 high, 411 when a session is shown. It reports the choice and decides
// nothing; while submitting it ignores clicks and greys its buttons.
class ZRUIKIT_EXPORT ZROrderConfirmView : public QWidget
{
    Q_OBJECT
public:
    enum Direction {
        kBuy = 0,
        kSell = 1,
    };
    Q_ENUM(Direction)

    static constexpr int kWidth = 520;
    static constexpr int kHeight = 379;
    static constexpr int kSessionRowHeight = 32;

    explicit ZROrderConfirmView(QWidget *parent = nullptr);
    ~ZROrderConfirmView() override;

    void setSecurityText(const QString &text);
    void setAccountValue(const QString &text);
    void setTypeValue(const QString &text);
    void setPriceValue(const QString &text);
    void setQuantityValue(const QString &text);
    void setPeriodValue(const QString &text);
    void setTotalValue(const QString &text);
    void setDirection(Direction direction);
    // Not empty adds the session row (the view grows by 32).
    void setSessionValue(const QString &text);
    QString securityText() const;
    QString accountValue() const;
    QString typeValue() const;
    QString priceValue() const;
    QString quantityValue() const;
    QString periodValue() const;
    QString sessionValue() const;
    QString totalValue() const;
    Direction direction() const;

    // Sets the box without skipNoticeToggled.
    void setSkipNotice(bool skip);
    bool skipNotice() const;
    void setSubmitting(bool submitting);
    bool isSubmitting() const;

    QRect confirmButtonRect() const;
    QRect cancelButtonRect() const;
    QRect checkBoxRect() const;
    int checkTextLeft() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void confirmed();
    void cancelled();
    void skipNoticeToggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Private;

    void retranslate();
    void relayout();
    // Drops the painted picture and schedules a paint: every change of what is shown goes through here.
    void repaintContent();
    void paintContent(QPainter &painter);
    int buttonWidth() const;
    int measureButtonWidth() const;
    int sessionShift() const;
    void setShownText(QString &field, const QString &text);

    std::unique_ptr<Private> d;
};
