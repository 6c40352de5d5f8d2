#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <memory>

// What a list or panel shows while its data loads: a spinning ring above (or
// beside) a one-line text; on failure the text with an optional retry link.
// The spinner turns only while the indicator is visible and loading.
class ZRSTDUI_EXPORT CZRLoadingIndicator : public QWidget
{
    Q_OBJECT
public:
    enum EnZRState {
        kLoading = 0, // spinner and text
        kError = 1,   // text and, with a retry text, the retry button
    };
    Q_ENUM(EnZRState)
    enum EnZRLayout : int {
        kVertical = 0, // any other value lays the parts out in a row
    };
    Q_ENUM(EnZRLayout)

    explicit CZRLoadingIndicator(QWidget *parent = nullptr);
    ~CZRLoadingIndicator() override;

    // size is 16 or 28; any other value means 28.
    void setPresentation(EnZRLayout layout, int size);
    void setState(EnZRState state, const QString &text, const QString &retryText);
    EnZRState state() const;
    // The spinner's turn in degrees, 0 to 360.
    double spinnerAngle() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void retryRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void syncAnimation();
    void step();

    struct Private;
    std::unique_ptr<Private> d;
};
