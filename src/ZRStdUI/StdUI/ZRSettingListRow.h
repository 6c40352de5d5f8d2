#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <cstdint>

class QHBoxLayout;
class ZRCheckBox;
class ZRLabel;

// A settings row with a check box and a label that toggles when any part of
// it is clicked.
class ZRSTDUI_EXPORT ZRSettingListRow : public QWidget
{
    Q_OBJECT
public:
    enum EnVariant : uint8_t {
        kRadio = 0,
        kCheck = 1,
        kTextButton = 2,
        kCheckTwoLine = 3,
    };
    Q_ENUM(EnVariant)

    explicit ZRSettingListRow(EnVariant variant, QWidget *parent = nullptr);
    ~ZRSettingListRow() override;

    EnVariant variant() const;
    bool isChecked() const;
    // Silent: toggled is not emitted.
    void setChecked(bool checked);
    QString labelText() const;
    void setLabelText(const QString &text);

    QSize sizeHint() const override;

Q_SIGNALS:
    void toggled(bool checked);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    EnVariant m_variant;
    QHBoxLayout *m_layout = nullptr;
    ZRCheckBox *m_checkBox = nullptr;
    ZRLabel *m_label = nullptr;
    bool m_pressed = false;
};
