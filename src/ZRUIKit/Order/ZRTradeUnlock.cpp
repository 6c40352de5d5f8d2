/*
 * Lets a trading action go ahead at once when a trade session exists, and otherwise asks for the
 * trading password first. Both public gates wrap their callback in a shared holder and go through
 * runTradeUnlock, which opens the popup and wires its signals. A submit sends the password to the
 * trade service; the answer either closes the popup and reports success on a later turn, or shows
 * an error and leaves the form open for another try. Shared flags make sure that a close after
 * success is not reported as a cancel.
 */
#include "ZRUIKit/Order/ZRTradeUnlock.h"

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace {

using ZRUnlockResult = std::shared_ptr<std::function<void(bool)>>;

// Calls the result at most once: it is moved out of its holder first.
void reportUnlock(const ZRUnlockResult &result, bool ok)
{
    if (!result || !*result)
        return;
    // A moved-from std::function has an unspecified value, so the holder is also set to null; a
    // repeated or re-entrant call then stops at the check above.
    std::function<void(bool)> call = std::move(*result);
    *result = nullptr;
    call(ok);
}

// Copied by value into the lambdas below. The two flags are shared pointers so that every copy
// sees the same state, and the QPointers turn null when the source or the popup is deleted.
struct ZRUnlockRequest
{
    QPointer<QWidget> source;
    QPointer<ZRUnlockTradePopup> popup;
    std::shared_ptr<bool> submitting = std::make_shared<bool>(false);
    std::shared_ptr<bool> settled = std::make_shared<bool>(false);
    ZRUnlockResult result;
    uint64_t generation = 0;
};

void submitUnlockWithResult(const ZRUnlockRequest &request)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!request.source || !request.popup || *request.submitting || *request.settled || !service)
        return;
    const QString typed = request.popup->password();
    if (typed.isEmpty()) {
        request.popup->setErrorText(IZRLang::tr(60173));
        return;
    }
    *request.submitting = true;
    request.popup->setSubmitting(true);
    request.popup->setErrorText(QString());
    // The answer may come after the popup was closed, the session generation moved on or the
    // service was replaced; it is then ignored.
    service->tradeLogin(zrTradePasswordBytes(typed), [request, service](bool ok, const std::string &) {
        *request.submitting = false;
        if (!request.source || !request.popup || !request.popup->isVisible() || *request.settled
            || CZRUserFeedback::sessionGeneration() != request.generation
            || IZRTradeDataService::instance() != service)
            return;
        if (ok && service->isTradeSessionAvailable()) {
            *request.settled = true;
            // The settled flag must be set before this close: the closed handler runs inside it
            // and would otherwise report false.
            request.popup->close();
            QPointer<QWidget> source = request.source;
            // A zero timer lets the popup finish closing before the caller's code runs. The source
            // is the timer's context, so its deletion cancels the call.
            QTimer::singleShot(0, source.data(), [source, result = request.result, generation = request.generation] {
                if (source && CZRUserFeedback::sessionGeneration() == generation)
                    reportUnlock(result, true);
            });
            return;
        }
        // The form is enabled again first, because setErrorText moves the focus to the password
        // field and a disabled widget cannot take it.
        request.popup->setSubmitting(false);
        request.popup->setErrorText(zrUnlockErrorText(int64_t(service->lastErrorCode()), service->lastErrorTips()));
    });
}

// Returns true only when trading is already unlocked, and then leaves the result uncalled for the
// caller to handle. On false, the result has been reported or waits for the popup.
bool runTradeUnlock(QWidget *source, const ZRUnlockResult &result)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!source || !service) {
        ZRLOG_WARN(Trade, "[trade-unlock] skipped: source or trade data service unavailable");
        reportUnlock(result, false);
        return false;
    }
    if (service->isTradeSessionAvailable())
        return true;
    QWidget *host = source->window();
    if (!host) {
        ZRLOG_WARN(Trade, "[trade-unlock] skipped: top-level host unavailable");
        reportUnlock(result, false);
        return false;
    }
    const auto open = host->findChild<ZRUnlockTradePopup *>(QStringLiteral("zrOrderActionUnlockPopup"),
                                                            Qt::FindDirectChildrenOnly);
    // A popup that is closed but not yet deleted is still found by name, hence the visibility
    // test.
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        ZRLOG_INFO(Trade, "[trade-unlock] unlock popup already open, settle request as cancelled");
        reportUnlock(result, false);
        return false;
    }
    ZRUnlockRequest request;
    request.source = source;
    request.popup = new ZRUnlockTradePopup(host);
    // Replaces the name set by the popup's constructor; the lookup above depends on it.
    request.popup->setObjectName(QStringLiteral("zrOrderActionUnlockPopup"));
    request.result = result;
    request.generation = CZRUserFeedback::sessionGeneration();
    ZRUnlockTradePopup *popup = request.popup;
    QObject::connect(popup, &ZRUnlockTradePopup::submitted, popup, [request] { submitUnlockWithResult(request); });
    QObject::connect(popup, &ZRUnlockTradePopup::closed, popup, [popup, settled = request.settled, result] {
        if (!*settled) {
            *settled = true;
            reportUnlock(result, false);
        }
        popup->deleteLater();
    });
    // Closing goes through the closed handler, so the end of the source or a logout reports false
    // there.
    QObject::connect(source, &QObject::destroyed, popup, [popup] { popup->close(); });
    IZRMessageDispatch::bind(kZRMsg_Logout, [popup](ZRMsgId, std::shared_ptr<ZRMessageBody>) { popup->close(); },
                             popup);
    popup->openFor(host);
    return false;
}

} // namespace

bool zrEnsureTradeUnlocked(QWidget *source, std::function<void()> continuation)
{
    auto result = std::make_shared<std::function<void(bool)>>(
        [continuation = std::move(continuation)](bool ok) {
            if (ok && continuation)
                continuation();
        });
    return runTradeUnlock(source, result);
}

void zrEnsureTradeUnlockedWithResult(QWidget *source, std::function<void(bool)> result)
{
    auto holder = std::make_shared<std::function<void(bool)>>(std::move(result));
    // runTradeUnlock does not report the already unlocked case, so it is done here.
    if (runTradeUnlock(source, holder))
        reportUnlock(holder, true);
}

ZRSecureBytes zrTradePasswordBytes(const QString &typed)
{
    QByteArray utf8 = typed.toUtf8();
    ZRSecureBytes bytes = zrSecureBytes(std::string_view(utf8.constData(), size_t(utf8.size())));
    zrCleanse(utf8.data(), size_t(utf8.size()));
    return bytes;
}

int zrUnlockErrorTextId(int64_t code)
{
    // Rows must stay in ascending order of code for the binary search. Code 110012 gives 20063;
    // 110020 lands on the row of 110031, does not match and gives 0.
    static constexpr std::array<std::pair<int64_t, int>, 7> kRows{{
        {110011, 20064},
        {110012, 20063},
        {110013, 60247},
        {110031, 60247},
        {201018, 20088},
        {201020, 20087},
        {220001, 20086},
    }};
    const auto it = std::lower_bound(kRows.begin(), kRows.end(), code,
                                     [](const std::pair<int64_t, int> &row, int64_t c) { return row.first < c; });
    return it != kRows.end() && it->first == code ? it->second : 0;
}

QString zrUnlockErrorText(int64_t code, const std::string &tips)
{
    if (!tips.empty())
        return QString::fromStdString(tips);
    const int id = zrUnlockErrorTextId(code);
    return IZRLang::tr(id != 0 ? id : 60160);
}
