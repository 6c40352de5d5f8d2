// A refused trade login: any error code (the first eight bytes) and tips
// (the rest). The text is the tips when there are any, else the code's text
// or the generic one; only the known codes have a text of their own; the
// unlock popup lays the text out: it grows by the error line and keeps its
// confirm button inside.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"

#include <algorithm>
#include <cstring>

namespace {

ZRUnlockTradePopup &unlockPopup()
{
    static ZRUnlockTradePopup *popup = [] {
        zrfuzz::ensureApp();
        return new ZRUnlockTradePopup;
    }();
    return *popup;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    int64_t code = 0;
    std::memcpy(&code, data, sizeof code);
    const std::string tips(reinterpret_cast<const char *>(data + 8), size - 8);

    const QString text = zrUnlockErrorText(code, tips);
    const int id = zrUnlockErrorTextId(code);
    ZR_FUZZ_CHECK(text == (tips.empty() ? IZRLang::tr(id != 0 ? id : 60160) : QString::fromStdString(tips)));
    static constexpr int64_t kKnown[] = {110011, 110012, 110013, 110031, 201018, 201020, 220001};
    ZR_FUZZ_CHECK((id != 0) == (std::find(std::begin(kKnown), std::end(kKnown), code) != std::end(kKnown)));

    ZRUnlockTradeView *view = unlockPopup().view();
    view->setErrorText(text.left(4096));
    const QRect button = view->confirmButtonRect();
    ZR_FUZZ_CHECK(view->sizeHint().width() == ZRUnlockTradeView::kWidth);
    ZR_FUZZ_CHECK(button.bottom() < view->sizeHint().height());
    ZR_FUZZ_CHECK(text.isEmpty() || view->sizeHint().height() > 136);
    view->setErrorText(QString());
    ZR_FUZZ_CHECK(view->sizeHint().height() == 136);
    return 0;
}
