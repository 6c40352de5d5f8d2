/*
 * Points the quote HTTP manager at a local server answered by a test market service, so requests
 * run through the real network path. SetUp must attach the service and set the base URLs before a
 * test sends anything.
 */
#pragma once

#include "../../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "ZRBizData/Quote/Cache/ZRQuotePushDataCache.h"
#include "ZRBizData/Quote/Http/ZRQuoteHttpManager.h"
#include "platform/Market/ZRTestMarketService.h"

#include <memory>

// A quote HTTP manager talking to the market API of the local platform.
class QuoteHttpTest : public HttpTest
{
protected:
    void SetUp() override
    {
        HttpTest::SetUp();
        market.attach(server);
        const std::string base = server.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base));
        http = std::make_unique<ZRQuoteHttpManager>(&cache);
    }

    // Runs one request and waits for its single callback.
    template <typename Value, typename Send>
    std::optional<std::pair<bool, Value>> ask(Send send)
    {
        // Stays empty when no callback comes within 20 seconds, so tests check the optional before
        // its ok flag.
        std::optional<std::pair<bool, Value>> answer;
        send([&answer](bool ok, Value value) { answer.emplace(ok, std::move(value)); });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }, 20000));
        return answer;
    }

    ZRTestMarketService market;
    ZRQuotePushDataCache store;
    // Holds a pointer to store, so store must be declared first.
    ZRQuoteCache cache{&store};
    std::unique_ptr<ZRQuoteHttpManager> http;
};
