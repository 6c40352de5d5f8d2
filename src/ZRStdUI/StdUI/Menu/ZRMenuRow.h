#pragma once

#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QSize>
#include <QWidget>

class ZRCheckBox;
class ZRIconButton;
class ZRRadioBox;
class ZRSvgWidget;

// One row of the menu popup: an optional leading icon, check box or tick, the
// text, an optional hint (beside the text or under it) and a trailing arrow
// for rows with a sub-menu. Lays its children out itself, paints a rounded
// hover background and emits activated on a left click released inside.
class ZRSTDUI_EXPORT ZRMenuRow : public QWidget
{
    Q_OBJECT
public:
    enum ZRMenuRowLeading {
        kNone = 0,
        kIcon = 1,
        kCheck = 2,
        kRadio = 3,
    };
    Q_ENUM(ZRMenuRowLeading)

    struct ZRMenuRowStyle
    {
        int height = 32;
        int insetH = 8;
        int slotSize = 16;
        int spacing = 8;
        bool reserveSlot = false;
        bool iconAfterCheck = false;
        bool preserveIconColors = false;
        int iconGap = 8;
        QString hoverBackgroundKey = QStringLiteral("ct-block-selected");
        int hoverRadius = 2;
        QString textColorKey = QStringLiteral("ct-text-h1");
        QString disabledColorKey = QStringLiteral("ct-text-disable");
        double disabledOpacity = 0.5;
        ZRLabel::ZRLabelStyle textStyle = ZRLabel::kBody;
        QString hintColorKey = QStringLiteral("ct-text-h2");
        ZRLabel::ZRLabelStyle hintStyle = ZRLabel::kNsCaption1;
        bool hintBelow = false;
        int lineGap = 2;
        QString iconColorKey = QStringLiteral("ct-icon-h1");
        QString checkIconName;
        ZRLabel::ZRLabelOverflow textOverflow = ZRLabel::kElideRight;
        QString arrowIconName;
        QSize arrowSize{8, 8};
        FIconColorStyle arrowColorStyle = FIconColorStyle::H2;
        double arrowRotation = 0.0;
    };

    explicit ZRMenuRow(QWidget *parent = nullptr);
    ~ZRMenuRow() override;

    // Copied as a whole, without comparison.
    void setRowStyle(const ZRMenuRowStyle &style);
    const ZRMenuRowStyle &rowStyle() const;

    void setLeading(ZRMenuRowLeading leading);
    ZRMenuRowLeading leading() const;
    void setLeadingIconName(const QString &name);
    QString leadingIconName() const;
    void setLeadingChecked(bool checked);
    bool leadingChecked() const;

    void setText(const QString &text);
    QString text() const;
    void setHint(const QString &hint);
    QString hint() const;
    // The arrow shows exactly while it has a name.
    void setArrowIconName(const QString &name);
    bool arrowVisible() const;

    void setRowEnabled(bool enabled);
    bool rowEnabled() const;
    // A disabled row never hovers.
    void setHovered(bool hovered);
    bool isHovered() const;

    // Left edge of the text.
    int contentLeft() const;
    // Width that shows text, hint and arrow without eliding.
    int naturalWidth() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend struct ZRMenuRowPeer; // tests look at the children
    void applyStyle();
    void layoutChildren();
    bool slotShown() const;
    bool secondIconShown() const;
    bool twoLine() const;
    int textAdvance() const;
    int hintAdvance() const;

    ZRMenuRowStyle m_style;
    ZRMenuRowLeading m_leading = kNone;
    QString m_leadingIconName;
    bool m_enabled = true;
    ZRLabel *m_text = nullptr;
    ZRLabel *m_hint = nullptr;
    ZRSvgWidget *m_icon = nullptr;
    ZRCheckBox *m_check = nullptr;
    ZRRadioBox *m_tick = nullptr;
    ZRIconButton *m_arrow = nullptr;
    bool m_hovered = false;
    ZRTokenColor m_hoverColor;
};
