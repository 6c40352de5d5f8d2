#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRCardFrame;

// "--demo=quote-detail": the quote page's detail column, the "quote.detail"
// card as the quote plug-in registers it (brief, ticks, order book, broker
// queue and the bulletin bar) over the logged-in services, 390 px wide in a
// framed card. The screenshot walk shows each code of "--demo-codes="
// (hk00700, usAAPL and sh600519 by default) once its cards hold data. The
// bulletin follows the demo account's profile: with the platform option
// "--demo-bulletin=w8" every code shows the W-8BEN bulletin, "hk" the quote
// upgrade on hk00700 (a further state opens its QR popup), "us" the US
// quote notice on usAAPL.
class ZRQuoteDetailDemo : public ZRDemo
{
public:
    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    QPointer<QWidget> m_window;
    QPointer<ZRCardFrame> m_card;
    QStringList m_codes;
};
