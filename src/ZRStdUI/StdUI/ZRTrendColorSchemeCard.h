#pragma once

#include "ZRStdUI/Theme/ZRTrendColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <array>
#include <memory>

class ZRSvgIconRenderer;

// A selectable preview of how rising and falling prices look under one
// trend-colour scheme. A click only reports; the settings page switches the
// scheme and marks the current card.
class ZRSTDUI_EXPORT ZRTrendColorSchemeCard : public QWidget
{
    Q_OBJECT
public:
    explicit ZRTrendColorSchemeCard(EnZRTrendColorScheme scheme, QWidget *parent = nullptr);
    ~ZRTrendColorSchemeCard() override;

    EnZRTrendColorScheme scheme() const;
    bool isSelected() const;
    void setSelected(bool selected);

    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(EnZRTrendColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void loadSparkAssets();
    void paintRow(QPainter &painter, const QRect &row, EnZRTrend trend, int icon);

    EnZRTrendColorScheme m_scheme;
    bool m_selected = false;
    std::array<std::unique_ptr<ZRSvgIconRenderer>, 2> m_legends; // 0 rising, 1 falling
};
