#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QString>
#include <QWidget>

#include <functional>

class ZRMarketTag;

// One row of the security search drop-down, 32 px high: the market tag (none
// for a market without one), the symbol and the name, the keyword drawn
// stronger in both, a rounded hover fill. A left click calls back with the
// full code.
class ZRUIKIT_EXPORT ZROrderSearchResultRow : public QWidget
{
    Q_OBJECT
public:
    ZROrderSearchResultRow(const QString &market, const QString &symbol, const QString &name, const QString &fullCode,
                           std::function<void(const QString &)> onClicked, QWidget *parent = nullptr);
    ~ZROrderSearchResultRow() override;

    // Repaints only when it changed.
    void setKeyword(const QString &keyword);
    QString keyword() const { return m_keyword; }
    QString fullCode() const { return m_fullCode; }
    bool hasTag() const { return m_hasTag; }
    bool isHovered() const { return m_hovered; }
    // Where the symbol and the name are drawn.
    QRect symbolRect() const;
    QRect nameRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_symbol;
    QString m_name;
    QString m_fullCode;
    QString m_keyword;
    std::function<void(const QString &)> m_onClicked;
    ZRMarketTag *m_tag = nullptr;
    bool m_hasTag = false;
    bool m_hovered = false;
};
