#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

#include <QList>

class CZRQuestionButton;
class ZRCheckBox;
class ZRLabel;
class ZRSvgWidget;

// The standard yes/no question: icon, optional title, message, optional
// don't-remind box, cancel and confirm. The first close ends the question with
// exactly one of confirmed (the confirm button) or cancelled (any other close).
class ZRSTDUI_EXPORT CZRQuestionPopup : public ZRPopup
{
    Q_OBJECT

public:
    enum EnZRQuestionIcon : int {
        kQuestion = 0,
        kWarn = 1,
        kImportant = 2,
    };

    struct ZRQuestionTextSpan
    {
        QString text;
        QString colorToken; // empty: the label's own colour
    };

    // Width of the text column in the 320-pixel panel.
    static constexpr int kTextWidth = 248;

    explicit CZRQuestionPopup(QWidget *parent = nullptr);
    ~CZRQuestionPopup() override;

    // Sizes the parts and shows the popup over the host; the answer comes by signal.
    void openFor(QWidget *host);

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    void setMessageSpans(const QList<ZRQuestionTextSpan> &spans);
    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);
    void setCancelVisible(bool visible);
    void setDontRemindVisible(bool visible);
    void setDontRemindText(const QString &text);
    bool isDontRemindChecked() const;
    void setIcon(EnZRQuestionIcon icon);
    void setWarningIcon(bool warning);
    void setIconVisible(bool visible);

    ZRLabel *titleLabel() const { return m_titleLabel; }
    ZRLabel *messageLabel() const { return m_messageLabel; }
    ZRSvgWidget *icon() const { return m_icon; }
    ZRCheckBox *dontRemindCheckBox() const { return m_dontRemindCheck; }
    CZRQuestionButton *cancelButton() const { return m_cancelButton; }
    CZRQuestionButton *confirmButton() const { return m_confirmButton; }

Q_SIGNALS:
    void confirmed();
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_iconHolder = nullptr;
    ZRSvgWidget *m_icon = nullptr;
    ZRLabel *m_titleLabel = nullptr;
    ZRLabel *m_messageLabel = nullptr;
    QWidget *m_dontRemindRow = nullptr;
    ZRCheckBox *m_dontRemindCheck = nullptr;
    CZRQuestionButton *m_cancelButton = nullptr;
    CZRQuestionButton *m_confirmButton = nullptr;
    bool m_confirmed = false;
    bool m_cancelReported = false;
};
