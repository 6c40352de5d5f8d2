/*
 * Gives each network test a running engine and a local HTTP server, plus a collector for replies.
 * The client identity is filled before the engine starts, and the engine stops in TearDown, before
 * the server member is destroyed. Calls are asynchronous: a test starts one, then polls with
 * waitFor until its Answers holds a reply.
 */
#pragma once

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "common/ZRTestWait.h"
#include "platform/ZRTestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// A started engine and a local platform server for one test.
class HttpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZRClientIdentity::instance().initFromBuild();
        ASSERT_TRUE(server.listen());
        ZRNetwork::init();
    }
    void TearDown() override { ZRNetwork::unInit(); }

    ZRHttpRequest get(const QByteArray &path, const std::string &tag = {}) const
    {
        ZRHttpRequest request;
        request.url = server.url(path).toStdString();
        request.tag = tag;
        return request;
    }

    static bool waitFor(const std::function<bool()> &done, int safetyMs = 10000)
    {
        return waitUntil(done, safetyMs);
    }

    ZRTestHttpServer server;
};

// Collects the callbacks of one call.
struct Answers
{
    std::vector<ZRHttpResponse> responses;
    ZRNetwork::Callback callback()
    {
        // The lambda holds a raw this, so the Answers object must stay in place until the last
        // reply has come.
        return [this](ZRHttpResponse r) { responses.push_back(std::move(r)); };
    }
    bool any() const { return !responses.empty(); }
};
