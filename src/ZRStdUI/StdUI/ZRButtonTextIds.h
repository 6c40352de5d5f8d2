#pragma once

// Interface-text ids (IZRLang::tr) of the buttons the standard dialogs and
// popups share.
inline constexpr unsigned int kZRTextCancel = 70001;
inline constexpr unsigned int kZRTextConfirm = 70002;
