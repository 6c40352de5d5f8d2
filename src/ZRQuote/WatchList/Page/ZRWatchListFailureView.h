#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QWidget>

class ZREmptyState;

// The no-network illustration with a retry button that covers the watch-list
// page after a failed load; it keeps the mouse from the table underneath.
class ZRQUOTE_EXPORT ZRWatchListFailureView : public QWidget
{
    Q_OBJECT
public:
    explicit ZRWatchListFailureView(QWidget *parent = nullptr);
    ~ZRWatchListFailureView() override;

    void retranslate();
    ZREmptyState *emptyState() const { return m_state; }

Q_SIGNALS:
    void retryRequested();

protected:
    bool event(QEvent *event) override;

private:
    ZREmptyState *m_state;
};
