#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

class QScreen;
class ZRSvgWidget;

// A round button with the user's picture, loaded by URL through the image
// manager at the diameter × the screen's pixel ratio, and a default avatar
// icon until a picture is there. Asks again when the window's screen or the
// ratio changes. Only the answer to the latest request is taken.
class ZRSTDUI_EXPORT ZRAvatarButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ZRAvatarButton(QWidget *parent = nullptr);
    ~ZRAvatarButton() override;

    // An empty URL is ignored; the current one too while a picture is shown.
    void setAvatarUrl(const QString &url);
    QString avatarUrl() const;
    void setAvatarPixmap(const QPixmap &pixmap);
    // Back to the default icon: forgets the URL and the picture, and the
    // answer of a load still under way is dropped.
    void clearAvatar();
    QPixmap avatarPixmap() const;
    // Values not above 0 are ignored.
    void setAvatarDiameter(int diameter);
    int avatarDiameter() const;
    void setHoverEffectEnabled(bool on);
    bool hoverEffectEnabled() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void requestAvatar();
    void watchWindow();
    void watchScreen(QScreen *screen);
    void onScreenChanged(QScreen *screen);
    void checkPixelRatio();

    QPixmap m_pixmap;
    QString m_url;
    bool m_hoverEffect = false;
    int m_diameter = 0;
    ZRTokenColor m_hoverColor{QStringLiteral("ct-block-selected")};
    ZRTokenColor m_placeholderColor{QStringLiteral("ct-icon-h2")};
    ZRSvgWidget *m_defaultIcon = nullptr;
    // The request in flight or last made: only its answer is accepted.
    uint64_t m_requestId = 0;
    double m_requestedRatio = 0;
    QPointer<QWidget> m_watchedWindow;
    QPointer<QScreen> m_watchedScreen;
};
