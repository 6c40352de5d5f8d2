#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QList>
#include <QString>
#include <QWidget>

class ZRCardFrame;
class ZRDownloadQrPopup;
class ZRQuoteBulletinBar;

// The content of the "quote.detail" card: the brief, tick, order-book and
// broker-queue cards stacked for one security, thin dividers between the
// cards that have content, and on top a bulletin about an account matter of
// that security (a quote upgrade in the mobile app, the US quote notice, a
// pending W-8BEN update). While it shows a US security to a user whose US
// notice is pending and the application is active, it asks the business-data
// module (message 25) to keep the user detail fresh. Main thread only.
class ZRQUOTE_EXPORT ZRQuoteDetailPanelWidget : public QWidget
{
    Q_OBJECT
public:
    enum EnBulletin : int { kNoBulletin = 0, kQuoteUpgrade = 1, kUsQuoteNotice = 2, kW8Update = 3 };
    static constexpr int kPreferredWidth = 390;
    static constexpr int kDividerHeight = 17;

    explicit ZRQuoteDetailPanelWidget(QWidget *parent = nullptr);
    ~ZRQuoteDetailPanelWidget() override;

    // Every card follows a non-empty code, then the bulletin is re-evaluated.
    void applyCode(const QString &code);
    // When the panel is visible, tells every card's module it is hidden.
    void notifyCardsHidden();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    int bulletinKind() const { return m_kind; }
    bool isBulletinShown() const { return m_barShown; }
    bool isStatementWatched() const { return m_watchRegistered; }
    QString currentCode() const { return m_code; }
    ZRQuoteBulletinBar *bulletinBar() const { return m_bar; }
    const QList<ZRCardFrame *> &cards() const { return m_cards; }
    // The dividers in order: the one before card i + 1 is divider i.
    const QList<QWidget *> &dividers() const { return m_dividers; }

    // The process-wide download QR popup, null until the first upgrade link.
    static ZRDownloadQrPopup *downloadQrPopup();
    // Whether the current user closed a bulletin of the kind in this process.
    static bool isBulletinDismissed(int kind);

public Q_SLOTS:
    void onBulletinLinkClicked();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Plan
    {
        int height = 0;
        QList<bool> dividerShown;
    };

    Plan layoutPlan() const;
    void relayout();
    void updateBulletin(const QString &code);
    void updateStatementWatch();
    void postStatementWatch(bool add);
    void onBulletinClosed();
    QString firstCardCode() const;

    ZRQuoteBulletinBar *m_bar = nullptr;
    bool m_barShown = false;
    int m_kind = kNoBulletin;
    QString m_code;
    bool m_watchRegistered = false;
    QList<ZRCardFrame *> m_cards;
    QList<bool> m_dividerMayFollow;
    QList<QWidget *> m_dividers;
    QList<bool> m_dividerShown;
    int m_lastHeight = -1;
};
