#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRStdUI/Theme/ZRTokenColor.h"

#include <QWidget>

class ZRLabel;
struct ZRUserInfo;

// The small open-account button of the trade page header: 28 px high with a
// soft multi-colour glow. It shows while the user has no opened account or no
// profile is known, follows login, logout and account updates, and asks for
// the opening flow on a left click. Main thread only.
class ZRUIKIT_EXPORT ZROpenAccountEntry : public QWidget
{
    Q_OBJECT

public:
    explicit ZROpenAccountEntry(QWidget *parent = nullptr);
    ~ZROpenAccountEntry() override;

    // False only for a loaded profile with a user id and client status 31.
    static bool shouldShow(const ZRUserInfo &info, bool hasProfile);
    // The rule over the user data service; true without one.
    static bool shouldShow();

    void refreshState();
    QSize sizeHint() const override;

Q_SIGNALS:
    void openRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyState();
    void applyLabelColor();
    void updateContent();
    int preferredWidth() const;

    ZRLabel *m_label = nullptr;
    ZRTokenColor m_background{QStringLiteral("ct-block-page")};
    bool m_shown = true;
};
