// A window command's key that the X11 window system sent to a popup as it went: Alt+D or Alt+F4
// typed as "Applying changes..." goes by its timer, which the server hands to the notice's window
// (it had the keyboard) and the program reads once the notice is hidden, or hidden and deleted.
// Qt drops a key whose window is gone; the program sends it again to the main window, where the
// command is asked, during the Apply's wait or after it. The real main window against the demo
// unit, on an X server of the test's own; the keys are sent through the server as it sends them.

#include "demosessionfixture.h"
#include "hidewatch.h"

#include "frontpanel/qvantelwindow.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "settings/settingsids.h"
#include "shell/gonewindowkeys.h"
#include "shell/quorix.h"
#include "tests/support/fakequorix.h"
#include "widgets/qvantelmenuheader.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

#include <xcb/xcb.h>

namespace {

const QString kDisconnectQuestion = QStringLiteral("Are you sure to disconnect?");
const QString kExitQuestion = QStringLiteral("Are you sure to exit?");

bool isLinkModeWrite(const FakeRequest &request)
{
    return request.isSetOf(QStringLiteral("link_mode"));
}

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The key code the server gives keysym, unshifted; 0 when none has it.
xcb_keycode_t keyCodeOf(xcb_keysym_t keysym)
{
    xcb_connection_t *x11 = connection();
    const xcb_setup_t *setup = xcb_get_setup(x11);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        x11, xcb_get_keyboard_mapping(x11, setup->min_keycode, quint8(count)), nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
    xcb_keycode_t found = 0;
    for (int code = 0; code < count && found == 0; ++code) {
        if (keysyms[code * mapping->keysyms_per_keycode] == keysym)
            found = xcb_keycode_t(setup->min_keycode + code);
    }
    std::free(mapping);
    return found;
}

// A key event as the server sends it to a window of the program: for window, delivered to
// destination; with Alt held.
void sendKey(bool press, xcb_keycode_t code, quint32 window, quint32 destination, quint32 time)
{
    xcb_connection_t *x11 = connection();
    xcb_key_press_event_t key{};
    key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    key.detail = code;
    key.time = time;
    key.root = xcb_setup_roots_iterator(xcb_get_setup(x11)).data->root;
    key.event = window;
    key.state = XCB_MOD_MASK_1;
    key.same_screen = 1;
    xcb_send_event(x11,
                   0,
                   destination,
                   press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                   reinterpret_cast<const char *>(&key));
    xcb_flush(x11);
}

} // namespace

class TestGoneWindowKeys : public QObject, private DemoSessionFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void altKeysOfOtherWindowsAreRecognised();
    void commandKeyOfAGoneNotice_data();
    void commandKeyOfAGoneNotice();
};

void TestGoneWindowKeys::init()
{
    QVERIFY(startSession());
}

void TestGoneWindowKeys::cleanup()
{
    endSession();
}

// The X11 events the watch takes: keys pressed or let go with Alt held for a window other than
// the main one, as the server or a client sends them.
void TestGoneWindowKeys::altKeysOfOtherWindowsAreRecognised()
{
    const quint32 main = 0x200006;
    const quint32 popup = 0x200020;
    const auto key = [](quint8 type, quint32 window, quint16 state) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = 40;
        event.event = window;
        event.child = window + 1;
        event.root_x = 300;
        event.root_y = 200;
        event.event_x = 10;
        event.event_y = 20;
        event.state = state;
        return event;
    };
    const auto windowOf = [&](const xcb_key_press_event_t &event) {
        return GoneWindowKeys::altKeyWindow(&event, main);
    };
    QCOMPARE(windowOf(key(XCB_KEY_PRESS, popup, XCB_MOD_MASK_1)), popup);
    QCOMPARE(windowOf(key(XCB_KEY_RELEASE, popup, XCB_MOD_MASK_1)), popup);
    QCOMPARE(windowOf(key(XCB_KEY_PRESS | 0x80, popup, XCB_MOD_MASK_1 | XCB_MOD_MASK_SHIFT)),
             popup);
    QCOMPARE(windowOf(key(XCB_KEY_PRESS, popup, 0)), 0u);
    QCOMPARE(windowOf(key(XCB_KEY_PRESS, popup, XCB_MOD_MASK_CONTROL)), 0u);
    QCOMPARE(windowOf(key(XCB_KEY_PRESS, main, XCB_MOD_MASK_1)), 0u);
    QCOMPARE(windowOf(key(XCB_BUTTON_PRESS, popup, XCB_MOD_MASK_1)), 0u);
    QCOMPARE(GoneWindowKeys::altKeyWindow(nullptr, main), 0u);

    xcb_key_press_event_t aimed = key(XCB_KEY_PRESS, popup, XCB_MOD_MASK_1);
    GoneWindowKeys::aimKeyAt(&aimed, main);
    QCOMPARE(aimed.event, main);
    QCOMPARE(aimed.child, quint32(XCB_NONE));
    QCOMPARE(aimed.event_x, aimed.root_x);
    QCOMPARE(aimed.event_y, aimed.root_y);
    QCOMPARE(aimed.detail, quint8(40));
    QCOMPARE(aimed.state, quint16(XCB_MOD_MASK_1));
}

