/*
 * Checks client authentication crypto against two references: fixed values in a vector file, and
 * ZRTestAuthServerCrypto, which plays the server and opens what the client sealed. ZRAuthCrypto
 * reports failure as an empty result, so many tests pair that with the log line naming the cause.
 * The ZRAuthCryptoTemporary fixture supplies a server key for request and reply exchanges, made
 * directly or through ZRAuthCryptoWorker, whose answers need a running event loop. Counting
 * libcrypto's allocations needs a process where the library has not allocated yet, so a parent
 * test runs its child test alone with an environment variable set.
 */
#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRBaseBiz/Auth/ZRAuthCryptoWorker.h"

#include "common/ZRTestLogCapture.h"
#include "common/ZRTestSelfRun.h"
#include "platform/Crypto/ZRTestAuthServerCrypto.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <openssl/crypto.h>

#include <cstdlib>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace {

using Bytes = std::vector<uint8_t>;

QString keyPath(const char *name)
{
    // The directory joins the path at compile time, so ZR_TEST_SOURCE_DIR must be a string
    // literal.
    return QStringLiteral(ZR_TEST_SOURCE_DIR "/keys/") + QLatin1String(name);
}

// key=value lines written by make-crypto-vectors.sh (openssl CLI and an outside AES-GCM).
QMap<QByteArray, QByteArray> vectors()
{
    QMap<QByteArray, QByteArray> map;
    QFile file(QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBaseBiz/Auth/Crypto/crypto-vectors.txt"));
    // A file that can't be opened gives an empty map; the tests' check for 11 entries turns that
    // into a clear failure.
    if (!file.open(QIODevice::ReadOnly))
        return map;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Only the first '=' splits the line, so base64 padding stays in the value: "k=c2FsdA=="
        // gives key "k" and value "c2FsdA==".
        const qsizetype eq = line.indexOf('=');
        // Skips blank lines (eq is -1) and lines with no key (eq is 0).
        if (eq > 0)
            map.insert(line.left(eq), line.mid(eq + 1));
    }
    return map;
}

// These conversions go by length, not by terminator, so zero bytes inside keys and ciphertext
// survive.
std::string str(const QByteArray &b) { return b.toStdString(); }
QByteArray qb(const std::string &s) { return QByteArray::fromStdString(s); }
Bytes bytes(const QByteArray &b) { return Bytes(b.begin(), b.end()); }
std::string b64(const Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())).toBase64().toStdString(); }
Bytes unb64(const std::string &s) { return bytes(QByteArray::fromBase64(qb(s))); }

} // namespace

TEST(ZRAuthCryptoVectors, SignMatchesOpensslHmac)
{
    const auto v = vectors();
    // The map is const, so looking up a missing key yields an empty value and no error. The count
    // stops the test before it compares empty strings with each other.
    ASSERT_EQ(v.size(), 11);
    const std::string sign = ZRAuthCrypto::computeSign(str(v["sign_input"]), str(v["sign_key"]));
    EXPECT_EQ(sign, str(v["sign_hex"]));
    EXPECT_EQ(ZRAuthCrypto::computeSign(str(v["sign_input"]), str(v["sign_key"])), sign);
    // The key is its characters, not the bytes its hex stands for.
    const QByteArray decodedKey = QByteArray::fromHex(v["sign_key"]);
    EXPECT_NE(ZRAuthCrypto::computeSign(str(v["sign_input"]), str(decodedKey)), sign);
}

TEST(ZRAuthCryptoVectors, SessionDecryptOpensOutsideEnvelope)
{
    const auto v = vectors();
    ASSERT_EQ(v.size(), 11);
    // The envelope is fixed input, so this tests decryption alone; a round trip would also pass if
    // both directions shared the same mistake.
    EXPECT_EQ(ZRAuthCrypto::sessionDecrypt(str(v["session_envelope"]), str(v["session_key"])),
              str(v["session_plain"]));
}

