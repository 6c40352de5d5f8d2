#pragma once

#include "ZRStdUI/StdUI/ZRWindowDragger.h"
#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPoint>
#include <QWidget>

class ZRIconButton;
class ZRLabel;
class ZRSeparator;

// The 36-pixel bar on top of a popup: a centred, elided title, optional back
// and forward buttons, a close button and a bottom line. A left-button drag on
// the bar moves its top-level window. The bar closes nothing itself; it
// reports its buttons by signal.
class ZRSTDUI_EXPORT ZRPopupTitleBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 36;

    explicit ZRPopupTitleBar(QWidget *parent = nullptr);
    ~ZRPopupTitleBar() override;

    void setTitle(const QString &title);
    QString title() const;

    void setNavigationVisible(bool visible);
    bool isNavigationVisible() const;
    void setCloseVisible(bool visible);
    bool isCloseVisible() const;
    void setSeparatorVisible(bool visible);
    bool isSeparatorVisible() const;
    void setNavigationState(bool backEnabled, bool forwardEnabled);

    ZRLabel *titleLabel() const { return m_titleLabel; }
    ZRIconButton *backButton() const { return m_backButton; }
    ZRIconButton *forwardButton() const { return m_forwardButton; }
    ZRIconButton *closeButton() const { return m_closeButton; }
    ZRSeparator *separator() const { return m_separator; }

Q_SIGNALS:
    void closeRequested();
    void backRequested();
    void forwardRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void relayout();

    ZRLabel *m_titleLabel = nullptr;
    QString m_title;
    ZRIconButton *m_backButton = nullptr;
    ZRIconButton *m_forwardButton = nullptr;
    ZRIconButton *m_closeButton = nullptr;
    ZRSeparator *m_separator = nullptr;
    bool m_navigationVisible = true;
    bool m_closeVisible = true;
    bool m_separatorVisible = true;
    ZRTokenColor m_background{QStringLiteral("ct-block-prominent")};
    ZRWindowDragger m_drag;
};
