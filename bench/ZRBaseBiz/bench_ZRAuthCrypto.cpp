#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Two PBKDF2 of 10 000 rounds: runs on the main thread at every login.
void BM_GenerateTicket(benchmark::State &state)
{
    for (auto _ : state) {
        auto ticket = ZRAuthCrypto::generateTicket("1234567890", "correct horse battery", "c2FsdHlzYWx0", "1718000000000");
        benchmark::DoNotOptimize(ticket);
    }
}
BENCHMARK(BM_GenerateTicket)->Unit(benchmark::kMillisecond);

void BM_SessionEncrypt(benchmark::State &state)
{
    const std::string key = ZRAuthCrypto::randomRndKey(16);
    const std::string body(size_t(state.range(0)), 'x');
    for (auto _ : state) {
        auto env = ZRAuthCrypto::sessionEncrypt(body, key);
        benchmark::DoNotOptimize(env);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionEncrypt)->Arg(1024)->Arg(64 * 1024);

void BM_SessionDecrypt(benchmark::State &state)
{
    const std::string key = ZRAuthCrypto::randomRndKey(16);
    const std::string env = ZRAuthCrypto::sessionEncrypt(std::string(size_t(state.range(0)), 'x'), key);
    for (auto _ : state) {
        auto plain = ZRAuthCrypto::sessionDecrypt(env, key);
        benchmark::DoNotOptimize(plain);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SessionDecrypt)->Arg(1024)->Arg(64 * 1024);

} // namespace
