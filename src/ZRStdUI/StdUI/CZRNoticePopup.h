/*
 * Declares a popup whose results all travel through the finished signal: the buttons reach it by
 * finish, other closes by closeEvent, and exec turns it into a return value. Callers fill in the
 * parts first and then call exec, which sizes the panel from them.
 */
#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

class CZRNoticeButton;
class ZRCheckBox;
class ZRIconButton;
class ZRLabel;
class ZRSvgWidget;

// A blocking notice: status icon, heading with a close button, message,
// optional check box, cancel and confirm. exec runs it like a modal dialog and
// returns 0 cancel, 1 confirm, 2 any other close (also when the popup is
// destroyed while exec waits). Default button texts follow the language.
class ZRSTDUI_EXPORT CZRNoticePopup : public ZRPopup
{
    Q_OBJECT

public:
    enum ZRNoticeStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRNoticeStyle)
    Q_PROPERTY(ZRNoticeStyle zrStyle READ zrStyle WRITE setZrStyle)

    enum EnZRNoticeStatus {
        // The numbers are cast to ZRPopupStatus to pick the icon, so they must keep matching that
        // enum.
        kNoticeQuestion = 0,
        kNoticeImportant = 1,
        kNoticeUpdate = 2,
        kNoticeSuccess = 3,
        kNoticeWarn = 4,
    };

    // What the 320-pixel panel leaves beside the icon: 320 - 2 * 16 (margins) - 24 (icon holder) -
    // 8 (gap) = 256.
    static constexpr int kMessageWidth = 256;
    // The message width less the close button and its gap: 256 - 20 - 10 = 226.
    static constexpr int kHeadingWidth = 226;

    explicit CZRNoticePopup(QWidget *parent = nullptr);
    ~CZRNoticePopup() override;

    // If checked is not null it receives the check box state at the time of the answer, or false
    // when no answer came.
    int exec(bool *checked = nullptr);

    void setHeading(const QString &text);
    void setMessage(const QString &text);
    void setStatus(EnZRNoticeStatus status);
    EnZRNoticeStatus status() const { return m_status; }
    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);
    void setCancelVisible(bool visible);
    bool isCancelVisible() const;
    void setCheckVisible(bool visible);
    void setCheckText(const QString &text);
    void setCheckChecked(bool checked);
    bool isCheckChecked() const;
    void setCloseVisible(bool visible);
    void setConfirmStaysOpen(bool staysOpen);
    bool isConfirmStaysOpen() const;
    void setZrStyle(ZRNoticeStyle style);
    ZRNoticeStyle zrStyle() const;

    ZRSvgWidget *statusIcon() const { return m_statusIcon; }
    ZRLabel *headingLabel() const { return m_headingLabel; }
    ZRLabel *messageLabel() const { return m_messageLabel; }
    ZRIconButton *closeButton() const { return m_closeButton; }
    ZRCheckBox *checkBox() const { return m_checkBox; }
    CZRNoticeButton *cancelButton() const { return m_cancelButton; }
    CZRNoticeButton *confirmButton() const { return m_confirmButton; }

Q_SIGNALS:
    void finished(int result);
    // Emitted in place of finished while confirm is set to keep the popup open.
    void confirmClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void applyStatusIcon();
    void updateButtonWidths();
    void retranslate();
    void finish(int result);

    ZRNoticeStyle m_style = kDefault;
    EnZRNoticeStatus m_status = kNoticeQuestion;
    ZRSvgWidget *m_statusIcon = nullptr;
    ZRLabel *m_headingLabel = nullptr;
    ZRLabel *m_messageLabel = nullptr;
    ZRIconButton *m_closeButton = nullptr;
    ZRCheckBox *m_checkBox = nullptr;
    CZRNoticeButton *m_cancelButton = nullptr;
    CZRNoticeButton *m_confirmButton = nullptr;
    // True once a result has been emitted; exec resets it for the next run.
    bool m_finished = false;
    // These two stop retranslate from overwriting a caller's button text.
    bool m_confirmTextSet = false;
    bool m_cancelTextSet = false;
    bool m_cancelVisible = true;
    bool m_confirmStaysOpen = false;
    bool m_checkVisible = false;
};
