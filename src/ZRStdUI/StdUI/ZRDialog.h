/*
 * Declares a dialog that can be run blocking through exec or shown and followed through its
 * signals. Setters act directly on child widgets created in the constructor, so they can be called
 * before or after showing. The private flags link the buttons, closeEvent and the translation of
 * the button texts.
 */
#pragma once

#include "ZRStdUI/StdUI/ZRWindowDragger.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPoint>
#include <QWidget>

class ZRButton;
class ZRCheckBox;
class ZRLabel;
class ZRLineEdit;
class ZRSvgWidget;

// The themed frameless dialog: title with a close icon, text, optional input
// (plain or password), optional check box, cancel and confirm. exec returns
// 1 confirmed, 0 cancelled, 2 closed otherwise (also when the dialog is
// destroyed while exec waits). The owner deletes the dialog.
class ZRSTDUI_EXPORT ZRDialog : public QWidget
{
    Q_OBJECT

public:
    enum class ZRDialogStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRDialogStyle)
    Q_PROPERTY(ZRDialogStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)

    explicit ZRDialog(QWidget *parent = nullptr);
    ~ZRDialog() override;

    // Blocks the caller but keeps processing events, so timers, messages and other slots run
    // meanwhile and may even delete the dialog.
    int exec();

    void setTitle(const QString &title);
    void setContentText(const QString &text);
    void setConfirmText(const QString &text);
    void setCancelText(const QString &text);
    void setCancelVisible(bool visible);
    // Hiding clears the input; showing gives it the keyboard focus.
    void setInputVisible(bool visible, bool password = false);
    QString inputText() const;
    void setInputPlaceholder(const QString &text);
    void setInputErrorState(bool on);
    void setCheckVisible(bool visible);
    void setCheckChecked(bool checked);
    void setCheckText(const QString &text);
    bool isCheckChecked() const;
    void setZrStyle(ZRDialogStyle style);
    ZRDialogStyle zrStyle() const;
    QString zrStyleName() const;

    ZRLabel *titleLabel() const { return m_titleLabel; }
    ZRLabel *contentLabel() const { return m_contentLabel; }
    ZRLineEdit *input() const { return m_input; }
    ZRCheckBox *checkBox() const { return m_checkBox; }
    // Text set directly on this button or the cancel button bypasses setConfirmText and
    // setCancelText, so the next language change replaces it.
    ZRButton *confirmButton() const { return m_confirmButton; }
    ZRButton *cancelButton() const { return m_cancelButton; }
    ZRSvgWidget *closeIcon() const { return m_closeIcon; }

Q_SIGNALS:
    // Emitted before the dialog closes, like cancelled; no dismissed follows an answer.
    void confirmed();
    void cancelled();
    // Emitted from the close event when neither button was pressed.
    void dismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void retranslate();

    ZRDialogStyle m_style = ZRDialogStyle::kDefault;
    ZRLabel *m_titleLabel = nullptr;
    ZRLabel *m_contentLabel = nullptr;
    ZRLineEdit *m_input = nullptr;
    ZRCheckBox *m_checkBox = nullptr;
    ZRButton *m_confirmButton = nullptr;
    ZRButton *m_cancelButton = nullptr;
    ZRSvgWidget *m_closeIcon = nullptr;
    // Holds the drag between a left press and the next release.
    ZRWindowDragger m_drag;
    // True once a button was pressed; exec clears it at the start of each run.
    bool m_answered = false;
    // This flag and the next mark texts given by the caller, which retranslate must not overwrite.
    bool m_confirmTextSet = false;
    bool m_cancelTextSet = false;
};
