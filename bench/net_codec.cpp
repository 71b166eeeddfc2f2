// Codec speed: frames per second for a typical request (the device and game
// information sent after login) and for a frame that fills the 16 KB inline
// buffer, each way (encode + encipher, decipher + decode); heap allocations
// per frame; and our MD5 beside OpenSSL's on the same data.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/md5.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "net/codec/DataXCmd.h"
#include "net/codec/Md5.h"
#include "net/codec/XLDataX.h"

// ---- allocation counting ----------------------------------------------------

namespace {
std::atomic<std::size_t> allocations{0};
}

// Kept out of line so that the compiler does not pair an inlined free with a
// new expression and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::unique_ptr<XLDataX> deviceInfoBody() {
    auto b = std::make_unique<XLDataX>();
    auto text = [&](std::uint16_t key, const std::string& s) {
        b->PutUTF8String(key, s.data(), static_cast<int>(s.size()));
    };
    b->PutInt(0xFDA9, 1);
    b->PutInt(0xFF42, 3);
    b->PutInt(0xFED5, 1);
    text(0xFF43, "00:1a:2b:3c:4d:5e");
    text(0xFF44, "861234567890123");
    text(0xFF45, "46000");
    text(0xFF46, "460001234567890");
    text(0xFF48, "\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80\xE5\x8F\xB7");
    return b;
}

// A body that makes the frame exactly 16384 wire bytes.
std::unique_ptr<XLDataX> fullFrameBody() {
    auto b = std::make_unique<XLDataX>();
    const std::string blob(16384 - 12 - 3 - 6 - 3 - 4, 'q');
    b->PutBytes(1, blob.data(), static_cast<int>(blob.size()));
    return b;
}

std::vector<std::uint8_t> frameOf(std::unique_ptr<XLDataX> body) {
    DataXCmd cmd("c74", 1, 20);
    cmd.set_user_id(123456789);
    cmd.set_datax(std::move(body));
    std::vector<std::uint8_t> frame(static_cast<size_t>(DataXCmd::kHeaderLength + cmd.body_length()));
    cmd.encode(frame.data(), static_cast<int>(frame.size()));
    return frame;
}

void report(benchmark::State& state, std::size_t frameBytes, std::size_t allocs) {
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(frameBytes));
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

// Encode + encipher, the body already built (the frame layer's own cost). A
// new command each time, on the stack as a caller would have it.
void encodeFrame(benchmark::State& state, std::unique_ptr<XLDataX> body) {
    std::vector<std::uint8_t> out(frameOf(std::unique_ptr<XLDataX>(static_cast<XLDataX*>(body->Clone().release()))).size());
    std::size_t allocs = 0;
    for (auto _ : state) {
        const std::size_t before = allocations.load(std::memory_order_relaxed);
        DataXCmd cmd("c74", 1, 20);
        cmd.set_user_id(123456789);
        cmd.set_datax(std::move(body));
        const int wire = cmd.body_length();
        benchmark::DoNotOptimize(cmd.encode(out.data(), DataXCmd::kHeaderLength + wire));
        body.reset(static_cast<XLDataX*>(cmd.detach_datax().release()));
        allocs += allocations.load(std::memory_order_relaxed) - before;
        benchmark::ClobberMemory();
    }
    report(state, out.size(), allocs);
}

// Decipher + decode into a received command (body decoding included).
void decodeFrame(benchmark::State& state, const std::vector<std::uint8_t>& frame) {
    std::size_t allocs = 0;
    for (auto _ : state) {
        const std::size_t before = allocations.load(std::memory_order_relaxed);
        DataXCmd cmd;
        bool ok = cmd.decode_header(frame.data(), static_cast<int>(frame.size())) &&
                  cmd.decode_parameters(frame.data() + DataXCmd::kHeaderLength,
                                        static_cast<int>(frame.size()) - DataXCmd::kHeaderLength);
        benchmark::DoNotOptimize(ok);
        allocs += allocations.load(std::memory_order_relaxed) - before;
    }
    report(state, frame.size(), allocs);
}

void BM_EncodeRequest(benchmark::State& state) { encodeFrame(state, deviceInfoBody()); }
void BM_DecodeRequest(benchmark::State& state) { decodeFrame(state, frameOf(deviceInfoBody())); }
void BM_Encode16K(benchmark::State& state) { encodeFrame(state, fullFrameBody()); }
void BM_Decode16K(benchmark::State& state) { decodeFrame(state, frameOf(fullFrameBody())); }

// The request as the sender makes it: body built, framed, enciphered.
void BM_BuildAndEncodeRequest(benchmark::State& state) {
    std::vector<std::uint8_t> out(1024);
    for (auto _ : state) {
        auto cmd = std::make_unique<DataXCmd>("c74", 1, 20);
        cmd->set_user_id(123456789);
        cmd->set_datax(deviceInfoBody());
        const int wire = cmd->body_length();
        benchmark::DoNotOptimize(cmd->encode(out.data(), DataXCmd::kHeaderLength + wire));
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- MD5 ------------------------------------------------------------------------

std::vector<std::uint8_t> md5Input(std::size_t n) {
    std::vector<std::uint8_t> data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 131 + 7);
    return data;
}

void BM_Md5Ours(benchmark::State& state) {
    const auto data = md5Input(static_cast<std::size_t>(state.range(0)));
    std::uint8_t digest[16];
    for (auto _ : state) {
        net::md5(data.data(), data.size(), digest);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Md5OpenSSL(benchmark::State& state) {
    const auto data = md5Input(static_cast<std::size_t>(state.range(0)));
    std::uint8_t digest[16];
    for (auto _ : state) {
        MD5_CTX ctx;
        MD5_Init(&ctx);
        MD5_Update(&ctx, data.data(), data.size());
        MD5_Final(digest, &ctx);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_EncodeRequest);
BENCHMARK(BM_DecodeRequest);
BENCHMARK(BM_Encode16K);
BENCHMARK(BM_Decode16K);
BENCHMARK(BM_BuildAndEncodeRequest);
// 15 bytes is the frame key's input; the large sizes show throughput.
BENCHMARK(BM_Md5Ours)->Arg(15)->Arg(16384)->Arg(1 << 20);
BENCHMARK(BM_Md5OpenSSL)->Arg(15)->Arg(16384)->Arg(1 << 20);
