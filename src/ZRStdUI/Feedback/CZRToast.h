#pragma once

#include "ZRCore/Feedback/ZRFeedbackRequest.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <memory>

// The bubble of one user-feedback message: a level icon and a wrapped text on
// a rounded, bordered plate with a soft shadow. It only draws and sizes
// itself; CZRToastManager places, shows and hides it.
class ZRSTDUI_EXPORT CZRToast : public QWidget
{
    Q_OBJECT
public:
    explicit CZRToast(QWidget *parent = nullptr);
    ~CZRToast() override;

    // Sets text, level and icons and sizes the bubble so that it is never
    // wider than maxWidth; neither shows nor moves it.
    void present(const QString &text, EnZRFeedbackLevel level, int maxWidth);
    QString text() const;
    EnZRFeedbackLevel level() const;
    // The SVG drawn over the level circle.
    QString markSvgName() const;

    // The colour token of a level (circle and border).
    static QString levelToken(int level);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
