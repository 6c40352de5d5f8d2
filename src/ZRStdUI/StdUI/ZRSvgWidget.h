#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <memory>

// A small square widget that paints one SVG icon, recoloured by a colour
// token or in the file's own colours. Reloads the icon on a change of name,
// token, backdrop or colour mode and on style changes (not during the skin
// clear pass); size, opacity and state only repaint.
class ZRSTDUI_EXPORT ZRSvgWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString iconColorToken READ iconColorToken WRITE setIconColorToken)
    Q_PROPERTY(int iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(double iconOpacity READ iconOpacity WRITE setIconOpacity)
public:
    explicit ZRSvgWidget(QWidget *parent = nullptr);
    ~ZRSvgWidget() override;

    void setSvgName(const QString &name);
    QString svgName() const;
    // An empty token is refused.
    void setIconColorToken(const QString &token);
    QString iconColorToken() const;
    void setIconBackdropColorToken(const QString &token);
    QString iconBackdropColorToken() const;
    // A positive edge length; the widget becomes that square.
    void setIconSize(int size);
    int iconSize() const;
    // Clamped to 0 ... 1.
    void setIconOpacity(double opacity);
    double iconOpacity() const;
    void setIconState(FWidgetState state);
    FWidgetState iconState() const;
    void setPreserveColors(bool on);
    bool preserveColors() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadRenderer();

    QString m_svgName;
    QString m_iconColorToken;
    QString m_backdropColorToken;
    int m_iconSize = 20;
    double m_iconOpacity = 1.0;
    FWidgetState m_iconState = FWidgetState::Normal;
    bool m_preserveColors = false;
    std::unique_ptr<ZRSvgIconRenderer> m_renderer;
    // The renderer of the colour token before the last switch: widgets that flip
    // between two tokens (a hint's variant) swap instead of recolouring the file.
    std::unique_ptr<ZRSvgIconRenderer> m_spareRenderer;
};

// The size class of an icon drawn at an edge length.
ZRSTDUI_EXPORT FSvgIconSize zrSvgSizeClass(int edge);
