/*
 * Tests a streaming parser that cuts a byte stream into frames, each a 24-byte header followed by
 * a body, and hands every complete frame to an owner callback. Hand-built frames are joined and
 * fed in many chunk sizes through feedInChunks into an RpcFrameParser. Its RecordingOwner keeps a
 * copy of each delivered frame and counts failures. Between feeds the tests check state(),
 * filled() and expected(), and they cover the failed state that ignores input until reset(), the
 * 16 MiB length cap, filling a body in place through bodyRoom()/bodyFilled(), and reset() called
 * from inside the delivery callback.
 */
#include "link/rpcframeparser.h"

#include <QtTest>

namespace {

// Frames laid out byte by byte: magic, length, id, type, code (little-endian), body.
const QByteArray kSignalInfo("TolvRpcM"
                             "\x1d\x00\x00\x00"
                             "\x07\x00\x00\x00"
                             "\x04\x00\x00\x00"
                             "\x00\x00\x00\x00"
                             "INFO;",
                             29);
// The length field 0x2a gives 42 bytes. The explicit size of 42 makes the array exactly that long,
// so the body is the 18 bytes after the header.
const QByteArray kReplyOk("TolvRpcM"
                          "\x2a\x00\x00\x00"
                          "\x01\x00\x00\x00"
                          "\x02\x00\x00\x00"
                          "\x00\x00\x00\x00"
                          "PARAM;a:1;return:OK;",
                          42);
// A length of 24 equals the header size, so this frame has an empty body. Its non-zero id, type
// and code fields must pass through unchanged.
const QByteArray kHeaderOnly("TolvRpcM"
                             "\x18\x00\x00\x00"
                             "\xff\xff\xff\xff"
                             "\x03\x00\x00\x00"
                             "\xd2\x04\x00\x00",
                             24);
// Length field 10: taken as a 24-byte frame without body.
const QByteArray kShortLength("TolvRpcM"
                              "\x0a\x00\x00\x00"
                              "\x02\x00\x00\x00"
                              "\x02\x00\x00\x00"
                              "\x00\x00\x00\x00",
                              24);
// Only the last magic byte differs from a good frame, so the whole magic must be compared.
const QByteArray kBadMagic("TolvRpcX"
                           "\x18\x00\x00\x00"
                           "\x01\x00\x00\x00"
                           "\x02\x00\x00\x00"
                           "\x00\x00\x00\x00",
                           24);
// Length 0x01000001: one byte above the 16 MiB cap.
const QByteArray kHugeLength("TolvRpcM"
                             "\x01\x00\x00\x01"
                             "\x01\x00\x00\x00"
                             "\x04\x00\x00\x00"
                             "\x00\x00\x00\x00",
                             24);
// Length exactly 16 MiB: allowed, the parser waits for the body.
const QByteArray kLargestLength("TolvRpcM"
                                "\x00\x00\x00\x01"
                                "\x01\x00\x00\x00"
                                "\x04\x00\x00\x00"
                                "\x00\x00\x00\x00",
                                24);

// Receives the parser's callbacks and keeps what arrived, so tests can compare it after feeding.
class RecordingOwner : public RpcFrameParser::Owner
{
public:
    void parserReady(const char *frame, quint32 size) override
    {
        // Copies the bytes during the callback, because the tests read the frames after the parser
        // has moved on.
        frames << QByteArray(frame, int(size));
        // An optional hook lets a test act inside delivery, for example by calling reset().
        if (onFrame)
            onFrame();
    }
    void parserFailed() override { ++failures; }

    QList<QByteArray> frames;
    int failures = 0;
    std::function<void()> onFrame;
};

// Feeds bytes in pieces of chunk bytes, with a shorter last piece. The 148-byte stream at chunk 5
// gives 29 pieces of 5 and one of 3, and any chunk of at least the size gives a single call.
void feedInChunks(RpcFrameParser &parser, const QByteArray &bytes, int chunk)
{
    for (int at = 0; at < bytes.size(); at += chunk)
        parser.feed(bytes.constData() + at, std::min(chunk, int(bytes.size()) - at));
}

} // namespace

