/*
 * Supplies the question colours to the shared pill button: the constructor passes the role and one
 * constant palette to ZRPopupPillButton, and the class adds no drawing or state of its own.
 */
#include "ZRStdUI/StdUI/CZRQuestionButton.h"

namespace {
// Both roles take the neutral hover and pressed tints over their base.
const ZRPopupPillButton::Palette kQuestionPillPalette = {
    {{"ct-special-neutral-btn-bg", "ct-special-neutral-btn-bg", "ct-special-neutral-btn-bg"},
     nullptr,
     {nullptr, "ct-special-neutral-btn-hover", "ct-special-neutral-btn-pressed"},
     "ct-special-neutral-btn-text"},
    {{},
     "ct-line-separator",
     {nullptr, "ct-special-neutral-btn-hover", "ct-special-neutral-btn-pressed"},
     "ct-text-h1"},
    true,
};
} // namespace

CZRQuestionButton::CZRQuestionButton(bool primary, QWidget *parent)
    : ZRPopupPillButton(primary, kQuestionPillPalette, parent)
{
}

CZRQuestionButton::~CZRQuestionButton() = default;
