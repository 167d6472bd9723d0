/*
 * Tests TMatrixSettings, the model of an audio routing matrix whose cells (input, output) carry an
 * on flag, a gain, a balance and a linear factor. The model is built from hexadecimal text rows
 * under keys such as matrix_in, matrix_ou, matrix_hp, matrix_bal and matrix_po, and from the words
 * matrix_opt, matrix_mgn and matrix_vol. Rows arrive through start(), applyParams() or an
 * audio_changeset info and are parsed according to the firmware. Setters rebuild a row and send it
 * to the fake unit's audio target, but they refuse rows the unit never sent. The globals
 * firmwareVersion and deviceOptionWord set row widths and names, so tests set them first and
 * init() and cleanup() restore them.
 */
#include "model/matrixsettings.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/rpcconnection.h"
#include "link/sharedobjects.h"
#include "model/comdevice.h"
#include "model/deviceoptionword.h"
#include "model/firmwareversion.h"
#include "tests/model/linkedfake.h"
#include "tests/pages/pagefixture.h"
#include "tests/support/fakequorix.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using Action = std::function<bool(TMatrixSettings &)>;
using Check = std::function<void(const TMatrixSettings &)>;
// Registered so the table-driven tests can carry lambdas in QTest columns: an Action changes the
// model and returns its outcome, and a Check inspects the model afterwards.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(Check)

namespace {

// The target that every matrix key is stored under in the fake and that every matrix request goes
// to.
const QString kAudio = QStringLiteral("audio");

QString bytes(const char *pair, int count)
{
    // Repeats one hex pair; for example bytes("06", 6) is the twelve digits of a neutral balance
    // row. Used to build rows of a given byte count.
    return QString::fromLatin1(pair).repeated(count);
}

// Reads a hexadecimal text as the four bytes of a record.
TMatrixSettings::AudioConfig config(quint8 a, quint8 b, quint8 c, quint8 d)
{
    // The four values go in as given, in the order a position row lists them: config(1, 2, 3, 4)
    // is what the text 01020304 reads to.
    return TMatrixSettings::AudioConfig{a, b, c, d};
}

bool sameFactor(float actual, double expected)
{
    // An absolute tolerance, since the model keeps float factors while the rows give double values
    // such as std::exp(-1.0).
    return std::abs(double(actual) - expected) < 1e-6;
}

} // namespace

class tst_MatrixSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void constructionDefaults();
    void inputNames();
    void inputNamesFollowTheDevice();
    void gainPacking_data();
    void gainPacking();
    void receivedRows_data();
    void receivedRows();
    void newsOlderThanATakenWrite();
    void sentRows_data();
    void sentRows();
    void nodeFactor_data();
    void nodeFactor();
    void offCellStillSignals();
    void copies();
    void cellSetterOutcomes();
    void wordSetterOutcomes();
    void headphoneEdit();
    void missingRowsAreNotWritten_data();
    void missingRowsAreNotWritten();
    void missingRowsReadAgain();
    void wordsWrittenOverTheUnits();
    void failedReadLeavesEveryRowMissing();
    void rowsUnreadBeforeAnyRead();
    void readAllKeys_data();
    void readAllKeys();
    void startReadsSilently();
    void infoChangesetSendsNothing();
    void resetRestoresRows();
    void accessorIsShared();

private:
    // Seeds the fake with every row (seedUnit()), then starts the matrix.
    void startReady(TMatrixSettings &matrix);
    // The unit's rows: those of a fresh matrix, with mix rows that match cells switched off.
    void seedUnit();

    // Started in init() and stopped in cleanup(), so each test gets a fresh fake unit and
    // connection.
    LinkedFake m_link;
};

void tst_MatrixSettings::init()
{
    // Unknown firmware reads the widest key set (36 keys, as 2.0 does in readAllKeys), so tests
    // that set no version see every row.
    firmwareVersion = kFirmwareVersionUnknown;
    QVERIFY(m_link.start());
}

void tst_MatrixSettings::cleanup()
{
    m_link.stop();
    // inputNames() sets this word; clearing it gives the next test the default input names again.
    deviceOptionWord = 0;
}

void tst_MatrixSettings::startReady(TMatrixSettings &matrix)
{
    // The rows are put in the fake first, so start() reads every row and none is left missing.
    seedUnit();
    QVERIFY(matrix.start(true));
    // Waiting for the subscription before clearing the log keeps the subscribe request out of the
    // counts each test makes afterwards.
    QTRY_VERIFY(m_link.fake->isSubscribed(QStringLiteral("audio_changeset")));
    m_link.fake->clearLog();
}

void tst_MatrixSettings::seedUnit()
{
    // The unit holds what a fresh matrix holds, but with mix rows of cells switched off; every
    // row is read, so every write of the program goes out.
    FakeQuorix &fake = *m_link.fake;
    // 0020 puts the gain field at 0x20 (0 dB) with no routing bit and no name, the word of a fresh
    // input row.
    for (int n = 1; n <= 19; ++n)
        fake.setValue(QStringLiteral("matrix_in%1").arg(n), QStringLiteral("0020,"), kAudio);
    // Output rows 11 to 15 with every routing bit clear.
    for (int n = 11; n <= 15; ++n)
        fake.setValue(QStringLiteral("matrix_ou%1").arg(n), QStringLiteral("00"), kAudio);
    // One byte per input the firmware's mix row holds.
    const int inputs = firmwareAtLeast(kFirmware1_13)  ? 21
                       : firmwareAtLeast(kFirmware1_7) ? 16
                                                       : 12;
    // 21, 16 and 12 bytes are the mix row lengths that sentRows expects from 1.13, 1.7 and 1.6, so
    // each row read here has the width the firmware writes back.
    for (int n = 1; n <= 4; ++n) {
        // Zero bytes switch both cells off, where a fresh record holds 0xC0, so switching a mix
        // cell on differs from the unit's row and is written.
        fake.setValue(QStringLiteral("matrix_hp%1").arg(n), bytes("00", inputs), kAudio);
        // Six bytes of 06, the balance a fresh matrix gives the balance inputs.
        fake.setValue(QStringLiteral("matrix_bal%1").arg(n), bytes("06", 6), kAudio);
        // The same records that constructionDefaults() expects from audioConfig(0) to
        // audioConfig(3).
        fake.setValue(QStringLiteral("matrix_po%1").arg(n),
                      n == 1   ? QStringLiteral("0203040E")
                      : n == 2 ? QStringLiteral("0103040E")
                               : QStringLiteral("00000000"),
                      kAudio);
    }
    // These three words equal a fresh matrix's options, master gain and volume.
    fake.setValue(QStringLiteral("matrix_opt"), QStringLiteral("00000000"), kAudio);
    fake.setValue(QStringLiteral("matrix_mgn"), QStringLiteral("80800000"), kAudio);
    fake.setValue(QStringLiteral("matrix_vol"), QStringLiteral("E0E0E0E0"), kAudio);
}

void tst_MatrixSettings::constructionDefaults()
{
    // A null connection: the model is only read and changed locally.
    TMatrixSettings m(nullptr);
    QCOMPARE(m.constructed(), TMatrixSettings::Constructed);
    QCOMPARE(m.state(), int(TComController::StateUnknown));
    for (int h = 0; h < 4; ++h) {
        // Headphone h owns outputs 2h+2 and 2h+3, and its own input h starts on in both; input 12
        // starts with balance 6 on the left output.
        QVERIFY(m.node(h, 2 * h + 2).isOn());
        QVERIFY(m.node(h, 2 * h + 3).isOn());
        QCOMPARE(m.node(12, 2 * h + 2).balance, 6);
    }
    QVERIFY(m.node(21, 17).isOn());
    QVERIFY(m.node(17, 15).isOn());
    QVERIFY(!m.node(0, 0).isOn());
    // Outputs 2 and 14 start off, while outputs 0 and 11 start at 0 dB.
    QCOMPARE(m.outputGain(2), TMatrixSettings::GainOff);
    QCOMPARE(m.outputGain(14), TMatrixSettings::GainOff);
    QCOMPARE(m.outputGain(0), 0.0F);
    QCOMPARE(m.outputGain(11), 0.0F);
    QCOMPARE(m.audioConfig(0), config(2, 3, 4, 0x0E));
    QCOMPARE(m.audioConfig(1), config(1, 3, 4, 0x0E));
    QCOMPARE(m.audioConfig(3), config(0, 0, 0, 0));
    // Each of the top two bytes is 0x80, which masterGainByte() maps to 0 dB (128 stands for 0
    // dB).
    QCOMPARE(m.masterGain(), 0x80800000U);
    QCOMPARE(m.volume(), 0xE0E0E0E0U);
    // 0xC0 in a mix record means both cells on with gain off, as resetRestoresRows() states.
    QCOMPARE(m.headphoneMix(0)[5], quint8(0xC0));
    QCOMPARE(m.inputRow(4).word, quint16(0x20));
    // Out of range: defaults, no crash.
    QCOMPARE(m.node(26, 0).flags, 0U);
    QCOMPARE(m.node(0, -1).gain, 0.0F);
    // Headphone 4 does not exist, yet headphoneMix() still answers with a record of 0xC0 bytes.
    QCOMPARE(m.headphoneMix(4)[0], quint8(0xC0));
    QCOMPARE(m.outputRow(9), quint8(0));
    QVERIFY(!m.setNodeOn(26, 0, true));
    QVERIFY(!m.setNodeGain(0, 20, 1.0F));
    QVERIFY(!m.setInputName(-1, QStringLiteral("x")));
    QVERIFY(!m.setOutputGain(20, 1.0F));
}

