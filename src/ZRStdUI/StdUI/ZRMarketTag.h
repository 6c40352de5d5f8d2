#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// The small badge naming a security's market ("HK", "US", "SH" ...) in the
// market's own theme colours.
class ZRSTDUI_EXPORT ZRMarketTag : public QWidget
{
    Q_OBJECT
public:
    enum Market : int {
        kSH = 0,
        kSZ = 1,
        kBD = 2,
        kMF = 3,
        kHK = 4,
        kUS = 5,
        kCC = 6,
        kUnknown = 7,
    };
    Q_ENUM(Market)

    explicit ZRMarketTag(QWidget *parent = nullptr);
    explicit ZRMarketTag(Market market, QWidget *parent = nullptr);

    // Replaces any text given by setText with the market's label.
    void setMarket(Market market);
    Market market() const { return m_market; }
    // Keeps the market's colours.
    void setText(const QString &text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static QString defaultTextFor(Market market);
    QString textColorToken() const;
    QString bgColorToken() const;
    QFont textFont() const;
    void refreshFontMetrics();

    static constexpr int kPaddingH = 3;
    static constexpr int kRadius = 2;
    static constexpr int kTagHeight = 14;

    Market m_market = kHK;
    QString m_text = QStringLiteral("HK");
    int m_fontPx = 8;
    int m_lineHeight = 11;
};
