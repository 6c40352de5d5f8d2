#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

class ZRSvgWidget;

// The wide call-to-action button of the order entry: a filled 260 × 40
// shape with rounded corners, a centred text and an optional icon before it.
// A left release inside counts as a click.
class ZRSTDUI_EXPORT ZRSlantActionButton : public QWidget
{
    Q_OBJECT
public:
    explicit ZRSlantActionButton(QWidget *parent = nullptr);
    ~ZRSlantActionButton() override;

    void setText(const QString &text);
    QString text() const;
    // Empty tokens are refused.
    void setFillToken(const QString &token);
    QString fillToken() const;
    void setTextColorToken(const QString &token);
    void setIconColorToken(const QString &token);
    // Empty hides the icon.
    void setIconName(const QString &name);
    // Null without an icon.
    QRect iconRect() const;
    int textLeft() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;
    int contentLeft() const;
    bool hasIcon() const;
    QColor fillColor() const;
    void relayout();

    QString m_text;
    QString m_fillToken = QStringLiteral("ct-text-highlight");
    QString m_textColorToken = QStringLiteral("ct-text-anti");
    QString m_iconColorToken = QStringLiteral("ct-icon-anti");
    bool m_hasIcon = false;
    ZRSvgWidget *m_icon = nullptr;
};