void TestGoneWindowKeys::commandKeyOfAGoneNotice_data()
{
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<QString>("asked");
    // The write is answered this late: the notice goes by its timer during the wait, or after it.
    QTest::addColumn<int>("writeDelay");
    // The key is read once the notice is deleted, else as it is hidden.
    QTest::addColumn<bool>("deleted");
    const quint32 d = 0x64;
    const quint32 f4 = 0xffc1;
    QTest::newRow("Alt+D, in the wait, deleted") << d << kDisconnectQuestion << 2500 << true;
    QTest::newRow("Alt+F4, in the wait, deleted") << f4 << kExitQuestion << 2500 << true;
    QTest::newRow("Alt+D, after the wait, deleted") << d << kDisconnectQuestion << 0 << true;
    QTest::newRow("Alt+F4, after the wait, deleted") << f4 << kExitQuestion << 0 << true;
    QTest::newRow("Alt+D, in the wait, hidden") << d << kDisconnectQuestion << 2500 << false;
}

// "Applying changes..." stands over the panel with the keyboard; as it goes by its timer the
// operator types a command's key, which the server sends to the notice's window. The program reads
// it once the notice is hidden, or deleted too; its Alt is let go over the main window. The
// command's question is asked, once the Apply has run to its end, and only once.
void TestGoneWindowKeys::commandKeyOfAGoneNotice()
{
    QFETCH(quint32, keysym);
    QFETCH(QString, asked);
    QFETCH(int, writeDelay);
    QFETCH(bool, deleted);
    QVERIFY(connection());
    const xcb_keycode_t code = keyCodeOf(keysym);
    QVERIFY(code != 0);
    openNetworkPage(kPageEthernetFirst);
    if (QTest::currentTestFailed())
        return;
    changeLinkMode();
    if (QTest::currentTestFailed())
        return;
    QVantelMenuWidget *settings = m_window->frontPanel()->settingsPage();
    const auto main = quint32(m_window->winId());
    m_fake->setWriteDelay(writeDelay);

    DialogScript script;
    script.thenButton(QMessageBox::Cancel);
    bool typed = false;
    const auto type = [&typed, code, main](quint32 notice) {
        typed = true;
        sendKey(true, code, notice, main, 1000);
        sendKey(false, code, main, main, 1100);
    };
    onFirstRequest(isLinkModeWrite, [&](const FakeRequest &) {
        QVantelMessage *progress = settings->message();
        QVERIFY(progress && progress->showsProgress());
        const auto notice = quint32(progress->winId());
        if (deleted)
            connect(progress, &QObject::destroyed, this, [type, notice] { type(notice); });
        else
            new HideWatch(progress, [type, notice] { type(notice); });
    });
    tap(settings->header()->applyIcon());

    QTRY_VERIFY_WITH_TIMEOUT(typed, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(script.texts(), QStringList{asked}, 10000);
    QVERIFY(m_window->isVisible());
    QVERIFY(comClient()->isEngaged());
    QTRY_VERIFY(comClient()->isReady() && !comClient()->hasTask());
    QCOMPARE(script.texts().size(), 1);
    QCOMPARE(script.unexpected(), 0);
}

QTEST_MAIN(TestGoneWindowKeys)
#include "tst_gonewindowkeys.moc"
