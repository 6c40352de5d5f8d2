#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

struct ZROrder;
class ZRLabel;
class ZRMarketTag;

// The market and code of a history row; the tag only in securities mode and
// for a market that has one ("bj" gets a "BJ" text tag). Lets the mouse
// through, so double clicks reach the table.
class ZRUIKIT_EXPORT ZRHistorySymbolCell : public QWidget
{
    Q_OBJECT
public:
    explicit ZRHistorySymbolCell(QWidget *parent = nullptr);
    ~ZRHistorySymbolCell() override;

    // Nothing for a null row.
    void setOrder(const ZROrder *row, bool showMarket);
    ZRMarketTag *tag() const { return m_tag; }
    ZRLabel *label() const { return m_label; }

private:
    ZRMarketTag *m_tag = nullptr;
    ZRLabel *m_label = nullptr;
};
