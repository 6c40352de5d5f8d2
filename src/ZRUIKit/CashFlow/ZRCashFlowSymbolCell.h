#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/StdUI/ZRMarketTag.h"

#include <QWidget>

struct ZRCashFlowItem;
class ZRLabel;

// The security cell of a cash-flow row: the market tag (none for a market
// without one) and the code; "--" for a movement without a security. Lets
// the mouse through to the table.
class ZRUIKIT_EXPORT ZRCashFlowSymbolCell : public QWidget
{
    Q_OBJECT
public:
    explicit ZRCashFlowSymbolCell(QWidget *parent = nullptr);
    ~ZRCashFlowSymbolCell() override;

    void setItem(const ZRCashFlowItem &row);
    ZRMarketTag *tag() const { return m_tag; }
    ZRLabel *label() const { return m_label; }

private:
    ZRMarketTag *m_tag = nullptr;
    ZRLabel *m_label = nullptr;
};

// "sh", "sz", "hk" and "us" (any case) have a tag; anything else is kUnknown.
ZRUIKIT_EXPORT ZRMarketTag::Market zrCashFlowMarketTag(const QString &market);

// Lays a trade list's symbol cell out: the market tag (hidden until set)
// before the code in the body style, the mouse let through to the table.
ZRUIKIT_EXPORT void zrLayOutSymbolCell(QWidget *cell, ZRMarketTag *tag, ZRLabel *label);
