#pragma once

#include "ZRBizData/Quote/Model/ZROrderbook.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class ZRComboBox;
class ZRQuoteBriefMemoryWatchList;
class ZRQuoteBriefWidget;
class ZRQuoteCardHeader;
class ZROrderbookWidget;
class ZRQuoteTickWidget;
class ZRWatchListRow;
struct ZRQuoteTick;

// The quote panels demo's window: the code chooser and the chart card's
// header above the side panels that follow the chosen code (the brief card;
// the order book over the broker queue; the tick panel), each column as tall
// as its panels, and a column of the small watch-list controls. Each side
// panel is one entry of `Panel`.
class ZRQuotePanelsWindow : public QWidget
{
    Q_OBJECT
public:
    // One side panel: its widget, how it follows a code, and whether it
    // shows what the code's data allow (data came, or the panel hid itself).
    struct Panel
    {
        QWidget *widget = nullptr;
        std::function<void(const QString &code)> follow;
        std::function<bool()> settled;
    };

    // What a session's trades add up to.
    struct SessionTrades;

    explicit ZRQuotePanelsWindow(const QStringList &codes, QWidget *parent = nullptr);
    ~ZRQuotePanelsWindow() override;

    QStringList codes() const { return m_codes; }
    QString currentCode() const { return m_code; }
    void showCode(const QString &code);
    // Every panel settled for the current code.
    bool panelsSettled() const;
    // The US sessions the demo shows whatever the platform's clock says.
    enum class UsSession { Regular, PreMarket, Night };
    // Shows the code in the session. Where the platform's quote shows it,
    // the panels follow the platform; otherwise the demo holds the session:
    // it makes the service's cached quote report the session, as a push
    // would, stamped at the day's last moment so that none of the platform's
    // quotes that day replaces it, and stops the order book's subscription
    // once it shows the session's book. The session blocks show what the
    // session's own trades left: the pre-market quote is added up from the
    // pre-market's trades, the night's is the platform's night quote. The
    // book is the platform's levels moved to the session's last trade, as
    // many as the ladder shows in the session, and the quote's bid-ask ratio
    // is theirs. Until another session is held.
    void holdUsSession(const QString &code, UsSession session);
    // The current code is the held one and its panels show the held session:
    // the quote's session, the brief card's pre-market or night block, the
    // order book's levels of that session and the bid-ask ratio of its levels.
    bool showsHeldUsSession() const;
    // The tick panel lies whole inside the window, as tall as it asks to be.
    bool tickPanelShown() const;
    ZRQuoteTickWidget *tickPanel() const { return m_tickPanel; }
    ZRQuoteBriefWidget *briefCard() const { return m_brief; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *makeControlsColumn();
    void onQuotePush(const std::string &exdata);
    void refreshHiddenNote();
    // Once the held figures are in, injects the held quote's push frames
    // whenever the cached quote lost it, and shows the held book once the
    // cache holds the quote.
    void reportHeldUsSession();
    // The platform does not show the held session: the ladder stops
    // following, the session's trades (pre-market) and the platform's levels
    // are read.
    void startHolding();
    // Reads the held code's pre-market trades page by page into `trades`.
    void readSessionTrades(quint64 generation, const QString &cursor, const std::shared_ptr<SessionTrades> &trades);
    // The levels a side the ladder shows in the held session.
    int heldDepth() const;
    // The held book and ratio (and the pre-market's quote) once their figures are in.
    bool composeHeld(const ZRQuoteTick &quote);
    bool quoteShowsHeld(const ZRQuoteTick &quote) const;
    void showHeldBook();

    QStringList m_codes;
    QString m_code;
    ZRComboBox *m_chooser = nullptr;
    QLabel *m_hiddenNote = nullptr;
    QList<Panel> m_panels;
    ZRQuoteTickWidget *m_tickPanel = nullptr;
    ZROrderbookWidget *m_orderbook = nullptr;
    QString m_heldCode; // empty: no session held
    UsSession m_heldSession = UsSession::Regular;
    bool m_holding = false; // the demo holds the session's figures
    quint64 m_holdGeneration = 0; // answers for an older hold change nothing
    std::shared_ptr<SessionTrades> m_sessionTrades; // the pre-market's, once read
    std::optional<ZROrderbook> m_platformBook; // the platform's levels, once read
    std::optional<ZROrderbook> m_heldBook; // at the session's last trade
    qint64 m_heldRatio = 0; // of the held book, in hundredths of a per cent
    bool m_heldBookShown = false;
    QJsonObject m_heldSessionQuote; // the pre-market's, from its trades
    ZRWatchListRow *m_flashingRow = nullptr;
    quint64 m_quoteSubscriber = 0;
    std::unique_ptr<ZRQuoteBriefMemoryWatchList> m_briefList;
    ZRQuoteBriefWidget *m_brief = nullptr; // the brief card, deleted before its watch list
    ZRQuoteCardHeader *m_header = nullptr;
};