class TestRpcFrameParser : public QObject
{
    Q_OBJECT

private slots:
    void deliversFramesWhateverTheSplit()
    {
        // The stream is 29+24+42+24+29 = 148 bytes. The loop tries every split, from one byte per
        // call to the whole stream in one call. The final Idle check shows that nothing is left
        // half-read after the last frame.
        const QByteArray stream = kSignalInfo + kHeaderOnly + kReplyOk + kShortLength + kSignalInfo;
        const QList<QByteArray> expected
            = {kSignalInfo, kHeaderOnly, kReplyOk, kShortLength, kSignalInfo};
        for (int chunk = 1; chunk <= stream.size(); ++chunk) {
            RecordingOwner owner;
            RpcFrameParser parser(&owner);
            feedInChunks(parser, stream, chunk);
            QCOMPARE(owner.frames, expected);
            QCOMPARE(owner.failures, 0);
            QCOMPARE(parser.state(), RpcFrameParser::Idle);
        }
    }

    void partialFrameWaitsForItsLastByte()
    {
        RecordingOwner owner;
        RpcFrameParser parser(&owner);
        // That is 29+42+20 = 91 bytes: two whole frames plus 20 of the next header's 24 bytes.
        const QByteArray chunk = kSignalInfo + kReplyOk + kSignalInfo.left(20);
        parser.feed(chunk.constData(), chunk.size());
        QCOMPARE(owner.frames.size(), 2);
        QCOMPARE(parser.state(), RpcFrameParser::ReadingHeader);
        QCOMPARE(parser.filled(), 20u);

        // Eight more bytes finish the header (20+4) and give 4 body bytes. expected() now reports
        // the full frame length of 29 read from the header.
        parser.feed(kSignalInfo.constData() + 20, 8);
        QCOMPARE(parser.state(), RpcFrameParser::ReadingBody);
        QCOMPARE(parser.expected(), 29u);
        QCOMPARE(owner.frames.size(), 2);

        parser.feed(kSignalInfo.constData() + 28, 1);
        QCOMPARE(owner.frames.size(), 3);
        QCOMPARE(owner.frames.last(), kSignalInfo);
        QCOMPARE(parser.state(), RpcFrameParser::Idle);
    }

    void emptyChunkDoesNothing()
    {
        RecordingOwner owner;
        RpcFrameParser parser(&owner);
        parser.feed(kSignalInfo.constData(), 0);
        // A null pointer with a non-zero size is ignored like an empty chunk.
        parser.feed(nullptr, 5);
        QCOMPARE(parser.state(), RpcFrameParser::Idle);
        QVERIFY(owner.frames.isEmpty());
    }

