/*
 * Exercises Configuration, a store of application settings with a map of known devices keyed by
 * address text and an ordered recent-device list, against its XML file form. Small helpers build
 * devices, turn the store into comparable strings and lists, and read or write raw bytes. Each
 * test can then compare what a read, write or edit left behind with a golden file under the
 * test-data directory or with expected rows. A Qt message handler captures critical lines and all
 * lines while one call runs, so tests can check the exact diagnostics. Every test works in one
 * temporary directory owned by the test object, and init() clears the captured messages before
 * each test.
 */
#include "filemodes.h"
#include "shell/configuration.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {
// Processor time this process has taken: the time others take of a busy machine is not in it.
qint64 processorNanoseconds()
{
    // std::clock counts CLOCKS_PER_SEC ticks per second. With the POSIX value 1000000, each tick
    // is scaled by 1000 to nanoseconds, so 2500 ticks give 2500000 ns. The qint64 cast comes first
    // so the product is taken in 64 bits.
    return qint64(std::clock()) * (1000000000 / CLOCKS_PER_SEC);
}

QStringList s_messages; // critical lines
QStringList s_lines;    // every line
// Installed with qInstallMessageHandler around a single call, with the previous handler put back
// right after, so only that call's output lands in the two lists. Critical messages go to both
// lists.
void captureHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtCriticalMsg)
        s_messages << text;
    s_lines << text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file yields an empty array, which differs from any non-empty golden
    // file, so a failed read shows up as a mismatch in the comparison.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate empties an existing file first. Success needs every byte written, not just a
    // successful open.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

QString goldenPath(const char *name)
{
    // Adjacent string literals join the test-data directory macro and the slash at compile time.
    return QStringLiteral(TALLYDESK_SHELL_TEST_DATA "/") + QLatin1String(name);
}

// The store's content in a comparable text form.
QStringList knownList(const Configuration &c)
{
    QStringList out;
    for (auto it = c.knownDevices.cbegin(); it != c.knownDevices.cend(); ++it) {
        out << QStringLiteral("%1=%2:%3:%4:%5")
                   .arg(it.key(),
                        it->address.toString(),
                        QString::number(it->port),
                        it->name,
                        it->audioLevels ? QStringLiteral("TCP") : QStringLiteral("UDP"));
    }
    return out;
}

QStringList recentList(const Configuration &c)
{
    QStringList out;
    // Keeps list order, with the newest entry first as addRecentDevice leaves it, so an order
    // mismatch fails the comparison just as a wrong value does.
    for (const RecentDevice &d : c.recentDevices) {
        out << QStringLiteral("%1:%2:%3")
                   .arg(d.address.toString(),
                        QString::number(d.port),
                        QString::number(d.datagramPort));
    }
    return out;
}

QList<int> settingsList(const Configuration &c)
{
    // The order matches kDefaults: 512 is logMaxSize, 25 logMaxFiles, 10 maxDevices, 7001
    // defaultPort and 3000 baseDatagramPort.
    return {c.logMaxSize, c.logMaxFiles, c.maxDevices, c.defaultPort, c.baseDatagramPort};
}

// Builds a recent device from address text. A datagramPort of 1 stands for TCP, and 0 makes the
// device one that the store's add and update calls refuse.
RecentDevice recent(const char *address, int port, int datagramPort)
{
    RecentDevice d;
    d.address = QHostAddress(QLatin1String(address));
    d.port = port;
    d.datagramPort = datagramPort;
    return d;
}

// A null address, as in a default-built KnownDevice, is refused by addKnownDevice, so every caller
// here passes valid literal addresses.
KnownDevice known(const char *address, int port, const QString &name, bool audioLevels)
{
    KnownDevice d;
    d.address = QHostAddress(QLatin1String(address));
    d.port = port;
    d.name = name;
    d.audioLevels = audioLevels;
    return d;
}

// The store that the full golden file holds.
void fillFull(Configuration &c)
{
    // All five values differ from their defaults, so a reader that skipped one would leave a
    // default behind and fail the settingsList comparison.
    c.logMaxSize = 2048;
    c.logMaxFiles = 7;
    c.maxDevices = 4;
    c.defaultPort = 7002;
    c.baseDatagramPort = 3100;
    // Added out of order: the file lists known devices by address text.
    QVERIFY(
        c.addKnownDevice(known("9.1.1.1", 65535, QStringLiteral("Übertragungswagen 2"), false)));
    // addKnownDevice also takes a RecentDevice. Datagram port 3100 makes this known device UDP
    // with an empty name, as knownDeviceUpdatesAndAdds shows for the same overload.
    QVERIFY(c.addKnownDevice(recent("192.168.0.2", 7100, 3100)));
    QVERIFY(c.addKnownDevice(known("10.0.0.5", 7001, QStringLiteral("Studio \"A\" & <B>"), true)));
    QVERIFY(c.addRecentDevice(recent("fe80::1", 7001, 3101)));
    QVERIFY(c.addRecentDevice(recent("10.0.0.5", 7001, 1)));
    QVERIFY(c.addRecentDevice(recent("192.168.0.2", 7100, 3100)));
}

// Settings of a fresh store, in settingsList order. Every malformed-file row that sets nothing
// expects these back.
const QList<int> kDefaults{512, 25, 10, 7001, 3000};
// Well-formed start of a version 1 file. Rows append their elements and, where they need it, the
// closing settings tag.
const QByteArray kHead("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1\">\n");
} // namespace