void tst_MatrixSettings::inputNames()
{
    TMatrixSettings m(nullptr);
    // Rows the unit sent: the test's own changes of them are taken.
    PageFixture::matrixRowsReported({}, &m);
    QSignalSpy spy(&m, &TMatrixSettings::inputNameChanged);
    QCOMPARE(m.inputName(0), QStringLiteral("INPUT 1"));
    QCOMPARE(m.inputName(9), QStringLiteral("RAV. 1"));
    QCOMPARE(m.inputTitle(0), QStringLiteral("INPUT 1"));

    QVERIFY(m.setInputName(0, QStringLiteral("Host")));
    // The second call changes nothing: it still returns true, but the spy counts only one
    // inputNameChanged.
    QVERIFY(m.setInputName(0, QStringLiteral("Host")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m.inputName(0), QStringLiteral("Host"));
    QCOMPARE(m.inputNames(0), QStringLiteral("Host"));
    // Once a name is set, inputTitle() joins the default name and the user's name on two lines,
    // while inputNames() gives the user's name alone.
    QCOMPARE(m.inputTitle(0), QStringLiteral("INPUT 1\nHost"));
    QVERIFY(m.inputNames(1).isEmpty());

    // Setting the global option word changes input 9's default name at once.
    deviceOptionWord = 0x400;
    QCOMPARE(m.inputName(9), QStringLiteral("DNT. 1"));
    // An index past the inputs gives the text Invalid rather than failing.
    QCOMPARE(m.inputName(30), QStringLiteral("Invalid"));
}

// The matrix names the audio-over-IP inputs after the option word the device model publishes,
// as the widget kit's text tables do.
void tst_MatrixSettings::inputNamesFollowTheDevice()
{
    TMatrixSettings m(nullptr);
    // Rows the unit sent: the test's own changes of them are taken.
    PageFixture::matrixRowsReported({}, &m);
    QCOMPARE(m.inputName(9), QStringLiteral("RAV. 1"));

    ksm::CCom *client = comClient();
    // The shared client is connected to the same fake, so comDevice() can read the device options
    // from it.
    QVERIFY(client->connect(QStringLiteral("127.0.0.1"), m_link.fake->port(), 0));
    QTRY_COMPARE(client->state(), RpcConnection::Connected);
    // The fake publishes a device_opts list under general; reading it changes the option word, and
    // with it the names.
    m_link.fake->setList(
        QStringLiteral("device_opts"), {QStringLiteral("ravenna_2")}, QStringLiteral("general"));
    QVERIFY(comDevice()->readDeviceOptions());
    QCOMPARE(m.inputName(9), QStringLiteral("DNT. 1"));
    QCOMPARE(m.inputTitle(18), QStringLiteral("DNT. 6"));

    // Tearing down the shared objects drops the options that were read, and the default name
    // returns.
    destroySharedObjects();
    QCOMPARE(m.inputName(9), QStringLiteral("RAV. 1"));
}

void tst_MatrixSettings::gainPacking_data()
{
    // dB in; the six-bit gain field and the master-gain byte expected out.
    QTest::addColumn<float>("dB");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("master");

    // The field is dB + 32 and the master byte is dB + 128, each after dB is cut toward zero: -3.5
    // becomes -3, then 29 and 125.
    QTest::newRow("off") << -160.0F << 0 << 0;
    QTest::newRow("zero") << 0.0F << 32 << 128;
    QTest::newRow("fraction truncates") << -3.5F << 29 << 125;
    QTest::newRow("positive fraction") << 10.7F << 42 << 138;
    QTest::newRow("lowest field value") << -31.0F << 1 << 97;
    // Below -31 the field snaps to whichever of -31 (field 1) and off (field 0) is nearer. -60 is
    // 29 from -31 and 100 from -160, so it gives 1; -100 is nearer -160, so it gives 0. The master
    // byte keeps falling, to 68 and 28.
    QTest::newRow("below the field, nearer -31") << -60.0F << 1 << 68;
    QTest::newRow("below the field, nearer off") << -100.0F << 0 << 28;
    QTest::newRow("highest field value") << 31.0F << 63 << 159;
    // Above 31 the field stays at 63, while the master byte goes on to 168 and clamps at 255 for
    // 200.
    QTest::newRow("above the field") << 40.0F << 63 << 168;
    QTest::newRow("above the byte") << 200.0F << 63 << 255;
    QTest::newRow("far below") << -1000.0F << 0 << 0;
    // NaN packs to 0 in both, the same as off.
    QTest::newRow("not a number") << std::nanf("") << 0 << 0;
}

void tst_MatrixSettings::gainPacking()
{
    QFETCH(float, dB);
    QFETCH(int, bits);
    QFETCH(int, master);
    QCOMPARE(int(TMatrixSettings::gainBits(dB)), bits);
    QCOMPARE(int(TMatrixSettings::masterGainByte(dB)), master);
    const float back = TMatrixSettings::gainFromBits(unsigned(bits));
    // gainFromBits() inverts the field: 0 is off (-160 dB) and any other value is bits - 32, so 29
    // reads back as -3.
    QCOMPARE(back, bits == 0 ? -160.0F : float(bits - 32));
}

void tst_MatrixSettings::receivedRows_data()
{
    // The firmware in force while the row is parsed, the key and text received, and a check of the
    // model afterwards.
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Check>("check");

    using M = TMatrixSettings;
    const quint32 any = kFirmwareVersionUnknown;
    // 0x6A: bit 0x40 routes to output 1, bits 0x80 (output 0) and 0x100 (output 18) are clear, and
    // the low six bits 0x2A = 42 give 42 - 32 = 10 dB.
    QTest::newRow("input row") << 0x10900U << "matrix_in5" << QByteArray("6A,Mic")
                               << Check([](const M &m) {
                                      QVERIFY(!m.node(4, 0).isOn());
                                      QVERIFY(m.node(4, 1).isOn());
                                      QVERIFY(!m.node(4, 18).isOn());
                                      QCOMPARE(m.inputNames(4), QStringLiteral("Mic"));
                                      QCOMPARE(m.inputGain(4), 10.0F);
                                      QCOMPARE(m.inputRow(4).word, quint16(0x6A));
                                  });
    // 0x01C0 sets the bits of outputs 0, 1 and 18; input 0's gain stays at 0 dB because its row
    // carries no gain.
    QTest::newRow("input row, four digits")
        << any << "matrix_in1" << QByteArray("01C0,Talk") << Check([](const M &m) {
               QVERIFY(m.node(0, 0).isOn());
               QVERIFY(m.node(0, 1).isOn());
               QVERIFY(m.node(0, 18).isOn());
               QCOMPARE(m.inputGain(0), 0.0F);
           });
    // The name is UTF-8 on the wire but is stored as Latin-1 bytes in inputRow().name; a zero gain
    // field reads as off.
    QTest::newRow("input row, UTF-8 name, gain off")
        << any << "matrix_in6" << QByteArray("0000,Caf\xC3\xA9") << Check([](const M &m) {
               QCOMPARE(m.inputNames(5), QStringLiteral("Caf\u00E9"));
               QCOMPARE(m.inputRow(5).name, std::string("Caf\xE9"));
               QCOMPARE(m.inputGain(5), -160.0F);
           });
    // Rows are read as the unit sends them, whatever its firmware writes.
    QTest::newRow("input row, four digits on 1.13.9")
        << 0x10d09U << "matrix_in1" << QByteArray("00A0,Host") << Check([](const M &m) {
               QVERIFY(m.node(0, 0).isOn());
               QVERIFY(!m.node(0, 1).isOn());
               QCOMPARE(m.inputNames(0), QStringLiteral("Host"));
               QCOMPARE(m.inputRow(0).word, quint16(0xA0));
           });
    // Two digits on 2.0 are read too: 0x9A routes to output 0, and 0x1A = 26 gives -6 dB.
    QTest::newRow("input row, two digits on 2.0")
        << 0x20000U << "matrix_in5" << QByteArray("9A,") << Check([](const M &m) {
               QVERIFY(m.node(4, 0).isOn());
               QCOMPARE(m.inputGain(4), -6.0F);
           });
    // Eight digits are read as one number, and only its low 16 bits are kept as the word.
    QTest::newRow("input row, wider word keeps its low bits")
        << any << "matrix_in5" << QByteArray("FFFF01E0,Wide") << Check([](const M &m) {
               QCOMPARE(m.inputRow(4).word, quint16(0x01E0));
               QVERIFY(m.node(4, 0).isOn() && m.node(4, 1).isOn() && m.node(4, 18).isOn());
               QCOMPARE(m.inputGain(4), 0.0F);
               QCOMPARE(m.inputNames(4), QStringLiteral("Wide"));
           });
    // The fresh state of inputs 2, 11 and 19, where the refused rows below would otherwise have
    // landed.
    const Check inputsUntouched = [](const M &m) {
        QVERIFY(!m.node(2, 0).isOn());
        QCOMPARE(m.inputRow(2).word, quint16(0x20));
        QVERIFY(m.inputNames(11).isEmpty());
        QVERIFY(m.inputNames(19).isEmpty());
    };
    // Without a comma, or with the comma after a single digit, the row is not read.
    QTest::newRow("input row without comma")
        << any << "matrix_in3" << QByteArray("A0") << inputsUntouched;
    QTest::newRow("input row, comma too early")
        << any << "matrix_in3" << QByteArray("A,xy") << inputsUntouched;
    // matrix_in12 names input 11, which has no row; matrix_in20 is past the last row; a number
    // that is too negative, or missing, reads nothing either.
    QTest::newRow("input 11 has no row")
        << any << "matrix_in12" << QByteArray("FF,X") << inputsUntouched;
    QTest::newRow("input row out of range")
        << any << "matrix_in20" << QByteArray("FF,X") << inputsUntouched;
    QTest::newRow("input row number below int")
        << any << "matrix_in-99999999999" << QByteArray("FF,X") << inputsUntouched;
    QTest::newRow("input row without number")
        << any << "matrix_in" << QByteArray("FF,X") << inputsUntouched;

    // 0x81: bit 0x01 routes input 20 and bit 0x80 routes input 19 to output 10; input 21 stays
    // off.
    QTest::newRow("output row") << any << "matrix_ou11" << QByteArray("81")
                                << Check([](const M &m) {
                                       QVERIFY(m.node(20, 10).isOn());
                                       QVERIFY(m.node(19, 10).isOn());
                                       QVERIFY(!m.node(21, 10).isOn());
                                       QCOMPARE(m.outputRow(10), quint8(0x81));
                                   });
    // 0x7E sets the six bits between 0x01 and 0x80, which route inputs 21, 12, 13, 22, 23 and 24;
    // inputs 20 and 19 stay off.
    QTest::newRow("output row 15")
        << any << "matrix_ou15" << QByteArray("7E") << Check([](const M &m) {
               for (int input : {21, 12, 13, 22, 23, 24})
                   QVERIFY(m.node(input, 14).isOn());
               QVERIFY(!m.node(20, 14).isOn());
               QVERIFY(!m.node(19, 14).isOn());
           });
    const Check outputsUntouched = [](const M &m) {
        QVERIFY(!m.node(20, 10).isOn());
        QVERIFY(!m.node(20, 9).isOn());
        QCOMPARE(m.outputRow(10), quint8(0));
    };
    // One digit is less than a byte; matrix_ou10 has no row, since the output rows run from 11 to
    // 15.
    QTest::newRow("output row too short")
        << any << "matrix_ou11" << QByteArray("8") << outputsUntouched;
    QTest::newRow("output 9 has no row")
        << any << "matrix_ou10" << QByteArray("FF") << outputsUntouched;

    // The first byte 0xC5 is input 0: both cells on, and the low six bits 5 give -27 dB. The
    // second byte 0x40 is input 2: left cell only, gain off. Input 1, headphone 2's own input, has
    // no byte.
    QTest::newRow("mix row") << any << "matrix_hp2"
                             << (QStringLiteral("C540") + bytes("00", 19)).toLatin1()
                             << Check([](const M &m) {
                                    QVERIFY(m.node(0, 4).isOn());
                                    QVERIFY(m.node(0, 5).isOn());
                                    QCOMPARE(m.node(0, 4).gain, -27.0F);
                                    QCOMPARE(m.node(0, 5).gain, -27.0F);
                                    QVERIFY(m.node(2, 4).isOn());
                                    QVERIFY(!m.node(2, 5).isOn());
                                    QCOMPARE(m.node(2, 4).gain, -160.0F);
                                    QCOMPARE(m.headphoneMix(1)[0], quint8(0xC5));
                                    QCOMPARE(m.headphoneMix(1)[24], quint8(0x00));
                                    QVERIFY(m.node(1, 4).isOn()); // own input untouched
                                    QVERIFY(m.isRowKnown(TMatrixSettings::Row::Mix, 1));
                                    QVERIFY(!m.isRowKnown(TMatrixSettings::Row::Mix, 0));
                                });
    // The first row sets every cell, bytes equal to the start record included.
    QTest::newRow("first mix row, the start record's bytes")
        << any << "matrix_hp2" << bytes("C0", 21).toLatin1() << Check([](const M &m) {
               QVERIFY(m.node(0, 4).isOn() && m.node(0, 5).isOn());
               // Gain is off because the six low bits of each 0xC0 byte are 0.
               QCOMPARE(m.node(0, 4).gain, -160.0F);
               QCOMPARE(m.node(24, 5).gain, -160.0F);
           });
    // A 12-byte row on 1.6: 0x80 sets only the right cell of input 1, which is the first byte
    // because input 0 is headphone 1's own. The record past the text keeps 0xC0, and the short row
    // still counts as known.
    QTest::newRow("short mix row of old firmware")
        << 0x10600U << "matrix_hp1" << (QStringLiteral("80") + bytes("00", 11)).toLatin1()
        << Check([](const M &m) {
               QVERIFY(!m.node(1, 2).isOn());
               QVERIFY(m.node(1, 3).isOn());
               QCOMPARE(m.headphoneMix(0)[13], quint8(0x00));
               QCOMPARE(m.headphoneMix(0)[14], quint8(0xC0)); // beyond the text
               QVERIFY(m.isRowKnown(TMatrixSettings::Row::Mix, 0));
           });
    // A unit may send more inputs than its firmware writes, or fewer: each byte goes to its
    // input, and the inputs beyond the text keep what they had.
    QTest::newRow("mix row of 21 inputs on 1.7.9")
        << 0x10709U << "matrix_hp1" << (bytes("00", 20) + "C5").toLatin1() << Check([](const M &m) {
               QCOMPARE(m.headphoneMix(0)[24], quint8(0xC5));
               QVERIFY(m.node(24, 2).isOn() && m.node(24, 3).isOn());
               // The low bits 5 of 0xC5 give -27 dB, and this last byte lands on input 24 even
               // though 1.7 writes only sixteen bytes.
               QCOMPARE(m.node(24, 2).gain, -27.0F);
               QVERIFY(!m.node(1, 2).isOn());
               QVERIFY(m.isRowKnown(TMatrixSettings::Row::Mix, 0));
           });
    // A row shorter than 2.0 writes is still read; entries past it keep 0xC0.
    QTest::newRow("mix row of 12 inputs on 2.0")
        << 0x20000U << "matrix_hp1" << bytes("00", 12).toLatin1() << Check([](const M &m) {
               QCOMPARE(m.headphoneMix(0)[13], quint8(0x00));
               QCOMPARE(m.headphoneMix(0)[14], quint8(0xC0));
               QVERIFY(m.isRowKnown(TMatrixSettings::Row::Mix, 0));
           });
    // A trailing odd digit is dropped and the 21 whole bytes are read.
    QTest::newRow("mix row with an odd digit more")
        << any << "matrix_hp3" << (bytes("00", 21) + "C").toLatin1()
        << Check([](const M &m) { QCOMPARE(m.headphoneMix(2)[24], quint8(0x00)); });
    // A text of this length is not read: the record keeps 0xC0 and the cell stays off.
    QTest::newRow("mix row of 23 characters")
        << any << "matrix_hp2" << QByteArray("C5C5C5C5C5C5C5C5C5C5C5C") << Check([](const M &m) {
               QCOMPARE(m.headphoneMix(1)[0], quint8(0xC0));
               QVERIFY(!m.node(0, 4).isOn());
           });

    // Balance row of headphone 1: the first byte is input 12, so both outputs 2 and 3 take 0; the
    // second byte is input 13, at 12. Headphone 2's cells keep 6.
    QTest::newRow("balance row") << any << "matrix_bal1" << QByteArray("000C06060606")
                                 << Check([](const M &m) {
                                        QCOMPARE(m.node(12, 2).balance, 0);
                                        QCOMPARE(m.node(12, 3).balance, 0);
                                        QCOMPARE(m.node(13, 2).balance, 12);
                                        QCOMPARE(m.headphoneBalance(0)[13], quint8(12));
                                        QCOMPARE(m.node(12, 4).balance, 6);
                                    });
    // Eleven digits fall short of six bytes, so the balance stays 6.
    QTest::newRow("balance row too short")
        << any << "matrix_bal1" << QByteArray("00000000000")
        << Check([](const M &m) { QCOMPARE(m.node(12, 2).balance, 6); });
    // matrix_po3 fills audioConfig(2) with the bytes in order.
    QTest::newRow("configuration")
        << any << "matrix_po3" << QByteArray("01020304")
        << Check([](const M &m) { QCOMPARE(m.audioConfig(2), config(1, 2, 3, 4)); });
    // There is no fifth position, so matrix_po5 changes nothing.
    QTest::newRow("configuration 5")
        << any << "matrix_po5" << QByteArray("01020304")
        << Check([](const M &m) { QCOMPARE(m.audioConfig(3), config(0, 0, 0, 0)); });
    // Eight digits make the whole options word.
    QTest::newRow("options") << any << "matrix_opt" << QByteArray("40000001")
                             << Check([](const M &m) { QCOMPARE(m.options(), 0x40000001U); });
    // Seven digits are too few, and the options stay 0.
    QTest::newRow("options too short") << any << "matrix_opt" << QByteArray("4000000")
                                       << Check([](const M &m) { QCOMPARE(m.options(), 0U); });
    // The master word is kept as the digits read. Its top byte 0x7D = 125 is -3 dB for outputs 0
    // and 18, and the next byte 0x82 = 130 is +2 dB for output 1.
    QTest::newRow("master gain") << any << "matrix_mgn" << QByteArray("7D820000")
                                 << Check([](const M &m) {
                                        QCOMPARE(m.masterGain(), 0x7D820000U);
                                        QCOMPARE(m.outputGain(0), -3.0F);
                                        QCOMPARE(m.outputGain(18), -3.0F);
                                        QCOMPARE(m.outputGain(1), 2.0F);
                                    });
    // The first digit pair is the lowest byte, so C1C0E0E0 is 0xE0E0C0C1. 0xC1 gives headphone 1's
    // own cells 1 - 32 = -31 dB, 0xC0 turns headphone 2's gain off, and 0xE0 is 0 dB.
    QTest::newRow("volume") << any << "matrix_vol" << QByteArray("C1C0E0E0")
                            << Check([](const M &m) {
                                   QCOMPARE(m.volume(), 0xE0E0C0C1U);
                                   QCOMPARE(m.node(0, 2).gain, -31.0F);
                                   QCOMPARE(m.node(0, 3).gain, -31.0F);
                                   QCOMPARE(m.node(1, 4).gain, -160.0F);
                                   QCOMPARE(m.node(2, 6).gain, 0.0F);
                               });
    // The other rows are read from their start too; what follows their digits is not looked at.
    QTest::newRow("output row, more digits")
        << any << "matrix_ou11" << QByteArray("810")
        << Check([](const M &m) { QCOMPARE(m.outputRow(10), quint8(0x81)); });
    QTest::newRow("balance row, more digits")
        << any << "matrix_bal1" << QByteArray("000C060606060")
        << Check([](const M &m) { QCOMPARE(m.node(13, 2).balance, 12); });
    // Only the first eight of the ten digits are read, pair by pair: 21 47 48 36.
    QTest::newRow("configuration, more digits")
        << any << "matrix_po3" << QByteArray("2147483647")
        << Check([](const M &m) { QCOMPARE(m.audioConfig(2), config(0x21, 0x47, 0x48, 0x36)); });
    QTest::newRow("volume, more digits")
        << any << "matrix_vol" << QByteArray("C1C0E0E0E0")
        << Check([](const M &m) { QCOMPARE(m.volume(), 0xE0E0C0C1U); });
    // An unknown key is skipped, and applyParams() still succeeds.
    QTest::newRow("unknown key") << any << "matrix_xyz" << QByteArray("00000000")
                                 << Check([](const M &m) { QCOMPARE(m.options(), 0U); });

    // A row whose digits read are not all hexadecimal is refused whole: none of it becomes
    // routing, and a mix row stays unread.
    const Check refused = [](const M &m) {
        // Every readable part of the model is compared with a fresh matrix, so any piece of a
        // refused row that leaks in makes the row fail.
        const TMatrixSettings fresh(nullptr);
        for (int input = 0; input < M::InputRowCount; ++input)
            QVERIFY(m.inputRow(input) == fresh.inputRow(input));
        for (int output = 10; output <= 14; ++output)
            QCOMPARE(m.outputRow(output), fresh.outputRow(output));
        for (int h = 0; h < M::HeadphoneCount; ++h) {
            QVERIFY(m.headphoneMix(h) == fresh.headphoneMix(h));
            QVERIFY(!m.isRowKnown(TMatrixSettings::Row::Mix, h));
            QVERIFY(m.headphoneBalance(h) == fresh.headphoneBalance(h));
            QVERIFY(m.audioConfig(h) == fresh.audioConfig(h));
        }
        QCOMPARE(m.options(), fresh.options());
        QCOMPARE(m.masterGain(), fresh.masterGain());
        QCOMPARE(m.volume(), fresh.volume());
        for (int input = 0; input < M::InputCount; ++input) {
            for (int output = 0; output < M::OutputCount; ++output) {
                QCOMPARE(m.node(input, output).flags, fresh.node(input, output).flags);
                QCOMPARE(m.node(input, output).gain, fresh.node(input, output).gain);
                QCOMPARE(m.node(input, output).balance, fresh.node(input, output).balance);
            }
        }
    };
    // A megabyte of the letter x, which is not hex.
    const QByteArray megabyte(1024 * 1024, 'x');
    QTest::newRow("input row, not hex") << any << "matrix_in5" << QByteArray("ZZZZ,Y") << refused;
    // A leading minus sign refuses the row.
    QTest::newRow("input row, negative") << any << "matrix_in5" << QByteArray("-1,Y") << refused;
    // A blank inside the word refuses it, even on firmware that writes four digits.
    QTest::newRow("input row, blank in the word")
        << 0x10d09U << "matrix_in1" << QByteArray("00 A0,Host") << refused;
    QTest::newRow("output row, negative") << any << "matrix_ou11" << QByteArray("-1") << refused;
    QTest::newRow("mix row, megabyte") << any << "matrix_hp2" << megabyte << refused;
    QTest::newRow("mix row, last byte not hex")
        << any << "matrix_hp1" << (bytes("C0", 20) + "Cx").toLatin1() << refused;
    QTest::newRow("mix row, short row not hex")
        << 0x10600U << "matrix_hp1" << (bytes("C0", 11) + "-1").toLatin1() << refused;
    QTest::newRow("balance row, not hex")
        << any << "matrix_bal1" << QByteArray("00000000000x") << refused;
    QTest::newRow("configuration, letters")
        << any << "matrix_po3" << QByteArray("0102030x") << refused;
    QTest::newRow("options, negative") << any << "matrix_opt" << QByteArray("-2147483") << refused;
    QTest::newRow("master gain, negative")
        << any << "matrix_mgn" << QByteArray("-2147483648") << refused;
    QTest::newRow("master gain, megabyte") << any << "matrix_mgn" << megabyte << refused;
    QTest::newRow("volume, not hex") << any << "matrix_vol" << QByteArray("C1C0E0EZ") << refused;
}

void tst_MatrixSettings::receivedRows()
{
    QFETCH(quint32, firmware);
    QFETCH(QString, key);
    QFETCH(QByteArray, text);
    QFETCH(Check, check);

    // Set before construction, so the model both builds and parses with this firmware.
    firmwareVersion = firmware;
    TMatrixSettings m(nullptr);
    // applyParams() returns true for each row here, whether the row is read or refused; what was
    // taken shows only in the check.
    QVERIFY(m.applyParams({{key.toStdString(), text.toStdString()}}));
    check(m);
}

// A change report that arrived before the unit's answer to a row's write waited while the write
// ran: handled afterwards, it leaves the row written; the rows the write did not touch follow it.
void tst_MatrixSettings::newsOlderThanATakenWrite()
{
    // The model shares the test connection, so its write and the pushed report go through the same
    // client.
    ksm::CCom *com = m_link.com.get();
    TMatrixSettings m(com);
    startReady(m);
    TMatrixSettings reported(nullptr);
    // A second model reads in7's text on its own, to learn the gain that text gives without
    // touching m.
    QVERIFY(reported.applyParams({{"matrix_in7", "009A,"}}));
    QVERIFY(reported.inputGain(6) != m.inputGain(6));

    QList<QPair<ksm::CMsg, qint64>> arrived;
    // Records each message with its arrival number, which HandledSignal needs below.
    connect(com, &ksm::CCom::messageReceived, this, [&](const RpcMessage &message) {
        arrived.append({message.body(), com->signalArrival()});
    });
    (void)m_link.fake->pushInfo(QStringLiteral("audio_changeset"),
                                {{QStringLiteral("info_source"), QStringLiteral("aic")},
                                 {QStringLiteral("matrix_in6"), QStringLiteral("009A,")},
                                 {QStringLiteral("matrix_in7"), QStringLiteral("009A,")}});
    // Waits until the report has arrived, so the write below comes after it.
    QTRY_COMPARE(arrived.size(), 1);
    // The write is made after the report arrived but before it is handled.
    QVERIFY(m.setInputGain(5, -5.0F));
    QVERIFY(m_link.fake->lastRequest().isSetOf(QStringLiteral("matrix_in6")));
    {
        // HandledSignal scopes the handling with the report's arrival number, so handleInfo() sees
        // a report older than the write it just made.
        const ksm::HandledSignal handled(com, arrived.at(0).second);
        QVERIFY(m.handleInfo(arrived.at(0).first));
    }
    // in6 keeps the written -5 dB, while in7, which the write did not touch, follows the report.
    QCOMPARE(m.inputGain(5), -5.0F);
    QCOMPARE(m.inputGain(6), reported.inputGain(6));
}

void tst_MatrixSettings::sentRows_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("key"); // empty: nothing is sent
    QTest::addColumn<QString>("text");

    using M = TMatrixSettings;
    const quint32 any = kFirmwareVersionUnknown;
    // Switches one cell on, the change most rows test.
    const auto on
        = [](int i, int o) { return Action([=](M &m) { return m.setNodeOn(i, o, true); }); };

    // Input rows.
    QTest::newRow("in, 2.0") << 0x20000U << on(0, 0) << "matrix_in1"
                             << "00A0,";
    // 0xA0 is 0x80 for output 0 plus the 0 dB field 0x20: 2.0 writes four digits (00A0) and 1.9
    // writes two.
    QTest::newRow("in, 1.9") << 0x10900U << on(0, 0) << "matrix_in1"
                             << "A0,";
    // Output 18 is bit 0x100 and output 1 is bit 0x40, each beside the 0x20 gain field.
    QTest::newRow("in, output 18") << 0x20000U << on(0, 18) << "matrix_in1"
                                   << "0120,";
    QTest::newRow("in, output 1") << 0x20000U << on(0, 1) << "matrix_in1"
                                  << "0060,";
    // The name follows the comma in UTF-8, and the word stays 0x20.
    QTest::newRow("in, name") << 0x20000U << Action([](M &m) {
        return m.setInputName(4, QStringLiteral("Caf\u00E9"));
    }) << "matrix_in5"
                              << "0020,Caf\u00E9";
    // -6 dB is 26 = 0x1A in the field, with no routing bit.
    QTest::newRow("in, gain") << 0x10900U << Action([](M &m) { return m.setInputGain(5, -6.0F); })
                              << "matrix_in6"
                              << "1A,";
    // 40 dB clamps to 63 = 0x3F.
    QTest::newRow("in, gain above field")
        << 0x10900U << Action([](M &m) { return m.setInputGain(5, 40.0F); }) << "matrix_in6"
        << "3F,";
    // -40 dB is nearer -31 than off, so the field is 1.
    QTest::newRow("in, gain below field")
        << 0x10900U << Action([](M &m) { return m.setInputGain(5, -40.0F); }) << "matrix_in6"
        << "01,";
    // -160 dB is off, field 0.
    QTest::newRow("in, gain off") << 0x10900U
                                  << Action([](M &m) { return m.setInputGain(5, -160.0F); })
                                  << "matrix_in6"
                                  << "00,";
    // Input 2 is one of inputs 0 to 3, whose row holds no gain, so nothing goes out.
    QTest::newRow("in, gain of input 2 not in row")
        << any << Action([](M &m) { return m.setInputGain(2, 5.0F); }) << ""
        << "";
    // The row of inputs 0 to 3 holds no gain: theirs is no reason to write it, whatever bits the
    // unit's row has. A row written for another reason is built as its format says, 0x20 in
    // the gain field and no bits beyond routing.
    const auto reported = [](const char *row) {
        // Applies input 3's row as if the unit had sent it.
        return [row](M &m) { return m.applyParams({{"matrix_in4", row}}); };
    };
    // The unit's row has bits beyond routing, yet a gain change of input 3 still writes nothing.
    QTest::newRow("in, gain of input 3 beside bits of the unit's")
        << any << Action([=](M &m) { return reported("FE3F,X")(m) && m.setInputGain(3, 7.0F); })
        << ""
        << "";
    // Switching output 0 on rebuilds the row from 0x20 plus the 0x80 bit, so the other bits of
    // 0xFE3F are dropped and only the name X survives.
    QTest::newRow("in, node beside bits of the unit's")
        << 0x20000U
        << Action([=](M &m) { return reported("FE3F,X")(m) && m.setNodeOn(3, 0, true); })
        << "matrix_in4"
        << "00A0,X";
    // A unit before 2.0 that sends four-digit words gets back its own row, in its firmware's
    // width, with only the operator's change: the name and the routing stay.
    const auto received = [](const char *key, const char *row, Action change) {
        // Applies the unit's row, then makes the change, and fails if either step fails.
        return Action([=](M &m) { return m.applyParams({{key, row}}) && change(m); });
    };
    // The unit sent 00A0 with the name Host; turning output 0 off clears 0x80, and 1.13.9 writes
    // two digits: 20,Host.
    QTest::newRow("in, four-digit row of 1.13.9 written back")
        << 0x10d09U
        << received("matrix_in1", "00A0,Host", [](M &m) { return m.setNodeOn(0, 0, false); })
        << "matrix_in1"
        << "20,Host";
    // 0x9A is -6 dB; -5 dB is field 27, so the row becomes 9B.
    QTest::newRow("in, gain step on 1.7.9")
        << 0x10709U
        << received("matrix_in5", "009A,", [](M &m) { return m.setInputGain(4, -5.0F); })
        << "matrix_in5"
        << "9B,";
    // matrix_in16 exists from 1.7.0 and matrix_in19 from 1.13.0; on older firmware the change
    // sends nothing.
    QTest::newRow("in 15 on 1.6") << 0x106ffU << on(15, 0) << ""
                                  << "";
    QTest::newRow("in 15 on 1.7") << 0x10700U << on(15, 0) << "matrix_in16"
                                  << "A0,";
    QTest::newRow("in 18 on 1.7") << 0x10700U << on(18, 0) << ""
                                  << "";
    QTest::newRow("in 18 on 1.13") << 0x10d00U << on(18, 0) << "matrix_in19"
                                   << "A0,";
    // Inputs 11 and 12 have no input row on any firmware.
    QTest::newRow("input 11 has no row") << any << on(11, 0) << ""
                                         << "";
    QTest::newRow("input 12 has no row") << any << on(12, 0) << ""
                                         << "";

    // Output rows.
    QTest::newRow("ou 11") << any << on(20, 10) << "matrix_ou11"
                           << "01";
    // In an output row, input 20 is bit 0x01 and input 19 is bit 0x80.
    QTest::newRow("ou 13") << any << on(19, 12) << "matrix_ou13"
                           << "80";
    // matrix_ou15 exists from 1.7.0.
    QTest::newRow("ou 15 on 1.6") << 0x106ffU << on(20, 14) << ""
                                  << "";
    QTest::newRow("ou 15 on 1.7") << 0x10700U << on(20, 14) << "matrix_ou15"
                                  << "01";
    // Input 5 has no bit in an output row.
    QTest::newRow("ou, input outside the row") << any << on(5, 10) << ""
                                               << "";

    // Headphone mixes: the row's length follows the firmware.
    QTest::newRow("hp, 1.6") << 0x10600U << on(0, 4) << "matrix_hp2"
                             << "40" + bytes("00", 11);
    // The mix row is 12, 16 and 21 bytes long on 1.6, 1.7 and 1.13. Input 0 is the first byte of
    // headphone 2's row, 0x40 sets its left cell, and the zeros from seedUnit() fill the rest.
    QTest::newRow("hp, 1.7") << 0x10700U << on(0, 4) << "matrix_hp2"
                             << "40" + bytes("00", 15);
    QTest::newRow("hp, 1.13") << 0x10d00U << on(0, 4) << "matrix_hp2"
                              << "40" + bytes("00", 20);
    // The right cell is bit 0x80.
    QTest::newRow("hp, right cell") << any << on(0, 5) << "matrix_hp2"
                                    << "80" + bytes("00", 20);
    // Input 2 is the second byte of headphone 1's row; 40 dB clamps to 0x3F, and since the cell is
    // off no routing bit is set.
    QTest::newRow("hp, left gain clamped")
        << any << Action([](M &m) { return m.setNodeGain(2, 2, 40.0F); }) << "matrix_hp1"
        << "003F" + bytes("00", 19);
    // A byte holds a single gain, the left cell's, so a gain on the right cell sends nothing.
    QTest::newRow("hp, right gain is not in the row")
        << any << Action([](M &m) { return m.setNodeGain(2, 3, 6.0F); }) << ""
        << "";
    // Inputs 11 and 22 have no byte in a mix row.
    QTest::newRow("hp, input 11") << any << on(11, 2) << ""
                                  << "";
    QTest::newRow("hp, input 22 outside the row") << any << on(22, 2) << ""
                                                  << "";
    // Input 20 lies past the 16 bytes of 1.7's row, even when changed through an edit.
    QTest::newRow("hp, input 20 beyond 1.7's row") << 0x10700U << on(20, 2) << ""
                                                   << "";
    QTest::newRow("hp edit, input 20 beyond 1.7's row") << 0x10709U << Action([](M &m) {
        const M::HeadphoneMix before = m.beginHeadphoneEdit(0);
        return m.setNodeOn(20, 2, true) && m.commitHeadphoneEdit(0, before);
    }) << ""
                                                        << "";

    // Own-input volume.
    QTest::newRow("vol") << 0x10800U << Action([](M &m) { return m.setNodeGain(0, 2, -6.0F); })
                         << "matrix_vol"
                         << "DAE0E0E0";
    // Headphone 4 is the fourth digit pair; off keeps 0xC0 with a zero gain field. In the same
    // way, -6 dB on headphone 1 gives 0xC0 | 0x1A = 0xDA in the first pair.
    QTest::newRow("vol, headphone 4 off")
        << any << Action([](M &m) { return m.setNodeGain(3, 8, -160.0F); }) << "matrix_vol"
        << "E0E0E0C0";
    // The volume word holds only the left cell's gain.
    QTest::newRow("vol, right cell")
        << any << Action([](M &m) { return m.setNodeGain(1, 5, 3.0F); }) << ""
        << "";

    // Balance.
    QTest::newRow("bal") << any << Action([](M &m) { return m.setNodeBalance(20, 2, 0); })
                         << "matrix_bal1"
                         << "060606000606";
    // Output 9 belongs to headphone 4; input 24 is the sixth byte, 12 = 0x0C. In the same way,
    // input 20 is the fourth byte of headphone 1's row.
    QTest::newRow("bal 4") << any << Action([](M &m) { return m.setNodeBalance(24, 9, 12); })
                           << "matrix_bal4"
                           << "06060606060C";
    // 300 clamps to 0xFF.
    QTest::newRow("bal clamped to a byte")
        << any << Action([](M &m) { return m.setNodeBalance(20, 2, 300); }) << "matrix_bal1"
        << "060606FF0606";
    // Input 5 has no balance byte.
    QTest::newRow("bal, input outside the row")
        << any << Action([](M &m) { return m.setNodeBalance(5, 2, 0); }) << ""
        << "";

    // Words.
    QTest::newRow("mgn") << 0x10600U << Action([](M &m) { return m.setOutputGain(18, -3.0F); })
                         << "matrix_mgn"
                         << "7D800000";
    // -160 dB clamps to byte 0. In the row above, outputs 0 and 18 share the top byte: -3 dB is
    // 125 = 0x7D, and output 1's byte stays 0x80.
    QTest::newRow("mgn, off clamped")
        << any << Action([](M &m) { return m.setOutputGain(0, -160.0F); }) << "matrix_mgn"
        << "00800000";
    // Output 1's byte is the second; 200 dB clamps to 0xFF.
    QTest::newRow("mgn, coordination")
        << any << Action([](M &m) { return m.setOutputGain(1, 200.0F); }) << "matrix_mgn"
        << "80FF0000";
    // Output 5 has no byte in the master word.
    QTest::newRow("output 5 has no word")
        << any << Action([](M &m) { return m.setOutputGain(5, -6.0F); }) << ""
        << "";
    // The second argument decides whether the options are sent; false only stores them.
    QTest::newRow("opt") << any
                         << Action([](M &m) { return m.setMatrixOptions(0x20000000U, true); })
                         << "matrix_opt"
                         << "20000000";
    QTest::newRow("opt without send")
        << any << Action([](M &m) { return m.setMatrixOptions(0x20000000U, false); }) << ""
        << "";
    // Position index 3 is written under matrix_po4.
    QTest::newRow("po") << any << Action([](M &m) {
        return m.setAudioConfig(3, config(1, 2, 3, 4), true);
    }) << "matrix_po4"
                        << "01020304";
}

