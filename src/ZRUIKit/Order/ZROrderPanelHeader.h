#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <memory>

class ZRIconButton;

// The bar above the order form: the panel title, the trade lock button and
// the trade settings button. The owner sets the lock state and answers
// lockClicked; the settings button posts message 18 for the main window. A
// compact actions-only form (no title, 52 × 36) fits a host's title bar.
class ZRUIKIT_EXPORT ZROrderPanelHeader : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderPanelHeader(QWidget *parent = nullptr);
    ~ZROrderPanelHeader() override;

    void setLocked(bool locked);
    bool isLocked() const;
    // Once; there is no way back.
    void setActionsOnly();
    bool isActionsOnly() const;

    ZRIconButton *lockButton() const;
    ZRIconButton *settingsButton() const;

Q_SIGNALS:
    void lockClicked();

private:
    struct Private;

    void retranslate();

    std::unique_ptr<Private> d;
};
