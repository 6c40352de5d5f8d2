#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QFont>
#include <QWidget>

class QToolButton;
class ZRLineEdit;
class ZRSvgWidget;

// The search field: a line edit with a magnifier, an optional clear button
// (top-bar style), hover and focus hooks for the style sheet, and input-method
// awareness so that composing text never triggers a search or a navigation.
class ZRSTDUI_EXPORT ZRSearchEdit : public QWidget
{
    Q_OBJECT
public:
    enum ZRSearchEditStyle {
        kDefault = 0,
        kTopBar = 1,
        kPopupField = 2,
    };
    Q_ENUM(ZRSearchEditStyle)
    Q_PROPERTY(ZRSearchEditStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName CONSTANT)

    explicit ZRSearchEdit(QWidget *parent = nullptr);
    ~ZRSearchEdit() override;

    void setZrStyle(ZRSearchEditStyle style);
    ZRSearchEditStyle zrStyle() const { return m_style; }
    QString zrStyleName() const;

    void setText(const QString &text);
    QString text() const;
    // Literal; the stored text id stays and wins at the next language switch.
    void setPlaceholderText(const QString &text);
    void setPlaceholderTextId(int id);
    int placeholderTextId() const { return m_placeholderId; }
    void setResultNavigationEnabled(bool on);
    bool isComposing() const { return m_composing; }

    ZRLineEdit *lineEdit() const { return m_edit; }
    QToolButton *clearButton() const { return m_clear; }
    ZRSvgWidget *searchIcon() const { return m_icon; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void returnPressed();
    void focusEntered();
    void navigationKey(int key);
    void compositionChanged(bool composing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void applyStyleVariant();
    void applyTokenFont();
    void reapplyAppliedFont();
    void refreshState();
    void retranslate();
    QString fontTokenName() const;
    bool cursorHovered() const;
    void setHovered(bool hovered);
    void scheduleHoverCheck();

    ZRLineEdit *m_edit = nullptr;
    ZRSvgWidget *m_icon = nullptr;
    QToolButton *m_clear = nullptr;
    bool m_resultNavigation = false;
    bool m_composing = false;
    bool m_justCommitted = false;
    bool m_hovered = false;
    bool m_focused = false;
    ZRSearchEditStyle m_style = kDefault;
    int m_placeholderId = 70003;
    QFont m_appliedFont;
    bool m_fontApplied = false;
};