class TestConfiguration : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test. Lines left from an earlier test would break the message counts, and
    // m_dir must exist because most tests put their files in it.
    void init()
    {
        s_messages.clear();
        s_lines.clear();
        QVERIFY(m_dir.isValid());
    }

    void writesTheDefaultFile()
    {
        // A fresh store holds only defaults, so its file must match the default golden file byte
        // for byte, declaration and formatting included.
        Configuration c(m_dir.filePath(QStringLiteral("Tallydesk.xml")));
        QVERIFY(c.writeConfiguration());
        QCOMPARE(readAll(c.fileName()), readAll(goldenPath("default.xml")));
    }

    void writesAndReadsTheFullFile()
    {
        Configuration c(m_dir.filePath(QStringLiteral("Tallydesk.xml")));
        fillFull(c);
        QVERIFY(c.writeConfiguration());
        QCOMPARE(readAll(c.fileName()), readAll(goldenPath("full.xml")));

        // Reading the golden file, rather than the file just written, checks the reader on its
        // own: a writer and a reader that erred in the same way cannot both pass.
        Configuration back(goldenPath("full.xml"));
        QVERIFY(back.readConfiguration());
        QCOMPARE(settingsList(back), settingsList(c));
        QCOMPARE(knownList(back), knownList(c));
        QCOMPARE(recentList(back), recentList(c));
        // Reading keeps file order: the device added last is written first and read back first.
        QCOMPARE(recentList(back).first(), QStringLiteral("192.168.0.2:7100:3100"));
        // Lookup by address gives back the stored name with its quotes, ampersand and angle
        // brackets unescaped.
        QCOMPARE(back.findKnownDevice(QHostAddress(QStringLiteral("10.0.0.5"))).name,
                 QStringLiteral("Studio \"A\" & <B>"));
    }

    void readingReplacesTheListsButKeepsUngivenSettings()
    {
        const QString path = m_dir.filePath(QStringLiteral("partial.xml"));
        QVERIFY(writeAll(path,
                         kHead
                             + "<knownDevices><device address=\"1.2.3.4\" port=\"1\"/>"
                               "</knownDevices></settings>\n"));
        // The file names no recent devices and sets no settings.
        Configuration c(path);
        c.logMaxSize = 99;
        QVERIFY(c.addRecentDevice(recent("5.5.5.5", 7001, 3000)));
        QVERIFY(c.addKnownDevice(recent("6.6.6.6", 7001, 3000)));
        QVERIFY(c.readConfiguration());
        QCOMPARE(c.logMaxSize, 99);
        // A device without name or audioLevels reads with an empty name and as UDP.
        QCOMPARE(knownList(c), QStringList{QStringLiteral("1.2.3.4=1.2.3.4:1::UDP")});
        QVERIFY(c.recentDevices.isEmpty());
    }

    void readsMalformedFiles_data()
    {
        // Each row gives raw file bytes, plus the known list, recent list and settings a fresh
        // store must hold after reading them.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("recent");
        QTest::addColumn<QList<int>>("settings");

        const QByteArray oneKnown = "<knownDevices><device address=\"1.2.3.4\" port=\"7001\" "
                                    "name=\"x\" audioLevels=\"TCP\"/></knownDevices>";
        const QStringList oneKnownList{QStringLiteral("1.2.3.4=1.2.3.4:7001:x:TCP")};
        // Wraps one device element's attributes in a complete version 1 file, so a row differs
        // from the valid case only in those attributes.
        auto knownWith = [](const QByteArray &attributes) {
            return kHead + "<knownDevices><device " + attributes + "/></knownDevices></settings>";
        };
        auto recentWith = [](const QByteArray &attributes) {
            return kHead + "<recentDevices><device " + attributes + "/></recentDevices></settings>";
        };
        const QStringList none;

        // An empty file still reads successfully and changes nothing.
        QTest::newRow("empty file") << QByteArray() << none << none << kDefaults;
        // The explicit length keeps the leading NUL byte and everything after it in the array.
        QTest::newRow("not xml") << QByteArray("\x00\xff garbage <<<", 15) << none << none
                                 << kDefaults;
        // Only a settings root with version exactly 1 is read. Another root, version 2, a missing
        // version and a version with a leading blank all leave the store at its defaults, though
        // the device inside is valid.
        QTest::newRow("other root") << QByteArray("<config version=\"1\">" + oneKnown + "</config>")
                                    << none << none << kDefaults;
        QTest::newRow("version 2")
            << QByteArray("<settings version=\"2\">" + oneKnown + "</settings>") << none << none
            << kDefaults;
        QTest::newRow("no version")
            << QByteArray("<settings>" + oneKnown + "</settings>") << none << none << kDefaults;
        QTest::newRow("version with blank")
            << QByteArray("<settings version=\" 1\">" + oneKnown + "</settings>") << none << none
            << kDefaults;
        QTest::newRow("well formed")
            << QByteArray(kHead + oneKnown + "</settings>") << oneKnownList << none << kDefaults;
        // The file stops inside the second device's attribute name, and the complete first device
        // is kept.
        QTest::newRow("cut in known devices")
            << QByteArray(kHead
                          + "<knownDevices><device address=\"1.2.3.4\" port=\"7001\" "
                            "name=\"x\" audioLevels=\"TCP\"/><device addr")
            << oneKnownList << none << kDefaults;
        // The mismatched oops and wrong tags make the document ill-formed, yet the recent device
        // after them is still read.
        QTest::newRow("records behind an error are kept")
            << QByteArray(kHead + oneKnown + "<oops></wrong>"
                          + "<recentDevices><device address=\"2.2.2.2\" port=\"1\" "
                            "datagramPort=\"1\"/></recentDevices></settings>")
            << oneKnownList << QStringList{QStringLiteral("2.2.2.2:1:1")} << kDefaults;
        // The second device with the same address text is dropped, not merged: its port 9 and its
        // name never show up.
        QTest::newRow("duplicate known keeps first")
            << QByteArray(kHead
                          + "<knownDevices><device address=\"1.2.3.4\" port=\"7001\" name=\"x\" "
                            "audioLevels=\"TCP\"/><device address=\"1.2.3.4\" port=\"9\" "
                            "name=\"second\"/></knownDevices></settings>")
            << oneKnownList << none << kDefaults;
        // Only the exact text TCP turns audioLevels on, so lower case reads as UDP.
        QTest::newRow("audioLevels lower case")
            << knownWith("address=\"1.2.3.4\" port=\"7\" audioLevels=\"tcp\"")
            << QStringList{QStringLiteral("1.2.3.4=1.2.3.4:7::UDP")} << none << kDefaults;
        // Attributes are matched by name, not by position.
        QTest::newRow("attributes in any order, unknown ones ignored")
            << knownWith(
                   "extra=\"1\" audioLevels=\"TCP\" name=\"n\" port=\"7\" address=\"1.2.3.4\"")
            << QStringList{QStringLiteral("1.2.3.4=1.2.3.4:7:n:TCP")} << none << kDefaults;
        // Each port text must fail alike as a known port, a recent port and a recent datagram
        // port. 0 and 65536 lie outside 1 to 65535, and 4294967303 is 2^32 + 7, which would become
        // 7 if cut to 32 bits. A blank, a sign, a trailing letter or a hex prefix is refused, not
        // trimmed or read up to the bad character.
        for (const char *port :
             {"0", "-1", "65536", "4294967303", "abc", "", " 7001", "+7001", "7001x", "0x10"}) {
            QTest::addRow("known port \"%s\"", port)
                << knownWith("address=\"1.2.3.4\" port=\"" + QByteArray(port) + "\"") << none
                << none << kDefaults;
            QTest::addRow("recent port \"%s\"", port) << recentWith(
                "address=\"1.2.3.4\" port=\"" + QByteArray(port) + "\" datagramPort=\"3000\"")
                                                      << none << none << kDefaults;
            QTest::addRow("recent datagram port \"%s\"", port) << recentWith(
                "address=\"1.2.3.4\" port=\"7001\" datagramPort=\"" + QByteArray(port) + "\"")
                                                               << none << none << kDefaults;
        }
        // A known device needs both address and port.
        QTest::newRow("known missing port")
            << knownWith("address=\"1.2.3.4\"") << none << none << kDefaults;
        QTest::newRow("known missing address")
            << knownWith("port=\"7001\"") << none << none << kDefaults;
        // The address must parse as an IP address: an octet of 400 and a host name are both
        // refused.
        QTest::newRow("known bad address")
            << knownWith("address=\"1.2.3.400\" port=\"7001\"") << none << none << kDefaults;
        QTest::newRow("known host name")
            << knownWith("address=\"quorix.local\" port=\"7001\"") << none << none << kDefaults;
        // A recent device without a datagram port is refused.
        QTest::newRow("recent missing datagram port")
            << recentWith("address=\"1.2.3.4\" port=\"7001\"") << none << none << kDefaults;
        // Datagram port 1 is valid here, though 0 is not, so a TCP device keeps its place in the
        // recent list.
        QTest::newRow("recent over tcp")
            << recentWith("address=\"1.2.3.4\" port=\"7001\" datagramPort=\"1\"") << none
            << QStringList{QStringLiteral("1.2.3.4:7001:1")} << kDefaults;
        // As with known devices, the first of two entries for one address wins.
        QTest::newRow("recent duplicate keeps first")
            << QByteArray(kHead
                          + "<recentDevices><device address=\"1.2.3.4\" port=\"1\" "
                            "datagramPort=\"2\"/><device address=\"1.2.3.4\" port=\"3\" "
                            "datagramPort=\"4\"/></recentDevices></settings>")
            << none << QStringList{QStringLiteral("1.2.3.4:1:2")} << kDefaults;
        QTest::newRow("recent limit from the file")
            << QByteArray(kHead
                          + "<recentDevices maxDevices=\"3\">"
                            "<device address=\"1.1.1.1\" port=\"1\" datagramPort=\"1\"/>"
                            "<device address=\"bad\" port=\"1\" datagramPort=\"1\"/>"
                            "<device address=\"2.2.2.2\" port=\"1\" datagramPort=\"1\"/>"
                            "<device address=\"3.3.3.3\" port=\"1\" datagramPort=\"1\"/>"
                            "<device address=\"4.4.4.4\" port=\"1\" datagramPort=\"1\"/>"
                            "<device address=\"5.5.5.5\" port=\"1\" datagramPort=\"1\"/>"
                            "</recentDevices></settings>")
            << none
            << QStringList{QStringLiteral("1.1.1.1:1:1"),
                           QStringLiteral("2.2.2.2:1:1"),
                           QStringLiteral("3.3.3.3:1:1")}
            << QList<int>{512, 25, 3, 7001, 3000};
        // Zero, negative, non-numeric, empty and too-large values are refused for all five
        // settings, and each keeps its default. 99999999999 is above the 32-bit int maximum of
        // 2147483647.
        for (const char *value : {"0", "-5", "abc", "", "99999999999"}) {
            QTest::addRow("settings \"%s\" keep their values", value) << QByteArray(
                kHead + "<applicationSettings><logger logMaxSize=\"" + value + "\" logMaxFiles=\""
                + value + "\"/></applicationSettings><recentDevices maxDevices=\"" + value
                + "\" defaultPort=\"" + value + "\" baseDatagramPort=\"" + value
                + "\"/></settings>") << none << none << kDefaults;
        }
        // defaultPort and baseDatagramPort above 65535 are refused and stay 7001 and 3000.
        QTest::newRow("setting ports above 65535")
            << QByteArray(kHead
                          + "<recentDevices defaultPort=\"65536\" baseDatagramPort=\"70000\""
                            "/></settings>")
            << none << none << kDefaults;
        // Unknown siblings and children inside applicationSettings and logger are ignored while
        // the known attributes are taken, including the top port 65535.
        QTest::newRow("settings taken")
            << QByteArray(kHead
                          + "<applicationSettings><other/><logger logMaxSize=\"1\" "
                            "logMaxFiles=\"2\"><x/></logger></applicationSettings>"
                            "<recentDevices maxDevices=\"3\" defaultPort=\"65535\" "
                            "baseDatagramPort=\"5\"/></settings>")
            << none << none << QList<int>{1, 2, 3, 65535, 5};
        // Devices are read only from a knownDevices element directly under settings. The one
        // inside extra and the one inside group are skipped with their whole subtree, leaving only
        // the valid device appended after them.
        QTest::newRow("unknown elements skipped whole")
            << QByteArray(kHead
                          + "<extra><knownDevices><device address=\"9.9.9.9\" port=\"1\"/>"
                            "</knownDevices></extra><knownDevices><group><device "
                            "address=\"8.8.8.8\" port=\"1\"/></group></knownDevices>"
                          + oneKnown + "</settings>")
            << oneKnownList << none << kDefaults;
        // The DOCTYPE defines entities five levels deep, each repeating the level before sixteen
        // times. The expected result keeps the plain device and drops the one whose name uses
        // them, and the read still succeeds.
        QTest::newRow("entity expansion bomb")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE settings [<!ENTITY a "
                          "\"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"><!ENTITY b "
                          "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c "
                          "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
                          "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"><!ENTITY e "
                          "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                          "<settings version=\"1\">"
                          + oneKnown
                          + "<knownDevices><device address=\"2.2.2.2\" port=\"1\" "
                            "name=\"&e;&e;&e;&e;&e;&e;\"/></knownDevices></settings>")
            << oneKnownList << none << kDefaults;
    }

    void readsMalformedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, known);
        QFETCH(QStringList, recent);
        QFETCH(QList<int>, settings);

        const QString path = m_dir.filePath(QStringLiteral("case.xml"));
        QVERIFY(writeAll(path, content));
        Configuration c(path);
        // readConfiguration returns true for every row: once the file opens, bad content only
        // loses what it spoils and does not make the call fail.
        QVERIFY(c.readConfiguration());
        QCOMPARE(knownList(c), known);
        QCOMPARE(recentList(c), recent);
        QCOMPARE(settingsList(c), settings);
    }

    void rewritesAWrongVersionAsVersionOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("v2.xml"));
        QVERIFY(writeAll(path,
                         "<settings version=\"2\"><knownDevices><device address=\"1.2.3.4\" "
                         "port=\"1\"/></knownDevices></settings>"));
        Configuration c(path);
        QVERIFY(c.readConfiguration());
        // The version 2 file added nothing, so the store still holds defaults and writes exactly
        // the default golden file, with its version 1 root.
        QVERIFY(c.writeConfiguration());
        QCOMPARE(readAll(path), readAll(goldenPath("default.xml")));
    }

    void missingFileLeavesTheStoreAlone()
    {
        const QString path = m_dir.filePath(QStringLiteral("absent.xml"));
        Configuration c(path);
        QVERIFY(c.addRecentDevice(recent("1.2.3.4", 7001, 3000)));
        auto previous = qInstallMessageHandler(captureHandler);
        // An absent file makes the read return false and leaves the store as it was, with the
        // recent device added before still in place.
        const bool ok = c.readConfiguration();
        qInstallMessageHandler(previous);
        QVERIFY(!ok);
        QCOMPARE(recentList(c), QStringList{QStringLiteral("1.2.3.4:7001:3000")});
        // Exactly one critical line is logged. Only its start and end are checked, leaving the
        // error text between them free.
        QCOMPARE(s_messages.size(), 1);
        QVERIFY(s_messages.first().startsWith(
            QStringLiteral("\"readConfiguration(filename=%1) failed to open file with error ")
                .arg(path)));
        QVERIFY(s_messages.first().endsWith(QStringLiteral("\" ")));
    }

    // One bad byte in a name and one broken tag: only the broken record is lost, and the first
    // save keeps the file as it was beside the new one.
    void faultsCostOnlyTheirRecordAndTheFileIsKept()
    {
        QByteArray content = kHead + "<knownDevices>\n";
        for (int i = 1; i <= 40; ++i) {
            QByteArray name = "unit " + QByteArray::number(i);
            if (i == 20)
                name += "\xff\xfe";
            const QByteArray port = i == 30 ? "7001" : "\"7001\""; // unquoted: not XML
            content += "<device address=\"10.0.0." + QByteArray::number(i) + "\" port=" + port
                       + " name=\"" + name + "\" audioLevels=\"UDP\"/>\n";
        }
        content += "</knownDevices>\n<recentDevices maxDevices=\"5\">\n";
        for (int i = 1; i <= 5; ++i)
            content += "<device address=\"10.0.1." + QByteArray::number(i)
                       + "\" port=\"7001\" datagramPort=\"" + QByteArray::number(3000 + i)
                       + "\"/>\n";
        content += "</recentDevices>\n</settings>\n";

        const QString path = m_dir.filePath(QStringLiteral("damaged.xml"));
        QVERIFY(writeAll(path, content));
        Configuration c(path);
        // The read succeeds despite both faults.
        QVERIFY(c.readConfiguration());
        // Only device 30 is lost. The bad bytes cost device 20 nothing but become two U+FFFD
        // characters, and device 40 after the broken tag is still read, as are all five recent
        // devices and maxDevices 5.
        QCOMPARE(c.knownDevices.size(), 39);
        QVERIFY(!c.knownDevices.contains(QStringLiteral("10.0.0.30")));
        QCOMPARE(c.knownDevices.value(QStringLiteral("10.0.0.20")).name,
                 QStringLiteral("unit 20\uFFFD\uFFFD"));
        QCOMPARE(c.knownDevices.value(QStringLiteral("10.0.0.40")).name, QStringLiteral("unit 40"));
        QCOMPARE(c.recentDevices.size(), 5);
        QCOMPARE(c.maxDevices, 5);
        // Having met damage, the store marks the file to be kept before the next save replaces it.
        QVERIFY(c.keepsUnreadableFile());

        auto previous = qInstallMessageHandler(captureHandler);
        QVERIFY(c.writeConfiguration());
        qInstallMessageHandler(previous);
        // The first save copies the damaged original, byte for byte, to unreadableFileName before
        // writing, and logs the copy's name exactly once.
        QCOMPARE(readAll(c.unreadableFileName()), content);
        QCOMPARE(s_lines.filter(QStringLiteral("kept it as ") + c.unreadableFileName()).size(), 1);
        Configuration back(path);
        // The rewritten file is well formed, so a new store reading it has all 39 devices and
        // nothing to keep.
        QVERIFY(back.readConfiguration());
        QCOMPARE(back.knownDevices.size(), 39);
        QVERIFY(!back.keepsUnreadableFile());

        // Later saves leave the kept copy alone.
        QVERIFY(c.addKnownDevice(recent("10.0.0.30", 7001, 1)));
        // This save, with device 30 back, must leave the copy holding the damaged original, not
        // the store's own earlier output.
        QVERIFY(c.writeConfiguration());
        QCOMPARE(readAll(c.unreadableFileName()), content);

        // A store that read the damaged file before another one replaced it does not take the
        // repaired file for the damaged one.
        QVERIFY(writeAll(path, content));
        // Both stores read the same damaged bytes, so both mark the file to be kept.
        Configuration first(path);
        Configuration second(path);
        QVERIFY(first.readConfiguration());
        QVERIFY(second.readConfiguration());
        // Removing the copy lets the first save make it afresh.
        QVERIFY(QFile::remove(c.unreadableFileName()));
        previous = qInstallMessageHandler(captureHandler);
        QVERIFY(first.writeConfiguration());
        // By now the file on disk is the first store's well-formed output. The second save must
        // not take it for the damaged file, so the kept copy must still hold the damaged bytes.
        QVERIFY(second.writeConfiguration());
        qInstallMessageHandler(previous);
        QCOMPARE(readAll(c.unreadableFileName()), content);
    }

    // Reading is linear in the recent list: eight times the entries take about eight times as
    // long, not sixty-four. Counted in the processor time the test itself takes, the best of three
    // runs: on a busy machine a long run is interrupted far more often than a short one, and in
    // wall time the two would no longer compare.
    void longRecentListReadsInLinearTime()
    {
        const auto document = [](int count) {
            QByteArray content
                = kHead + "<recentDevices maxDevices=\"" + QByteArray::number(count) + "\">";
            for (int i = 0; i < count; ++i)
                content += "<device address=\"10." + QByteArray::number(i / 65536) + "."
                           + QByteArray::number(i / 256 % 256) + "." + QByteArray::number(i % 256)
                           + "\" port=\"7001\" datagramPort=\"" + QByteArray::number(3000 + i)
                           + "\"/>";
            return content + "</recentDevices></settings>";
        };
        // content is taken by value because QBuffer needs a non-const array. Each run reads into a
        // new store, so one run leaves nothing behind for the next.
        const auto bestTime = [](QByteArray content, int count) {
            qint64 best = std::numeric_limits<qint64>::max();
            for (int run = 0; run < 3; ++run) {
                QBuffer buffer(&content);
                if (!buffer.open(QIODevice::ReadOnly))
                    return qint64(-1);
                Configuration c(QStringLiteral("unused.xml"));
                const qint64 start = processorNanoseconds();
                c.readConfiguration(buffer);
                best = std::min(best, processorNanoseconds() - start);
                // A wrong result returns -1 so the later check fails. With ports 3000 to 3000 +
                // count - 1 all taken, the next free datagram port must be 3000 + count, for
                // example 4000 for 1000 entries.
                if (c.recentDevices.size() != count || c.nextDatagramPort() != 3000 + count)
                    return qint64(-1);
            }
            return best;
        };
        constexpr int kSmall = 1000;
        const qint64 small = bestTime(document(kSmall), kSmall);
        const qint64 large = bestTime(document(8 * kSmall), 8 * kSmall);
        // Both times must be positive: -1 marks a wrong read, and a time of zero leaves no base
        // for the ratio.
        QVERIFY(small > 0 && large > 0);
        // Eight times the entries may take up to 24 times as long, which is three times the linear
        // ratio as slack and still far below the 64 a quadratic read would need.
        QVERIFY2(large < 24 * small,
                 qPrintable(QStringLiteral("%1 ns for %2 entries, %3 ns for %4")
                                .arg(small)
                                .arg(kSmall)
                                .arg(large)
                                .arg(8 * kSmall)));
    }

