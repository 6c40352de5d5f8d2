#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include <QList>
#include <QWidget>

#include <utility>

class ZRLabel;

// The body of the cash-flow detail: the movement's title and amount, then
// its type, direction and currency, then its serial number, time and remark.
// Follows language changes.
class ZRUIKIT_EXPORT ZRCashFlowDetailContent : public QWidget
{
    Q_OBJECT
public:
    explicit ZRCashFlowDetailContent(QWidget *parent = nullptr);
    ~ZRCashFlowDetailContent() override;

    void setItem(const ZRCashFlowItem &row);
    // The labels' texts again, then the held movement's values.
    void refresh();

    // For tests: the title, the amount line and the six row values in order.
    QString titleText() const;
    QString amountLabelText() const;
    QString amountText() const;
    QStringList rowValueTexts() const;
    QStringList rowLabelTexts() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *addRow(QWidget *section, unsigned int labelId, bool bold);

    ZRLabel *m_title = nullptr;
    ZRLabel *m_amountLabel = nullptr;
    ZRLabel *m_amountValue = nullptr;
    QList<ZRLabel *> m_rowValues;
    QList<std::pair<ZRLabel *, unsigned int>> m_rowLabels;
    ZRCashFlowItem m_item;
    bool m_hasItem = false;
};
