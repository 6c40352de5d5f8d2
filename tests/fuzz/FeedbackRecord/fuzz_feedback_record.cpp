// User-feedback records: any record text is refused or read into a request
// whose record reads back to the same request.
#include "ZRFuzzSupport.h"

#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/ZRMessageBody.h"

namespace {

// Compares field by field, so a field added to ZRFeedbackRequest is covered by the round trip only
// once it is listed here.
bool sameRequest(const ZRFeedbackRequest &a, const ZRFeedbackRequest &b)
{
    return a.scope == b.scope && a.window == b.window && a.windowGeneration == b.windowGeneration
           && a.sessionGeneration == b.sessionGeneration && a.operation == b.operation && a.level == b.level
           && a.key == b.key && a.arguments == b.arguments && a.text == b.text && a.dedupe == b.dedupe
           && a.createdAt == b.createdAt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZRMessageBody body;
    // The explicit length keeps NUL bytes inside the input instead of ending the text at the first
    // one.
    body.set_exdata(std::string(reinterpret_cast<const char *>(data), size));
    const std::optional<ZRFeedbackRequest> request = CZRUserFeedback::decode(body);
    if (!request)
        return 0;
    ZR_FUZZ_CHECK(request->level >= kZRFeedbackInfo && request->level <= kZRFeedbackError);
    ZR_FUZZ_CHECK(request->scope == 0 || request->scope == 1);
    const std::shared_ptr<ZRMessageBody> encoded = CZRUserFeedback::encode(*request);
    // Must come before the second decode, which dereferences the pointer.
    ZR_FUZZ_CHECK(encoded != nullptr);
    const std::optional<ZRFeedbackRequest> again = CZRUserFeedback::decode(*encoded);
    ZR_FUZZ_CHECK(again.has_value());
    // The requests are compared, not the texts, so the encoded record may be written differently
    // from the input.
    ZR_FUZZ_CHECK(sameRequest(*request, *again));
    // The context is read from the encoded record, not the raw input, and must name the same
    // operation as the full decode.
    const std::optional<ZRFeedbackContext> context = CZRUserFeedback::decodeContext(encoded->exdata());
    ZR_FUZZ_CHECK(context.has_value() && context->operation == request->operation);
    return 0;
}
