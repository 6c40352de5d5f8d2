#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractButton>
#include <QSizePolicy>

// An on/off toggle painted as a pill with a round knob, in the default look
// (flips on a left press) or the settings look (flips on a left release
// inside after a press inside; fades when disabled). Keeps its own flag and
// announces changes by the user through toggled; setChecked is silent.
class ZRSTDUI_EXPORT ZRSwitch : public QAbstractButton
{
    Q_OBJECT
public:
    enum ZRSwitchStyle {
        kDefault = 0,
        kSettings = 1,
    };
    Q_ENUM(ZRSwitchStyle)
    Q_PROPERTY(ZRSwitchStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)

    explicit ZRSwitch(QWidget *parent = nullptr);
    ~ZRSwitch() override;

    void setZrStyle(ZRSwitchStyle style);
    ZRSwitchStyle zrStyle() const;
    QString zrStyleName() const;
    void setChecked(bool on);
    bool isChecked() const;
    // The settings look's pressed state.
    bool isPressedInside() const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyStyleMetrics();
    void applyColors();
    void paintLegacy(QPainter &painter);
    void paintSettings(QPainter &painter);

    ZRSwitchStyle m_style = kDefault;
    ZRTokenColor m_onColor;
    ZRTokenColor m_offColor;
    ZRTokenColor m_knobColor;
    ZRTokenColor m_settingsOnColor;
    ZRTokenColor m_settingsOffColor;
    ZRTokenColor m_settingsKnobColor;
    ZRTokenColor m_settingsPressedColor;
    QSizePolicy m_savedPolicy;
    bool m_on = false;
    bool m_pressed = false;
    // The left button went down inside and is still held.
    bool m_tracking = false;
};
