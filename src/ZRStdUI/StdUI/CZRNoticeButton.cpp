#include "ZRStdUI/StdUI/CZRNoticeButton.h"

namespace {
// Primary: the reverse block under one hover tint (also while pressed), the
// neutral button's, which is made for that block and keeps its text readable.
// Secondary: framed, its fill follows the look.
const ZRPopupPillButton::Palette kNoticePillPalette = {
    {{"ct-block-reverse", "ct-block-reverse", "ct-block-reverse"},
     nullptr,
     {nullptr, "style_skin_stdui_btn_neutral/hover_background", "style_skin_stdui_btn_neutral/hover_background"},
     "ct-text-anti"},
    {{"ct-block-tertiary", "ct-block-hover", "ct-block-pressed"}, "ct-line-input", {}, "ct-text-h1"},
    false,
};
} // namespace

CZRNoticeButton::CZRNoticeButton(bool primary, QWidget *parent)
    : ZRPopupPillButton(primary, kNoticePillPalette, parent)
{
}

CZRNoticeButton::~CZRNoticeButton() = default;
