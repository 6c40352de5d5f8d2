#pragma once

#include <QAbstractButton>

class ZRLabel;
class ZRSvgWidget;

// A button or title tab of the independent popup's header: either an SVG icon
// or a text. A static action is a mere label: no hover, pressed or focus look.
class CZRPopupAction : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CZRPopupAction(QWidget *parent = nullptr);
    ~CZRPopupAction() override;

    void setIcon(const QString &name, int iconSize, bool keepColors);
    QString iconName() const { return m_iconName; }
    void setTabText(const QString &text, bool active, bool panelStyle);
    // Width of the tab's text in its label's font.
    int naturalTextWidth() const;
    void setStatic(bool isStatic);
    bool isStatic() const { return m_static; }

    ZRSvgWidget *iconWidget() const { return m_icon; }
    ZRLabel *textLabel() const { return m_label; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyIconName();
    void refreshIconState();
    void placeChildren();

    ZRSvgWidget *m_icon = nullptr;
    ZRLabel *m_label = nullptr;
    QString m_iconName;
    QString m_appliedIconName;
    int m_iconSize = 16;
    bool m_keepIconColors = false;
    bool m_panelStyle = false;
    bool m_static = false;
};
