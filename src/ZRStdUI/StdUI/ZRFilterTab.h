#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// One rounded filter chip: a text in an outlined (secondary) or filled
// (primary) chip of 24 or 28 pixels. Emits clicked on a left press and
// release inside an enabled chip.
class ZRSTDUI_EXPORT ZRFilterTab : public QWidget
{
    Q_OBJECT
public:
    enum class ZRFilterTabSize { k24 = 24, k28 = 28 };
    Q_ENUM(ZRFilterTabSize)
    enum class ZRFilterTabStyle { kSecondary = 0, kPrimary = 1 };
    Q_ENUM(ZRFilterTabStyle)

    explicit ZRFilterTab(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setTabSize(ZRFilterTabSize size);
    ZRFilterTabSize tabSize() const;
    int tabHeight() const;
    void setTabStyle(ZRFilterTabStyle style);
    ZRFilterTabStyle tabStyle() const;
    // 0 = as wide as the text; negative values count as 0.
    void setTabWidth(int width);
    int tabWidth() const;
    void setSelected(bool selected);
    bool isSelected() const;
    // The text as painted, elided at the right to the chip.
    QString paintedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshFontMetrics();
    int contentWidth() const;
    int effectiveWidth() const;
    int cornerRadius() const;
    static int padH();
    QString borderColor() const;
    QString textColor() const;
    QFont textFont(int weight) const;
    int textWeight() const;
    void paintPrimaryBackground(QPainter &painter) const;
    void changed();

    QString m_text;
    ZRFilterTabSize m_tabSize = ZRFilterTabSize::k24;
    ZRFilterTabStyle m_tabStyle = ZRFilterTabStyle::kSecondary;
    int m_fontPixelSize = 12;
    int m_tabWidth = 0;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_pressed = false;
};
