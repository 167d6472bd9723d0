// Reading and writing the device message text: a typical reply of 20 parameters, as the
// controllers receive when they read a set of keys; and a reply carrying a megabyte text, as a
// broken or hostile unit may send, read, copied along and split as a list.

#include "link/cmsg.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds the 20-parameter reply once: return, target, four values holding ';', ':' or a backslash,
// and fourteen gains from input1_gain at -17 to input14_gain at 22 (i * 3 - 20). A nonzero result
// from serialize leaves the text empty, and the parse benchmarks then time an empty input.
std::string typicalText()
{
    ksm::CMsg message(ksm::CMsg::Param);
    message.setParam("return", "OK");
    message.setParam("target", "audio");
    message.setParam("codec", "MPA2/48000/stereo/256000/0");
    message.setParam("remote_addr", "sip:studio@192.168.1.20");
    message.setParam("name", "Studio 3; main");
    message.setParam("path", "C:\\profiles\\default");
    for (int i = 1; i <= 14; ++i)
        message.setParam("input" + std::to_string(i) + "_gain", std::to_string(i * 3 - 20));
    std::string text;
    if (message.serialize(text) != 0)
        text.clear();
    return text;
}

void BM_ParseMessage(benchmark::State &state)
{
    const std::string text = typicalText();
    // Declared outside the loop, so every pass parses into the same object, which already holds
    // the previous pass's parameters.
    ksm::CMsg message;
    for (auto _ : state) {
        // DoNotOptimize on the returned status keeps the call from being dropped; ClobberMemory
        // makes the message's writes count as visible.
        benchmark::DoNotOptimize(ksm::CMsg::parse(text, message));
        benchmark::ClobberMemory();
    }
    // One item per pass, so the rate is in messages, not bytes.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseMessage);

void BM_SerializeMessage(benchmark::State &state)
{
    // The parse's result is ignored: an empty text from typicalText leaves the loop serializing an
    // empty message.
    ksm::CMsg message;
    (void)ksm::CMsg::parse(typicalText(), message);
    // Reused across passes, so each serialize writes into the same string.
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.serialize(out));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SerializeMessage);

// Parse then serialize in each pass: the cost of taking a text in and writing it back out.
void BM_ParseAndSerializeMessage(benchmark::State &state)
{
    const std::string text = typicalText();
    ksm::CMsg message;
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ksm::CMsg::parse(text, message));
        benchmark::DoNotOptimize(message.serialize(out));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndSerializeMessage);

// A reply whose name value is 1,048,576 'x' characters beside the short return pair.
std::string megabyteText()
{
    ksm::CMsg message(ksm::CMsg::Param);
    message.setParam("return", "OK");
    message.setParam("name", std::string(1024 * 1024, 'x'));
    std::string text;
    if (message.serialize(text) != 0)
        text.clear();
    return text;
}

void BM_ParseMegabyteMessage(benchmark::State &state)
{
    const std::string text = megabyteText();
    ksm::CMsg message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ksm::CMsg::parse(text, message));
        benchmark::ClobberMemory();
    }
    // Bytes per pass are the text's size, so throughput is in bytes of message text.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseMegabyteMessage)->Unit(benchmark::kMicrosecond);

void BM_SerializeMegabyteMessage(benchmark::State &state)
{
    ksm::CMsg message;
    (void)ksm::CMsg::parse(megabyteText(), message);
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(message.serialize(out));
        benchmark::ClobberMemory();
    }
    // out holds the last pass's output, and its size is taken as the bytes of every pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_SerializeMegabyteMessage)->Unit(benchmark::kMicrosecond);

// A megabyte value read as a comma list, as the model reads the unit's lists.
void BM_SplitMegabyteList(benchmark::State &state)
{
    // The megabyte holds no comma at all.
    const std::string text(1024 * 1024, 'x');
    std::vector<std::string> items;
    for (auto _ : state) {
        // clear keeps the vector's capacity, so later passes do not pay for regrowing it.
        items.clear();
        splitCommaList(text, items);
        benchmark::DoNotOptimize(items.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_SplitMegabyteList)->Unit(benchmark::kMicrosecond);

} // namespace

// Defines main itself; no Qt application object is created here.
BENCHMARK_MAIN();
