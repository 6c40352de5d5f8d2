#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Trade/Model/ZROrder.h"

#include <QWidget>

#include <functional>
#include <optional>

class ZRSvgWidget;

// The detail cell of a history row: the detail icon while it holds a row; a
// left release inside the cell opens that row's detail. It keeps a copy of
// the row, as every fetch replaces the list's rows.
class ZRUIKIT_EXPORT ZRHistoryActionCell : public QWidget
{
    Q_OBJECT
public:
    using DetailCallback = std::function<void(const ZROrder &)>;

    explicit ZRHistoryActionCell(QWidget *parent = nullptr);
    ~ZRHistoryActionCell() override;

    // Null: no row, no icon.
    void setOrder(const ZROrder *row);
    void setDetailCallback(DetailCallback callback);
    bool hasOrder() const { return m_row.has_value(); }
    ZRSvgWidget *icon() const { return m_icon; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ZRSvgWidget *m_icon = nullptr;
    std::optional<ZROrder> m_row;
    DetailCallback m_callback;
};
