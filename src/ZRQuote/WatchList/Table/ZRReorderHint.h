#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QWidget>

// The short message over the watch-list table when a drag cannot reorder:
// a toast-coloured pill that lets the mouse through.
class ZRQUOTE_EXPORT ZRReorderHint : public QWidget
{
    Q_OBJECT
public:
    explicit ZRReorderHint(QWidget *parent);
    ~ZRReorderHint() override;

    void setMessage(const QString &message);
    QString message() const { return m_message; }
    // The message's advance + 20 by the font's height + 12.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_message;
};
