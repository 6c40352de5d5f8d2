#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class ZRComboBox;
class ZRQuoteBriefMemoryWatchList;
class ZRQuoteBriefWidget;
class ZRQuoteCardHeader;
class ZROrderbookWidget;
class ZRQuoteTickWidget;
class ZRWatchListRow;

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
    // Makes the service's cached quote of the code report the session, as a
    // push would; again whenever a push brings the platform's own session
    // back, until another session is held. The session blocks show what the
    // session's own trades left: the pre-market quote is added up from the
    // pre-market's trades, the night's is the platform's night quote.
    void holdUsSession(const QString &code, UsSession session);
    // The current code is the held one and its panels show the held session:
    // the quote's session, the brief card's pre-market or night block, the
    // order book's levels of that session.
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
    // Injects the held session's push frames when the cached quote lost it;
    // once it holds the session, the order book follows the code anew.
    void reportHeldUsSession();
    // Reads the held code's pre-market trades page by page into `trades`,
    // then holds the quote they add up to.
    void readSessionTrades(quint64 generation, const QString &cursor, const std::shared_ptr<SessionTrades> &trades);

    QStringList m_codes;
    QString m_code;
    ZRComboBox *m_chooser = nullptr;
    QLabel *m_hiddenNote = nullptr;
    QList<Panel> m_panels;
    ZRQuoteTickWidget *m_tickPanel = nullptr;
    ZROrderbookWidget *m_orderbook = nullptr;
    QString m_heldCode; // empty: no session held
    UsSession m_heldSession = UsSession::Regular;
    bool m_bookFollowsHeld = false; // the order book followed the code since the cache held the session
    quint64 m_holdGeneration = 0; // answers for an older hold change nothing
    QJsonObject m_heldSessionQuote; // the pre-market's, from its trades
    ZRWatchListRow *m_flashingRow = nullptr;
    quint64 m_quoteSubscriber = 0;
    std::unique_ptr<ZRQuoteBriefMemoryWatchList> m_briefList;
    ZRQuoteBriefWidget *m_brief = nullptr; // the brief card, deleted before its watch list
    ZRQuoteCardHeader *m_header = nullptr;
};
