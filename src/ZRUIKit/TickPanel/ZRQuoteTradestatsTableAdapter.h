#pragma once

#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

// Exposes the tick panel's statistics rows to its table and sorts them by
// price in place. The cells carry no values: the renderers paint from the
// same rows.
class ZRUIKIT_EXPORT ZRQuoteTradestatsTableAdapter : public IZRTableAdapter
{
public:
    static constexpr int kColumnCount = 6;

    explicit ZRQuoteTradestatsTableAdapter(QList<ZRQuoteTradestatsRow> *rows);
    ~ZRQuoteTradestatsTableAdapter() override;

    qint64 rowCount() const override;
    int columnCount() const override;
    QVariant cellValue(qint64 row, int column) const override;
    // Column 0 only: by the raw price, stable; any other column is refused.
    bool sort(int column, Qt::SortOrder order) override;
    // The rows as the table lists them; null without a list.
    const QList<ZRQuoteTradestatsRow> *rows() const { return m_rows; }

private:
    QList<ZRQuoteTradestatsRow> *m_rows;
};
