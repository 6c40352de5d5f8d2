#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QHBoxLayout;
class ZRLabel;

// A settings row: a label with an optional control (the slot) at its right
// end. The row may be made clickable as a whole; clicks on the slot stay the
// slot's own.
class ZRSTDUI_EXPORT ZRSettingRow : public QWidget
{
    Q_OBJECT
public:
    // kFilter, kInput and kInputOnly are compact; the others are tall.
    enum EnVariant : uint8_t {
        kFilter = 0,
        kInput = 1,
        kInputOnly = 2,
        kSwitch = 3,
        kRadio = 4,
        kCheck = 5,
        kCheckTwoLine = 6,
        kTextButton = 7,
        kInputSetting = 8,
        kToggleOption = 9,
        kToggleSetting = 10,
        kGroupSwitch = 11,
    };
    Q_ENUM(EnVariant)

    explicit ZRSettingRow(EnVariant variant, QWidget *parent = nullptr);
    ~ZRSettingRow() override;

    EnVariant variant() const;
    QWidget *slotWidget() const;
    bool isRowClickable() const;
    void setLabelText(const QString &text);
    // The row takes the widget; the previous one is given back unparented, not deleted.
    void setSlotWidget(QWidget *widget);
    void setRowClickable(bool clickable);

    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool compact() const;
    bool hitsSlot(const QPoint &point) const;
    int labelHeight() const;
    int slotWidth() const;
    int slotHeight() const;
    // The event position rounded to whole pixels, half away from zero.
    static QPoint pixelOf(const QMouseEvent *event);

    EnVariant m_variant;
    QHBoxLayout *m_layout = nullptr;
    ZRLabel *m_label = nullptr;
    QPointer<QWidget> m_slot;
    bool m_rowClickable = false;
    bool m_pressed = false;
};
