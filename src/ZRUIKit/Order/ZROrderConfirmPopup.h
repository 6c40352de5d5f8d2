#pragma once

#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRUIKit/ZRUIKitGlobal.h"

class ZROrderConfirmView;

// The modal order confirmation. The owner fills view(), opens it with
// openFor and sends the order on confirmed; the popup then shows the
// submitting state and refuses to close until the owner calls finish. Any
// other close before that reports cancelled, once.
class ZRUIKIT_EXPORT ZROrderConfirmPopup : public ZRPopup
{
    Q_OBJECT
public:
    explicit ZROrderConfirmPopup(QWidget *parent = nullptr);
    ~ZROrderConfirmPopup() override;

    void openFor(QWidget *anchor);
    ZROrderConfirmView *view() const { return m_view; }
    // The submission has ended: closes without cancelled.
    void finish();

Q_SIGNALS:
    void confirmed();
    void cancelled();
    void skipNoticeToggled(bool checked);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    ZROrderConfirmView *m_view = nullptr;
    bool m_finished = false;
    bool m_cancelReported = false;
};
