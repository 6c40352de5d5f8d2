#pragma once

#include "ZRStdUI/Theme/ZRSvgIconRenderer.h"
#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

// A passive check mark: a square that paints a tick when checked. Takes no
// mouse input and no focus; its owner decides when it is checked.
class ZRSTDUI_EXPORT ZRRadioBox : public QWidget
{
    Q_OBJECT
public:
    enum ZRRadioBoxStyle {
        kDefault = 0,
    };
    Q_ENUM(ZRRadioBoxStyle)
    Q_PROPERTY(ZRRadioBoxStyle zrStyle READ zrStyle WRITE setZrStyle)
    Q_PROPERTY(QString zrStyleName READ zrStyleName)

    explicit ZRRadioBox(QWidget *parent = nullptr);
    ~ZRRadioBox() override;

    void setChecked(bool on);
    bool isChecked() const;
    // Sizes below 2 become 1.
    void setSlotSize(int size);
    int slotSize() const;
    // Clamped to 0 ... 1.
    void setIconOpacity(double opacity);
    double iconOpacity() const;
    // Empty means the default tick.
    void setCheckIconName(const QString &name);
    QString checkIconName() const;
    void setZrStyle(ZRRadioBoxStyle style);
    ZRRadioBoxStyle zrStyle() const;
    QString zrStyleName() const;

    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void loadIcon();

    ZRRadioBoxStyle m_style = kDefault;
    bool m_checked = false;
    int m_slotSize = 16;
    double m_iconOpacity = 1.0;
    QString m_checkIconName;
    ZRSvgIconRenderer m_renderer;
};
