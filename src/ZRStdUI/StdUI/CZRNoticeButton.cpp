#include "ZRStdUI/StdUI/CZRNoticeButton.h"

namespace {
// Primary: the reverse block under one hover tint (also while pressed).
// Secondary: framed, its fill follows the look.
const ZRPopupPillButton::Palette kNoticePillPalette = {
    {{"ct-block-reverse", "ct-block-reverse", "ct-block-reverse"},
     nullptr,
     {nullptr, "ct-special-neutral-btn-hover", "ct-special-neutral-btn-hover"},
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
