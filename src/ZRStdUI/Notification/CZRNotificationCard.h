#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <memory>

// One in-window notification: logo, a one-line title, a body of at most three
// lines, a close button and a drop shadow. It hides itself when closed or when
// its lifetime ends and reports a click when it carries an action; its owner
// removes it afterwards.
class ZRSTDUI_EXPORT CZRNotificationCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 472;
    static constexpr int kHeight = 110;
    static constexpr int kMaxBodyLines = 3;

    explicit CZRNotificationCard(QWidget *parent = nullptr);
    ~CZRNotificationCard() override;

    // A body longer than three lines is cut and ends in "…".
    void setContent(const QString &title, const QString &body);
    QString title() const;
    QString body() const;
    int bodyLineCount() const;

    // 0 or less: no automatic hide. Takes effect at the next show.
    void setLifetimeMs(int ms);
    int lifetimeMs() const;
    void setActionable(bool actionable);
    bool isActionable() const;

Q_SIGNALS:
    void dismissed();
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dismiss();

    struct Private;
    std::unique_ptr<Private> d;
};