TEST(ZRAuthCryptoVectors, TicketCarriesOpensslPbkdf2Values)
{
    const auto v = vectors();
    ASSERT_EQ(v.size(), 11);
    const auto [ticket, rndkey] = ZRAuthCrypto::generateTicket(str(v["uin"]), str(v["password"]), str(v["salt"]),
                                                               "1718000000123");
    ASSERT_FALSE(ticket.empty());
    // s2 from the command line opens the ticket; s1 from the command line is inside.
    const auto plain = ZRTestAuthServerCrypto::openEnvelope(QByteArray::fromHex(v["s2_hex"]), qb(ticket));
    ASSERT_TRUE(plain.has_value());
    // The ticket's plaintext is four fields with one space between them: uin, s1 in base64,
    // timestamp, rndkey. The rndkey is drawn anew on each call, so the expected text has to take
    // it from the returned pair.
    const QByteArray expected = v["uin"] + ' ' + QByteArray::fromHex(v["s1_hex"]).toBase64() + " 1718000000123 "
        + qb(rndkey);
    EXPECT_EQ(*plain, expected);
}

TEST(ZRAuthCrypto, RandomMaterial)
{
    const std::string key = ZRAuthCrypto::randomRndKey(16);
    // The argument counts random bytes and the result is their hex text, so 16 bytes give 32
    // characters.
    ASSERT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(ZRAuthCrypto::randomRndKey(16), key);
    EXPECT_TRUE(ZRAuthCrypto::randomRndKey(0).empty());
    // Unlike randomRndKey, the nonce is raw bytes: 12 asked for, 12 returned.
    EXPECT_EQ(ZRAuthCrypto::randomNonce(12).size(), 12u);
    EXPECT_TRUE(ZRAuthCrypto::randomNonce(0).empty());
}

TEST(ZRAuthCrypto, SessionRoundTripSelectsCipherByKeyLength)
{
    // The explicit length keeps the leading zero byte from ending the string. The literal has ten
    // characters, so 11 also takes in its terminating zero, and the data both starts and ends with
    // a zero byte.
    const std::string binary("\x00\xff\x10 text\n\x7f", 11);
    // AES has only 16, 24 and 32 byte keys. The refused lengths include the neighbours 15, 31 and
    // 33, which would pass if a key were padded or cut to fit.
    const struct { size_t keyLen; bool works; } cases[] = {
        {16, true}, {24, true}, {32, true}, {15, false}, {20, false}, {31, false}, {33, false}, {64, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyLen);
        const std::string key(c.keyLen, 'k');
        ZRTestLogCapture log;
        const std::string env = ZRAuthCrypto::sessionEncrypt(binary, key);
        if (!c.works) {
            EXPECT_TRUE(env.empty());
            EXPECT_TRUE(log.contains("[crypto] aesGcmEncrypt: unsupported key size=" + std::to_string(c.keyLen)))
                << log.dump();
            continue;
        }
        // The envelope is a 12-byte nonce, the ciphertext and a 16-byte tag, in padded base64.
        // Here 12 + 11 + 16 = 39 bytes, and (39 + 2) / 3 * 4 = 52 characters.
        EXPECT_EQ(env.size(), size_t((12 + binary.size() + 16 + 2) / 3 * 4));
        EXPECT_EQ(ZRAuthCrypto::sessionDecrypt(env, key), binary);
        // An independent opener agrees on the cipher the length selects.
        const auto plain = ZRTestAuthServerCrypto::openEnvelope(qb(key), qb(env));
        ASSERT_TRUE(plain.has_value());
        EXPECT_EQ(*plain, qb(binary));
    }
    // Decrypting with a refused length says so too.
    ZRTestLogCapture log;
    // Sealed with a valid key, so the refusal below can only come from the 20-byte key.
    const std::string env = ZRAuthCrypto::sessionEncrypt("x", std::string(32, 'k'));
    EXPECT_TRUE(ZRAuthCrypto::sessionDecrypt(env, std::string(20, 'k')).empty());
    EXPECT_TRUE(log.contains("[crypto] aesGcmDecrypt: unsupported key size=20"));
}

