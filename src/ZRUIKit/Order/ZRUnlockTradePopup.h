#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

class ZRUnlockTradeView;

// The modal popup in which the user types the trading password. The owner
// answers submitted (with password()) and reports errors with setErrorText;
// every close, by any means, ends in closed and clears the password.
class ZRUIKIT_EXPORT ZRUnlockTradePopup : public ZRPopup
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kTitleHeight = 36;

    explicit ZRUnlockTradePopup(QWidget *parent = nullptr);
    ~ZRUnlockTradePopup() override;

    // Resets the form and shows the popup over the host.
    void openFor(QWidget *host);
    QString password() const;
    // Plain text; the popup grows or shrinks with the line.
    void setErrorText(const QString &text);
    void setSubmitting(bool submitting);
    ZRUnlockTradeView *view() const { return m_view; }

Q_SIGNALS:
    void submitted();
    void closed();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void retranslate();
    int panelHeight() const;

    ZRUnlockTradeView *m_view = nullptr;
};
