#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZROrder.h"

#include <QList>
#include <QWidget>

#include <array>

class QVBoxLayout;
class ZREmptyState;
class ZRLabel;
class ZRSvgWidget;
struct ZROrderDetailFeeRow;

// The body of the order detail: a securities order with its terms, fills and
// fees, or a wealth order with its amounts. Keeps the last order and fills
// itself again on language and trend-colour changes. Main thread.
class ZRUIKIT_EXPORT ZROrderDetailContent : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 14;

    explicit ZROrderDetailContent(QWidget *parent = nullptr);
    ~ZROrderDetailContent() override;

    void setOrder(const ZROrder &order);
    void setWealthOrder(const ZRAccountOrder &order);
    void refresh();

    bool wealthMode() const { return m_wealth; }
    ZRLabel *title() const { return m_title; }
    QWidget *statusPill() const { return m_statusPill; }
    ZRLabel *statusLabel() const { return m_statusLabel; }
    ZRLabel *keyLabel(int row) const { return m_rows.at(size_t(row)).key; }
    ZRLabel *valueLabel(int row) const { return m_rows.at(size_t(row)).value; }
    QWidget *rowWidget(int row) const { return m_rows.at(size_t(row)).widget; }
    QWidget *sessionSection() const { return m_sessionSection; }
    QWidget *fillsSection() const { return m_fillsSection; }
    const QList<QWidget *> &fillBoxes() const { return m_fillBoxes; }
    QWidget *feeSection() const { return m_feeSection; }
    QWidget *feeGroup() const { return m_feeGroup; }
    ZREmptyState *feeEmptyState() const { return m_feeEmpty; }
    QWidget *feeTotalBox() const { return m_feeTotal; }

protected:
    void changeEvent(QEvent *event) override;

private:
    struct InfoRow
    {
        ZRLabel *key = nullptr;
        unsigned int keyId = 0;
        unsigned int wealthKeyId = 0; // 0: the same key in wealth mode
        QWidget *widget = nullptr;
        ZRLabel *value = nullptr;
    };

    void refreshFills();
    void refreshFees();
    void fillWealth();
    void fillSecurities();

    QVBoxLayout *m_layout = nullptr;
    ZRLabel *m_title = nullptr;
    QWidget *m_statusPill = nullptr;
    ZRSvgWidget *m_statusIcon = nullptr;
    ZRLabel *m_statusLabel = nullptr;
    std::array<InfoRow, kRowCount> m_rows;
    QWidget *m_sessionSection = nullptr;
    QWidget *m_fillsSection = nullptr;
    ZRLabel *m_fillsTitle = nullptr;
    QList<QWidget *> m_fillBoxes;
    QWidget *m_feeSection = nullptr;
    ZRLabel *m_feeTitle = nullptr;
    QWidget *m_feeGroup = nullptr;
    ZREmptyState *m_feeEmpty = nullptr;
    QWidget *m_feeTotal = nullptr;
    ZROrder m_order;
    ZRAccountOrder m_wealthOrder;
    bool m_wealth = false;
    bool m_hasOrder = false;
};

// A detail line: key on the left, value (bold when asked) beside it, 32 px high.
ZRUIKIT_EXPORT QWidget *zrOrderDetailInfoRow(QWidget *parent, unsigned int keyId, bool bold, ZRLabel **key = nullptr,
                                             ZRLabel **value = nullptr);
// A fee line with its tag, struck amount and note.
ZRUIKIT_EXPORT QWidget *zrOrderDetailFeeRowWidget(QWidget *parent, const ZROrderDetailFeeRow &row);
ZRUIKIT_EXPORT int zrOrderDetailFeeRowHeight(const ZROrderDetailFeeRow &row);
// The height of the wrapped note in the 270 px value column.
ZRUIKIT_EXPORT int zrOrderDetailNoteHeight(const QString &text);
// What a securities order adds to the popup's base height: fees, session,
// expiry and fills.
ZRUIKIT_EXPORT int zrOrderDetailExtraHeight(const ZROrder &order);