#ifdef Q_OS_UNIX
    // A FIFO in place of the file would block the read for ever.
    void pathThatIsNoRegularFileCountsAsMissing()
    {
        const QString path = m_dir.filePath(QStringLiteral("fifo.xml"));
        // mkfifo returns 0 on success. Mode 0600 lets the process open the FIFO, so only a check
        // on the file's type keeps the read from waiting for a writer.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Configuration c(path);
        QVERIFY(c.addRecentDevice(recent("1.2.3.4", 7001, 3000)));
        auto previous = qInstallMessageHandler(captureHandler);
        const bool ok = c.readConfiguration();
        qInstallMessageHandler(previous);
        QVERIFY(!ok);
        QCOMPARE(recentList(c), QStringList{QStringLiteral("1.2.3.4:7001:3000")});
        // Treated like a missing file: the read returns false, the store is untouched and one
        // critical line with a fixed full text is logged.
        QCOMPARE(s_messages,
                 QStringList{QStringLiteral("\"readConfiguration(filename=%1) is not a regular "
                                            "file\" ")
                                 .arg(path)});
    }
#endif

    void failedWriteKeepsTheOldFile()
    {
        // A name at the file system's length limit can exist, but the new content cannot be
        // put in its place under that name's temporary sibling (this holds even for root).
        QTemporaryDir dir;
        // A separate directory keeps the files of other tests out of the count below.
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QString(255, QLatin1Char('c')));
        const QByteArray old = readAll(goldenPath("full.xml"));
        QVERIFY(writeAll(path, old));
        Configuration c(path);
        QVERIFY(!c.writeConfiguration());
        QCOMPARE(readAll(path), old);
        // The write failed and the old bytes are unchanged. The directory also holds just that one
        // file, so no half-written sibling is left behind, and Hidden makes dot-named files count
        // too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    void unopenableFileIsReported()
    {
        // The missing subdirectory makes the file impossible to create, so the write fails and
        // reports once.
        const QString path = m_dir.filePath(QStringLiteral("missing/Tallydesk.xml"));
        Configuration c(path);
        auto previous = qInstallMessageHandler(captureHandler);
        const bool ok = c.writeConfiguration();
        qInstallMessageHandler(previous);
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(s_messages.size(), 1);
        QVERIFY(s_messages.first().startsWith(
            QStringLiteral("\"writeConfiguration(filename=%1) failed to write file with error ")
                .arg(path)));
        QVERIFY(s_messages.first().endsWith(QStringLiteral("\" ")));
    }

    // A file the program may write but not read (mode 0200) holds devices the store never saw:
    // it is not written over, and the store keeps its changes in memory. Once the file reads
    // again, or is gone, saving goes on.
    void unreadableFileIsNeverWrittenOver()
    {
#ifndef Q_OS_UNIX
        QSKIP("File modes cannot make a file unreadable here.");
#else
        const QString path = m_dir.filePath(QStringLiteral("unreadable.xml"));
        const QByteArray content = readAll(goldenPath("full.xml"));
        QVERIFY(writeAll(path, content));
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // The guard gives the owner read and write back however the test ends, including a skip or
        // a failed check.
        auto restore = qScopeGuard([&] { QFile::setPermissions(path, readable); });
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        Configuration c(path);
        // This device exists only in memory, while the file holds the full golden content.
        QVERIFY(c.addRecentDevice(recent("10.9.9.9", 7001, 3000)));
        {
            FileModesApply modes;
            // With no way to make the file unreadable, no read failure can be produced, so the
            // test is skipped.
            if (!modes.applies() || QFile(path).open(QIODevice::ReadOnly))
                QSKIP("This process reads a file of mode 0200: it cannot be made unreadable.");
            auto previous = qInstallMessageHandler(captureHandler);
            const bool read = c.readConfiguration();
            // Writing right after the failed read must be refused. That gives two critical lines,
            // one from the read and the refusal from the write.
            const bool written = c.writeConfiguration();
            qInstallMessageHandler(previous);
            QVERIFY(!read);
            QVERIFY(!written);
            QVERIFY(!c.readError().isEmpty());
            QCOMPARE(s_messages.size(), 2);
            QVERIFY(s_messages.last().startsWith(
                QStringLiteral("\"writeConfiguration(filename=%1) not written, it could not be "
                               "read: ")
                    .arg(path)));
        }
        QCOMPARE(recentList(c), QStringList{QStringLiteral("10.9.9.9:7001:3000")});
        // No kept copy is made, and the file's bytes stay untouched.
        QVERIFY(!QFile::exists(c.unreadableFileName()));
        QVERIFY(QFile::setPermissions(path, readable));
        QCOMPARE(readAll(path), content);

        // Readable again: the file's devices replace the store's, and saving goes on.
        QVERIFY(c.readConfiguration());
        QVERIFY(c.readError().isEmpty());
        QCOMPARE(c.recentDevices.size(), 3);
        QVERIFY(c.writeConfiguration());
        // Read and write round-trip the golden file byte for byte.
        QCOMPARE(readAll(path), content);

        // Gone while it could not be read: nothing is left to lose.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        {
            FileModesApply modes;
            auto previous = qInstallMessageHandler(captureHandler);
            // The read fails and blocks saving again. Once the file is removed, the save goes
            // ahead and recreates it from the content read earlier.
            const bool read = c.readConfiguration();
            qInstallMessageHandler(previous);
            QVERIFY(!read);
            QVERIFY(QFile::remove(path));
            QVERIFY(c.writeConfiguration());
        }
        QCOMPARE(readAll(path), content);
