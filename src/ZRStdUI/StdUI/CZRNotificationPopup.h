#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

class CZRQuestionButton;
class ZRIconButton;
class ZRLabel;

// Tells the outcome of an action and waits for an acknowledgement: status
// icon, heading with a close button, optional message, one confirm button.
// Each close emits exactly one of acknowledged (confirm) or dismissed.
class ZRSTDUI_EXPORT CZRNotificationPopup : public ZRPopup
{
    Q_OBJECT

public:
    enum EnZRNotificationStatus : int {
        kNotificationQuestion = 0,
        kNotificationImportant = 1,
        kNotificationUpdate = 2,
        kNotificationSuccess = 3,
        kNotificationWarn = 4,
    };

    static constexpr int kMessageWidth = 256;
    static constexpr int kHeadingWidth = 226;

    explicit CZRNotificationPopup(QWidget *parent = nullptr);
    ~CZRNotificationPopup() override;

    void openFor(QWidget *host);
    void setHeading(const QString &text);
    void setMessage(const QString &text);
    void setStatus(EnZRNotificationStatus status);

    ZRLabel *headingLabel() const { return m_headingLabel; }
    ZRLabel *messageLabel() const { return m_messageLabel; }
    CZRQuestionButton *confirmButton() const { return m_confirmButton; }

Q_SIGNALS:
    void acknowledged();
    void dismissed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ZRLabel *m_headingLabel = nullptr;
    ZRLabel *m_messageLabel = nullptr;
    CZRQuestionButton *m_confirmButton = nullptr;
    bool m_acknowledged = false;
    bool m_dismissReported = false;
};