TEST(ZRAuthCrypto, EmptyKeyAndShortEnvelopes)
{
    ZRTestLogCapture log;
    EXPECT_TRUE(ZRAuthCrypto::sessionEncrypt("x", "").empty());
    EXPECT_TRUE(log.contains("[crypto] sessionEncrypt: invalid rndkey hex"));
    // "AAAA" decodes to three bytes and is too short as well, yet the message expected is the one
    // about the key.
    EXPECT_TRUE(ZRAuthCrypto::sessionDecrypt("AAAA", "").empty());
    EXPECT_TRUE(log.contains("[crypto] sessionDecrypt: invalid rndkey hex"));
    EXPECT_TRUE(ZRAuthCrypto::computeSign("x", "").empty());
    EXPECT_TRUE(log.contains("[crypto] computeSign: invalid rndkey hex"));

    const std::string key(32, 'a');
    const std::string empty = ZRAuthCrypto::sessionEncrypt("", key);
    // Empty text still carries nonce and tag: 28 bytes, which is (28 + 2) / 3 * 4 = 40 characters.
    EXPECT_EQ(empty.size(), 40u);
    EXPECT_TRUE(ZRAuthCrypto::sessionDecrypt(empty, key).empty());
    // An empty result means both "decrypted to nothing" and "failed". Only the absence of this
    // message tells that the envelope was accepted.
    EXPECT_FALSE(log.contains("tag verification failed"));

    // One byte less than the 28 that nonce and tag take up.
    const std::string short27 = b64(Bytes(27, 1));
    EXPECT_TRUE(ZRAuthCrypto::sessionDecrypt(short27, key).empty());
    EXPECT_TRUE(log.contains("[crypto] sessionDecrypt: payload too short, size=27")) << log.dump();
}

TEST(ZRAuthCrypto, TamperingWithAnyEnvelopeByteFails)
{
    const std::string key(32, 'z');
    const std::string env = ZRAuthCrypto::sessionEncrypt("hello envelope", key);
    // The change is made to the decoded bytes, so the text stays valid base64 and decoding can't
    // be what fails. The loop covers all 42 bytes: 12 of nonce, 14 of ciphertext and 16 of tag.
    const Bytes raw = unb64(env);
    for (size_t i = 0; i < raw.size(); ++i) {
        Bytes bad = raw;
        bad[i] ^= 0x01;
        ZRTestLogCapture log;
        EXPECT_TRUE(ZRAuthCrypto::sessionDecrypt(b64(bad), key).empty()) << "byte " << i;
        EXPECT_TRUE(log.contains("[crypto] aesGcmDecrypt: tag verification failed")) << "byte " << i;
    }
}

TEST(ZRAuthCrypto, TicketOpensAtTheServerAndIsFreshEachTime)
{
    const std::string uin = "88001234";
    const std::string salt = "c2FsdA=="; // looks like base64, used as bytes
    const auto [t1, k1] = ZRAuthCrypto::generateTicket(uin, "secret pw", salt, "1718000000000");
    const auto [t2, k2] = ZRAuthCrypto::generateTicket(uin, "secret pw", salt, "1718000000000");
    ASSERT_FALSE(t1.empty());
    // Both calls had the same arguments, timestamp included, so the difference has to come from
    // fresh random material.
    EXPECT_NE(t1, t2);
    EXPECT_NE(k1, k2);
    EXPECT_EQ(k1.size(), 32u);

    const auto opened = ZRTestAuthServerCrypto::openTicket(qb(t1), qb(uin), "secret pw", qb(salt));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->timestamp, "1718000000000");
    EXPECT_EQ(opened->rndkey, qb(k1));
    // 44 characters of padded base64 hold 32 bytes: (32 + 2) / 3 * 4 = 44.
    EXPECT_EQ(opened->s1Base64.size(), 44);
    EXPECT_FALSE(ZRTestAuthServerCrypto::openTicket(qb(t1), qb(uin), "wrong pw", qb(salt)).has_value());
    // "salt" is what "c2FsdA==" decodes to. If the client decoded its salt first, this would open
    // the ticket and the call above would not.
    EXPECT_FALSE(ZRTestAuthServerCrypto::openTicket(qb(t1), qb(uin), "secret pw", "salt").has_value());
}

TEST(ZRAuthCrypto, SecretsStayOutOfTheLog)
{
    // The capture has to exist before the first call, or lines logged earlier would escape the
    // search.
    ZRTestLogCapture log;
    const std::string password = "Pw-visible-nowhere";
    const std::string salt = "salt-visible-nowhere";
    const auto [ticket, rndkey] = ZRAuthCrypto::generateTicket("1234567890", password, salt, "1718000000000");
    ZRAuthCrypto::sessionEncrypt("plaintext-visible-nowhere", rndkey);
    const std::string all = log.dump();
    for (const std::string &secret : {password, salt, rndkey, std::string("1234567890"), ticket,
                                      std::string("plaintext-visible-nowhere")})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    EXPECT_TRUE(log.contains("uin=****7890"));
    // The rndkey has 32 characters, so substr(28) is its last four, the only part the log may
    // show.
    EXPECT_TRUE(log.contains("rndkey=****" + rndkey.substr(28)));
}

