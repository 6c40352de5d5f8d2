#pragma once

// Names shared by the page side of the bridge and the browser side.

// The action a captcha page's result travels under; the captcha popup
// registers a handler for it.
inline constexpr char kCaptchaResult[] = "command_captcha_result";
