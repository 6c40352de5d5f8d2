#pragma once

#include "ZRStdUI/Theme/ZRTokenColor.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>

class QEventLoop;
class ZRLabel;
class ZRPopupTitleBar;
class ZRSvgWidget;

// The hook for a native frame style (a system shadow around a frameless
// popup). The platforms this client runs on draw none, so it does nothing.
ZRSTDUI_EXPORT void zrApplyPopupFrameStyle(QWidget *widget);

// Caller texts of the standard popups: a backslash followed by n and every
// real line break become the line separator U+2028.
ZRSTDUI_EXPORT QString zrPopupDisplayText(const QString &text);

// The room of a menu, drop-down, tooltip or popup of `size` opened from
// `anchor` (a widget of the window it belongs to) around the screen point
// `reference`: the screen's available area there narrowed to the anchor's
// window along each side the window holds `size`, so that it opens wholly
// inside the window; the whole area along a side the window is too small
// for, when the window does not lie on that screen, or without an anchor.
// Empty without a screen. Menus, the date range card, control descriptions,
// the standard popups and dialogs and the brief card's market-cap panel take
// their room from here; the order ticket's preview keeps to the screen alone.
ZRSTDUI_EXPORT QRect zrPopupArea(const QWidget *anchor, const QPoint &reference, const QSize &size);

// A caller's text as a tooltip that shows it literally, also when it looks
// like markup (tooltips would render that).
ZRSTDUI_EXPORT QString zrPlainToolTip(const QString &text);

// The popups' body font: "Microsoft YaHei" at the pixel size of the font token
// "body" (the base's size when the token is missing), weight 400.
ZRSTDUI_EXPORT QFont zrPopupBodyFont(const QFont &base);

// The heading of the notice and notification popups: "headline2" at weight
// 600 in "ct-text-h1", wrapped, top-left aligned.
ZRSTDUI_EXPORT ZRLabel *zrMakePopupHeading(QWidget *parent, const QString &objectName);

// A popup button's width: its text's advance in its own font plus 24.
ZRSTDUI_EXPORT int zrPopupButtonWidth(const QWidget *button, const QString &text);

// The modal wait of the dialog-like popups: start makes the connections that
// quit the loop (with the loop as their context, so they end with it) and
// shows the popup; the wait also ends when watched is destroyed. False when
// it ended that way.
ZRSTDUI_EXPORT bool zrExecModal(QObject *watched, const std::function<void(QEventLoop &loop)> &start);

// The status icons of the feedback popups, numbered as the notice and
// notification statuses.
enum class ZRPopupStatus {
    kQuestion = 0,
    kImportant = 1,
    kUpdate = 2,
    kSuccess = 3,
    kWarn = 4,
};
// Shows the status's icon in its "ct-notification-*" colour; an unknown
// status shows the question.
ZRSTDUI_EXPORT void zrShowPopupStatusIcon(ZRSvgWidget *icon, ZRPopupStatus status);

// The base of the client's dialog-like popups: a frameless window belonging to
// its host's window, with a title bar over a content area and a one-pixel
// edge ("ct-line-h2") around both. applyLayout fits it to its content inside
// its host's window (where the window holds its minimum panel size) and the
// screen's available area; present shows it.
// Every accepted close deletes the popup at the next turn of the event loop,
// so a popup is used once; it also goes with the host widget that opened it.
class ZRSTDUI_EXPORT ZRPopup : public QWidget
{
    Q_OBJECT

public:
    enum EnZRPositionMode {
        kCenterOnAnchor = 0, // centred on the anchor, on the screen under its centre
        kKeepPosition = 1,   // where the popup is, on its own screen
    };

    static constexpr int kMaxPanelHeight = 900;

    explicit ZRPopup(QWidget *parent = nullptr);
    ~ZRPopup() override;

    void setTitle(const QString &title);
    QString title() const;
    void setCloseVisible(bool visible);
    void setNavigationVisible(bool visible);
    void setNavigationState(bool backEnabled, bool forwardEnabled);
    void setSeparatorVisible(bool visible);
    void setTitleBarVisible(bool visible);
    bool isTitleBarVisible() const;

    ZRPopupTitleBar *titleBar() const;
    QWidget *contentArea() const;
    QWidget *contentWidget() const;
    // The old content widget is handed back to the caller with no parent.
    void setContentWidget(QWidget *widget);

    // Non-positive components leave their value unchanged.
    void setMinimumPanelSize(const QSize &size);
    QSize minimumPanelSize() const;

    // width and height: pixels (> 0) or -1 for what the content asks.
    void applyLayout(QWidget *anchor, int width, int height);
    void applyLayout(QWidget *anchor, int width, int height, EnZRPositionMode mode);
    void present();
    // Does nothing: the constructor already made the popup a window of its host's window.
    void attachToHostWindow(QWidget *host);

Q_SIGNALS:
    void backRequested();
    void forwardRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static int resolveAxisSize(const char *name, int requested, int minimum, int hint);

    int m_minimumPanelWidth = 360;
    int m_minimumPanelHeight = 280;
    ZRPopupTitleBar *m_titleBar = nullptr;
    QWidget *m_contentArea = nullptr;
    QWidget *m_contentWidget = nullptr;
    QWidget *m_edge = nullptr;
    bool m_titleBarVisible = true;
    ZRTokenColor m_background{QStringLiteral("ct-block-prominent")};
};
