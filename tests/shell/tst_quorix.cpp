/*
 * Drives the program's main window end to end against a fake unit listening on loopback. Each test
 * gets a fresh temporary application directory whose configuration already names a free UDP port
 * as the base datagram port, plus a listening fake and a shared client ticking every 100 ms. The
 * window is opened only inside the test, and cleanup tears things down in a fixed order: window,
 * shared objects, fake. Modal dialogs and question boxes are answered in order by a DialogScript,
 * whose recorded titles and texts show what the operator was asked. The checks cover configuration
 * and log files, connecting and disconnecting, recent and known devices, close requests, the busy
 * cover, panel keys and operator messages.
 */
#include "dialogscript.h"
#include "filemodes.h"

#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "link/sharedobjects.h"
#include "shell/applicationdirectory.h"
#include "shell/briskdiscovery.h"
#include "shell/briskdiscoverydialog.h"
#include "shell/closerequestwatch.h"
#include "shell/configuration.h"
#include "shell/connectdevicedialog.h"
#include "shell/logfile.h"
#include "shell/managedevicesdialog.h"
#include "shell/managedevicesview.h"
#include "shell/messagehandler.h"
#include "shell/quorix.h"
#include "shell/quorixdialog.h"
#include "tests/support/fakequorix.h"
#include "widgets/laidouttext.h"
#include "widgets/qvantelbutton.h"
#include "widgets/qvantelevent.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"
#include "widgets/qvantelvirtual.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkDatagram>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QUdpSocket>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {

// Address of the fake unit, and the address every expected "Connected to device" and "Not
// connected" text names.
const QString kHost = QStringLiteral("127.0.0.1");

// Counts the key events the front panel receives.
class KeyRecorder : public QObject
{
public:
    // Type and key code of each recorded event, in the order the panel received them.
    QList<QPair<QEvent::Type, int>> keys;

protected:
    // Always returns false, so the panel still handles every event; the filter only watches.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keeps only bare, single, non-repeated keys without text, so typed characters and
            // shortcut combinations are not counted.
            if (key->modifiers() == Qt::NoModifier && key->text().isEmpty() && key->count() == 1
                && !key->isAutoRepeat())
                keys.append({event->type(), key->key()});
        }
        return false;
    }
};

#ifdef Q_OS_UNIX
// What the program writes to stderr while it lives.
class StderrCapture
{
public:
    // Points file descriptor 2 at a temporary file. If the file cannot be opened, or dup fails,
    // m_saved stays -1 and stderr is left as it was.
    StderrCapture()
    {
        if (!m_file.open())
            return;
        // Flushes first so output already buffered goes to the real stderr and not into the
        // capture.
        std::fflush(stderr);
        // The duplicate of the original stderr is what restore() puts back later.
        m_saved = ::dup(STDERR_FILENO);
        if (m_saved >= 0)
            ::dup2(m_file.handle(), STDERR_FILENO);
    }
    // Restoring here as well means a test that fails early still leaves stderr pointing where it
    // was.
    ~StderrCapture() { restore(); }
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Restores before reading so everything written is flushed into the file; reading starts at
    // the beginning, so the result holds all the captured output.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    // Safe to call more than once: after the first call m_saved is -1 and later calls return at
    // once.
    void restore()
    {
        if (m_saved < 0)
            return;
        // Flushes while fd 2 is still the file, so lines still buffered by stdio land in the
        // capture.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    // Duplicate of the original stderr while a capture runs, otherwise -1.
    int m_saved = -1;
};
#endif

// Binds port 0 so the system picks a free UDP port, then reports it. The probe socket closes on
// return, so the port is free again for the program to bind. Returns 0 if binding fails, which
// init() rejects.
quint16 freeUdpPort()
{
    QUdpSocket probe;
    if (!probe.bind(QHostAddress::AnyIPv4, 0))
        return 0;
    return probe.localPort();
}

} // namespace

class TestQuorix : public QObject
{
    Q_OBJECT

private:
    // Per-test application directory; the configuration and the logs directory live in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Fake unit the window connects to; it records every request it receives.
    std::unique_ptr<FakeQuorix> m_fake;
    // Window under test, created by openWindow() and destroyed first in cleanup().
    std::unique_ptr<Quorix> m_window;
    // Free UDP port from init(), stored in the configuration as the base datagram port.
    int m_baseDatagramPort = 0;

    // Path of the program's configuration inside the test's application directory.
    QString configFile() const { return m_dir->filePath(QStringLiteral("Tallydesk.xml")); }

    // Reads a fresh Configuration from disk, so checks see what the window actually wrote, not
    // what it holds in memory.
    Configuration stored() const
    {
        Configuration c(configFile());
        c.readConfiguration();
        return c;
    }

    // Reads the existing file first when there is one, so an edit adds to what is already stored
    // instead of starting from defaults. A failed write fails the test through QVERIFY.
    void writeConfig(const std::function<void(Configuration &)> &edit)
    {
        Configuration c(configFile());
        if (QFile::exists(configFile()))
            c.readConfiguration();
        edit(c);
        QVERIFY(c.writeConfiguration());
    }

    // Known devices are keyed by address text, so a second call for the same address replaces the
    // entry. The tcp flag is stored as the device's audioLevels setting.
    void addKnown(const QString &address, int port, const QString &name, bool tcp)
    {
        writeConfig([&](Configuration &c) {
            KnownDevice d;
            d.address = QHostAddress(address);
            d.port = port;
            d.name = name;
            d.audioLevels = tcp;
            c.knownDevices.insert(address, d);
        });
    }

    // Replaces any earlier window. Returns null when the window is never exposed, so callers
    // QVERIFY the result.
    Quorix *openWindow()
    {
        m_window = std::make_unique<Quorix>();
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return m_window.get();
    }

    // Looks up a window child by object name; returns null when none matches.
    template<typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }
    QLabel *statusLabel() const { return child<QLabel>("statusLabel"); }
    QWidget *buttonBar() const { return child<QWidget>("buttonBar"); }
    QLabel *infoLabel() const { return child<QLabel>("infoLabel"); }
    QAction *action(const char *name) const { return child<QAction>(name); }
    QMenu *recentMenu() const { return child<QMenu>("recentMenu"); }

    // Idle state: browse, manage and the recent menu are enabled, and the connect action offers to
    // connect.
    bool menusIdle() const
    {
        return action("browseAction")->isEnabled() && action("manageAction")->isEnabled()
               && recentMenu()->menuAction()->isEnabled()
               && action("connectAction")->text() == QStringLiteral("&Connect...");
    }
    // Engaged state, the exact reverse: those entries are disabled and the connect action offers
    // to disconnect.
    bool menusEngaged() const
    {
        return !action("browseAction")->isEnabled() && !action("manageAction")->isEnabled()
               && !recentMenu()->menuAction()->isEnabled()
               && action("connectAction")->text() == QStringLiteral("&Disconnect");
    }

    // An answer for the connect dialog: the fake's address and port, levels as chosen.
    DialogScript::Answer connectForm(bool tcp,
                                     QString *shownPort = nullptr,
                                     QString *shownUdpPort = nullptr,
                                     QString port = QString())
    {
        // Read now, while the fake exists, and captured by value because the answer runs later
        // inside the dialog. The output pointers must stay valid until then.
        const quint16 fakePort = m_fake->port();
        return [=](QDialog &dialog) {
            auto *form = qobject_cast<ConnectDeviceDialog *>(&dialog);
            // Any other dialog is rejected, so an unexpected dialog cannot connect anywhere.
            if (!form)
                return int(QDialog::Rejected);
            // Records what the form offered before anything is typed into it.
            if (shownPort)
                *shownPort = form->portEdit()->text();
            if (shownUdpPort)
                *shownUdpPort = form->udpPortEdit()->text();
            // Keeps an address the dialog already holds, such as one filled in from discovery;
            // otherwise it types the loopback address.
            if (form->addressEdit()->text().isEmpty())
                form->addressEdit()->setText(kHost);
            // A null port means the fake's own port. Any other string is typed as given, for
            // example the port of a fake already closed.
            form->portEdit()->setText(port.isNull() ? QString::number(fakePort) : port);
            form->tcpCheckBox()->setChecked(tcp);
            return int(QDialog::Accepted);
        };
    }

    // Only returns once the status label reports the connection, so later steps can rely on a
    // connected client.
    void connectThroughDialog(bool tcp)
    {
        DialogScript script;
        script.then(connectForm(tcp));
        action("connectAction")->trigger();
        QVERIFY(script.allUsed());
        // Failures inside this helper return only from it; callers that need more check the state
        // again.
        QTRY_COMPARE(statusLabel()->text(), QStringLiteral("Connected to device <127.0.0.1>"));
    }