void tst_MatrixSettings::sentRows()
{
    QFETCH(quint32, firmware);
    QFETCH(Action, action);
    QFETCH(QString, key);
    QFETCH(QString, text);

    firmwareVersion = firmware;
    TMatrixSettings m(m_link.com.get());
    // Started on the seeded unit, so every row is known and the log is clear.
    startReady(m);

    QVERIFY(action(m));
    const QList<FakeRequest> requests = m_link.fake->requests();
    if (key.isEmpty()) {
        // A row with an empty key expects the change to be dropped without any request.
        QCOMPARE(requests.size(), 0);
        return;
    }
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().target(), kAudio);
    // A single request with two parameters, the row among them: a change writes only its own row.
    QCOMPARE(requests.first().message.params.size(), 2);
    QCOMPARE(requests.first().value(key), text);
}

void tst_MatrixSettings::nodeFactor_data()
{
    // setup changes the model; the cell's linear factor must then equal factor.
    QTest::addColumn<Action>("setup");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<double>("factor");

    using M = TMatrixSettings;
    // The factor is e^(dB/20) of the summed gains, so a cell at 0 dB gives 1.
    QTest::newRow("unity") << Action([](M &m) { return m.setNodeOn(7, 0, true); }) << 7 << 0 << 1.0;
    // The input's -6 dB plus the cell's -14 dB is -20 dB, and e^(-20/20) = e^-1.
    QTest::newRow("natural exponential") << Action([](M &m) {
        return m.setInputGain(7, -6.0F) && m.setNodeGain(7, 0, -14.0F) && m.setNodeOn(7, 0, true);
    }) << 7 << 0 << std::exp(-1.0);
    // Gain alone, with the cell not on, leaves the factor at 0.
    QTest::newRow("off") << Action([](M &m) { return m.setNodeGain(7, 0, 6.0F); }) << 7 << 0 << 0.0;
    // Headphone 1's own input cell is on from construction.
    QTest::newRow("default headphone cell") << Action([](M &) { return true; }) << 0 << 2 << 1.0;

    // Sets the operation mode, switches the cell on and sets its balance.
    const auto balanced = [](int input, int output, int balance, int mode) {
        return Action([=](M &m) {
            m.setOperationMode(mode);
            return m.setNodeOn(input, output, true) && m.setNodeBalance(input, output, balance);
        });
    };
    // In mode 1, input 20 at balance 0 falls to e^-3.5 and at 12 stays 1. Input 13 goes the other
    // way. Input 19 at balance 3 gives e^(-3/20).
    QTest::newRow("column A, balance 0") << balanced(20, 4, 0, 1) << 20 << 4 << std::exp(-3.5);
    QTest::newRow("column A, balance 12") << balanced(20, 4, 12, 1) << 20 << 4 << 1.0;
    QTest::newRow("column B, balance 12") << balanced(13, 4, 12, 1) << 13 << 4 << std::exp(-3.5);
    QTest::newRow("column B, balance 3") << balanced(19, 9, 3, 1) << 19 << 9 << std::exp(-3.0 / 20);
    // Mode 0, an output outside the headphones, or an input without a balance byte leaves the
    // factor at 1.
    QTest::newRow("standard mode") << balanced(20, 4, 0, 0) << 20 << 4 << 1.0;
    QTest::newRow("not a headphone output") << balanced(20, 10, 0, 1) << 20 << 10 << 1.0;
    QTest::newRow("input without balance") << balanced(5, 4, 0, 1) << 5 << 4 << 1.0;
    // A balance past either end acts as the nearest end: 200 behaves like 12, and -5 like 0.
    QTest::newRow("balance above the table") << balanced(20, 4, 200, 1) << 20 << 4 << 1.0;
    QTest::newRow("balance below the table") << balanced(20, 4, -5, 1) << 20 << 4 << std::exp(-3.5);

    // A priority input on output 0 ducks the other cells there by 12 dB: e^(-12/20).
    QTest::newRow("priority ducks others") << Action([](M &m) {
        m.setPriorityInput(5, 0);
        return m.setNodeOn(6, 0, true);
    }) << 6 << 0 << std::exp(-12.0 / 20);
    // With OptionPriorityMutes the other cells fall to e^-8, which is -160 dB.
    QTest::newRow("priority mutes others") << Action([](M &m) {
        m.setPriorityInput(5, 0);
        return m.setMatrixOptions(TMatrixSettings::OptionPriorityMutes, false)
               && m.setNodeOn(6, 0, true);
    }) << 6 << 0 << std::exp(-8.0);
    // Setting the priority after the cell gives the same ducking.
    QTest::newRow("priority set after the cell") << Action([](M &m) {
        const bool ok = m.setNodeOn(6, 0, true);
        m.setPriorityInput(5, 0);
        return ok;
    }) << 6 << 0 << std::exp(-12.0 / 20);
    // Clearing the priority brings the cell back to 1.
    QTest::newRow("priority cleared") << Action([](M &m) {
        m.setPriorityInput(5, 0);
        const bool ok = m.setNodeOn(6, 0, true);
        m.clearPriorityInput(5, 0);
        return ok;
    }) << 6 << 0 << 1.0;
    // For the priority input only boosts count: an input at +3 dB with a cell at -10 dB gives
    // e^(3/20), and +3 with +6 gives e^(9/20).
    QTest::newRow("priority input ignores attenuation, even off") << Action([](M &m) {
        m.setPriorityInput(5, 0);
        return m.setInputGain(5, 3.0F) && m.setNodeGain(5, 0, -10.0F);
    }) << 5 << 0 << std::exp(3.0 / 20);
    QTest::newRow("priority input keeps boosts") << Action([](M &m) {
        m.setPriorityInput(5, 0);
        return m.setInputGain(5, 3.0F) && m.setNodeGain(5, 0, 6.0F);
    }) << 5 << 0 << std::exp(9.0 / 20);

    // After copyOutput(3, 5), a change of output 3's cell passes to output 5's cell: -20 dB gives
    // e^-1.
    QTest::newRow("copy passes the source factor on") << Action([](M &m) {
        m.copyOutput(3, 5);
        return m.setNodeOn(7, 3, true) && m.setNodeGain(7, 3, -20.0F);
    }) << 7 << 5 << std::exp(-1.0);
    // A copy made after the source cell is set takes its factor at once.
    QTest::newRow("copy takes the source factor") << Action([](M &m) {
        const bool ok = m.setNodeOn(7, 3, true);
        m.copyOutput(3, 5);
        return ok;
    }) << 7 << 5 << 1.0;
    // A cell that follows a copy is not recomputed from its own state: switched on, it stays at 0.
    QTest::newRow("following cell is not recomputed") << Action([](M &m) {
        m.copyOutput(3, 5);
        return m.setNodeOn(7, 5, true);
    }) << 7 << 5 << 0.0;
    // Removing the copy recomputes the cell from its own on flag, giving 1.
    QTest::newRow("removed copy recomputes") << Action([](M &m) {
        m.copyOutput(3, 5);
        const bool ok = m.setNodeOn(7, 5, true);
        m.removeOutputCopy(3, 5);
        return ok;
    }) << 7 << 5 << 1.0;
    // Copying output 0 onto output 6 silences 6's cells, including one switched on before.
    QTest::newRow("programme copy silences") << Action([](M &m) {
        const bool ok = m.setNodeOn(7, 6, true);
        m.copyOutput(0, 6);
        return ok;
    }) << 7 << 6 << 0.0;
    // Input 20's cell on output 6 keeps factor 1 under the copy.
    QTest::newRow("programme copy keeps its partner") << Action([](M &m) {
        m.copyOutput(0, 6);
        return true;
    }) << 20 << 6 << 1.0;
    // A silenced cell takes no factor from its source cell, even when that cell is on.
    QTest::newRow("silenced cell takes no factor") << Action([](M &m) {
        m.copyOutput(0, 6);
        return m.setNodeOn(7, 0, true);
    }) << 7 << 6 << 0.0;
    // Input 1, headphone 2's own input, does not follow the copy and keeps 1.
    QTest::newRow("headphone copy keeps the own input") << Action([](M &m) {
        m.copyOutput(2, 4);
        return true;
    }) << 1 << 4 << 1.0;
}

