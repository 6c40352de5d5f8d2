#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractButton>
#include <QMargins>
#include <QPointer>

class QTimer;
class ZRBadge;
class ZRFunctionTooltip;

// A button that shows one recoloured SVG icon (a second one while checked),
// an optional hover and pressed background, a badge and a function tooltip
// that opens after the mouse rests on it for 300 ms.
class ZRSTDUI_EXPORT ZRIconButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString svgIconName READ svgIconName WRITE setSvgIconName)
    Q_PROPERTY(int iconColorStyle READ iconColorStyleValue WRITE setIconColorStyleValue)
    Q_PROPERTY(double iconOpacity READ iconOpacity WRITE setIconOpacity)
    Q_PROPERTY(QString badgeText READ badgeText WRITE setBadgeText)
public:
    explicit ZRIconButton(QWidget *parent = nullptr);
    ZRIconButton(const QString &iconName, FIconColorStyle style, QWidget *parent = nullptr);
    // Deletes the badge, which belongs to its host.
    ~ZRIconButton() override;

    void setSvgIconName(const QString &name);
    QString svgIconName() const;
    void setIconColorStyle(FIconColorStyle style);
    FIconColorStyle iconColorStyle() const;
    void setCheckedSvgIconName(const QString &name);
    void setCheckedIconColorStyle(FIconColorStyle style);
    void setIconMargins(int margin);
    void setIconMargins(int left, int top, int right, int bottom);
    // Clamped to 0 ... 1.
    void setIconOpacity(double opacity);
    double iconOpacity() const;
    void setRotate(double degrees);
    double rotate() const;
    void setMirrored(bool mirrored);
    bool isMirrored() const;
    void setHoverBackground(bool on);
    bool hasHoverBackground() const;
    void setBadgeText(const QString &text);
    QString badgeText() const;
    // Parent of a badge created afterwards; default the button's parent.
    void setBadgeHost(QWidget *host);
    void setFunctionTooltipText(const QString &text);
    QString functionTooltipText() const;

    // The live badge and tooltip, null when there is none.
    ZRBadge *badge() const;
    ZRFunctionTooltip *functionTooltip() const;

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int iconColorStyleValue() const;
    void setIconColorStyleValue(int style);
    QRect iconRect() const;
    static void loadIcon(ZRSvgIconRenderer &renderer, const QString &name, FIconColorStyle style);
    void syncBadge();
    void showFunctionTooltip();
    void stopFunctionTooltip();

    ZRSvgIconRenderer m_icon;
    ZRSvgIconRenderer m_checkedIcon;
    QString m_svgIconName;
    QString m_badgeText;
    QPointer<ZRBadge> m_badge;
    // Guarded: a host destroyed before the next badge is created is not used.
    QPointer<QWidget> m_badgeHost;
    QString m_checkedSvgIconName;
    FIconColorStyle m_iconColorStyle = FIconColorStyle::H1;
    FIconColorStyle m_checkedIconColorStyle = FIconColorStyle::H1;
    QMargins m_iconMargins;
    double m_rotate = 0;
    double m_iconOpacity = 1.0;
    bool m_mirrored = false;
    bool m_hoverBackground = false;
    QString m_functionTooltipText;
    ZRFunctionTooltip *m_functionTooltip = nullptr;
    QTimer *m_hoverTimer = nullptr;
};
