#pragma once

#include "ZRStdUI/StdUI/ZRButton.h"

// The painted pill button of the feedback popups (notice, question,
// notification): a primary or secondary pill with the popup body font, 28
// high, strong focus. Each popup family brings its own colour tokens; the
// shape and the painting order are shared.
class ZRSTDUI_EXPORT ZRPopupPillButton : public ZRButton
{
    Q_OBJECT

public:
    // Colour tokens of one role, painted in this order: the fill (by look:
    // rest, hover, pressed) under a 1-pixel frame line, an overlay tint (by
    // look), the text. nullptr leaves that layer out.
    struct Role
    {
        const char *fill[3];
        const char *line;
        const char *overlay[3];
        const char *text;
    };
    struct Palette
    {
        Role primary;
        Role secondary;
        bool focusRing;
    };

    ~ZRPopupPillButton() override;

    bool isPrimary() const { return m_primary; }

protected:
    ZRPopupPillButton(bool primary, const Palette &palette, QWidget *parent);

    void paintEvent(QPaintEvent *event) override;

private:
    const bool m_primary;
    const Palette m_palette;
};
