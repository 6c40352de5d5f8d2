#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Order/ZROrderWriteRules.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QPointer>

#include <algorithm>

ZRUnknownOrderWrites::ZRUnknownOrderWrites(QObject *parent)
    : QObject(parent)
{
}

ZRUnknownOrderWrites::~ZRUnknownOrderWrites() = default;

std::string ZRUnknownOrderWrites::clientOrderIdFor(quint64 userId, const ZROrderRequest &request) const
{
    const auto kept = std::find_if(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.userId == userId && zrSameOrderRequest(w.terms, request);
    });
    return kept != m_writes.end() ? kept->terms.clientOrderId : zrNewClientOrderId();
}

ZRUnknownOrderWrites::Write *ZRUnknownOrderWrites::find(const std::string &clientOrderId)
{
    const auto it = std::find_if(m_writes.begin(), m_writes.end(),
                                 [&](const Write &w) { return w.terms.clientOrderId == clientOrderId; });
    return it == m_writes.end() ? nullptr : &*it;
}

ZRUnknownOrderWrites::ResultCallback ZRUnknownOrderWrites::track(quint64 userId, const ZROrderRequest &request,
                                                                 ResultCallback done)
{
    const std::string id = request.clientOrderId;
    if (id.empty())
        return done;
    if (Write *kept = find(id)) {
        kept->out = true;
        kept->listedOrderId.clear();
    } else {
        if (m_writes.size() >= kMaxWrites) {
            ZRLOG_WARN(BizData, "[order] unknown writes full: the oldest (id={}) is no longer kept",
                       m_writes.front().terms.clientOrderId);
            m_writes.erase(m_writes.begin());
        }
        Write write;
        write.userId = userId;
        write.terms = request;
        // Only the terms are kept: nothing of the sender's flow.
        write.terms.stillWanted = {};
        write.terms.acceptedWarnings.clear();
        write.out = true;
        m_writes.push_back(std::move(write));
    }
    QPointer<ZRUnknownOrderWrites> self(this);
    return [self, id, done = std::move(done)](const ZROrderSubmitResult &result) {
        const ZROrderSubmitResult handed = self ? self->finish(id, result) : result;
        if (done)
            done(handed);
    };
}

ZROrderSubmitResult ZRUnknownOrderWrites::finish(const std::string &clientOrderId, ZROrderSubmitResult result)
{
    Write *write = find(clientOrderId);
    if (!write)
        return result;
    write->out = false;
    bool keep = write->reportedUnknown;
    if (result.status == EnZROrderSubmitStatus::ResultUnknown && !write->listedOrderId.empty()) {
        // The open orders read since show the order it made.
        ZRLOG_INFO(BizData, "[order] write of unknown result listed: id={} orderId='{}' -> placed", clientOrderId,
                   write->listedOrderId);
        result.status = EnZROrderSubmitStatus::Submitted;
        result.orderId = write->listedOrderId;
        result.receipt = ZROrderReceipt();
        result.receipt.ok = true;
        result.receipt.orderId = write->listedOrderId;
        result.message.clear();
        keep = false;
    } else if (result.status == EnZROrderSubmitStatus::ResultUnknown) {
        write->reportedUnknown = true;
        keep = true;
    } else if (zrWriteOutcomeKnown(result)) {
        keep = false;
    }
    if (!keep)
        std::erase_if(m_writes, [&](const Write &w) { return w.terms.clientOrderId == clientOrderId; });
    return result;
}

void ZRUnknownOrderWrites::noteListed(quint64 userId, const std::vector<ZROrder> &orders)
{
    if (!holdsWritesOf(userId))
        return;
    std::vector<std::pair<std::string, std::string>> placed; // client order id, order id
    for (Write &write : m_writes) {
        if (write.userId != userId)
            continue;
        const auto listed = std::find_if(orders.begin(), orders.end(), [&](const ZROrder &o) {
            return !o.requestId.empty() && o.requestId == write.terms.clientOrderId;
        });
        if (listed == orders.end())
            continue;
        if (write.out)
            write.listedOrderId = listed->orderId;
        else
            placed.emplace_back(write.terms.clientOrderId, listed->orderId);
    }
    for (const auto &entry : placed) {
        const std::string &id = entry.first;
        const std::string &orderId = entry.second;
        std::erase_if(m_writes, [&id](const Write &w) { return w.terms.clientOrderId == id; });
        ZRLOG_INFO(BizData, "[order] write of unknown result listed: id={} orderId='{}' -> placed", id, orderId);
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p2(kOrderUpdateUnknownWritePlaced);
        body->set_p3(userId);
        body->set_exdata(orderId);
        body->set_exparam(id);
        IZRMessageDispatch::postAsync(kZRMsg_OrderUpdate, body);
    }
}

bool ZRUnknownOrderWrites::holdsWritesOf(quint64 userId) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [userId](const Write &w) { return w.userId == userId; });
}

bool ZRUnknownOrderWrites::holdsWriteOut(quint64 userId, const std::string &account) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.out && w.userId == userId && w.terms.applyAccountId == account;
    });
}

bool ZRUnknownOrderWrites::holdsUnknownWrite(quint64 userId, const std::string &account) const
{
    return std::any_of(m_writes.begin(), m_writes.end(), [&](const Write &w) {
        return w.reportedUnknown && w.userId == userId && w.terms.applyAccountId == account;
    });
}
