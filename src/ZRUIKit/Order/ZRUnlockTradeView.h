#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

#include <memory>

// The painted trading-password form of the unlock popup: a password box with
// a visibility toggle and a clear button, an error line that grows the form,
// and the confirm button. 300 pixels wide, (errorHeight + 136) high.
class ZRUIKIT_EXPORT ZRUnlockTradeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    explicit ZRUnlockTradeView(QWidget *parent = nullptr);
    ~ZRUnlockTradeView() override;

    QString password() const;
    // Empties the field, overwriting what was typed.
    void clearPassword();
    void focusPasswordInput();
    // Plain text; empty hides the line.
    void setErrorText(const QString &text);
    QString errorText() const;
    void setPlaceholderText(const QString &text);
    void setSubmitting(bool submitting);
    void setConfirmEnabled(bool enabled);
    bool isConfirmEnabled() const;
    void setSurfaceToken(const QString &token);

    QRect inputRect() const;
    QRect confirmButtonRect() const;
    QRect forgetPasswordRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void confirmClicked();
    void forgetPasswordClicked();

protected:
    void changeEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // 0 without an error line, else the line's height + 8.
    int errorHeight() const;
    int errorLineHeight() const;
    QRect forgetPasswordHitRect() const;
    void applyTheme();
    void relayout();
    void retranslate();

    struct Private;
    std::unique_ptr<Private> d;
};