#endif
    }

    void roundTripAfterEdits()
    {
        Configuration c(m_dir.filePath(QStringLiteral("Tallydesk.xml")));
        fillFull(c);
        // Tab and newline in an attribute value turn into spaces under XML attribute-value
        // normalization unless written as character references, so reading them back unchanged
        // checks the writer's escaping. The semicolon and ampersand check entity handling.
        c.knownDevices[QStringLiteral("192.168.0.2")].name = QStringLiteral("tab\tnew\nline ;&");
        // The removal must reach the file too: the read-back map has no 9.1.1.1.
        c.knownDevices.remove(QStringLiteral("9.1.1.1"));
        QVERIFY(c.writeConfiguration());
        Configuration back(c.fileName());
        QVERIFY(back.readConfiguration());
        QCOMPARE(knownList(back), knownList(c));
        QCOMPARE(recentList(back), recentList(c));
        QCOMPARE(settingsList(back), settingsList(c));
    }

    void namesXmlCannotHoldLoseOnlyThoseCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("readBack");
        // Only characters XML 1.0 cannot hold are lost: C0 controls such as U+0001 and U+001F,
        // surrogates without a partner, and U+FFFE and U+FFFF. The letters around them stay in
        // order.
        QTest::newRow("control characters")
            << QStringLiteral("A") + QChar(0x01) + QStringLiteral("B") + QChar(0x1f)
                   + QStringLiteral("C")
            << QStringLiteral("ABC");
        QTest::newRow("unpaired high surrogate")
            << QStringLiteral("A") + QChar(0xD800) + QStringLiteral("B") << QStringLiteral("AB");
        QTest::newRow("unpaired low surrogate at the end")
            << QStringLiteral("A") + QChar(0xDC00) << QStringLiteral("A");
        QTest::newRow("non-characters")
            << QStringLiteral("A") + QChar(0xFFFE) + QChar(0xFFFF) << QStringLiteral("A");
        // Held in QString as a surrogate pair, which the row expects to survive intact.
        const QString emoji = QString::fromUtf8("\xf0\x9f\x8e\xa7");
        QTest::newRow("paired surrogates stay") << emoji << emoji;
    }

    void namesXmlCannotHoldLoseOnlyThoseCharacters()
    {
        QFETCH(QString, name);
        QFETCH(QString, readBack);
        Configuration c(m_dir.filePath(QStringLiteral("Tallydesk.xml")));
        fillFull(c);
        // The first device in the file carries the name; everything after it must survive.
        c.knownDevices[QStringLiteral("10.0.0.5")].name = name;
        QVERIFY(c.writeConfiguration());

        Configuration back(c.fileName());
        QVERIFY(back.readConfiguration());
        c.knownDevices[QStringLiteral("10.0.0.5")].name = readBack;
        QCOMPARE(knownList(back), knownList(c));
        QCOMPARE(recentList(back), recentList(c));
        QCOMPARE(settingsList(back), settingsList(c));
    }

    void lookupsMissWithFixedPort()
    {
        Configuration c(QStringLiteral("unused.xml"));
        // defaultPort is set to 8000 to show that it does not feed the result of a miss.
        c.defaultPort = 8000;
        QVERIFY(c.addRecentDevice(recent("1.2.3.4", 9000, 3000)));
        QVERIFY(c.addKnownDevice(known("1.2.3.4", 9000, QStringLiteral("n"), true)));

        // A miss returns a default-built device: null address, port 7001 whatever defaultPort
        // says, datagram port 0, empty name and audioLevels off.
        const RecentDevice r = c.findRecentDevice(QHostAddress(QStringLiteral("4.3.2.1")));
        QVERIFY(r.address.isNull());
        QCOMPARE(r.port, 7001);
        QCOMPARE(r.datagramPort, 0);
        const KnownDevice k = c.findKnownDevice(QHostAddress(QStringLiteral("4.3.2.1")));
        QVERIFY(k.address.isNull());
        QCOMPARE(k.port, 7001);
        QVERIFY(k.name.isEmpty());
        QVERIFY(!k.audioLevels);

        // Hits return the stored values: port 9000 and name n.
        QCOMPARE(c.findRecentDevice(QHostAddress(QStringLiteral("1.2.3.4"))).port, 9000);
        QCOMPARE(c.findKnownDevice(QHostAddress(QStringLiteral("1.2.3.4"))).name,
                 QStringLiteral("n"));
    }

    void nextDatagramPortSkipsUsedPorts()
    {
        Configuration c(QStringLiteral("unused.xml"));
        // With an empty list, the base 3000 is free and is proposed.
        QCOMPARE(c.nextDatagramPort(), 3000);
        // Out of order on purpose: a single pass over the list would miss 3001 after 3000.
        QVERIFY(c.addRecentDevice(recent("1.1.1.1", 1, 3000)));
        QVERIFY(c.addRecentDevice(recent("1.1.1.2", 1, 3003)));
        QVERIFY(c.addRecentDevice(recent("1.1.1.3", 1, 3001)));
        QVERIFY(c.addRecentDevice(recent("1.1.1.4", 1, 1)));
        // Ports 3000 and 3001 are used and 3003 lies beyond, so the lowest free port from the base
        // is 3002. Datagram port 1 plays no part.
        QCOMPARE(c.nextDatagramPort(), 3002);
    }

    // The proposed port is one a UDP socket can have, whatever the base and the recent list:
    // past 65535 the search wraps to 1024, the first port bound without privileges.
    void nextDatagramPortStaysInRange_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<QList<int>>("usedRanges"); // first and last port of each range
        QTest::addColumn<int>("expected");
        // The rows trace the search. From 65535 with 65535 free, the base itself comes back. With
        // 65534 and 65535 used, it wraps to 1024. With 65535, 1024 and 1025 used, it wraps and
        // lands on 1026. With all of 2 to 65535 used, it gives up and returns the base 40000.
        QTest::newRow("top port free") << 65535 << QList<int>{65534, 65534} << 65535;
        QTest::newRow("top ports used") << 65534 << QList<int>{65534, 65535} << 1024;
        QTest::newRow("used low ports skipped")
            << 65535 << QList<int>{65535, 65535, 1024, 1025} << 1026;
        QTest::newRow("every port used") << 40000 << QList<int>{2, 65535} << 40000;
        // Below 2 the search starts at 2, since 1 stands for TCP: base 1 gives 2, and base -5 with
        // 2 used gives 3. A base above 65535 is clamped to 65535.
        QTest::newRow("base 1 stands for TCP") << 1 << QList<int>{} << 2;
        QTest::newRow("base beyond 16 bits") << 70000 << QList<int>{} << 65535;
        QTest::newRow("negative base") << -5 << QList<int>{2, 2} << 3;
    }

    void nextDatagramPortStaysInRange()
    {
        QFETCH(int, base);
        QFETCH(QList<int>, usedRanges);
        QFETCH(int, expected);
        Configuration c(QStringLiteral("unused.xml"));
        c.baseDatagramPort = base;
        quint32 address = 0x0a000000;
        // Devices are appended directly, without addRecentDevice and its trim to maxDevices, so
        // the every-port row can hold 65534 entries. Each one gets a new address by incrementing
        // the 32-bit value.
        for (qsizetype i = 0; i + 1 < usedRanges.size(); i += 2) {
            for (int port = usedRanges.at(i); port <= usedRanges.at(i + 1); ++port) {
                RecentDevice d;
                d.address = QHostAddress(++address);
                d.port = 7001;
                d.datagramPort = port;
                c.recentDevices.append(d);
            }
        }
        QCOMPARE(c.nextDatagramPort(), expected);
    }

    void addRecentDeviceOrdersAndTrims()
    {
        Configuration c(QStringLiteral("unused.xml"));
        // A port of 0, a datagram port of 0 or a default-built device is refused and adds nothing.
        QVERIFY(!c.addRecentDevice(recent("1.1.1.1", 0, 3000)));
        QVERIFY(!c.addRecentDevice(recent("1.1.1.1", 7001, 0)));
        QVERIFY(!c.addRecentDevice(RecentDevice()));
        for (int i = 1; i <= 10; ++i)
            QVERIFY(
                c.addRecentDevice(recent(qPrintable(QStringLiteral("10.0.0.%1").arg(i)), i, i)));
        // Adding an address already present moves it to the front with its new port and datagram
        // port instead of adding a second entry, so the size stays 10.
        QVERIFY(c.addRecentDevice(recent("10.0.0.5", 77, 1)));
        QCOMPARE(c.recentDevices.size(), 10);
        QCOMPARE(recentList(c).first(), QStringLiteral("10.0.0.5:77:1"));
        QCOMPARE(recentList(c).last(), QStringLiteral("10.0.0.1:1:1"));

        QVERIFY(c.addRecentDevice(recent("10.0.0.11", 11, 11)));
        QCOMPARE(c.recentDevices.size(), 10);
        QCOMPARE(recentList(c).first(), QStringLiteral("10.0.0.11:11:11"));
        QCOMPARE(recentList(c).last(), QStringLiteral("10.0.0.2:2:2"));

        // maxDevices 0 turns trimming off, and the list grows to 11.
        c.maxDevices = 0;
        QVERIFY(c.addRecentDevice(recent("10.0.0.12", 12, 12)));
        QCOMPARE(c.recentDevices.size(), 11);
    }

    void knownDeviceUpdatesAndAdds()
    {
        Configuration c(QStringLiteral("unused.xml"));
        // An update needs the address to be known already.
        QVERIFY(!c.updateKnownDevice(recent("1.2.3.4", 7001, 3000)));
        QVERIFY(c.addKnownDevice(known("1.2.3.4", 7001, QStringLiteral("n"), false)));
        // Adding an address already known is refused in either form. So are port 0, a null address
        // and a recent device with datagram port 0.
        QVERIFY(!c.addKnownDevice(known("1.2.3.4", 1, QString(), true)));
        QVERIFY(!c.addKnownDevice(recent("1.2.3.4", 1, 1)));
        QVERIFY(!c.addKnownDevice(known("2.2.2.2", 0, QString(), true)));
        QVERIFY(!c.addKnownDevice(KnownDevice()));
        QVERIFY(!c.addKnownDevice(recent("2.2.2.2", 1, 0)));

        // An update copies the port and derives audioLevels from the datagram port, 1 giving TCP
        // and 3001 giving UDP, while the name n is kept.
        QVERIFY(c.updateKnownDevice(recent("1.2.3.4", 7100, 1)));
        QCOMPARE(knownList(c), QStringList{QStringLiteral("1.2.3.4=1.2.3.4:7100:n:TCP")});
        QVERIFY(c.updateKnownDevice(recent("1.2.3.4", 7200, 3001)));
        QCOMPARE(knownList(c), QStringList{QStringLiteral("1.2.3.4=1.2.3.4:7200:n:UDP")});
        // Datagram port 0 is refused by update as well as by add.
        QVERIFY(!c.updateKnownDevice(recent("1.2.3.4", 7300, 0)));

        // Adding from a recent device with datagram port 1 gives an empty name and audioLevels on,
        // compared as a whole with operator==.
        QVERIFY(c.addKnownDevice(recent("2.2.2.2", 7001, 1)));
        QCOMPARE(c.findKnownDevice(QHostAddress(QStringLiteral("2.2.2.2"))),
                 known("2.2.2.2", 7001, QString(), true));
    }

    void readsFromAnyDevice()
    {
        Configuration c(QStringLiteral("unused.xml"));
        QByteArray bytes = readAll(goldenPath("full.xml"));
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // The QIODevice overload reads from memory. toXml must give back the golden bytes, so the
        // serialized form matches the file the writer produced for the same store.
        c.readConfiguration(buffer);
        QCOMPARE(c.toXml(), readAll(goldenPath("full.xml")));
    }

private:
    // One temporary directory for the whole test object, removed with it. Tests that share a file
    // name each write that file afresh.
    QTemporaryDir m_dir;
};

// Runs the tests without a GUI application object. The moc include supplies the code Q_OBJECT
// needs for a class defined in this source file.
QTEST_GUILESS_MAIN(TestConfiguration)
#include "tst_configuration.moc"