void tst_MatrixSettings::nodeFactor()
{
    QFETCH(Action, setup);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(double, factor);

    TMatrixSettings m(nullptr);
    // Rows the unit sent: the test's own changes of them are taken.
    PageFixture::matrixRowsReported({}, &m);
    QVERIFY(setup(m));
    // On a mismatch the message shows both factors.
    QVERIFY2(sameFactor(m.node(input, output).linear, factor),
             qPrintable(QStringLiteral("%1 != %2").arg(m.node(input, output).linear).arg(factor)));
}

void tst_MatrixSettings::offCellStillSignals()
{
    // recomputeNode() and the gain signals wait for construction; after it, a cell that is off
    // still signals when recomputed with emit.
    TMatrixSettings m(nullptr);
    // Rows the unit sent: the test's own changes of them are taken.
    PageFixture::matrixRowsReported({}, &m);
    QSignalSpy nodeSpy(&m, &TMatrixSettings::nodeChanged);
    QSignalSpy gainSpy(&m, &TMatrixSettings::inputGainChanged);
    m.recomputeNode(7, 0, true);
    QCOMPARE(m.node(7, 0).linear, 0.0F);
    QCOMPARE(nodeSpy.count(), 1);
    QVERIFY(m.setInputGain(7, 3.0F));
    QCOMPARE(gainSpy.count(), 1);
    QCOMPARE(nodeSpy.count(), 1); // the input sweep emits no per-cell signal
}

