// Toast texts: a record's text and arguments (server texts among them) are
// put together in one pass; an argument is never substituted again, and the
// result stays within the text plus one argument per marker.
#include "ZRFuzzSupport.h"

#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZRMessageBody body;
    body.set_exdata(std::string(reinterpret_cast<const char *>(data), size));
    const std::optional<ZRFeedbackRequest> request = CZRUserFeedback::decode(body);
    if (!request)
        return 0;
    const QStringList &args = request->arguments;
    const QString out = CZRToastManager::substituteArguments(request->text, args);
    qsizetype longest = 0;
    for (const QString &a : args)
        longest = std::max(longest, a.size());
    ZR_FUZZ_CHECK(out.size() <= request->text.size() * (1 + longest));

    // Markers %1 .. %n joined by blanks give back the arguments verbatim.
    const qsizetype n = std::min<qsizetype>(args.size(), 99);
    QStringList markers;
    for (qsizetype i = 1; i <= n; ++i)
        markers << QStringLiteral("%") + QString::number(i);
    ZR_FUZZ_CHECK(CZRToastManager::substituteArguments(markers.join(u' '), args.mid(0, n)) == args.mid(0, n).join(u' '));
    return 0;
}
