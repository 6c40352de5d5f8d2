#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QWidget>

class ZRLineEdit;
class ZRSvgWidget;

// The search field of the trade-list top bar: a rounded box with a search
// icon and a frameless edit filling the rest. textChanged reports only the
// user's edits; setText changes the text silently. The owner places it.
class ZRUIKIT_EXPORT ZRPositionSearchBox : public QWidget
{
    Q_OBJECT
public:
    explicit ZRPositionSearchBox(QWidget *parent = nullptr);
    ~ZRPositionSearchBox() override;

    // The placeholder, also the edit's accessible name.
    void setPlaceholder(const QString &text);
    // Nothing when equal; otherwise without textChanged.
    void setText(const QString &text);
    QString text() const;
    // The edit's font and text colours from the current skin.
    void applyTheme();

    ZRLineEdit *edit() const { return m_edit; }
    ZRSvgWidget *icon() const { return m_icon; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ZRSvgWidget *m_icon = nullptr;
    ZRLineEdit *m_edit = nullptr;
};