void tst_MatrixSettings::copies()
{
    TMatrixSettings m(nullptr);
    // Rows the unit sent: the test's own changes of them are taken.
    PageFixture::matrixRowsReported({}, &m);
    QSignalSpy spy(&m, &TMatrixSettings::nodeCopyChanged);

    m.copyOutput(2, 4);
    QCOMPARE(spy.count(), 1);
    // The signal carries the source first, then the target.
    QCOMPARE(spy.at(0).at(0).value<QVantel::Outputs>(), QVantel::Outputs(2));
    QCOMPARE(spy.at(0).at(1).value<QVantel::Outputs>(), QVantel::Outputs(4));
    QVERIFY(m.isCopyTarget(4));
    QVERIFY(!m.isCopyTarget(2));
    QCOMPARE(m.copySource(4), 2);
    QCOMPARE(m.copySource(2), -1);
    // copyState marks the role and adds the bit of the partner output: 1 << 4 on source 2, and 1
    // << 2 on target 4.
    QCOMPARE(m.copyState(2), TMatrixSettings::CopySource | (1U << 4));
    QCOMPARE(m.copyState(4), TMatrixSettings::CopyTarget | (1U << 2));
    // Headphone 1's own input (0 for outputs 2/3) and headphone 2's own input (1 for 4/5) do not
    // follow; the others do.
    QCOMPARE(m.node(0, 4).flags & TMatrixSettings::NodeFollowsCopy, 0U);
    QCOMPARE(m.node(1, 4).flags & TMatrixSettings::NodeFollowsCopy, 0U);
    QVERIFY(m.node(2, 4).flags & TMatrixSettings::NodeFollowsCopy);

    // A copy target cannot be a source; a source cannot become a target.
    m.copyOutput(4, 6);
    QVERIFY(!m.isCopyTarget(6));
    m.copyOutput(6, 2);
    QVERIFY(!m.isCopyTarget(2));
    // Only the existing copy can be removed.
    m.removeOutputCopy(3, 4);
    QVERIFY(m.isCopyTarget(4));
    QCOMPARE(spy.count(), 1);

    m.removeOutputCopy(2, 4);
    QCOMPARE(spy.count(), 2);
    QVERIFY(!m.isCopyTarget(4));
    QCOMPARE(m.copyState(4), 0U);
    QCOMPARE(m.node(2, 4).flags & TMatrixSettings::NodeFollowsCopy, 0U);
    // The source keeps its mark, so it is not free.
    QCOMPARE(m.copyState(2), TMatrixSettings::CopySource);
    // A former source still may not become a target, and no signal is sent.
    m.copyOutput(6, 2);
    QVERIFY(!m.isCopyTarget(2));
    QCOMPARE(spy.count(), 2);

    // Programme copies: the partner cell is switched on without following.
    m.copyOutput(18, 19);
    QCOMPARE(m.copySource(19), 18);
    QVERIFY(m.node(24, 19).isOn());
    QCOMPARE(m.node(24, 19).flags & TMatrixSettings::NodeFollowsCopy, 0U);
    // The other cells of output 19 follow the copy and are silenced.
    QCOMPARE(m.node(7, 19).flags,
             TMatrixSettings::NodeFollowsCopy | TMatrixSettings::NodeSilencedByCopy);
    m.removeOutputCopy(18, 19);
    // Removing the copy switches input 24's cell off again and clears the other cells' flags.
    QVERIFY(!m.node(24, 19).isOn());
    QCOMPARE(m.node(7, 19).flags, 0U);

    // Outputs outside the copy set, and a copy onto itself, do nothing.
    m.copyOutput(3, 12);
    m.copyOutput(3, 3);
    m.copyOutput(-1, 3);
    QVERIFY(!m.isCopyTarget(12));
    QVERIFY(!m.isCopyTarget(3));
    QCOMPARE(m.copySource(25), -1);
    // Four signals: two copies made and two removed; the refused calls sent none.
    QCOMPARE(spy.count(), 4);
}

