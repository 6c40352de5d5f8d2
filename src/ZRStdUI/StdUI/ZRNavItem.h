#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <functional>

class ZRLabel;
class ZRSvgWidget;

// One entry of the navigation rail: an icon with a caption, on a filled and
// edged plate while current, a lighter plate while hovered. Compact, it
// stacks a 20 px icon over a small caption in a 42 px plate.
class ZRSTDUI_EXPORT ZRNavItem : public QWidget
{
    Q_OBJECT
public:
    // Colour tokens by role; an empty member uses the role's default.
    struct ZRNavItemColors
    {
        QString textToken;
        QString activeTextToken;
        QString iconToken;
        QString activeIconToken;
        QString hoverBgToken;
        QString selectedBgToken;
        QString selectedEdgeToken;
        QString iconBackdropToken;
    };

    explicit ZRNavItem(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setIconName(const QString &name);
    QString iconName() const;
    // Shown while selected; empty keeps the normal icon.
    void setActiveIconName(const QString &name);
    QString activeIconName() const;
    void setSelected(bool selected);
    bool isSelected() const;
    void setCompact(bool compact);
    bool isCompact() const;
    // 49 compact, else 37 selected and 36 not.
    int preferredHeight() const;
    // The icon widget's opacity, clamped to 0 ... 1.
    void setIconOpacity(double opacity);
    double iconOpacity() const;
    void setColors(const ZRNavItemColors &colors);
    ZRNavItemColors colors() const;
    void setClickedCallback(std::function<void()> callback);

    ZRSvgWidget *iconWidget() const { return m_icon; }
    ZRLabel *label() const { return m_label; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void applyIconAsset();
    void applyLabelStyle();
    void applyStateTokens();
    QString effectiveIconName() const;
    void updateContent();

    ZRSvgWidget *m_icon = nullptr;
    ZRLabel *m_label = nullptr;
    QString m_iconName;
    QString m_activeIconName;
    QString m_text;
    bool m_selected = false;
    bool m_compact = false;
    bool m_hovered = false;
    ZRNavItemColors m_colors;
    ZRTokenColor m_hoverBg;
    ZRTokenColor m_selectedBg;
    ZRTokenColor m_selectedEdge;
    std::function<void()> m_clicked;
};