    void brokenStreamFailsOnceThenStaysSilentUntilReset_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("state");
        QTest::newRow("bad magic") << kBadMagic << int(RpcFrameParser::BadMagic);
        QTest::newRow("length above 16 MiB") << kHugeLength << int(RpcFrameParser::FrameTooLarge);
    }

    void brokenStreamFailsOnceThenStaysSilentUntilReset()
    {
        QFETCH(QByteArray, bad);
        QFETCH(int, state);
        for (int chunk : {1, 5, 1000}) {
            RecordingOwner owner;
            RpcFrameParser parser(&owner);
            // The good frame before the bad one must still be delivered. The one after it must not
            // be, because the parser stops at the first broken header.
            const QByteArray stream = kSignalInfo + bad + kSignalInfo;
            feedInChunks(parser, stream, chunk);
            QCOMPARE(owner.frames, QList<QByteArray>{kSignalInfo});
            QCOMPARE(owner.failures, 1);
            QCOMPARE(int(parser.state()), state);

            // Valid frames stay unheard until the owner starts a new stream.
            parser.feed(kReplyOk.constData(), kReplyOk.size());
            QCOMPARE(owner.frames.size(), 1);
            QCOMPARE(owner.failures, 1);

            // Only reset() leaves the failed state. The same chunk sizes then deliver frames
            // again.
            parser.reset();
            QCOMPARE(parser.state(), RpcFrameParser::Idle);
            feedInChunks(parser, kReplyOk, chunk);
            QCOMPARE(owner.frames.last(), kReplyOk);
        }
    }

    void lengthOfExactly16MiBIsWaitedFor()
    {
        RecordingOwner owner;
        RpcFrameParser parser(&owner);
        parser.feed(kLargestLength.constData(), kLargestLength.size());
        QCOMPARE(owner.failures, 0);
        QCOMPARE(parser.state(), RpcFrameParser::ReadingBody);
        QCOMPARE(parser.expected(), 16u * 1024u * 1024u);

        // That is 16777216 − 24 = 16777192 body bytes, exactly enough to finish the frame.
        const QByteArray body(16 * 1024 * 1024 - 24, 'x');
        parser.feed(body.constData(), body.size());
        QCOMPARE(owner.frames.size(), 1);
        QCOMPARE(owner.frames.first().size(), 16 * 1024 * 1024);
        QVERIFY(owner.frames.first().endsWith("xxx"));
    }

    // The owner reads the rest of a body straight into the parser's buffer, in any pieces.
    void bodyReadInPlaceCompletesTheFrame()
    {
        RecordingOwner owner;
        RpcFrameParser parser(&owner);
        quint32 room = 0;
        // In Idle there is no body to fill, so bodyRoom() returns null.
        QVERIFY(!parser.bodyRoom(room));
        // Thirty bytes are the header plus 6 body bytes, so the room left is 42 − 30 = 12.
        parser.feed(kReplyOk.constData(), 30);
        char *space = parser.bodyRoom(room);
        QVERIFY(space);
        QCOMPARE(room, 12u);
        std::memcpy(space, kReplyOk.constData() + 30, 5);
        // bodyFilled() returns true while the frame is still incomplete.
        QVERIFY(parser.bodyFilled(5));
        QVERIFY(owner.frames.isEmpty());
        space = parser.bodyRoom(room);
        QCOMPARE(room, 7u);
        std::memcpy(space, kReplyOk.constData() + 35, 7);
        // A reset while the frame is handed over is reported.
        owner.onFrame = [&] { parser.reset(); };
        // The frame is delivered, but the callback's reset() makes bodyFilled() return false,
        // telling the caller to stop using the buffer.
        QVERIFY(!parser.bodyFilled(7));
        QCOMPARE(owner.frames, QList<QByteArray>{kReplyOk});
        QVERIFY(!parser.bodyRoom(room));
        QCOMPARE(parser.state(), RpcFrameParser::Idle);
    }

    void resetDuringDeliveryDropsTheRestOfTheChunk_data()
    {
        QTest::addColumn<int>("firstChunk");
        // With 0, the first feed is empty and the whole frame arrives in one chunk.
        QTest::newRow("frame whole in the chunk") << 0;
        // With 1, the first byte is held back, so the frame has to be gathered in the parser's
        // buffer.
        QTest::newRow("frame gathered in the buffer") << 1;
    }

    void resetDuringDeliveryDropsTheRestOfTheChunk()
    {
        QFETCH(int, firstChunk);
        RecordingOwner owner;
        RpcFrameParser parser(&owner);
        // The owner starts over after the first frame; the frame stays readable in its callback
        // and the bytes behind it in the same chunk belong to the old stream.
        owner.onFrame = [&] { parser.reset(); };
        const QByteArray stream = kReplyOk + kSignalInfo;
        parser.feed(stream.constData(), firstChunk);
        parser.feed(stream.constData() + firstChunk, stream.size() - firstChunk);
        // The kSignalInfo bytes that followed in the same chunk are dropped rather than parsed as
        // a new stream.
        QCOMPARE(owner.frames, QList<QByteArray>{kReplyOk});
        QCOMPARE(parser.state(), RpcFrameParser::Idle);
        QCOMPARE(parser.filled(), 0u);
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestRpcFrameParser)
#include "tst_rpcframeparser.moc"