// Loads the server's key pair afresh for each test. A failed ASSERT in SetUp keeps the test body
// from running, so the tests use server and serverDer without checking them.
class ZRAuthCryptoTemporary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = ZRTestAuthServerCrypto::fromPemFile(keyPath("server-sit-uat-p384.pem"));
        ASSERT_TRUE(server);
        serverDer = bytes(server->publicKeyDer());
        // A P-384 public key in DER is 120 bytes: a 23-byte header and a 97-byte uncompressed
        // point (one marker byte and two 48-byte coordinates).
        ASSERT_EQ(serverDer.size(), 120u);
    }
    std::unique_ptr<ZRTestAuthServerCrypto> server;
    Bytes serverDer;
};

TEST_F(ZRAuthCryptoTemporary, ServerOpensAndAnswersInKind)
{
    const std::string body = R"({"jsonrpc":"2.0","method":"/uc/v1/UinQuery","params":{"account":"x"}})";
    const ZRTempEncryptResult req = ZRAuthCrypto::temporaryEncrypt(body, serverDer);
    ASSERT_FALSE(req.cdata.empty());
    EXPECT_EQ(req.kver, 1);
    // Base64 of the 120-byte DER key: 120 / 3 * 4 = 160.
    EXPECT_EQ(req.clientPublicKey.size(), 160u);
    EXPECT_EQ(req.clientNonce.size(), 24u);
    EXPECT_FALSE(req.clientPrivateKey.empty());

    const auto opened = server->openTemporary(qb(req.clientPublicKey), qb(req.cdata));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, qb(body));

    // The reply is sealed for the public key sent with the request, so the caller must keep
    // req.clientPrivateKey until the reply has been opened.
    const QByteArray reply = server->sealTemporary(qb(req.clientPublicKey), R"({"salt":"abc"})");
    EXPECT_EQ(ZRAuthCrypto::temporaryDecrypt(str(reply), serverDer, req.clientPrivateKey), R"({"salt":"abc"})");

    // Another client's key does not open it.
    const ZRTempEncryptResult other = ZRAuthCrypto::temporaryEncrypt("x", serverDer);
    EXPECT_TRUE(ZRAuthCrypto::temporaryDecrypt(str(reply), serverDer, other.clientPrivateKey).empty());
}

TEST_F(ZRAuthCryptoTemporary, WorkerAnswersOnTheMainThreadInOrder)
{
    ZRAuthCryptoWorker worker;
    std::vector<std::string> opened;
    for (const char *body : {"first", "second", "third"}) {
        worker.temporaryEncrypt(body, serverDer, [&](ZRTempEncryptResult result) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ASSERT_FALSE(result.clientPrivateKey.empty());
            const auto text = server->openTemporary(qb(result.clientPublicKey), qb(result.cdata));
            // A request that doesn't open still adds an entry, so the final comparison shows which
            // position failed.
            opened.push_back(text ? str(*text) : std::string("<not opened>"));
        });
    }
    // A bad server key is answered too, with the empty result.
    bool badAnswered = false;
    // This job is queued last, so with answers in order its reply means the three before it have
    // been delivered. That is why waiting for badAnswered alone is enough.
    worker.temporaryEncrypt("x", Bytes{1, 2, 3}, [&](ZRTempEncryptResult result) {
        badAnswered = true;
        EXPECT_TRUE(result.cdata.empty());
    });
    // Waiting this way runs the event loop, without which answers posted to this thread would
    // never be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return badAnswered; }, 20000));
    EXPECT_EQ(opened, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(ZRAuthCryptoTemporary, DestroyedWorkerAnswersNothing)
{
    int answered = 0;
    {
        ZRAuthCryptoWorker worker;
        for (int i = 0; i < 3; ++i)
            worker.temporaryEncrypt("x", serverDer, [&answered](ZRTempEncryptResult) { ++answered; });
    }
    // Whatever the worker had posted before it was fenced is delivered now, or never.
    QCoreApplication::sendPostedEvents();
    // Without handling events here, a late answer would still sit in the queue and the count of
    // zero would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(answered, 0);

    // A later worker still answers.
    ZRAuthCryptoWorker again;
    again.temporaryEncrypt("x", serverDer, [&answered](ZRTempEncryptResult) { ++answered; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 1; }, 20000));
}

