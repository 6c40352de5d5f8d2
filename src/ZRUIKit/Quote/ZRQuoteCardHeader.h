#pragma once

// The one-line header of a quote card: name, last price, change and change
// percentage in trend colours, a US session badge and a collapse button. It
// follows its code through a brief repository of its own.

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class ZRElidedNameTooltip;
class ZRIconButton;
class ZRLabel;
class ZRQuoteBriefRepository;
struct ZRQuoteTick;

class ZRUIKIT_EXPORT ZRQuoteCardHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ZRQuoteCardHeader(QWidget *parent = nullptr);
    ~ZRQuoteCardHeader() override;

    void subscribe(const QString &code);
    void unsubscribe();
    QString currentCode() const { return m_code; }
    void setCollapsed(bool collapsed);

    // Fixed session names, the same in every language.
    static QString sessionBadgeText(int session);

Q_SIGNALS:
    void collapseClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyQuote(const ZRQuoteTick &quote, bool nightTrading);
    void clearValues();
    void setTrend(int trend);
    void updateSessionBadge(const QString &marketStatus, bool nightTrading);
    void updateCompactLayout();
    // At least the size hint's width of a figure label, without laying its text out.
    int figureWidthBound(const ZRLabel *label);
    void updateCollapseTooltip();

    ZRQuoteBriefRepository *m_repository;
    ZRLabel *m_nameLabel;
    ZRLabel *m_priceLabel;
    ZRLabel *m_changeLabel;
    ZRLabel *m_changePercentLabel;
    ZRLabel *m_badgeLabel;
    ZRIconButton *m_collapseButton;
    ZRElidedNameTooltip *m_nameTooltip;
    QString m_code;
    int m_trend = 0;
    struct FigureAdvance
    {
        QFont font;
        int advance;
    };
    QList<FigureAdvance> m_figureAdvances;
};