void tst_MatrixSettings::cellSetterOutcomes()
{
    TMatrixSettings m(m_link.com.get());
    // Before any read the row is unread: the change is refused. Once the row is the unit's
    // (here marked so), before start nothing is sent; rows are stored.
    QVERIFY(!m.setNodeOn(2, 0, true));
    // Input 2's row had not been read, so the change above was refused; marking the rows as the
    // unit's lets it through.
    PageFixture::matrixRowsReported({}, &m);
    // Not started yet: the row is stored as 0xA0 (0x20 plus output 0's 0x80) and nothing is sent.
    QVERIFY(m.setNodeOn(2, 0, true));
    QCOMPARE(m.inputRow(2).word, quint16(0xA0));
    QCOMPARE(m_link.fake->requestCount(), 0);
    startReady(m);
    QSignalSpy spy(&m, &TMatrixSettings::nodeChanged);

    // Unchanged: no request, no signal.
    QVERIFY(m.setNodeOn(0, 2, true));
    QVERIFY(m.setNodeGain(0, 2, 0.0F));
    QVERIFY(m.setNodeBalance(12, 2, 6));
    QCOMPARE(spy.count(), 0);
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Accepted: one write, the row stored, one signal.
    QVERIFY(m.setNodeOn(0, 0, true));
    QCOMPARE(m_link.fake->requestCount(), 1);
    QCOMPARE(m.inputRow(0).word, quint16(0xA0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QVantel::Inputs>(), QVantel::Inputs(0));
    QCOMPARE(spy.at(0).at(1).value<QVantel::Outputs>(), QVantel::Outputs(0));
    QCOMPARE(m.node(0, 0).linear, 1.0F);

    // Refused: false, the stored row stays; the cell carries the change for the next write.
    m_link.fake->refuseKey(QStringLiteral("matrix_in2"), QStringLiteral("015-not allowed"));
    // The write fails, so the stored row keeps 0x20, but the cell stays on and still signals; the
    // next write of this row carries the change.
    QVERIFY(!m.setNodeOn(1, 0, true));
    QCOMPARE(m.inputRow(1).word, quint16(0x20));
    QVERIFY(m.node(1, 0).isOn());
    QCOMPARE(spy.count(), 2);
    // A refused name is put back and not announced.
    QSignalSpy names(&m, &TMatrixSettings::inputNameChanged);
    // The refused name is rolled back without a signal.
    QVERIFY(!m.setInputName(1, QStringLiteral("Feed")));
    QCOMPARE(m.inputNames(1), QString());
    QCOMPARE(names.count(), 0);
    m_link.fake->acceptKey(QStringLiteral("matrix_in2"));
    m_link.fake->clearLog();
    // Once accepted, the name's write also carries the routing refused earlier: 00A0,Guest.
    QVERIFY(m.setInputName(1, QStringLiteral("Guest")));
    QCOMPARE(m_link.fake->lastRequest().value(QStringLiteral("matrix_in2")),
             QStringLiteral("00A0,Guest"));
    QCOMPARE(m.inputRow(1).word, quint16(0xA0));

    m_link.fake->refuseKey(QStringLiteral("matrix_hp1"), QStringLiteral("015-not allowed"));
    // A refused mix write leaves the record's entry for input 5 at the unit's 0x00, while the cell
    // keeps -6 dB.
    QVERIFY(!m.setNodeGain(5, 2, -6.0F));
    QCOMPARE(m.headphoneMix(0)[5], quint8(0x00));
    QCOMPARE(m.node(5, 2).gain, -6.0F);
}

void tst_MatrixSettings::wordSetterOutcomes()
{
    TMatrixSettings m(m_link.com.get());
    startReady(m);
    QSignalSpy gainSpy(&m, &TMatrixSettings::outputGainChanged);
    QSignalSpy optionSpy(&m, &TMatrixSettings::matrixOptionsChanged);
    QSignalSpy configSpy(&m, &TMatrixSettings::audioConfigChanged);

    // Outputs 0 and 18 move together.
    QVERIFY(m.setOutputGain(18, -3.0F));
    QCOMPARE(m.outputGain(0), -3.0F);
    // Setting output 18 also moves output 0: two gain signals, one write, and top byte 0x7D (125,
    // -3 dB).
    QCOMPARE(m.masterGain(), 0x7D800000U);
    QCOMPARE(gainSpy.count(), 2);
    QCOMPARE(m_link.fake->requestCount(), 1);

    m_link.fake->refuseKey(QStringLiteral("matrix_mgn"), QStringLiteral("015-not allowed"));
    // Refused: output 1 stays at 0 dB, and the word and the signal count are unchanged.
    QVERIFY(!m.setOutputGain(1, 6.0F));
    QCOMPARE(m.outputGain(1), 0.0F);
    QCOMPARE(m.masterGain(), 0x7D800000U);
    QCOMPARE(gainSpy.count(), 2);

    QVERIFY(m.setMatrixOptions(0x20000000U, true));
    QVERIFY(m.setMatrixOptions(0x20000001U, true));
    QCOMPARE(optionSpy.count(), 2);
    QCOMPARE(optionSpy.at(1).at(0).value<TMatrixSettings::MatrixOpts>(), 0x20000000U);
    m_link.fake->refuseKey(QStringLiteral("matrix_opt"), QStringLiteral("015-not allowed"));
    // A refused options write keeps the old word and signals nothing.
    QVERIFY(!m.setMatrixOptions(0U, true));
    QCOMPARE(m.options(), 0x20000001U);
    QCOMPARE(optionSpy.count(), 2);

    QVERIFY(m.setAudioConfig(1, config(4, 3, 2, 1), true));
    QCOMPARE(configSpy.count(), 1);
    // The signal carries the position's index.
    QCOMPARE(configSpy.at(0).at(0).value<QVantel::Inputs>(), QVantel::Inputs(1));
    // Position 4 is out of range: the call returns true, and no signal follows.
    QVERIFY(m.setAudioConfig(4, config(4, 3, 2, 1), true));
    m_link.fake->refuseKey(QStringLiteral("matrix_po1"), QStringLiteral("015-not allowed"));
    // Refused: position 0 keeps its default record and no signal is sent.
    QVERIFY(!m.setAudioConfig(0, config(0, 0, 0, 0), true));
    QCOMPARE(m.audioConfig(0), config(2, 3, 4, 0x0E));
    QCOMPARE(configSpy.count(), 1);

    // Stored gains live only in the model; index 4 is not stored, so it reads 0 dB.
    m.setStoredGain(2, -4.5F);
    m.setStoredGain(4, 1.0F);
    QCOMPARE(m.auxGain(2), -4.5F);
    QCOMPARE(m.auxGain(4), 0.0F);
}

void tst_MatrixSettings::headphoneEdit()
{
    TMatrixSettings m(m_link.com.get());
    startReady(m);

    // beginHeadphoneEdit() returns the record as it stands, and changes made until the commit
    // update the record without sending.
    TMatrixSettings::HeadphoneMix before = m.beginHeadphoneEdit(0);
    QVERIFY(m.setNodeOn(5, 2, true));
    QVERIFY(m.setNodeGain(5, 2, -6.0F));
    QCOMPARE(m_link.fake->requestCount(), 0);
    // 0x5A is 0x40 (left cell on) plus field 0x1A = 26, which is -6 dB.
    QCOMPARE(m.headphoneMix(0)[5], quint8(0x5A));
    // The commit compares the record with before and sends one write; input 5 is the fifth byte of
    // headphone 1's row.
    QVERIFY(m.commitHeadphoneEdit(0, before));
    QCOMPARE(m_link.fake->requestCount(), 1);
    QCOMPARE(m_link.fake->lastRequest().value(QStringLiteral("matrix_hp1")),
             bytes("00", 4) + QStringLiteral("5A") + bytes("00", 16));

    // Nothing changed, no edit open, or no such headphone: true without a write.
    m_link.fake->clearLog();
    before = m.beginHeadphoneEdit(0);
    QVERIFY(m.commitHeadphoneEdit(0, before));
    // A default-built record means no edit is open, and headphone 7 does not exist: each commit
    // returns true and sends nothing, while beginHeadphoneEdit(7) still gives a 0xC0 record.
    QVERIFY(m.commitHeadphoneEdit(0, TMatrixSettings::HeadphoneMix{}));
    const TMatrixSettings::HeadphoneMix none = m.beginHeadphoneEdit(7);
    QCOMPARE(none[3], quint8(0xC0));
    QVERIFY(m.commitHeadphoneEdit(7, TMatrixSettings::HeadphoneMix{}));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // A received mix row during an edit only updates the record.
    before = m.beginHeadphoneEdit(2);
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    // C0 followed by twenty 00 bytes for headphone 3, received during the edit.
    info.setParam("matrix_hp3", "C0" + std::string(40, '0'));
    QVERIFY(m.handleInfo(info));
    QCOMPARE(m.headphoneMix(2)[0], quint8(0xC0));
    // The cells keep the edit's state; only the record takes the received row.
    QVERIFY(!m.node(0, 6).isOn());
    m_link.fake->refuseKey(QStringLiteral("matrix_hp3"), QStringLiteral("015-not allowed"));
    // The record now differs from before, so the commit writes, and the refusal makes it return
    // false.
    QVERIFY(!m.commitHeadphoneEdit(2, before));
    QCOMPARE(m_link.fake->requestCount(), 1);
}

namespace {

// What a row write could change in the model, to compare before and after.
struct Snapshot
{
    QList<quint32> flags;
    QList<float> gains;
    QList<int> balances;
    QList<QString> names;
    QList<float> inputGains;
    QList<float> outputGains;
    QList<TMatrixSettings::AudioConfig> configs;
    QList<quint32> words;

    // Lists the cells input by input and output by output; output gains are taken once, during
    // input 0. The linear factor is left out.
    explicit Snapshot(const TMatrixSettings &m)
        : words({m.options(), m.masterGain(), m.volume()})
    {
        for (int input = 0; input < TMatrixSettings::InputCount; ++input) {
            names << m.inputNames(input);
            inputGains << m.inputGain(input);
            for (int output = 0; output < TMatrixSettings::OutputCount; ++output) {
                if (input == 0)
                    outputGains << m.outputGain(output);
                flags << m.node(input, output).flags;
                gains << m.node(input, output).gain;
                balances << m.node(input, output).balance;
            }
        }
        for (int position = 0; position < TMatrixSettings::HeadphoneCount; ++position)
            configs << m.audioConfig(position);
    }
    // The snapshots are equal only when every list matches.
    bool operator==(const Snapshot &other) const
    {
        return flags == other.flags && gains == other.gains && balances == other.balances
               && names == other.names && inputGains == other.inputGains
               && outputGains == other.outputGains && configs == other.configs
               && words == other.words;
    }
};

} // namespace

// A row the unit did not send (or sent in a form that is not read), or a balance row or word its
// firmware never sends, is never written: the change that would write it is refused and changes
// nothing, and the other rows are written as before.
void tst_MatrixSettings::missingRowsAreNotWritten_data()
{
    QTest::addColumn<quint32>("firmware");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("unitValue"); // empty: the unit does not send the row
    QTest::addColumn<Action>("change");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");

    using M = TMatrixSettings;
    using Row = TMatrixSettings::Row;
    const quint32 any = kFirmwareVersionUnknown;
    // Each row removes or spoils one key at the unit, then expects the change that would write it
    // to be refused.
    QTest::newRow("input routing")
        << any << "matrix_in1" << QString() << Action([](M &m) { return m.setNodeOn(0, 0, true); })
        << int(Row::Input) << 0;
    QTest::newRow("input name") << any << "matrix_in5" << QString() << Action([](M &m) {
        return m.setInputName(4, QStringLiteral("Feed"));
    }) << int(Row::Input) << 4;
    // ZZ is not hex, so the row is not read and counts as missing.
    QTest::newRow("input gain, row not hex")
        << any << "matrix_in5"
        << "ZZ,Studio" << Action([](M &m) { return m.setInputGain(4, -6.0F); }) << int(Row::Input)
        << 4;
    QTest::newRow("output routing")
        << any << "matrix_ou11" << QString()
        << Action([](M &m) { return m.setNodeOn(20, 10, true); }) << int(Row::Output) << 10;
    QTest::newRow("mix routing") << any << "matrix_hp2" << QString()
                                 << Action([](M &m) { return m.setNodeOn(8, 4, true); })
                                 << int(Row::Mix) << 1;
    QTest::newRow("mix gain, row not hex")
        << any << "matrix_hp2" << bytes("C0", 20) + "Cx"
        << Action([](M &m) { return m.setNodeGain(8, 4, -6.0F); }) << int(Row::Mix) << 1;
    // Neither cell change is taken, so routed is false and the action fails, whatever the commit
    // returns.
    QTest::newRow("mix edit") << any << "matrix_hp1" << QString() << Action([](M &m) {
        const M::HeadphoneMix before = m.beginHeadphoneEdit(0);
        const bool routed = m.setNodeOn(8, 2, true) || m.setNodeGain(8, 3, 3.0F);
        return m.commitHeadphoneEdit(0, before) && routed;
    }) << int(Row::Mix) << 0;
    QTest::newRow("balance") << any << "matrix_bal2" << QString()
                             << Action([](M &m) { return m.setNodeBalance(20, 4, 0); })
                             << int(Row::Balance) << 1;
    QTest::newRow("position") << any << "matrix_po2" << QString() << Action([](M &m) {
        return m.setAudioConfig(1, config(9, 3, 4, 14), true);
    }) << int(Row::Position) << 1;

    // The words: the side tone of headphone 2 would carry the other three headphones' bytes, a
    // master gain the other output's byte and the low half, the options every other bit.
    const Action sideTone = [](M &m) { return m.setNodeGain(1, 4, -10.0F); };
    const Action coordination = [](M &m) { return m.setOutputGain(1, -3.0F); };
    QTest::newRow("volume") << any << "matrix_vol" << QString() << sideTone << int(Row::Volume)
                            << 0;
    QTest::newRow("master gain") << any << "matrix_mgn" << QString() << coordination
                                 << int(Row::MasterGain) << 0;
    // 80-00000 holds a minus sign, so the master word is not read.
    QTest::newRow("master gain, word not hex")
        << any << "matrix_mgn"
        << "80-00000" << Action([](M &m) { return m.setMasterGain(0x7F800000U, true); })
        << int(Row::MasterGain) << 0;
    QTest::newRow("options") << any << "matrix_opt" << QString()
                             << Action([](M &m) { return m.setMatrixOptions(0x20000000U, true); })
                             << int(Row::Options) << 0;
    // Rows and words the firmware never sends: the unit has them on record, they are not read.
    QTest::newRow("volume before 1.8") << 0x107ffU << "matrix_vol"
                                       << "E0E0E0E0" << sideTone << int(Row::Volume) << 0;
    // The fake holds these words, but firmware that never sends them has them counted as missing.
    QTest::newRow("master gain before 1.6")
        << 0x105ffU << "matrix_mgn"
        << "80800000" << coordination << int(Row::MasterGain) << 0;
    QTest::newRow("balance before 2.0")
        << 0x10d09U << "matrix_bal1"
        << "060606060606" << Action([](M &m) { return m.setNodeBalance(20, 2, 0); })
        << int(Row::Balance) << 0;
}

void tst_MatrixSettings::missingRowsAreNotWritten()
{
    QFETCH(quint32, firmware);
    QFETCH(QString, key);
    QFETCH(QString, unitValue);
    QFETCH(Action, change);
    QFETCH(int, row);
    QFETCH(int, index);

    // Set before seeding, since seedUnit() sizes the mix rows by it.
    firmwareVersion = firmware;
    seedUnit();
    // An empty value removes the key, so the unit does not send the row at all.
    if (unitValue.isEmpty())
        m_link.fake->removeValue(key, kAudio);
    else
        m_link.fake->setValue(key, unitValue, kAudio);
    TMatrixSettings m(m_link.com.get());
    QVERIFY(m.start(true));
    m_link.fake->clearLog();
    const auto missing = TMatrixSettings::Row(row);
    QVERIFY(m.isRowMissing(missing, index));
    QVERIFY(!m.isRowKnown(missing, index));
    const Snapshot before(m);

    // The change fails, sends nothing, and leaves every part of the model as it was.
    QVERIFY(!change(m));
    QCOMPARE(m_link.fake->requestCount(), 0);
    QVERIFY(Snapshot(m) == before);

    // The rows the unit sent are written as ever.
    QVERIFY(m.setNodeOn(8, 6, true));
    // matrix_hp3 is seeded in every row, so a change there still writes.
    QCOMPARE(m_link.fake->requestCount(), 1);
    QVERIFY(m_link.fake->lastRequest().isSetOf(QStringLiteral("matrix_hp3")));
}

// A missing row is asked for again, alone; a row still missing after a read that was sent not
// more than once in a while, one whose read was never sent at once. Once it arrives it is
// announced and written like any other.
void tst_MatrixSettings::missingRowsReadAgain()
{
    // 1.13.9 has no balance rows.
    firmwareVersion = 0x10d09;
    seedUnit();
    // matrix_hp2 is removed and matrix_in9 is not hex, so both are missing after start.
    m_link.fake->removeValue(QStringLiteral("matrix_hp2"), kAudio);
    m_link.fake->setValue(QStringLiteral("matrix_in9"), QStringLiteral("-1,Laptop"), kAudio);
    TMatrixSettings m(m_link.com.get());
    QVERIFY(m.start(true));
    using Row = TMatrixSettings::Row;
    // Firmware before 2.0 has no balance rows: they stay missing and are never asked for.
    QVERIFY(m.isRowMissing(Row::Balance, 1));
    // Three rows that can be read again, plus a balance row that never will be.
    const std::vector<TMatrixSettings::RowId> rows
        = {{Row::Mix, 0}, {Row::Mix, 1}, {Row::Input, 8}, {Row::Balance, 1}};
    QSignalSpy received(&m, &TMatrixSettings::rowReceived);
    m_link.fake->clearLog();

    // Asked while the client waits for another answer, the read is never sent: nothing holds
    // the next one back.
    m_link.fake->setReplyDelay(200);
    // Replies wait 200 ms, so at 50 ms the options write below is still waiting for its answer.
    bool askedWhileBusy = true;
    QTimer::singleShot(50, &m, [&] { askedWhileBusy = m.readMissingRows(rows); });
    QVERIFY(m.setMatrixOptions(0x20000000U, true));
    m_link.fake->setReplyDelay(0);
    QVERIFY(!askedWhileBusy);
    // Only the options write went out.
    QCOMPARE(m_link.fake->requestCount(), 1);
    m_link.fake->clearLog();

    // A read that was sent but failed holds the rows back as one the unit answered without them
    // would: a unit that fails every read is not asked at each page opening.
    m_link.fake->replyWithErrorCode(7);
    // Error code 7 makes this read fail.
    QVERIFY(!m.readMissingRows(rows));
    m_link.fake->clearErrorReply();
    QCOMPARE(m_link.fake->requestCount(), 1);
    // The read asks only for the two missing rows the firmware has, not for the balance row.
    QCOMPARE(m_link.fake->lastRequest().gets(),
             QStringList({QStringLiteral("matrix_hp2"), QStringLiteral("matrix_in9")}));
    QCOMPARE(received.count(), 0);

    // Asked again at once, the rows are not asked for; the unit's change report brings them.
    QVERIFY(!m.readMissingRows(rows));
    // No second read went out.
    QCOMPARE(m_link.fake->requestCount(), 1);
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    info.setParam("matrix_hp2", (bytes("00", 20) + "C5").toStdString());
    info.setParam("matrix_in9", "9D,Laptop");
    // The report supplies both rows, and rowReceived announces each one.
    QVERIFY(m.handleInfo(info));
    QCOMPARE(received.count(), 2);
    QVERIFY(m.inputNames(8) == QStringLiteral("Laptop") && m.node(8, 0).isOn());
    QVERIFY(m.node(24, 4).isOn());
    // The balance row is still missing, so the full list fails; without it the three rows are
    // known and the call succeeds with no request.
    QVERIFY(!m.readMissingRows(rows));
    QVERIFY(m.readMissingRows({rows.begin(), rows.begin() + 3}));
    QCOMPARE(m_link.fake->requestCount(), 1);
    m_link.fake->clearLog();
    QVERIFY(m.setNodeOn(8, 4, true));
    // Input 8 is the eighth byte of headphone 2's row (input 1 has no byte), and 0x40 sets its
    // left cell; the last byte keeps the received C5.
    QCOMPARE(m_link.fake->lastRequest().value(QStringLiteral("matrix_hp2")),
             bytes("00", 7) + "40" + bytes("00", 12) + "C5");
    QCOMPARE(received.count(), 2);
}

// A word the unit did not send at the start comes with its change report; a change is then
// written over the unit's own bytes, the other headphones' levels, the other output's gain and
// the low half of the master-gain word as received.
void tst_MatrixSettings::wordsWrittenOverTheUnits()
{
    seedUnit();
    // The three words are removed, so start() leaves them missing.
    for (const char *key : {"matrix_vol", "matrix_mgn", "matrix_opt"})
        m_link.fake->removeValue(QLatin1String(key), kAudio);
    TMatrixSettings m(m_link.com.get());
    QVERIFY(m.start(true));
    QSignalSpy received(&m, &TMatrixSettings::rowReceived);
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    // The report brings all three words, and each is announced.
    info.setParam("matrix_vol", "E0D0C8E0");
    info.setParam("matrix_mgn", "84801234");
    info.setParam("matrix_opt", "00000004");
    QVERIFY(m.handleInfo(info));
    QCOMPARE(received.count(), 3);
    m_link.fake->clearLog();

    QVERIFY(m.setNodeGain(0, 2, -10.0F));
    QVERIFY(m.setOutputGain(1, -3.0F));
    QVERIFY(m.setMatrixOptions(0x20000004U, true));
    const QList<FakeRequest> writes = m_link.fake->requests();
    QCOMPARE(writes.size(), 3);
    // -10 dB gives field 22, so 0xC0 | 0x16 = 0xD6 in the first pair; the other pairs stay as
    // received.
    QCOMPARE(writes.at(0).value(QStringLiteral("matrix_vol")), QStringLiteral("D6D0C8E0"));
    // Output 1's byte becomes 0x7D (-3 dB), while the top byte 0x84 and the low half 1234 stay the
    // unit's.
    QCOMPARE(writes.at(1).value(QStringLiteral("matrix_mgn")), QStringLiteral("847D1234"));
    // The options go out whole, as given.
    QCOMPARE(writes.at(2).value(QStringLiteral("matrix_opt")), QStringLiteral("20000004"));
}

// A start that cannot read the matrix leaves the session without it: nothing is known, so no
// row is written, until a start reads them.
void tst_MatrixSettings::failedReadLeavesEveryRowMissing()
{
    seedUnit();
    TMatrixSettings m(m_link.com.get());
    QSignalSpy failed(&m, &TMatrixSettings::readFailed);
    // Every read fails with error 3.
    m_link.fake->replyWithErrorCode(3);
    QVERIFY(!m.start(true));
    QVERIFY(!m.start(true));
    // Two failed starts emit readFailed only once.
    QCOMPARE(failed.count(), 1);
    using Row = TMatrixSettings::Row;
    QVERIFY(m.isRowMissing(Row::Input, 0));
    QVERIFY(m.isRowMissing(Row::Mix, 3));
    m_link.fake->clearErrorReply();
    m_link.fake->clearLog();
    QVERIFY(!m.setNodeOn(8, 8, true));
    QVERIFY(!m.node(8, 8).isOn());
    // With nothing read, readMissingRows() sends no read.
    QVERIFY(!m.readMissingRows({{Row::Mix, 3}}));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // A start that reads brings every row in, so changes are written again.
    QVERIFY(m.start(true));
    QVERIFY(!m.isRowMissing(Row::Mix, 3));
    QVERIFY(m.setNodeOn(8, 8, true));
    // A new session starts with nothing read.
    m.reset();
    QVERIFY(m.isRowMissing(Row::Input, 0));
    QVERIFY(m.isRowMissing(Row::Mix, 3));
}

// Before any read (none made yet, or the device read stopped before the matrix), every row and
// word the firmware has is missing: the pages' changes of it are refused and write nothing.
void tst_MatrixSettings::rowsUnreadBeforeAnyRead()
{
    seedUnit();
    TMatrixSettings m(m_link.com.get());
    using Row = TMatrixSettings::Row;
    // Each kind of row and word is missing before the first start.
    for (const auto &[row, index] : {std::pair{Row::Input, 0},
                                     std::pair{Row::Input, 8},
                                     std::pair{Row::Output, 10},
                                     std::pair{Row::Mix, 1},
                                     std::pair{Row::Balance, 0},
                                     std::pair{Row::Position, 0},
                                     std::pair{Row::Options, 0},
                                     std::pair{Row::MasterGain, 0},
                                     std::pair{Row::Volume, 0}}) {
        QVERIFY(m.isRowMissing(row, index));
    }
    const Snapshot before(m);
    // Every setter is refused, changes nothing and sends nothing.
    QVERIFY(!m.setNodeOn(8, 0, true));
    QVERIFY(!m.setNodeOn(8, 4, true));
    QVERIFY(!m.setInputGain(8, -6.0F));
    QVERIFY(!m.setInputName(8, QStringLiteral("Laptop")));
    QVERIFY(!m.setOutputGain(1, -3.0F));
    QVERIFY(!m.setMatrixOptions(0x20000000U, true));
    QVERIFY(!m.setAudioConfig(0, {1, 2, 3, 4}, true));
    QVERIFY(Snapshot(m) == before);
    QCOMPARE(m_link.fake->requestCount(), 0);

    // Read, they are the unit's and written as ever.
    QVERIFY(m.start(true));
    QVERIFY(!m.isRowMissing(Row::Input, 8));
    QVERIFY(m.setNodeOn(8, 0, true));
    QVERIFY(m_link.fake->lastRequest().isSetOf(QStringLiteral("matrix_in9")));
}

void tst_MatrixSettings::readAllKeys_data()
{
    QTest::addColumn<quint32>("firmware");
    // How many keys the read asks for, and keys that must or must not be among them.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The key count grows with firmware: 24 on 1.5, 25 once matrix_mgn arrives at 1.6, 30 at 1.7,
    // 31 with matrix_vol at 1.8, 32 with matrix_in19 at 1.13, and 36 with the balance rows at 2.0.
    QTest::newRow("1.5.255")
        << 0x105ffU << 24 << QStringList{"matrix_in11", "matrix_ou14", "matrix_po4", "matrix_opt"}
        << QStringList{"matrix_mgn", "matrix_in15", "matrix_in12"};
    QTest::newRow("1.6.0") << 0x10600U << 25 << QStringList{"matrix_mgn"}
                           << QStringList{"matrix_in16", "matrix_ou15"};
    QTest::newRow("1.6.255") << 0x106ffU << 25 << QStringList{} << QStringList{"matrix_in16"};
    QTest::newRow("1.7.0") << 0x10700U << 30
                           << QStringList{"matrix_in15", "matrix_in18", "matrix_ou15"}
                           << QStringList{"matrix_vol", "matrix_in19"};
    QTest::newRow("1.7.255") << 0x107ffU << 30 << QStringList{} << QStringList{"matrix_vol"};
    QTest::newRow("1.8.0") << 0x10800U << 31 << QStringList{"matrix_vol"}
                           << QStringList{"matrix_in19"};
    QTest::newRow("1.12.255") << 0x10cffU << 31 << QStringList{} << QStringList{"matrix_in19"};
    QTest::newRow("1.13.0") << 0x10d00U << 32 << QStringList{"matrix_in19"}
                            << QStringList{"matrix_bal1"};
    QTest::newRow("2.0.0") << 0x20000U << 36 << QStringList{"matrix_bal1", "matrix_bal4"}
                           << QStringList{};
    QTest::newRow("unknown") << kFirmwareVersionUnknown << 36 << QStringList{"matrix_bal4"}
                             << QStringList{};
}

void tst_MatrixSettings::readAllKeys()
{
    QFETCH(quint32, firmware);
    QFETCH(int, count);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    firmwareVersion = firmware;
    TMatrixSettings m(m_link.com.get());
    // The options are given a value, so the test can see the read's answer applied.
    m_link.fake->setValue(QStringLiteral("matrix_opt"), QStringLiteral("00000004"), kAudio);
    // readAll() sends one get of every key to the audio target, starting with matrix_in1.
    QVERIFY(m.readAll());
    QCOMPARE(m_link.fake->requestCount(), 1);
    const FakeRequest request = m_link.fake->lastRequest();
    QCOMPARE(request.target(), kAudio);
    QCOMPARE(request.gets().size(), count);
    QCOMPARE(request.gets().first(), QStringLiteral("matrix_in1"));
    for (const QString &key : present)
        QVERIFY2(request.gets().contains(key), qPrintable(key));
    for (const QString &key : absent)
        QVERIFY2(!request.gets().contains(key), qPrintable(key));
    QCOMPARE(m.options(), 4U);
}

void tst_MatrixSettings::startReadsSilently()
{
    TMatrixSettings m(m_link.com.get());
    // 006A routes input 4 (matrix_in5) to output 1.
    m_link.fake->setValue(QStringLiteral("matrix_in5"), QStringLiteral("006A,Mic"), kAudio);
    QSignalSpy nodeSpy(&m, &TMatrixSettings::nodeChanged);
    QSignalSpy stateSpy(&m, &TComController::controllerStateChanged);

    QVERIFY(m.start(true));
    QCOMPARE(m.state(), int(TComController::StateReady));
    QVERIFY(m.node(4, 1).isOn());
    QCOMPARE(m.inputNames(4), QStringLiteral("Mic"));
    // start() applies the rows without nodeChanged and changes the state once, to ready.
    QCOMPARE(nodeSpy.count(), 0);
    QCOMPARE(stateSpy.count(), 1);
    QTRY_VERIFY(m_link.fake->isSubscribed(QStringLiteral("audio_changeset")));
    // Reading sent nothing back.
    for (const FakeRequest &request : m_link.fake->requests())
        QVERIFY(request.gets().size() > 0 || request.message.type == FakeMessage::Do);

    TMatrixSettings failing(m_link.com.get());
    m_link.com->disconnect();
    // With the connection down, start() fails and leaves the state unknown; read(), write() and
    // applyParams() fail too.
    QVERIFY(!failing.start(true));
    QCOMPARE(failing.state(), int(TComController::StateUnknown));
    QVERIFY(!failing.read({}));
    QVERIFY(!failing.write({"matrix_in1"}));
    QVERIFY(!failing.applyParams({}));
}

void tst_MatrixSettings::infoChangesetSendsNothing()
{
    TMatrixSettings m(m_link.com.get());
    startReady(m);
    QSignalSpy nodeSpy(&m, &TMatrixSettings::nodeChanged);
    QSignalSpy nameSpy(&m, &TMatrixSettings::inputNameChanged);
    QSignalSpy gainSpy(&m, &TMatrixSettings::inputGainChanged);

    // Rows of every kind arrive while the controller is ready: applying them must not write
    // any row back.
    ksm::CMsg info(ksm::CMsg::Info);
    info.setParam("info_type", "audio_changeset");
    info.setParam("matrix_in5", "01EA,Mic");
    info.setParam("matrix_ou11", "FF");
    info.setParam("matrix_hp1", "C5" + std::string(40, '0'));
    info.setParam("matrix_vol", "DAE0E0E0");
    info.setParam("matrix_bal1", "000C06060606");
    info.setParam("matrix_opt", "40000000");
    QVERIFY(m.handleInfo(info));
    QCOMPARE(m_link.fake->requestCount(), 0);

    // 01EA routes to outputs 0 (0x80) and 18 (0x100); FF routes input 19 to output 10; the first
    // hp1 byte C5 turns input 1 on at -27 dB; volume DA puts headphone 1's own cell at -6 dB.
    QVERIFY(m.node(4, 0).isOn());
    QVERIFY(m.node(4, 18).isOn());
    QVERIFY(m.node(19, 10).isOn());
    QVERIFY(m.node(1, 2).isOn());
    QCOMPARE(m.node(1, 2).gain, -27.0F);
    QCOMPARE(m.node(0, 2).gain, -6.0F);
    QCOMPARE(m.node(12, 3).balance, 0);
    QCOMPARE(m.options(), 0x40000000U);
    // The name and the gain of input 4 each changed once.
    QCOMPARE(nameSpy.count(), 1);
    QCOMPARE(gainSpy.count(), 1);
    QVERIFY(nodeSpy.count() > 0);
    // The stored rows match what arrived, so the next edit sends only its own change.
    QCOMPARE(m.inputRow(4).word, quint16(0x1EA));
    QCOMPARE(m.headphoneMix(0)[1], quint8(0xC5));
    QCOMPARE(m.volume(), 0xE0E0E0DAU);

    ksm::CMsg other(ksm::CMsg::Info);
    other.setParam("info_type", "config_changeset");
    other.setParam("matrix_opt", "00000000");
    // An info of another type is not handled and changes nothing, and the changeset is not handled
    // when passed as an event either.
    QVERIFY(!m.handleInfo(other));
    QCOMPARE(m.options(), 0x40000000U);
    QVERIFY(!m.handleEvent(info));
}

void tst_MatrixSettings::resetRestoresRows()
{
    TMatrixSettings m(m_link.com.get());
    startReady(m);
    QVERIFY(m.setNodeOn(0, 0, true));
    QVERIFY(m.setInputName(4, QStringLiteral("X")));
    QVERIFY(m.setInputGain(6, -10.0F));
    QVERIFY(m.setNodeOn(20, 10, true));
    QVERIFY(m.setNodeBalance(20, 2, 0));
    QVERIFY(m.setMatrixOptions(0x20000000U, true));
    QVERIFY(m.setAudioConfig(0, config(9, 9, 9, 9), true));
    QVERIFY(m.setOutputGain(5, -6.0F));
    m.setStoredGain(1, -4.0F);
    m.copyOutput(3, 5);
    m_link.fake->clearLog();
    QSignalSpy nodeSpy(&m, &TMatrixSettings::nodeChanged);
    QSignalSpy optionSpy(&m, &TMatrixSettings::matrixOptionsChanged);
    QSignalSpy stateSpy(&m, &TComController::controllerStateChanged);

    // reset() sends only the unsubscribe command and changes the state once, with no node or
    // option signals.
    m.reset();
    QCOMPARE(m.state(), int(TComController::StateUnknown));
    QCOMPARE(stateSpy.count(), 1);
    QCOMPARE(nodeSpy.count(), 0);
    QCOMPARE(optionSpy.count(), 0);
    QCOMPARE(m_link.fake->requestCount(), 1);
    QVERIFY(m_link.fake->lastRequest().isCommand(QStringLiteral("unsubscribe")));
    // Nothing of the unit's is known any more.
    using Row = TMatrixSettings::Row;
    // No row kind is known after the reset.
    for (Row row :
         {Row::Input, Row::Mix, Row::Position, Row::Options, Row::MasterGain, Row::Volume})
        QVERIFY(!m.isRowKnown(row, 0));
    QVERIFY(!m.isRowKnown(TMatrixSettings::Row::Output, 10));

    QVERIFY(!m.node(0, 0).isOn());
    QCOMPARE(m.inputRow(0).word, quint16(0x20));
    QVERIFY(m.inputNames(4).isEmpty());
    QCOMPARE(m.inputGain(6), 0.0F);
    QVERIFY(!m.node(20, 10).isOn());
    QCOMPARE(m.outputRow(10), quint8(0));
    // Mix bytes of 0xC0: both cells on, gain off.
    QVERIFY(m.node(5, 2).isOn());
    QVERIFY(m.node(5, 3).isOn());
    QCOMPARE(m.node(5, 2).gain, -160.0F);
    QCOMPARE(m.headphoneMix(0)[5], quint8(0xC0));
    QCOMPARE(m.node(20, 2).balance, 6);
    QCOMPARE(m.options(), 0U);
    QCOMPARE(m.audioConfig(0), config(2, 3, 4, 0x0E));
    QCOMPARE(m.volume(), 0xE0E0E0E0U);
    // Output gains, stored gains and copies stay.
    QCOMPARE(m.outputGain(5), -6.0F);
    QCOMPARE(m.auxGain(1), -4.0F);
    QVERIFY(m.isCopyTarget(5));

    // After the reset nothing is the unit's: a change is refused, and nothing is sent.
    QVERIFY(!m.setNodeOn(0, 0, true));
    QCOMPARE(m_link.fake->requestCount(), 1);
}

void tst_MatrixSettings::accessorIsShared()
{
    // matrixSettings() gives one shared instance, bound to the shared comClient().
    TMatrixSettings *first = matrixSettings();
    QVERIFY(first);
    QCOMPARE(matrixSettings(), first);
    QCOMPARE(first->request().com(), comClient());
    // Torn down so later tests start without it.
    destroySharedObjects();
}

QTEST_GUILESS_MAIN(tst_MatrixSettings)
#include "tst_matrixsettings.moc"