namespace {

// What libcrypto holds, by the thread that allocated it; set up before the
// library's first allocation.
class CryptoHoldings
{
public:
    static bool track()
    {
        // libcrypto accepts new memory functions only before its first allocation; after that the
        // call returns 0 and nothing is tracked.
        return CRYPTO_set_mem_functions(&CryptoHoldings::allocate, &CryptoHoldings::reallocate,
                                        &CryptoHoldings::release) == 1;
    }
    // Allocations still held that threads other than the calling one made.
    static size_t heldByOtherThreads()
    {
        // Held for the whole scan, because a worker thread may be allocating or releasing at the
        // same time.
        const std::lock_guard lock(mutex());
        size_t n = 0;
        for (const auto &[block, thread] : blocks())
            n += thread != std::this_thread::get_id();
        return n;
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::unordered_map<void *, std::thread::id> &blocks()
    {
        // Never deleted on purpose: libcrypto still releases memory while the process exits, when
        // a static map might already be destroyed.
        static auto *held = new std::unordered_map<void *, std::thread::id>;
        return *held;
    }
    static void *allocate(size_t size, const char *, int)
    {
        void *block = std::malloc(size);
        const std::lock_guard lock(mutex());
        // The map takes its own memory from operator new, not from libcrypto, so recording a block
        // doesn't call back into this function.
        blocks()[block] = std::this_thread::get_id();
        return block;
    }
    static void *reallocate(void *old, size_t size, const char *, int)
    {
        void *block = std::realloc(old, size);
        const std::lock_guard lock(mutex());
        // A block that was never recorded stays unrecorded, since the thread that made it is
        // unknown.
        if (old && !blocks().count(old))
            return block;
        // A resized block stays with the thread that first allocated it: one made by the worker
        // and grown by the main thread still counts as the worker's.
        const std::thread::id thread = old ? blocks()[old] : std::this_thread::get_id();
        // Erase comes before insert because realloc may return the same address; the other way
        // round, the new entry would be removed.
        blocks().erase(old);
        blocks()[block] = thread;
        return block;
    }
    static void release(void *block, const char *, int)
    {
        {
            const std::lock_guard lock(mutex());
            // The entry goes before the memory does. Once freed, the address could be handed to
            // another thread and recorded again, and a late erase would drop that new entry.
            blocks().erase(block);
        }
        std::free(block);
    }
};

constexpr char kCountHoldings[] = "ZR_TEST_COUNT_CRYPTO_HOLDINGS";

} // namespace

// Run in a program of its own by the test below: libcrypto's allocations are
// counted from the start.
TEST(ZRAuthCryptoWorkerThread, ChildKeepsNoStateOnTheWorker)
{
    // In an ordinary run other tests may already have used libcrypto, so the test does its work
    // only when the parent sets the variable.
    if (!qEnvironmentVariableIsSet(kCountHoldings))
        GTEST_SKIP() << "run by ZRAuthCryptoWorkerThread.KeepsNoLibraryStateOnceAJobIsAnswered";
    // Must come before the key file is read, since parsing the PEM already allocates in libcrypto.
    ASSERT_TRUE(CryptoHoldings::track()) << "libcrypto allocated before the test";
    const auto server = ZRTestAuthServerCrypto::fromPemFile(keyPath("server-sit-uat-p384.pem"));
    ASSERT_TRUE(server);
    const Bytes serverDer = bytes(server->publicKeyDer());
    // The library's own state is made here, on this thread.
    ASSERT_FALSE(ZRAuthCrypto::temporaryEncrypt("warm up", serverDer).cdata.empty());

    ZRAuthCryptoWorker worker;
    bool answered = false;
    // A job that fails leaves answered false, so the wait runs out and the test fails instead of
    // counting after a job that did no work.
    worker.temporaryEncrypt("x", serverDer, [&](ZRTempEncryptResult result) { answered = !result.cdata.empty(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
    // Checked as soon as the answer is in, so the worker has to drop its libcrypto state before it
    // answers, not at some later time.
    EXPECT_EQ(CryptoHoldings::heldByOtherThreads(), 0u);
}

// The worker's thread ends when its pool lets it go, at the latest while the
// process exits and after libcrypto cleaned up: nothing the library keeps for
// that thread may be left to it.
TEST(ZRAuthCryptoWorkerThread, KeepsNoLibraryStateOnceAJobIsAnswered)
{
    QProcessEnvironment env;
    env.insert(QString::fromLatin1(kCountHoldings), QStringLiteral("1"));
    // An empty string is the passing result; otherwise the comparison prints the text the child
    // run returned.
    EXPECT_EQ(zrRunTestAlone(QStringLiteral("ZRAuthCryptoWorkerThread.ChildKeepsNoStateOnTheWorker"), env), "");
}

TEST_F(ZRAuthCryptoTemporary, OwnKeyPairForm)
{
    const auto [priv, pub] = ZRAuthCrypto::generateECKeyPair();
    ASSERT_EQ(priv.size(), 48u);
    ASSERT_EQ(pub.size(), 120u);
    const ZRTempEncryptResult req = ZRAuthCrypto::temporaryEncrypt("own pair", serverDer, priv, pub);
    ASSERT_FALSE(req.cdata.empty());
    // The caller already holds the private key in this form, so the result leaves the field empty.
    EXPECT_TRUE(req.clientPrivateKey.empty());
    EXPECT_EQ(req.clientPublicKey, b64(pub));
    const auto opened = server->openTemporary(qb(req.clientPublicKey), qb(req.cdata));
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, "own pair");

    ZRTestLogCapture log;
    // The server key and public key are valid here, so the empty private key alone causes the
    // refusal.
    EXPECT_TRUE(ZRAuthCrypto::temporaryEncrypt("x", serverDer, {}, pub).cdata.empty());
    EXPECT_TRUE(log.contains("[crypto] temporaryEncrypt(overload): invalid keypair"));
}

TEST_F(ZRAuthCryptoTemporary, BadServerKeyAndBadReplies)
{
    const ZRTempEncryptResult bad = ZRAuthCrypto::temporaryEncrypt("x", Bytes{1, 2, 3});
    EXPECT_TRUE(bad.cdata.empty());
    EXPECT_TRUE(bad.clientPublicKey.empty());
    EXPECT_TRUE(bad.clientNonce.empty());
    // kver is 1 even on failure, so callers have to look at cdata to tell whether encryption
    // worked.
    EXPECT_EQ(bad.kver, 1);

    const ZRTempEncryptResult req = ZRAuthCrypto::temporaryEncrypt("x", serverDer);
    ZRTestLogCapture log;
    EXPECT_TRUE(ZRAuthCrypto::temporaryDecrypt(b64(Bytes(27, 0)), serverDer, req.clientPrivateKey).empty());
    EXPECT_TRUE(log.contains("[crypto] temporaryDecrypt: cdata too short after base64 decode, size=27"));

    Bytes raw = unb64(str(server->sealTemporary(qb(req.clientPublicKey), "reply")));
    // XOR is certain to change the byte, whatever value it had; assigning a constant might not.
    raw.back() ^= 0x80;
    EXPECT_TRUE(ZRAuthCrypto::temporaryDecrypt(b64(raw), serverDer, req.clientPrivateKey).empty());
    EXPECT_TRUE(log.contains("[crypto] temporaryDecrypt: AES-GCM decrypt failed, aes_key_len=32"));

    // The request's own cdata serves as a reply that is long enough to pass the length check, so
    // the failure comes from parsing the two-byte private key.
    EXPECT_TRUE(ZRAuthCrypto::temporaryDecrypt(req.cdata, serverDer, Bytes{9, 9}).empty());
    EXPECT_TRUE(log.contains("[crypto] temporaryDecrypt: d2i_AutoPrivateKey failed, der_len=2"));
}

TEST(ZRAuthCrypto, KeyPairScalarIsAlwaysFortyEightBytes)
{
    // About one P-384 scalar in 256 starts with a zero byte and would shrink to 47 bytes if
    // written without padding. Several pairs are drawn because the length depends on the random
    // value.
    for (int i = 0; i < 8; ++i) {
        const auto [priv, pub] = ZRAuthCrypto::generateECKeyPair();
        EXPECT_EQ(priv.size(), 48u);
        EXPECT_EQ(pub.size(), 120u);
    }
}
