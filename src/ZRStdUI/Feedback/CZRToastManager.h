#pragma once

#include "ZRCore/Feedback/ZRFeedbackContext.h"
#include "ZRCore/Feedback/ZRFeedbackRequest.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CZRToast;

// Routes user-feedback requests to the window or panel that raised them and
// shows them one at a time as a toast inside that host. A request names its
// host by key and carries the host's and the login session's generation, so
// that one outliving its window, its panel's visible life or the login is
// dropped instead of shown in the wrong place. Main thread only.
class ZRSTDUI_EXPORT CZRToastManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAgeLimitMs = 9999;
    static constexpr int kQueueLimit = 3;
    static constexpr int kDisplayTimeMs = 3000;
    static constexpr int kSideMargin = 32;
    static constexpr int kTopOffset = 24;

    static CZRToastManager &instance();

    // A top-level window as host; empty for null or a non-window. A default
    // host receives the requests of the application scope.
    QString registerWindow(QWidget *window, bool isDefault = false, QWidget *area = nullptr);
    // Any widget as host.
    QString registerPanel(QWidget *panel, QWidget *area = nullptr);
    void unregisterWindow(QWidget *widget);

    ZRFeedbackContext contextFor(QWidget *widget) const;
    QWidget *windowFor(const ZRFeedbackContext &context) const;

    // True when routed (shown now or queued); false when merged or dropped.
    bool show(const ZRFeedbackRequest &request);
    void clearAll();

    // The toast of a host (null when none); for the host's own layout and tests.
    CZRToast *toastOf(QWidget *host) const;
    // How long a toast stays; kDisplayTimeMs unless a test shortens it.
    void setDisplayTimeMs(int ms);
    int displayTimeMs() const;

    // The text with its place markers (%1 to %99, lowest number first)
    // replaced by the arguments in one pass, so that an argument holding a
    // marker is never substituted again.
    static QString substituteArguments(const QString &text, const QStringList &arguments);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CZRToastManager();
    ~CZRToastManager() override;
    QString registerHost(QWidget *widget, bool isDefault, QWidget *area);

    struct Impl;
    std::unique_ptr<Impl> d;
};