private slots:
    // Registering the state type lets it travel through queued connections and signal spies.
    void initTestCase() { qRegisterMetaType<RpcConnection::ConnectionState>(); }

    // The directory is set before any window exists, so every read and write of the configuration
    // goes to it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        setApplicationDirectory(m_dir->path());
        // A port that is free now, so the first UDP connection can bind it as the base datagram
        // port.
        m_baseDatagramPort = freeUdpPort();
        QVERIFY(m_baseDatagramPort > 0);
        writeConfig([this](Configuration &c) { c.baseDatagramPort = m_baseDatagramPort; });

        m_fake = std::make_unique<FakeQuorix>();
        QVERIFY(m_fake->listen());
        // Every test uses a 100 ms client tick.
        comClient()->setTickInterval(100);
    }

    // Window first, then the shared objects that hold the client, then the fake, so nothing is
    // still talking to a fake that has gone. The discovery factory is reset so one test's factory
    // cannot reach the next.
    void cleanup()
    {
        m_window.reset();
        destroySharedObjects();
        m_fake.reset();
        setApplicationDirectory(QString());
        Quorix::setDiscoveryFactory({});
    }

    void firstStartWritesDefaultsAndOpensLog()
    {
        // init() wrote a configuration; removing it makes this a first start.
        QFile::remove(configFile());
        // Logging runs through the program's handler for this test only.
        const QtMessageHandler previous = qInstallMessageHandler(messageHandler);
        setLogFileSource(mainWindowLogFile);
        // Restores the previous handler and log source on any exit, including a failed check.
        auto restore = qScopeGuard([previous] {
            qInstallMessageHandler(previous);
            setLogFileSource(nullptr);
        });

        // The global window pointer is set only while a window lives: null before, this window
        // after, null again after reset.
        QVERIFY(!mainWindow);
        Quorix *window = openWindow();
        QVERIFY(window);
        QCOMPARE(mainWindow, window);
        // Written right after the first frame.
        QTRY_VERIFY(QFile::exists(configFile()));
        // The defaults include 7001 as the device port.
        QCOMPARE(stored().defaultPort, 7001);
        QCOMPARE(window->windowTitle(),
                 QStringLiteral("My Quorix (LAN Edition) - Version 2.00.0.5197"));
        QCOMPARE(window->objectName(), QStringLiteral("TallydeskClass"));
        QCOMPARE(window->size(), QSize(800, 615));
        QCOMPARE(statusLabel()->text(), QStringLiteral("No active connection"));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(menusIdle());
        QVERIFY(buttonBar()->isHidden());
        // The panel is the receiver of front-panel events.
        QCOMPARE(frontPanelReceiver.data(), static_cast<QObject *>(window->frontPanel()));

        LogFile *log = window->logFile();
        QVERIFY(log && log->isOpen());
        QCOMPARE(QFileInfo(log->directory()).absoluteFilePath(),
                 QFileInfo(m_dir->filePath(QStringLiteral("logs"))).absoluteFilePath());
        // Default log limits: 512 KB per file, at most 25 files.
        QCOMPARE(log->maxSize(), qint64(512) * 1024);
        QCOMPARE(log->maxFiles(), 25);

        // A line logged while the window lives reaches its file; a line logged after the window is
        // gone must not.
        logWarning(QStringLiteral("a line for the log"));
        const QString fileName = log->currentFileName();
        m_window.reset();
        QVERIFY(!mainWindow);
        logWarning(QStringLiteral("after the window"));

        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.contains(" info  \"a line for the log\" \n"));
        QVERIFY(!content.contains("after the window"));
    }

    void existingConfigurationIsReadAndLogLimitIn64Bits()
    {
        // 4194304 KB times 1024 is 4294967296 bytes, 2 to the power 32, one more than an unsigned
        // 32-bit value holds, so the window must keep the limit in 64 bits.
        writeConfig([](Configuration &c) {
            c.defaultPort = 7100;
            c.logMaxSize = 4194304; // KB: 4 GiB, beyond 32 bits in bytes
            c.logMaxFiles = 3;
        });
        // Byte copy of the file, taken before the window opens; opening must leave an existing
        // configuration untouched.
        const QByteArray before = [&] {
            QFile f(configFile());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        Quorix *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->configuration().defaultPort, 7100);
        QCOMPARE(window->logFile()->maxSize(), qint64(4194304) * 1024);
        QCOMPARE(window->logFile()->maxFiles(), 3);
        QFile f(configFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    void tinyLogSizeHasAFloor()
    {
        // A limit of 1 KB is raised to the 64 KB floor.
        writeConfig([](Configuration &c) { c.logMaxSize = 1; });
        Quorix *window = openWindow();
        QVERIFY(window);
        QCOMPARE(window->logFile()->maxSize(), qint64(64) * 1024);
    }

#ifdef Q_OS_UNIX
    // A FIFO where the configuration belongs would block the start for ever.
    void configurationThatIsAFifoCountsAsMissing()
    {
        // Swaps the file init() wrote for a FIFO. The window must start anyway and put a regular
        // file with the defaults in its place.
        QVERIFY(QFile::remove(configFile()));
        QCOMPARE(::mkfifo(QFile::encodeName(configFile()).constData(), 0600), 0);
        Quorix *window = openWindow();
        QVERIFY(window);
        QTRY_VERIFY(QFileInfo(configFile()).isFile());
        QCOMPARE(stored().defaultPort, 7001);
    }
#endif

    void windowGoneBeforeItsFirstFrameWritesDefaults()
    {
        // Removes the file init() wrote, so any file found later was written by this window.
        if (QFile::exists(configFile()))
            QVERIFY(QFile::remove(configFile()));
        // Constructed but never shown, so it never reaches a first frame.
        auto window = std::make_unique<Quorix>();
        // Nothing is written before the first frame...
        QVERIFY(!QFile::exists(configFile()));
        window.reset();
        // ...but a window that never showed one still leaves the defaults behind.
        QVERIFY(QFile::exists(configFile()));
        QCOMPARE(stored().defaultPort, 7001);
    }

    void unusableLogDirectoryStillStarts()
    {
        // A plain file where the log directory belongs.
        QFile blocker(m_dir->filePath(QStringLiteral("logs")));
        // Creates an empty file at the logs path, so the log directory cannot be made there.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Quorix *window = openWindow();
        QVERIFY(window);
        QCOMPARE(mainWindow, window);
        // The log stays closed, yet the window still writes its configuration and its menus work.
        QVERIFY(!window->logFile()->isOpen());
        QVERIFY(QFile::exists(configFile()));
        QVERIFY(menusIdle());
    }

    void connectThroughDialogWithUdpLevels()
    {
        QVERIFY(openWindow());
        // One scripted answer: the connect form with UDP levels; the form's offered ports are
        // recorded.
        DialogScript script;
        QString shownPort, shownUdpPort;
        script.then(connectForm(false, &shownPort, &shownUdpPort));
        action("connectAction")->trigger();
        QVERIFY(script.allUsed());
        // The form offers 7001 as the TCP port and the free base port for UDP.
        QCOMPARE(shownPort, QStringLiteral("7001"));
        QCOMPARE(shownUdpPort, QString::number(m_baseDatagramPort));

        // At once: engaged, connecting; the recent device is on file.
        QVERIFY(menusEngaged());
        QVERIFY(comClient()->isEngaged());
        QCOMPARE(comClient()->datagramPort(), quint16(m_baseDatagramPort));
        QTRY_COMPARE(statusLabel()->text(), QStringLiteral("Connected to device <127.0.0.1>"));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(m_fake->waitForConnection());

        // The connection is filed as the single recent device with the ports actually used.
        const Configuration file = stored();
        QCOMPARE(file.recentDevices.size(), 1);
        QCOMPARE(file.recentDevices.first().address, QHostAddress(kHost));
        QCOMPARE(file.recentDevices.first().port, int(m_fake->port()));
        QCOMPARE(file.recentDevices.first().datagramPort, m_baseDatagramPort);

        // The next dialog offers the next free datagram port.
        DialogScript again;
        // Triggering Connect while engaged asks to disconnect; Yes frees the client. The next
        // trigger opens the form again, which must offer base+1 because the recent device now
        // holds the base port.
        again.thenButton(QMessageBox::Yes);
        action("connectAction")->trigger();
        QString nextUdpPort;
        again.then(connectForm(false, nullptr, &nextUdpPort));
        action("connectAction")->trigger();
        QCOMPARE(nextUdpPort, QString::number(m_baseDatagramPort + 1));
    }

    void tcpLevelsUpdateTheKnownDevice()
    {
        // The stored known device has port 7001 and levels off; connecting with TCP levels must
        // update both and keep its name.
        addKnown(kHost, 7001, QStringLiteral("Studio"), false);
        QVERIFY(openWindow());
        connectThroughDialog(true);
        // With TCP levels no UDP socket is opened, and the datagram port recorded is 1.
        QCOMPARE(comClient()->datagramPort(), quint16(1));
        QVERIFY(!comClient()->hasDatagramSocket());

        const Configuration file = stored();
        QCOMPARE(file.recentDevices.first().datagramPort, 1);
        const KnownDevice known = file.knownDevices.value(kHost);
        QCOMPARE(known.port, int(m_fake->port()));
        QVERIFY(known.audioLevels);
        QCOMPARE(known.name, QStringLiteral("Studio"));
    }

    // Rows give the typed address, port and UDP port, and the status text expected; %1 is replaced
    // by the fake's port. An empty port means the fake's own, and an empty UDP port keeps the
    // offered one.
    void refusedConnectSaysWhyAndChangesNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("udpPort");
        QTest::addColumn<QString>("shown"); // %1: the demo unit's port
        QTest::newRow("not an address")
            << "unit.local"
            << ""
            << ""
            << "Not connected to device <unit.local:%1>: not an IPv4 address";
        QTest::newRow("port 0") << kHost << "0"
                                << ""
                                << "Not connected to device <127.0.0.1:0>: TCP port 0 is outside "
                                   "1 to 65535";
        // Port text that is not a number ends up as port 0 and is refused like "0".
        QTest::newRow("port text") << kHost << "70a"
                                   << ""
                                   << "Not connected to device <127.0.0.1:0>: TCP port 0 is "
                                      "outside 1 to 65535";
        QTest::newRow("port beyond 16 bits")
            << kHost << "70001"
            << ""
            << "Not connected to device <127.0.0.1:70001>: TCP port 70001 is outside 1 to 65535";
        QTest::newRow("datagram port beyond 16 bits")
            << kHost << ""
            << "65536"
            << "Not connected to device <127.0.0.1:%1>: UDP port 65536 is outside 1 to 65535";
    }

    // Each refused form must leave the client idle, the status red and the menus usable, record no
    // recent device, and never reach the fake.
    void refusedConnectSaysWhyAndChangesNothing()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, udpPort);
        QFETCH(QString, shown);
        QVERIFY(openWindow());
        DialogScript script;
        const quint16 fakePort = m_fake->port();
        // Capture by reference is fine: the answer runs inside trigger(), while the fetched values
        // still live.
        script.then([&](QDialog &dialog) {
            auto *form = qobject_cast<ConnectDeviceDialog *>(&dialog);
            form->addressEdit()->setText(address);
            form->portEdit()->setText(port.isEmpty() ? QString::number(fakePort) : port);
            if (!udpPort.isEmpty())
                form->udpPortEdit()->setText(udpPort);
            return int(QDialog::Accepted);
        });
        action("connectAction")->trigger();
        QVERIFY(script.allUsed());
        QVERIFY(!comClient()->isEngaged());
        QCOMPARE(statusLabel()->text(), shown.arg(fakePort));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(menusIdle());
        QVERIFY(stored().recentDevices.isEmpty());
        QCOMPARE(m_fake->clientCount(), 0);
    }

    // With the recent devices on the top ports the search for a free datagram port wraps: the
    // dialog offers a port a socket can have, and the connection is made with it.
    void datagramPortWrapsBelowTheTop()
    {
        writeConfig([](Configuration &c) {
            c.baseDatagramPort = 65534;
            for (int port = 65534; port <= 65535; ++port) {
                RecentDevice d;
                d.address = QHostAddress(QStringLiteral("10.0.0.%1").arg(port - 65530));
                d.port = 7001;
                d.datagramPort = port;
                c.addRecentDevice(d);
            }
        });
        QVERIFY(openWindow());
        DialogScript script;
        QString shownUdpPort;
        script.then(connectForm(false, nullptr, &shownUdpPort));
        action("connectAction")->trigger();
        QVERIFY(script.allUsed());
        QCOMPARE(shownUdpPort, QStringLiteral("1024"));
        QVERIFY(comClient()->isEngaged());
        QCOMPARE(comClient()->datagramPort(), quint16(1024));
        QCOMPARE(stored().recentDevices.first().datagramPort, 1024);
    }

    // Tallydesk.xml that the program may write but not read: the operator is told once, the
    // file keeps its six devices, and the session's connections are remembered in memory.
    void unreadableConfigurationIsSaidOnceAndNotWrittenOver()
    {
#ifndef Q_OS_UNIX
        QSKIP("File modes cannot make a file unreadable here.");
#else
        // Three known and three recent devices, so an overwrite would show as a change in the
        // file's bytes.
        writeConfig([](Configuration &c) {
            for (int i = 1; i <= 3; ++i) {
                KnownDevice known;
                known.address = QHostAddress(QStringLiteral("10.0.0.%1").arg(i));
                known.port = 7001;
                known.name = QStringLiteral("Studio %1").arg(i);
                c.knownDevices.insert(known.address.toString(), known);
                RecentDevice recent;
                recent.address = QHostAddress(QStringLiteral("10.0.1.%1").arg(i));
                recent.port = 7001;
                recent.datagramPort = 1;
                c.addRecentDevice(recent);
            }
        });
        QFile file(configFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // Restores owner read and write on any exit, so the file can be read afterwards even when
        // a check fails.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        auto restore = qScopeGuard([&] { QFile::setPermissions(configFile(), readable); });
        // Write-only for the owner: the program may write the file but not read it.
        QVERIFY(QFile::setPermissions(configFile(), QFileDevice::WriteOwner));

        {
            FileModesApply modes;
            // Where this process can still read a mode 0200 file, nothing here is unreadable, so
            // the test is skipped.
            if (!modes.applies() || QFile(configFile()).open(QIODevice::ReadOnly))
                QSKIP("This process reads a file of mode 0200: it cannot be made unreadable.");
            Quorix *window = openWindow();
            QVERIFY(window);
            QStatusBar *status = window->statusBar();
            const QString notice = status->currentMessage();
            // The notice names the file and the reason, and says changes will not be saved.
            QVERIFY2(notice.startsWith(QStringLiteral("Cannot read Tallydesk.xml (")),
                     qPrintable(notice));
            QVERIFY2(notice.endsWith(QStringLiteral("): changes are not saved")),
                     qPrintable(notice));
            // Opening a menu does not wipe it.
            QTest::mouseClick(
                window->menuBar(),
                Qt::LeftButton,
                {},
                window->menuBar()->actionGeometry(recentMenu()->menuAction()).center());
            QTRY_VERIFY(recentMenu()->isVisible());
            recentMenu()->hide();
            QCOMPARE(status->currentMessage(), notice);

            // Counts every status message change during the connection that follows; none may
            // appear.
            QSignalSpy messages(status, &QStatusBar::messageChanged);
            connectThroughDialog(true);
            // Rebuilds the recent menu. Its first entry is the new connection, remembered in
            // memory although nothing was read from or saved to the file.
            QMetaObject::invokeMethod(m_window.get(), "updateRecent");
            QCOMPARE(recentMenu()->actions().value(0)->text(), kHost);
            QCOMPARE(messages.count(), 0);
            m_window.reset();
        }
        // After the window is gone, the file is byte for byte as before, and no ".bad" copy was
        // made beside it.
        QVERIFY(QFile::setPermissions(configFile(), readable));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QVERIFY(!QFile::exists(configFile() + QStringLiteral(".bad")));
#endif
    }

#ifdef Q_OS_UNIX
    // Neither the log directory nor Tallydesk.xml (a directory in its place) can be written:
    // each is said once in the status bar, one after the other, and on stderr, since no log
    // keeps them.
    void unwritableFilesAreSaidOnce()
    {
        // A directory named Tallydesk.xml cannot be written as a file, and a plain file named logs
        // cannot hold log files.
        QVERIFY(QFile::remove(configFile()));
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Tallydesk.xml")));
        QFile blocker(m_dir->filePath(QStringLiteral("logs")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString logNotice
            = QStringLiteral("Cannot write log files in %1")
                  .arg(QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("logs"))));

        // Starts before the window, so both notices that reach stderr are captured.
        StderrCapture errors;
        Quorix *window = openWindow();
        QVERIFY(window);
        QStatusBar *status = window->statusBar();
        // The log notice comes first, as the window opens.
        QCOMPARE(status->currentMessage(), logNotice);
        // The defaults meet the directory after the first frame; that notice waits its turn.
        QTest::qWait(50);
        // The save failure after the first frame must not replace the log notice; it waits until
        // the current message is cleared.
        QCOMPARE(status->currentMessage(), logNotice);
        status->clearMessage();
        // Clearing the log notice brings up the save notice.
        const QString saveNotice = status->currentMessage();
        QVERIFY2(saveNotice.startsWith(QStringLiteral("Cannot save Tallydesk.xml (")),
                 qPrintable(saveNotice));

        // Every connection fails to save again; it is not said again.
        connectThroughDialog(true);
        // Saving also fails while connecting, but no further notice appears.
        status->clearMessage();
        QCOMPARE(status->currentMessage(), QString());
        m_window.reset();
        const QByteArray said = errors.text();
        // stderr holds exactly the two notices, each prefixed "Tallydesk: " and in the order the
        // status bar showed them.
        QCOMPARE(said,
                 "Tallydesk: " + logNotice.toLocal8Bit()
                     + "\nTallydesk: " + saveNotice.toLocal8Bit() + "\n");
    }
#endif

    void disconnectAsksFirst()
    {
        QVERIFY(openWindow());
        connectThroughDialog(true);
        QVERIFY(m_fake->waitForConnection());

        DialogScript script;
        // Cancel on the first question keeps the link; Yes on the second disconnects.
        script.thenButton(QMessageBox::Cancel);
        script.thenButton(QMessageBox::Yes);
        action("connectAction")->trigger();
        QVERIFY(comClient()->isEngaged());
        QVERIFY(menusEngaged());

        // Logs in so the button bar shows; disconnecting must hide it again.
        QMetaObject::invokeMethod(m_window.get(), "loginClicked", Q_ARG(QString, QString()));
        QVERIFY(!buttonBar()->isHidden());
        action("connectAction")->trigger();
        // Both triggers asked the same question.
        QCOMPARE(script.titles(), QStringList({"Disconnect", "Disconnect"}));
        QCOMPARE(script.texts().value(0), QStringLiteral("Are you sure to disconnect?"));
        QVERIFY(!comClient()->isEngaged());
        QCOMPARE(statusLabel()->text(), QStringLiteral("No active connection"));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(menusIdle());
        QVERIFY(buttonBar()->isHidden());
        QCOMPARE(m_window->frontPanel()->currentPage(), int(QVantel::LoginPage));
        QVERIFY(m_fake->waitForDisconnection());
    }

    void loginNamesTheKnownDevice_data()
    {
        // Rows give the known device's stored name, the name the unit reports at login, and the
        // name that must be on file afterwards.
        QTest::addColumn<QString>("knownName");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("storedName");
        QTest::newRow("unnamed known device takes the name") << ""
                                                             << "Studio 4"
                                                             << "Studio 4";
        QTest::newRow("a known name stays") << "Mine"
                                            << "Studio 4"
                                            << "Mine";
        // An empty name shows no label and leaves nothing stored.
        QTest::newRow("empty name: no label") << ""
                                              << ""
                                              << "";
        // Markup must be shown literally: the label's rich text, read back as plain text, equals
        // the raw name.
        QTest::newRow("markup shown as text") << ""
                                              << "<b>A&B</b>"
                                              << "<b>A&B</b>";
    }

    void loginNamesTheKnownDevice()
    {
        QFETCH(QString, knownName);
        QFETCH(QString, deviceName);
        QFETCH(QString, storedName);
        // Known device stored with TCP levels and the row's name; connecting updates its port but
        // keeps the name.
        addKnown(kHost, 7001, knownName, true);
        QVERIFY(openWindow());
        connectThroughDialog(true);

        QMetaObject::invokeMethod(m_window.get(), "loginClicked", Q_ARG(QString, deviceName));
        QVERIFY(!buttonBar()->isHidden());
        // The label shows only for a non-empty name.
        QCOMPARE(infoLabel()->isHidden(), deviceName.isEmpty());
        QCOMPARE(stored().knownDevices.value(kHost).name, storedName);
        if (!deviceName.isEmpty()) {
            // Parses the label as HTML; the plain text must equal the name, so any markup was
            // escaped.
            QTextDocument shown;
            shown.setHtml(infoLabel()->text());
            QCOMPARE(shown.toPlainText(), deviceName);
        }
    }

    void linkLostWhileLoggedIn()
    {
        QVERIFY(openWindow());
        connectThroughDialog(true);
        QVERIFY(m_fake->waitForConnection());
        // Logs in so the loss has a bar to hide.
        QMetaObject::invokeMethod(m_window.get(), "loginClicked", Q_ARG(QString, QString("X")));
        QVERIFY(!buttonBar()->isHidden());

        // The unit goes away for good: the client keeps trying, the window shows the loss.
        // What the window shows right after it has handled the first state change (the window's
        // own connection was made first, so it runs first).
        QString textAtLoss;
        // Filled in by the first state change only; later changes from the retries are ignored.
        bool barHiddenAtLoss = true;
        int changes = 0;
        // The window connected its own handler earlier, and Qt calls slots in connection order, so
        // this lambda sees what the window has just shown.
        connect(comClient(), &ksm::CCom::stateChanged, m_window.get(), [&] {
            if (changes++ == 0) {
                textAtLoss = statusLabel()->text();
                barHiddenAtLoss = buttonBar()->isHidden();
            }
        });
        // Stops listening, then drops the open link, so every retry is refused.
        m_fake->close();
        m_fake->dropClient();
        QTRY_VERIFY(changes > 0);
        // Uses the client's own TCP port, the one it keeps retrying.
        const QString where
            = QStringLiteral("Not connected to device <127.0.0.1:%1>").arg(comClient()->tcpPort());
        QVERIFY2(textAtLoss.startsWith(where), qPrintable(textAtLoss));
        // The retries find nobody listening, and say so.
        QTRY_COMPARE(statusLabel()->text(), where + QStringLiteral(": connection refused"));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        // At the first change the bar is still visible; it is hidden later, outside the signal.
        QVERIFY(!barHiddenAtLoss); // hidden a moment later, not inside the signal
        QTRY_VERIFY(buttonBar()->isHidden());
        QCOMPARE(m_window->frontPanel()->currentPage(), int(QVantel::LoginPage));
        // The client stays engaged and keeps retrying, so the menus stay in their engaged state.
        QVERIFY(menusEngaged());
        QVERIFY(comClient()->isEngaged());
    }

    void failedConnectNamesAddressPortAndReason()
    {
        // Nobody listens on the fake's port once it is closed.
        const quint16 port = m_fake->port();
        // Port kept from before the close, typed into the form so the attempt goes where nothing
        // listens.
        m_fake->close();
        QVERIFY(openWindow());
        DialogScript script;
        script.then(connectForm(true, nullptr, nullptr, QString::number(port)));
        action("connectAction")->trigger();
        QVERIFY(script.allUsed());
        QTRY_COMPARE(
            statusLabel()->text(),
            QStringLiteral("Not connected to device <127.0.0.1:%1>: connection refused").arg(port));
        QCOMPARE(statusLabel()->palette().color(QPalette::WindowText), QColor(Qt::red));
        // A refused link still leaves the client engaged, trying again, with engaged menus.
        QVERIFY(menusEngaged());
    }

    void recentMenuListsAndConnects()
    {
        QVERIFY(openWindow());
        // With no recent devices the menu holds one disabled "List is empty" entry.
        QMetaObject::invokeMethod(m_window.get(), "updateRecent");
        QList<QAction *> entries = recentMenu()->actions();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first()->text(), QStringLiteral("List is empty"));
        QVERIFY(!entries.first()->isEnabled());

        writeConfig([this](Configuration &c) {
            RecentDevice other;
            other.address = QHostAddress(QStringLiteral("127.0.0.2"));
            other.port = 7001;
            other.datagramPort = 1;
            c.addRecentDevice(other);
            RecentDevice fake;
            fake.address = QHostAddress(kHost);
            fake.port = m_fake->port();
            fake.datagramPort = 1;
            c.addRecentDevice(fake);
        });
        // A device's name is shown as it is: an "&" is no mnemonic marker.
        addKnown(kHost, 7001, QStringLiteral("Studio \u00dc & Co"), false);
        // A known device with an empty name shows as its bare address.
        addKnown(QStringLiteral("127.0.0.2"), 7001, QString(), false);

        QMetaObject::invokeMethod(m_window.get(), "updateRecent");
        entries = recentMenu()->actions();
        QStringList shown;
        for (const QAction *a : entries)
            shown << a->iconText();
        QCOMPARE(shown, QStringList({"127.0.0.1 - Studio \u00dc & Co", "127.0.0.2"}));
        // In the action text the "&" is doubled, which Qt shows as one literal ampersand instead
        // of a mnemonic.
        QCOMPARE(entries.first()->text(), QStringLiteral("127.0.0.1 - Studio \u00dc && Co"));

        // Connects with the recent entry's own ports, the fake's TCP port and datagram port 1, not
        // the 7001 stored for the known device.
        entries.first()->trigger();
        QVERIFY(comClient()->isEngaged());
        QCOMPARE(comClient()->tcpPort(), m_fake->port());
        QCOMPARE(comClient()->datagramPort(), quint16(1));
        QTRY_COMPARE(statusLabel()->text(), QStringLiteral("Connected to device <127.0.0.1>"));
        // While engaged a recent entry does nothing.
        entries.last()->trigger();
        QCOMPARE(comClient()->host(), kHost);
    }

    void manageDevicesConnectsToTheChosenDevice()
    {
        // Known device with the fake's port and TCP levels, so connecting needs no UDP port.
        addKnown(kHost, m_fake->port(), QStringLiteral("Studio"), true);
        QVERIFY(openWindow());
        DialogScript script;
        // Selects the first row, emits clicked as a real click would, since setCurrentIndex alone
        // does not, then presses Connect and returns the dialog's result.
        script.then([](QDialog &dialog) {
            auto *manage = qobject_cast<ManageDevicesDialog *>(&dialog);
            const QModelIndex row = manage->view()->deviceModel()->index(0, 0);
            manage->view()->setCurrentIndex(row);
            emit manage->view()->clicked(row);
            manage->connectButton()->click();
            return manage->result();
        });
        action("manageAction")->trigger();
        QVERIFY(script.allUsed());
        QVERIFY(comClient()->isEngaged());
        QCOMPARE(comClient()->tcpPort(), m_fake->port());
        QCOMPARE(comClient()->datagramPort(), quint16(1));
        QTRY_COMPARE(statusLabel()->text(), QStringLiteral("Connected to device <127.0.0.1>"));

        // While engaged the dialog does not open.
        action("manageAction")->trigger();
        // Only the first dialog was ever shown.
        QCOMPARE(script.titles().size(), 1);
    }

    void browseConnectsFromLoopbackDiscovery()
    {
        // Loopback socket that plays the unit: it receives the discovery request and answers it.
        QUdpSocket responder;
        QVERIFY(responder.bind(QHostAddress(kHost), 0));
        const quint16 responderPort = responder.localPort();
        // Aims each discovery the window makes at the responder instead of the network.
        Quorix::setDiscoveryFactory([responderPort](QObject *parent) {
            auto *discovery = new BriskDiscovery(0, parent);
            discovery->setRequestTarget(QHostAddress(kHost), responderPort);
            return discovery;
        });
        // Waits up to 5 s for a request, then replies to its sender's address and port; false if
        // no request came.
        auto answer = [&responder] {
            if (!QTest::qWaitFor([&] { return responder.hasPendingDatagrams(); }, 5000))
                return false;
            const QNetworkDatagram request = responder.receiveDatagram();
            responder.writeDatagram(QByteArray("TolvDiscoveryResponse;device:vantel;serialno:1"),
                                    request.senderAddress(),
                                    quint16(request.senderPort()));
            return true;
        };
        // Answers the discovery and picks the first device found; a missing request or an empty
        // device list rejects the dialog.
        auto pickFirst = [&answer](QDialog &dialog) {
            auto *browse = qobject_cast<BriskDiscoveryDialog *>(&dialog);
            if (!browse || !answer())
                return int(QDialog::Rejected);
            if (!QTest::qWaitFor([&] { return !browse->discovery()->devices().isEmpty(); }))
                return int(QDialog::Rejected);
            browse->selectDevice(browse->discovery()->devices().first());
            return browse->result();
        };

        QVERIFY(openWindow());
        // Unknown: the connect dialog opens with the address filled in.
        DialogScript script;
        QString prefilled;
        script.then(pickFirst);
        // An unknown device leads to the connect form; the address it holds on opening is
        // recorded, then the usual answer fills the rest.
        script.then([&](QDialog &dialog) {
            prefilled = qobject_cast<ConnectDeviceDialog *>(&dialog)->addressEdit()->text();
            return connectForm(true)(dialog);
        });
        action("browseAction")->trigger();
        QVERIFY(script.allUsed());
        QCOMPARE(prefilled, kHost);
        QVERIFY(comClient()->isEngaged());
        QTRY_COMPARE(statusLabel()->text(), QStringLiteral("Connected to device <127.0.0.1>"));

        // Known: connects at once with its own port and levels.
        script.thenButton(QMessageBox::Yes);
        action("connectAction")->trigger();
        QVERIFY(!comClient()->isEngaged());
        addKnown(kHost, m_fake->port(), QStringLiteral("Studio"), false);
        script.then(pickFirst);
        // A known device connects at once, with no connect form; the script saw no dialog it had
        // no answer for.
        action("browseAction")->trigger();
        QVERIFY(script.allUsed());
        QCOMPARE(script.unexpected(), 0);
        QVERIFY(comClient()->isEngaged());
        // UDP levels take the base datagram port, free again since the earlier connection used TCP
        // levels.
        QCOMPARE(comClient()->datagramPort(), quint16(m_baseDatagramPort));
    }

    void closeAsksToExit()
    {
        Quorix *window = openWindow();
        QVERIFY(window);
        DialogScript script;
        // Cancel keeps the window open and close() reports false; Yes lets the second close()
        // succeed.
        script.thenButton(QMessageBox::Cancel);
        script.thenButton(QMessageBox::Yes);
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        QCOMPARE(script.titles(), QStringList({"Exit application", "Exit application"}));
        QCOMPARE(script.texts().value(0), QStringLiteral("Are you sure to exit?"));
    }

    // The window is closed while a task reads a slow unit call after call: the question comes
    // between two of its calls, and once it is answered the rest of the task ends at once.
    void closeDuringARunOfReadsEndsIt()
    {
        Quorix *window = openWindow();
        QVERIFY(window);
        connectThroughDialog(true);
        QVERIFY(m_fake->waitForConnection());
        QTRY_COMPARE(comClient()->state(), RpcConnection::Connected);
        // Each answer from the fake now comes 200 ms late, so the first read is still waiting when
        // the close arrives.
        m_fake->setValue(
            QStringLiteral("device"), QStringLiteral("vantel"), QStringLiteral("general"));
        m_fake->setReplyDelay(200);
        DialogScript script;
        script.thenButton(QMessageBox::Yes);
        QList<int> results;
        for (int read = 0; read < 10; ++read) {
            if (read == 0) {
                // The operator closes the window while the first read waits.
                QTimer::singleShot(50, window, [window] {
                    QCloseEvent close;
                    QSpontaneKeyEvent::setSpontaneous(&close);
                    QCoreApplication::instance()->notify(window->windowHandle(), &close);
                });
            }
            ksm::CMsg request(ksm::CMsg::Param);
            request.setParam("target", "general");
            request.addGet("device");
            ksm::CMsg reply;
            // Ten reads: the first returns 0, the nine after the Yes return -3 at once, and the
            // fake sees one request only.
            results << comClient()->sendSyncMsg(request, reply, 0, 5000);
        }
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(!window->isVisible());
        // The first read was answered; the second, asked for after the question, was not sent.
        QCOMPARE(results.value(0), 0);
        QCOMPARE(results.mid(1), QList<int>(9, -3));
        QCOMPARE(m_fake->requests().size(), 1);
    }

    // The window manager's Close while a popup of the panel (a notice) stands: Qt drops it, as
    // the window is blocked, so it is kept and asks once the notice is gone. A Close made again
    // meanwhile stands for it: the question comes once.
    void closeWhileANoticeStandsAsksWhenItIsGone_data()
    {
        // Whether a second Close is sent after the notice has gone.
        QTest::addColumn<bool>("closedAgain");
        QTest::newRow("notice closed") << false;
        QTest::newRow("notice closed, Close made again") << true;
    }

    void closeWhileANoticeStandsAsksWhenItIsGone()
    {
        QFETCH(bool, closedAgain);
        Quorix *window = openWindow();
        QVERIFY(window);
        CloseRequestWatch *watch = window->closeRequestWatch();
        QVERIFY(watch);
        DialogScript script;
        // Two Cancel answers, but only one question may come; the second answer stays unused.
        script.thenButton(QMessageBox::Cancel);
        script.thenButton(QMessageBox::Cancel);

        // Nothing blocks the window: Qt delivers the Close itself, nothing is kept.
        watch->noteCloseRequest();
        QVERIFY(!watch->isPending());
        // The notice is modal, so a Close noted now is kept; for 300 ms no question comes and the
        // notice stays.
        window->frontPanel()->showMessagePopup(QStringLiteral("Wrong password!"), 0);
        QPointer<QVantelMessage> notice = window->frontPanel()->messagePopup();
        QVERIFY(notice);
        QVERIFY(QGuiApplication::modalWindow());
        watch->noteCloseRequest();
        QVERIFY(watch->isPending());
        QTest::qWait(300);
        QVERIFY(script.texts().isEmpty());
        QVERIFY(notice);

        notice->close();
        // Sends a spontaneous Close once nothing is modal; the kept Close and this one still make
        // a single question.
        if (closedAgain) {
            QVERIFY(!QGuiApplication::modalWindow());
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::instance()->notify(window->windowHandle(), &close);
        }
        QTRY_COMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(!watch->isPending());
        // Waits to make sure no second question follows.
        QTest::qWait(300);
        QCOMPARE(script.texts().size(), 1);
        QVERIFY(window->isVisible());
        // A dialog of the window's own (the question whether to exit) is the answer to a Close
        // made while it is open: nothing is kept to ask again after it.
        {
            // The window's own exit question, modal to the application; a Close noted while it is
            // open is not kept.
            QMessageBox question(QMessageBox::Question,
                                 QStringLiteral("Exit application"),
                                 QStringLiteral("Are you sure to exit?"),
                                 QMessageBox::Yes | QMessageBox::Cancel,
                                 window);
            question.setWindowModality(Qt::ApplicationModal);
            question.show();
            QVERIFY(QGuiApplication::modalWindow());
            watch->noteCloseRequest();
            QVERIFY(!watch->isPending());
        }
    }

    // A Close kept behind a popup of the panel asks once the popup is gone; the operator closes
    // the window again while the question stands. The close watch closes the window itself, and
    // Qt then lets the window system's Close through the question: it is the question's, and the
    // program ends only on Yes.
    void closeAgainWhileTheKeptCloseAsksEndsNothing()
    {
        Quorix *window = openWindow();
        QVERIFY(window);
        CloseRequestWatch *watch = window->closeRequestWatch();
        // Counts lastWindowClosed, which must never fire while every answer is Cancel.
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        bool shownAtAnswer = false;
        bool liveAtAnswer = false;
        DialogScript script;
        // The first question's answer: the watch notes a window-system Close and a spontaneous
        // close event reaches the window. The window must still be shown and have a native handle,
        // then the answer is Cancel.
        script.then([&](QDialog &) {
            // As the window system's Close reaches the program during a close the program made:
            // the watch hears of it, and Qt hands it to the window.
            watch->noteCloseRequest();
            QCloseEvent close;
            QSpontaneKeyEvent::setSpontaneous(&close);
            QCoreApplication::instance()->notify(window->windowHandle(), &close);
            shownAtAnswer = window->isVisible();
            liveAtAnswer = window->windowHandle() && window->windowHandle()->handle();
            return int(QMessageBox::Cancel);
        });
        // Answer for the later explicit close(), which must ask again.
        script.thenButton(QMessageBox::Cancel);

        // The Close is kept behind the notice and asks once the notice closes.
        window->frontPanel()->showMessagePopup(QStringLiteral("Wrong password!"), 0);
        QPointer<QVantelMessage> notice = window->frontPanel()->messagePopup();
        QVERIFY(notice);
        watch->noteCloseRequest();
        QVERIFY(watch->isPending());
        notice->close();
        QTRY_COMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(shownAtAnswer);
        QVERIFY(liveAtAnswer);
        QTest::qWait(300);
        QCOMPARE(lastClosed.count(), 0);
        QVERIFY(window->isVisible());
        QVERIFY(window->windowHandle()->handle());
        QVERIFY(!watch->isPending());
        // Asked once for the two Closes; a Close made afterwards asks again.
        QCOMPARE(script.texts().size(), 1);
        // A Close made after the answer asks again and is cancelled again.
        QVERIFY(!window->close());
        QCOMPARE(script.texts().size(), 2);
        QVERIFY(window->isVisible());
    }

    // The window manager's Close while the window's own message keyboard stands (a popup of the
    // window, not of the panel): Qt drops it, as the window is blocked, so it is kept; what was
    // typed is sent with OK, and the question comes once the keyboard is gone.
    void closeWhileTheMessageKeyboardStandsAsksWhenItIsGone()
    {
        Quorix *window = openWindow();
        QVERIFY(window);
        connectThroughDialog(true);
        QMetaObject::invokeMethod(window, "loginClicked", Q_ARG(QString, QString()));
        CloseRequestWatch *watch = window->closeRequestWatch();
        DialogScript script;
        script.thenButton(QMessageBox::Cancel);

        // The message keyboard opens modal; the text is typed before the Close is noted.
        QTest::mouseClick(child<QVantelButton>("messageButton"), Qt::LeftButton);
        QPointer<QVantelVirtual> keyboard = child<QVantelVirtual>("messageKeyboard");
        QVERIFY(keyboard);
        QVERIFY(QGuiApplication::modalWindow());
        keyboard->lineEdit()->setText(QStringLiteral("On air in 5"));
        watch->noteCloseRequest();
        QVERIFY(watch->isPending());
        QTest::qWait(300);
        QVERIFY(script.texts().isEmpty());
        // The kept Close neither shuts the keyboard nor clears its text.
        QVERIFY(keyboard && keyboard->isVisible());
        QCOMPARE(keyboard->lineEdit()->text(), QStringLiteral("On air in 5"));

        // Clears the log so the wait only sees requests sent from now on.
        m_fake->clearLog();
        // The last key is OK; the text goes out as a display command before the question appears.
        QTest::mouseClick(keyboard->key(QVantelVirtual::kKeyCount - 1), Qt::LeftButton);
        QVERIFY(m_fake->waitForRequest(
            [](const FakeRequest &r) { return r.isCommand(QStringLiteral("display")); }, 5000));
        QTRY_COMPARE(script.texts(), QStringList{QStringLiteral("Are you sure to exit?")});
        QVERIFY(!watch->isPending());
        QVERIFY(window->isVisible());
    }

    // The X11 message a window manager sends to close a window.
    void closeRequestIsRecognised()
    {
        // Window id and atoms handed to the check; the messages below either match them or differ
        // in one field.
        const quint32 window = 0x200006;
        const quint32 protocols = 301;
        const quint32 deleteWindow = 302;
        // Builds a 32-bit format client message with the given response type, window, message type
        // and first data word.
        const auto message = [&](quint8 type, quint32 to, quint32 kind, quint32 first) {
            xcb_client_message_event_t event{};
            event.response_type = type;
            event.format = 32;
            event.window = to;
            event.type = kind;
            event.data.data32[0] = first;
            return event;
        };
        const auto recognised = [&](const xcb_client_message_event_t &event) {
            return CloseRequestWatch::isDeleteRequest(&event, window, protocols, deleteWindow);
        };
        QVERIFY(recognised(message(XCB_CLIENT_MESSAGE, window, protocols, deleteWindow)));
        // Sent by another client (the window manager), as it always is.
        QVERIFY(recognised(message(XCB_CLIENT_MESSAGE | 0x80, window, protocols, deleteWindow)));
        // A different window, a first word that is not the delete atom, a message type that is not
        // the protocols atom, a key press, and a null event are all rejected.
        QVERIFY(!recognised(message(XCB_CLIENT_MESSAGE, window + 1, protocols, deleteWindow)));
        QVERIFY(!recognised(message(XCB_CLIENT_MESSAGE, window, protocols, 303)));
        QVERIFY(!recognised(message(XCB_CLIENT_MESSAGE, window, 303, deleteWindow)));
        QVERIFY(!recognised(message(XCB_KEY_PRESS, window, protocols, deleteWindow)));
        QVERIFY(!CloseRequestWatch::isDeleteRequest(nullptr, window, protocols, deleteWindow));
    }

    void aboutBox()
    {
        QVERIFY(openWindow());
        DialogScript script;
        QString title, line;
        script.then([&](QDialog &dialog) {
            title = dialog.windowTitle();
            line = dialog.findChild<QLabel *>(QStringLiteral("titleLabel"))->text();
            return int(QDialog::Accepted);
        });
        action("aboutAction")->trigger();
        // Title and heading both carry the product name shown in the window title.
        QCOMPARE(title, QStringLiteral("About My Quorix (LAN Edition)"));
        QCOMPARE(line, QStringLiteral("My Quorix (LAN Edition) - Version 2.00.0.5197"));
    }

    void busyCoversTheStatus()
    {
        QVERIFY(openWindow());
        QStatusBar *status = m_window->statusBar();
        // Image of the bar when idle, compared after busy ends.
        const QImage idle = status->grab().toImage();
        // Busy paints the bar red; idle paints it black again, pixel for pixel as before.
        emit comClient()->busyStateChanged(true);
        QCOMPARE(status->palette().color(QPalette::Window), QColor(Qt::red));
        const QImage busy = status->grab().toImage();
        emit comClient()->busyStateChanged(false);
        QCOMPARE(status->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(status->grab().toImage(), idle);

        // Busy looks exactly like the bar showing "BUSY" as its own message on red, with the
        // connection state hidden under it.
        QPalette red = status->palette();
        red.setColor(QPalette::Window, Qt::red);
        status->setPalette(red);
        status->showMessage(QStringLiteral("BUSY"));
        QCOMPARE(busy, status->grab().toImage());
        QVERIFY(busy != idle);
    }

    void busySwitchLaysNothingOut()
    {
        QVERIFY(openWindow());
        QTRY_VERIFY(statusLabel()->isVisible());
        QStatusBar *status = m_window->statusBar();
        const QRect label = statusLabel()->geometry();
        // The busy switch must neither post status messages nor move the label.
        QSignalSpy messages(status, &QStatusBar::messageChanged);
        emit comClient()->busyStateChanged(true);
        QVERIFY(statusLabel()->isVisible());
        emit comClient()->busyStateChanged(false);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(statusLabel()->geometry(), label);
        // Growing the bar keeps the cover over all of it.
        status->resize(status->width(), status->height() + 10);
        auto *cover = status->findChild<QWidget *>(QStringLiteral("busyOverlay"));
        QVERIFY(cover);
        QCOMPARE(cover->geometry(), status->rect());
    }

    void barButtonsPostKeys()
    {
        QVERIFY(openWindow());
        KeyRecorder recorder;
        // The recorder sits on the panel, so it sees what reaches it from the bar buttons.
        m_window->frontPanel()->installEventFilter(&recorder);
        // Logging in shows the button bar.
        QMetaObject::invokeMethod(m_window.get(), "loginClicked", Q_ARG(QString, QString()));
        QTest::mouseClick(child<QVantelButton>("headphoneButton"), Qt::LeftButton);
        QTest::mouseClick(child<QVantelButton>("phoneButton"), Qt::LeftButton);
        QVERIFY(recorder.keys.isEmpty()); // posted, not sent
        // Once the event loop runs, each button delivers a press and a release, in click order.
        QTRY_COMPARE(recorder.keys.size(), 4);
        const QList<QPair<QEvent::Type, int>> expected{{QEvent::KeyPress, 0x101},
                                                       {QEvent::KeyRelease, 0x101},
                                                       {QEvent::KeyPress, 0x105},
                                                       {QEvent::KeyRelease, 0x105}};
        QCOMPARE(recorder.keys, expected);
    }

    void messageButtonSendsText()
    {
        QVERIFY(openWindow());
        connectThroughDialog(true);
        QMetaObject::invokeMethod(m_window.get(), "loginClicked", Q_ARG(QString, QString()));

        // Opens the keyboard, checks its title and that it is modal, types the text, then presses
        // OK (the last key) or closes it, and waits until the keyboard is gone.
        auto sendMessage = [this](const QString &text, bool ok) {
            QTest::mouseClick(child<QVantelButton>("messageButton"), Qt::LeftButton);
            auto *keyboard = child<QVantelVirtual>("messageKeyboard");
            QVERIFY(keyboard);
            QCOMPARE(keyboard->titleLabel()->text(), QStringLiteral("Enter Message"));
            QVERIFY(keyboard->isModal());
            keyboard->lineEdit()->setText(text);
            if (ok)
                QTest::mouseClick(keyboard->key(QVantelVirtual::kKeyCount - 1), Qt::LeftButton);
            else
                keyboard->close();
            QTRY_VERIFY(!child<QVantelVirtual>("messageKeyboard"));
        };
        // Matches the display commands the fake receives.
        auto isDisplay
            = [](const FakeRequest &r) { return r.isCommand(QStringLiteral("display")); };

        DialogScript script;
        m_fake->clearLog();
        sendMessage(QStringLiteral("Hello \u00e4"), true);
        FakeRequest sent;
        QVERIFY(m_fake->waitForRequest(isDisplay, 5000, &sent));
        // The body carries the text UTF-8 encoded, and no error box appeared.
        QCOMPARE(sent.body, QByteArray("DO;action:display;message:Hello \xc3\xa4;"));
        QCOMPARE(script.titles(), QStringList());

        // Cancelled or empty: nothing is sent. A message sent afterwards is the first to arrive.
        m_fake->clearLog();
        // Cancelled and empty sends produce no request, so the first display command to arrive is
        // "marker".
        sendMessage(QStringLiteral("not sent"), false);
        sendMessage(QString(), true);
        sendMessage(QStringLiteral("marker"), true);
        QVERIFY(m_fake->waitForRequest(isDisplay, 5000, &sent));
        QCOMPARE(sent.body, QByteArray("DO;action:display;message:marker;"));

        // Refused: the user is told.
        m_fake->refuseCommand(QStringLiteral("display"), QStringLiteral("200-unknown error"));
        script.thenButton(QMessageBox::Ok);
        sendMessage(QStringLiteral("refused"), true);
        QTRY_COMPARE(script.titles(), QStringList{QStringLiteral("Send message")});
        QCOMPARE(script.texts(), QStringList{QStringLiteral("Failed to send message!")});
    }

    void loginOnTheFrontPanelEndToEnd()
    {
        // Values the fake reports to the login: device, version and build date, and the unit's
        // name under db/web.
        m_fake->setValue(
            QStringLiteral("device"), QStringLiteral("vantel"), QStringLiteral("general"));
        m_fake->setValue(
            QStringLiteral("version"), QStringLiteral("2.00.0"), QStringLiteral("general"));
        m_fake->setValue(
            QStringLiteral("builddate"), QStringLiteral("today"), QStringLiteral("general"));
        m_fake->setValue(QStringLiteral("tabname"),
                         QStringLiteral("Studio 4"),
                         QStringLiteral("db"),
                         QStringLiteral("web"));
        // Known device without a name, so the login files the unit's name for it.
        addKnown(kHost, 7001, QString(), false);

        Quorix *window = openWindow();
        QVERIFY(window);
        connectThroughDialog(true);
        QVantelLoginPage *login = window->frontPanel()->loginPage();
        QVERIFY(login);
        // A real click on the login page's button; the bar shows when login succeeds.
        QTest::mouseClick(login->loginButton(), Qt::LeftButton);

        QTRY_VERIFY(!buttonBar()->isHidden());
        QVERIFY(!infoLabel()->isHidden());
        QCOMPARE(infoLabel()->text(), QStringLiteral("Studio 4"));
        QCOMPARE(stored().knownDevices.value(kHost).name, QStringLiteral("Studio 4"));
        // The front panel runs the session: its controller set-up repeats.
        QVERIFY(window->frontPanel()->setupTimer()->isActive());

        // The link drops: the bar goes and the session stops.
        m_fake->close();
        // Dropping the link hides the bar, stops the setup timer and returns the panel to the
        // login page.
        m_fake->dropClient();
        QTRY_VERIFY(buttonBar()->isHidden());
        QTRY_VERIFY(!window->frontPanel()->setupTimer()->isActive());
        QCOMPARE(window->frontPanel()->currentPage(), int(QVantel::LoginPage));
    }

    void loginWithAVeryLongName_data()
    {
        QTest::addColumn<QString>("knownName");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("storedName");
        // Sixteen times as many characters as the layout takes, so the name is cut.
        const qsizetype length = 16 * kMostLaidOutChars;
        // "Studio " is 7 characters; repeating it length/7 times gives at most length characters.
        const QString words = QStringLiteral("Studio ").repeated(length / 7);
        QTest::newRow("unnamed known device takes the start")
            << QString() << words << laidOutText(words);
        QTest::newRow("a known name stays") << QStringLiteral("Mine") << words << "Mine";
        // The cut falls right behind a "<": the shown text is cut before it is escaped, so that
        // neither half an entity nor half a tag shows.
        const QString markup = QStringLiteral("A&B<i>x</i> ").repeated(length / 12);
        // Checks the data itself: the last laid-out character is a "<", so the cut sits right
        // after it.
        QVERIFY(markup.at(kMostLaidOutChars - 1) == QLatin1Char('<'));
        QTest::newRow("markup across the cut") << QString() << markup << laidOutText(markup);
    }

    void loginWithAVeryLongName()
    {
        QFETCH(QString, knownName);
        QFETCH(QString, deviceName);
        QFETCH(QString, storedName);
        m_fake->setValue(
            QStringLiteral("device"), QStringLiteral("vantel"), QStringLiteral("general"));
        m_fake->setValue(
            QStringLiteral("version"), QStringLiteral("2.00.0"), QStringLiteral("general"));
        // The unit reports the long name under db/web.
        m_fake->setValue(
            QStringLiteral("tabname"), deviceName, QStringLiteral("db"), QStringLiteral("web"));
        addKnown(kHost, 7001, knownName, false);

        Quorix *window = openWindow();
        QVERIFY(window);
        connectThroughDialog(true);
        QTest::mouseClick(window->frontPanel()->loginPage()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(!buttonBar()->isHidden());

        // The label lays out the start of the name, as every control does, and shows it as
        // written.
        QVERIFY(!infoLabel()->isHidden());
        QTextDocument label;
        label.setHtml(infoLabel()->text());
        const QString shown = label.toPlainText();
        // The shown plain text is exactly the laid-out start of the name, so no fragment of
        // escaping shows.
        QCOMPARE(shown.size(), laidOutText(deviceName).size());
        QCOMPARE(shown, laidOutText(deviceName));
        QVERIFY(shown.startsWith(deviceName.left(kMostLaidOutChars)));

        // The program's own file keeps only that start.
        const QString storedNow = stored().knownDevices.value(kHost).name;
        // Size first, then content, so a failure shows the lengths.
        QCOMPARE(storedNow.size(), storedName.size());
        QCOMPARE(storedNow, storedName);
        // The whole file is smaller than the name in characters, so the full name was not written.
        QVERIFY2(QFileInfo(configFile()).size() < deviceName.size(),
                 qPrintable(QString::number(QFileInfo(configFile()).size())));
    }

    // A message of the settings menu closes with the menu when the session ends: it neither
    // stays over the login page nor takes the first tap there.
    void menuMessageEndsWithTheSession()
    {
        // Values the login needs; the device name stays unset.
        m_fake->setValue(
            QStringLiteral("device"), QStringLiteral("vantel"), QStringLiteral("general"));
        m_fake->setValue(
            QStringLiteral("version"), QStringLiteral("2.00.0"), QStringLiteral("general"));
        addKnown(kHost, 7001, QString(), false);
        Quorix *window = openWindow();
        QVERIFY(window);
        connectThroughDialog(true);
        QTest::mouseClick(window->frontPanel()->loginPage()->loginButton(), Qt::LeftButton);
        QTRY_VERIFY(!buttonBar()->isHidden());

        QVantelWindow *panel = window->frontPanel();
        // Activating a network settings page shows the settings page, whose menu then posts the
        // message.
        panel->pageActivated(QVantel::SettingsNetwork);
        QCOMPARE(panel->currentPage(), int(QVantel::SettingsPage));
        QVantelMenuWidget *menu = panel->settingsPage();
        menu->showMessage(QStringLiteral("Cannot apply changes\n(a connection is established)"), 0);
        QPointer<QVantelMessage> message = menu->message();
        QVERIFY(message && message->isVisible());

        // Dropping the link ends the session and returns the panel to the login page.
        m_fake->dropClient();
        QTRY_COMPARE(panel->currentPage(), int(QVantel::LoginPage));
        // The message is deleted, not merely hidden, and holds no mouse grab that would take the
        // login page's first tap.
        QTRY_VERIFY(message.isNull());
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        // What the menu still had to say about the session that ended stays unsaid.
        menu->showMessage(QStringLiteral("Failed to apply changes!"), 0);
        QVERIFY(!menu->message());
    }
};

// Creates the application and runs every private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(TestQuorix)
#include "tst_quorix.moc"
