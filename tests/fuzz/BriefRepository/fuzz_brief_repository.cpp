// Brief repository readers: any bytes as the forex reply keep only requested
// finite positive rates; as incoming quote objects they go through the
// staleness test, the merge and the up/down counts without harm; as a push
// payload they are matched against the repository's topics.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/Quote/ZRQuoteBriefRepository.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QByteArray input = zrfuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    static const QString kRepoCodes[] = {QStringLiteral("hk00700"), QStringLiteral("usAAPL"),
                                         QStringLiteral("sh600000"), QStringLiteral("sgD05")};
    const QString code = kRepoCodes[size % 4];

    const QStringList codes = forexCodesForCode(code);
    const QJsonValue reply = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    const ZRQuoteBriefForex rates = ZRQuoteBriefRepository::readForexRates(reply, codes);
    ZR_FUZZ_CHECK(rates.size() <= codes.size());
    for (auto it = rates.cbegin(); it != rates.cend(); ++it)
        ZR_FUZZ_CHECK(codes.contains(it.key()) && std::isfinite(it.value()) && it.value() > 0.0);

    // No quote service: start fails but keeps the code, and accept still merges.
    ZRQuoteBriefRepository repo;
    repo.start(code);
    qsizetype changed = 0;
    QObject::connect(&repo, &ZRQuoteBriefRepository::dataChanged, [&changed] { ++changed; });
    QList<QJsonObject> incoming;
    if (doc.isObject())
        incoming.append(doc.object());
    const QJsonArray items = doc.array();
    for (qsizetype i = 0; i < items.size() && i < 64; ++i)
        incoming.append(items.at(i).toObject());
    for (const QJsonObject &object : incoming)
        repo.accept(object);
    ZR_FUZZ_CHECK(changed <= incoming.size());
    ZR_FUZZ_CHECK(repo.pollInterval() == 3000 || repo.pollInterval() == 15000);

    const ZRPushEventMatch match = matchPushEvent(input, code, quoteTopicsForCode(code),
                                                  {QStringLiteral("ob"), QStringLiteral("deepob_nt"), QStringLiteral("bq")});
    ZR_FUZZ_CHECK(!match.primary || match.any);
    repo.onPush(input);
    return 0;
}
