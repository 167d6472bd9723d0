// Frame reassembly from a stream of typical frames (about 300-byte bodies) fed in chunks the
// size of what a socket read returns, beside a plain copy of the same bytes in the same chunks;
// and one frame of a megabyte (a unit sending a huge text) arriving in such chunks.
#include "link/rpcframe.h"
#include "link/rpcframeparser.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstring>
#include <vector>

namespace {

// Frames per stream; after each pass the owner's frame count must have grown by exactly this.
constexpr int kFrames = 2000;

// Each body starts as the 30-byte "EVENT;event_type:audio_levels;" and grows by pairs such as
// "in30:-0;" (the body's size, then -(i % 60)) until it holds at least 290 + i % 20 bytes, so
// lengths vary from frame to frame. The header's length counts header and body, and the id is i.
QByteArray typicalStream()
{
    QByteArray stream;
    for (int i = 0; i < kFrames; ++i) {
        QByteArray body("EVENT;event_type:audio_levels;");
        while (body.size() < 290 + i % 20)
            body
                += "in" + QByteArray::number(body.size()) + ":-" + QByteArray::number(i % 60) + ";";
        char header[RpcFrame::kHeaderSize];
        RpcFrame::writeHeader(header, RpcFrame::kHeaderSize + quint32(body.size()), i, 4, 0);
        stream.append(header, int(sizeof header));
        stream.append(body);
    }
    return stream;
}

// Counts what the parser hands on, so the benchmark can check that no frame was lost or refused.
class CountingOwner : public RpcFrameParser::Owner
{
public:
    void parserReady(const char *frame, quint32 size) override
    {
        ++frames;
        bytes += size;
        // Reads the frame's last byte so the delivered buffer is touched and the call cannot be
        // optimised away.
        benchmark::DoNotOptimize(frame[size - 1]);
    }
    void parserFailed() override { ++failures; }

    qint64 frames = 0;
    qint64 bytes = 0;
    int failures = 0;
};

void BM_ParseStream(benchmark::State &state)
{
    const QByteArray stream = typicalStream();
    // The chunk sizes registered below: 64, 1460 (one TCP segment's payload on Ethernet), 4096 and
    // 65536 bytes.
    const qsizetype chunk = qsizetype(state.range(0));
    CountingOwner owner;
    RpcFrameParser parser(&owner);
    for (auto _ : state) {
        // The last chunk is cut to the bytes left; chunk edges fall anywhere inside frames, so the
        // parser must carry partial headers and bodies between feeds.
        for (qsizetype at = 0; at < stream.size(); at += chunk)
            parser.feed(stream.constData() + at, std::min(chunk, stream.size() - at));
    }
    // One parser serves every pass, so frames must total iterations × 2,000; any failure or
    // shortfall marks the run as an error rather than reporting a rate over lost frames.
    if (owner.failures != 0 || owner.frames != qint64(state.iterations()) * kFrames)
        state.SkipWithError("frames lost");
    state.SetBytesProcessed(qint64(state.iterations()) * stream.size());
}

// The baseline: the same bytes in the same chunks, only copied, the floor that reassembly adds to.
void BM_MemcpyStream(benchmark::State &state)
{
    const QByteArray stream = typicalStream();
    const qsizetype chunk = qsizetype(state.range(0));
    // One chunk's room; each copy overwrites it.
    std::vector<char> target(static_cast<size_t>(chunk));
    for (auto _ : state) {
        for (qsizetype at = 0; at < stream.size(); at += chunk) {
            const qsizetype n = std::min(chunk, stream.size() - at);
            std::memcpy(target.data(), stream.constData() + at, size_t(n));
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(qint64(state.iterations()) * stream.size());
}

// One frame whose body is a megabyte text, as a broken or hostile unit may send.
QByteArray megabyteFrame()
{
    // 21 bytes of prefix, 1,048,576 'x' and a closing ';': a body of 1,048,598 bytes.
    const QByteArray body = "PARAM;return:OK;name:" + QByteArray(1024 * 1024, 'x') + ";";
    char header[RpcFrame::kHeaderSize];
    RpcFrame::writeHeader(header, RpcFrame::kHeaderSize + quint32(body.size()), 1, 3, 0);
    return QByteArray(header, int(sizeof header)) + body;
}

void BM_ParseMegabyteFrame(benchmark::State &state)
{
    const QByteArray frame = megabyteFrame();
    const qsizetype chunk = qsizetype(state.range(0));
    CountingOwner owner;
    RpcFrameParser parser(&owner);
    for (auto _ : state) {
        for (qsizetype at = 0; at < frame.size(); at += chunk)
            parser.feed(frame.constData() + at, std::min(chunk, frame.size() - at));
    }
    // One whole frame per pass is expected.
    if (owner.failures != 0 || owner.frames != qint64(state.iterations()))
        state.SkipWithError("frames lost");
    state.SetBytesProcessed(qint64(state.iterations()) * frame.size());
}

void BM_MemcpyMegabyteFrame(benchmark::State &state)
{
    const QByteArray frame = megabyteFrame();
    const qsizetype chunk = qsizetype(state.range(0));
    // Frame-sized, and each chunk lands at its own offset, as a buffer collecting the whole frame
    // would hold it.
    std::vector<char> target(static_cast<size_t>(frame.size()));
    for (auto _ : state) {
        for (qsizetype at = 0; at < frame.size(); at += chunk) {
            const qsizetype n = std::min(chunk, frame.size() - at);
            std::memcpy(target.data() + at, frame.constData() + at, size_t(n));
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * frame.size());
}

} // namespace

BENCHMARK(BM_ParseMegabyteFrame)->Arg(1460)->Arg(65536)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyMegabyteFrame)->Arg(1460)->Arg(65536)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseStream)->Arg(64)->Arg(1460)->Arg(4096)->Arg(65536);
BENCHMARK(BM_MemcpyStream)->Arg(64)->Arg(1460)->Arg(4096)->Arg(65536);

BENCHMARK_MAIN();
