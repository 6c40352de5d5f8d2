#pragma once

#include "Keystone/Demo/ZRDemo.h"

#include <QPointer>

class ZRCardFrame;
class ZRMenuPopup;
class ZROrderPanelView;
class ZROrderPanelWidget;
class ZROrderPreviewView;
class ZROrderTicketOrderStrip;

// "--demo=order-ticket": the order ticket on live data in a card frame, as
// the quote page will host it. The window starts the ticket, keeps its form
// in the settings whenever the user changes it and stops it on close. The
// screenshot walk follows hk00700 until its quote and funds are in, opens
// its order-type menu, types a price off the tick until the hint shows, puts
// it back and opens the fee preview until its estimate is in, types "0070"
// then submits it: the unlock popup with its empty-password error, the
// trading password from ZR_TRADE_PASSWORD, the confirmation and the result;
// then modifies the newest open order of the strip below the ticket and asks
// to cancel it; then types "0070" until the drop-down shows, then "AAPL", and
// chooses usAAPL; it neither reads nor overwrites the saved form.
class ZROrderTicketDemo : public ZRDemo
{
public:
    ZROrderTicketDemo();
    ~ZROrderTicketDemo() override;

    QWidget *createWindow(const QStringList &arguments) override;
    QList<State> states() override;

private:
    ZROrderPanelView *form() const;
    QWidget *codeEdit() const;
    void typeCode(const QString &text);
    bool searchRowShown(const QString &fullCode) const;
    // Whether the drop-down shows the row (any row for an empty code) for the typed text.
    bool searchShown(const QString &typed, const QString &fullCode);
    void chooseSearchRow(const QString &fullCode);
    bool quoteAndFundsShown(const QString &code) const;
    static ZRMenuPopup *openMenuUnder(QWidget *anchor);
    // The preview view of the popup beside the ticket while it shows.
    ZROrderPreviewView *shownPreview() const;
    // The window and the preview popup beside it in one picture.
    QImage grabWithPreview() const;
    // The window and a popup (over or beside it) in one picture.
    QImage grabWithPopup(QWidget *popup) const;
    void saveForm() const;
    // The shown popup of the class (and name, when given) on the demo's window.
    template<typename T>
    T *shownPopup(const QString &name = {}) const;
    void addSubmitStates(QList<State> &list);

    QPointer<QWidget> m_window;
    QPointer<ZRCardFrame> m_card;
    QPointer<ZROrderPanelWidget> m_panel;
    QPointer<ZROrderTicketOrderStrip> m_strip;
    bool m_keepsForm = true;
    // The price on the tick before the off-tick state changed it.
    QString m_offTickPrice;
};
