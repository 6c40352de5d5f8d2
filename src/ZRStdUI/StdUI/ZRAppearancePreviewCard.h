#pragma once

#include "ZRStdUI/ZRStdUIGlobal.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class ZRSvgIconRenderer;

// A selectable thumbnail of the automatic, light or dark appearance with its
// name. A click only reports; the settings page switches the theme mode and
// marks the current card.
class ZRSTDUI_EXPORT ZRAppearancePreviewCard : public QWidget
{
    Q_OBJECT
public:
    enum EnAppearance : uint8_t {
        kAuto = 0,
        kLight = 1,
        kDark = 2,
    };
    Q_ENUM(EnAppearance)

    explicit ZRAppearancePreviewCard(EnAppearance appearance, QWidget *parent = nullptr);
    ~ZRAppearancePreviewCard() override;

    EnAppearance appearance() const;
    bool isSelected() const;
    void setSelected(bool selected);

    QSize sizeHint() const override;

Q_SIGNALS:
    void activated(ZRAppearancePreviewCard::EnAppearance kind);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString labelText() const;
    QString textColorToken() const;
    QFont textFont() const;
    void loadThumbnail();

    EnAppearance m_appearance;
    bool m_selected = false;
    std::unique_ptr<ZRSvgIconRenderer> m_thumbnail;
};
