/*
 * Main window of the front panel: it shows one page at a time in a stacked layout and moves
 * between pages on taps, the headphone and phone keys, and key events posted by the panel. Only
 * the login page exists at first. The other pages are built once, after the first paint or as soon
 * as page() or settingsPage() is called, from fixed classes and from factories registered
 * beforehand. The constructor wires the client, device and audio model signals to the window and
 * sets up its timers. If the client does not initialise, none of that happens, no page stack
 * exists, and page changes do nothing.
 */
#include "frontpanel/qvantelwindow.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/ivantelsettingspage.h"
#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelloginpage.h"
#include "frontpanel/qvantelmainpage.h"
#include "link/ccom.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "link/protocolkeys.h"
#include "model/audiosettings.h"
#include "model/comaudioconnection.h"
#include "model/comdataconnection.h"
#include "model/comdevice.h"
#include "model/matrixsettings.h"
#include "model/modelkeys.h"
#include "widgets/ivantelstatuspanel.h"
#include "widgets/qvantelconnpanel.h"
#include "widgets/qvantelevent.h"
#include "widgets/qvantelmenuitem.h"
#include "widgets/qvantelmenuwidget.h"
#include "widgets/qvantelmessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QTimer>

namespace {

// Key codes handled by keyPressEvent; customEvent passes them on only when they come from a
// control.
constexpr int kHeadphoneKey = 0x101;
constexpr int kPhoneKey = 0x105;
// How often a reconnect that waits for the operator looks again.
constexpr int kReconnectRetryMs = 100;

// One factory table for the whole process, empty entries null; each window copies it when
// constructed, so a factory set later never reaches a window that already exists.
std::array<QVantelWindow::PageFactory, QVantelWindow::kPageCount> &pageFactories()
{
    static std::array<QVantelWindow::PageFactory, QVantelWindow::kPageCount> factories{};
    return factories;
}

// Inclusive range, so every page from Headphone1Page to Headphone4Page counts as a headphone page.
bool isHeadphonePage(int page)
{
    return page >= QVantel::Headphone1Page && page <= QVantel::Headphone4Page;
}

} // namespace

// Only indexes above ConnectionPage and below kPageCount take a factory; the window builds the
// lower pages itself, and any other index is ignored.
void QVantelWindow::setPageFactory(QVantel::Page page, PageFactory factory)
{
    if (page > QVantel::ConnectionPage && page < kPageCount)
        pageFactories()[size_t(page)] = factory;
}

QVantelWindow::PageFactory QVantelWindow::pageFactory(QVantel::Page page)
{
    // Same range as setPageFactory; every index outside it gives null.
    if (page > QVantel::ConnectionPage && page < kPageCount)
        return pageFactories()[size_t(page)];
    return nullptr;
}

QVantelWindow::QVantelWindow(QWidget *parent)
    : QWidget(parent)
    , m_setupTimer(new QTimer(this))
    , m_keepAliveTimer(new QTimer(this))
    , m_reconnectTimer(new QTimer(this))
    , m_callCensusTimer(new QTimer(this))
    , m_paceTimer(new QTimer(this))
{
    // Every cached level starts as kNoLevel.
    m_cachedLevels.fill(kNoLevel);
    // The copy is taken here, before any page is built, so buildPages uses the factories known at
    // this point.
    m_factories = pageFactories();
    qRegisterMetaType<RpcMessage>();
    qRegisterMetaType<RpcConnection::ConnectionState>();

    ksm::CCom *client = comClient();
    // On failure the constructor stops here: no signal is connected, no page or input gate is
    // made, and m_initialised stays false, so the destructor leaves the client alone.
    if (client->initialize(kTargetUi, kPanelKeyVnFrontpanel) != 0) {
        logCritical(QStringLiteral("Failed to initialize ksm::CCom!"));
        return;
    }

    connect(client, &ksm::CCom::stateChanged, this, &QVantelWindow::stateChanged);
    connect(client, &ksm::CCom::messageReceived, this, &QVantelWindow::messageReceived);
    connect(client, &ksm::CCom::sendSyncMsgCompleted, this, &QVantelWindow::sendSyncMsgCompleted);
    // The messages that came while a task ran are handled once it is over.
    connect(client, &ksm::CCom::taskEnded, this, &QVantelWindow::sendSyncMsgCompleted);
    TComDevice *device = comDevice();
    connect(device, &TComDevice::deviceStateChanged, this, &QVantelWindow::deviceStateChanged);
    connect(device, &TComDevice::connectionAdded, this, &QVantelWindow::connectionAdded);
    connect(device, &TComDevice::connectionRemoved, this, &QVantelWindow::connectionRemoved);
    connect(device,
            &TComDevice::dataConnectionStateChanged,
            this,
            &QVantelWindow::dataConnectionStateChanged);
    connect(device,
            &TComDevice::audioConnectionStateChanged,
            this,
            &QVantelWindow::audioConnectionStateChanged);
    connect(
        device, &TComDevice::audioCallStatusChanged, this, &QVantelWindow::audioCallStatusChanged);
    connect(device,
            &TComDevice::audioCallStatisticChanged,
            this,
            &QVantelWindow::audioCallStatisticChanged);
    connect(
        device, &TComDevice::audioCallRelayChanged, this, &QVantelWindow::audioCallRelayChanged);
    TAudioSettings *audio = audioSettings();
    connect(audio,
            &TComController::controllerStateChanged,
            this,
            &QVantelWindow::audioControllerStateChanged);
    connect(audio,
            &TAudioSettings::controllerParamChanged,
            this,
            &QVantelWindow::audioControllerParamChanged);
    connect(m_setupTimer, &QTimer::timeout, this, &QVantelWindow::setupTimerFired);
    connect(m_keepAliveTimer, &QTimer::timeout, this, &QVantelWindow::keepAliveEvent);
    // Single shot, so each start of the pace timer gives exactly one scheduleDrain.
    m_paceTimer->setSingleShot(true);
    connect(m_paceTimer, &QTimer::timeout, this, &QVantelWindow::scheduleDrain);
    m_callCensusTimer->setSingleShot(true);
    // After kCallReportGraceMs without a restart, calls not reported in the meantime are ended.
    m_callCensusTimer->setInterval(kCallReportGraceMs);
    connect(m_callCensusTimer, &QTimer::timeout, this, &QVantelWindow::endUnreportedCalls);
    m_reconnectTimer->setSingleShot(true);
    m_reconnectTimer->setInterval(kReconnectRetryMs);
    connect(m_reconnectTimer, &QTimer::timeout, this, &QVantelWindow::reconnectAfterFailedProbe);
    // Taps, wheel steps and keys made on the panel while a device call waits are dropped, not
    // carried out once it is over on whatever page is shown by then.
    m_inputGate = new BusyInputGate(client, this);
    // Work held back for the input it held goes on once that has been handed on.
    connect(m_inputGate, &BusyInputGate::heldInputHandedOn, this, [this] {
        // Only when work is waiting, so that handing input on alone does not start a drain.
        if (hasWorkAfterMessages())
            scheduleDrain();
    });

    // Set only after the pages exist, which marks the client as connected to this window.
    createPages();
    m_initialised = true;
}

QVantelWindow::~QVantelWindow()
{
    // Nothing asked of the window while its children go builds the pages it never showed.
    m_destroying = true;
    // Stops the timers' slots from running on a window that is half torn down.
    m_setupTimer->disconnect();
    m_keepAliveTimer->disconnect();
    m_reconnectTimer->disconnect();
    if (m_initialised) {
        ksm::CCom *client = comClient();
        // Cuts every client signal to this window before the client's own disconnect is called.
        QObject::disconnect(client, nullptr, this, nullptr);
        client->disconnect();
    }
}

BusyInputGate *QVantelWindow::inputGate() const
{
    return m_inputGate;
}

void QVantelWindow::setTiming(const Timing &timing)
{
    // Only timers already running restart with the new interval; stopped ones stay stopped.
    m_timing = timing;
    if (m_setupTimer->isActive())
        m_setupTimer->start(m_timing.setupIntervalMs);
    if (m_keepAliveTimer->isActive())
        m_keepAliveTimer->start(m_timing.keepAliveIntervalMs);
}

void QVantelWindow::createPages()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(800, 480);
    m_pageStack = new QStackedLayout;
    // StackOne: only the current page is visible, so pages not shown stay hidden.
    m_pageStack->setStackingMode(QStackedLayout::StackOne);
    m_pageStack->setContentsMargins(0, 0, 0, 0);
    m_pageStack->setSpacing(0);

    // The first frame shows only the login page; the others are built once that frame is out
    // (or as soon as anything asks for them), so that the window appears sooner.
    m_pages[QVantel::LoginPage] = new QVantelLoginPage(this);
    m_pageStack->addWidget(m_pages[QVantel::LoginPage]);
    setLayout(m_pageStack);
    m_pageStack->setCurrentWidget(m_pages[QVantel::LoginPage]);
}

void QVantelWindow::ensurePages() const
{
    // Builds at most once; does nothing without a page stack (failed initialisation) or while the
    // window is being destroyed.
    if (!m_pagesBuilt && m_pageStack && !m_destroying)
        const_cast<QVantelWindow *>(this)->buildPages();
}

void QVantelWindow::buildPages()
{
    // Set before building, so page() or settingsPage() called from a page's constructor does not
    // start a second build.
    m_pagesBuilt = true;
    // The pages read the model while they are built; they must not see change signals then.
    TMatrixSettings *matrix = matrixSettings();
    TAudioSettings *audio = audioSettings();
    // blockSignals returns the earlier state, which is put back at the end so an outer block is
    // kept.
    const bool matrixBlocked = matrix->blockSignals(true);
    const bool audioBlocked = audio->blockSignals(true);

    m_mainPage = new QVantelMainPage(this);
    m_pages[QVantel::MainPage] = m_mainPage;
    m_pageStack->addWidget(m_mainPage);
    m_connectionPage = new QVantelConnectionPage(this);
    m_pages[QVantel::ConnectionPage] = m_connectionPage;
    m_pageStack->addWidget(m_connectionPage);
    // Factory pages start at AudioPage; a missing factory, or one that returns null, leaves that
    // slot null and its page never shown.
    for (int index = QVantel::AudioPage; index < kPageCount; ++index) {
        const PageFactory factory = m_factories[size_t(index)];
        QWidget *page = factory ? factory(this) : nullptr;
        if (!page)
            continue;
        // The window becomes the parent, so the page is destroyed with it.
        if (page->parent() != this)
            page->setParent(this);
        m_pages[size_t(index)] = page;
        m_pageStack->addWidget(page);
    }

    if (QWidget *settingsWidget = m_pages[QVantel::SettingsPage]) {
        // The settings page must also provide IVantelSettingsPage; without it m_settings stays
        // null and the error is logged.
        m_settings = dynamic_cast<IVantelSettingsPage *>(settingsWidget);
        if (!m_settings)
            logCritical(QStringLiteral("QVantelWindow: the settings page lacks its services"));
    }
    // The higher layers' pages were connected by their factories; the settings menu reports
    // its changed items here.
    if (QVantelMenuWidget *menu = settingsPage())
        connect(menu, &QVantelMenuWidget::menuItemChanges, this, &QVantelWindow::menuItemChanges);

    audio->blockSignals(audioBlocked);
    matrix->blockSignals(matrixBlocked);
}

bool QVantelWindow::event(QEvent *event)
{
    // The rest of the pages follow the first frame, once the event loop is free again.
    if (event->type() == QEvent::Paint && !m_pagesBuilt && !m_pageBuildQueued) {
        m_pageBuildQueued = true;
        // A zero timer runs once the current event work is done, after the frame is out.
        QTimer::singleShot(0, this, [this] { ensurePages(); });
    }
    return QWidget::event(event);
}

QWidget *QVantelWindow::page(int index) const
{
    // Out-of-range indexes give null without building the pages; a valid index builds them and may
    // still give null for a factory page that was never made.
    if (index < 0 || index >= kPageCount)
        return nullptr;
    ensurePages();
    return m_pages[size_t(index)];
}

int QVantelWindow::shownPage() const
{
    // The current check keeps a null current widget from matching empty page slots; the result is
    // -1 when no page is shown.
    QWidget *current = m_pageStack ? m_pageStack->currentWidget() : nullptr;
    for (int index = 0; index < kPageCount; ++index) {
        if (current && m_pages[size_t(index)] == current)
            return index;
    }
    return -1;
}

QVantelLoginPage *QVantelWindow::loginPage() const
{
    return static_cast<QVantelLoginPage *>(m_pages[QVantel::LoginPage]);
}

QVantelMenuWidget *QVantelWindow::settingsPage() const
{
    ensurePages();
    return qobject_cast<QVantelMenuWidget *>(m_pages[QVantel::SettingsPage]);
}

bool QVantelWindow::showsSettingsPage() const
{
    return shownPage() == QVantel::SettingsPage;
}

IVantelStatusPanel *QVantelWindow::currentStatusPanel() const
{
    if (!m_pageStack)
        return nullptr;
    // Null when the shown page is no status panel or no stack exists.
    return dynamic_cast<IVantelStatusPanel *>(m_pageStack->currentWidget());
}

IVantelStatusPanel *QVantelWindow::statusPageShown() const
{
    return showsSettingsPage() ? nullptr : currentStatusPanel();
}

void QVantelWindow::refreshShownPage()
{
    const int shown = shownPage();
    // Neither the settings page nor an unknown page (-1) is refreshed.
    if (shown >= 0 && shown != QVantel::SettingsPage)
        refreshCurrentPage(shown);
}

QString QVantelWindow::rememberedAddress(int link) const
{
    // Link 1 reads panel 1 and every other link reads panel 2; the result is empty without a
    // connection page.
    if (!connectionPage())
        return QString();
    return connectionPage()
        ->panel(link == 1 ? 1 : 2)
        ->remoteAddress(comDevice()->linkTransport(link));
}

// Page activation and keys.

void QVantelWindow::pageActivated(QVantel::Page page)
{
    int target = page;
    // Each activation clears a page left due by an earlier refused one.
    m_pageDue = -1;
    if (target == m_currentPage || target < 0 || !m_pageStack)
        return;
    // Apart from login, no page opens while the client is not connected.
    if (target != QVantel::LoginPage && comClient()->state() != RpcConnection::Connected)
        return;

    // Every settings target opens a menu entry and is then shown as SettingsPage; for example
    // SettingsBookLink2 with no audio connection on link 2 opens entry 4 with SettingsBookLink2 as
    // its target.
    if (target >= QVantel::SettingsPage) {
        QVantelMenuWidget *menu = settingsPage();
        if (!menu || !settings())
            return;
        int entry = -1;
        int entryTarget = -1;
        switch (target) {
        case QVantel::SettingsPage:
            entry = settings()->lastSectionId();
            break;
        case QVantel::SettingsNetwork:
            entry = 1;
            break;
        case QVantel::SettingsCoding:
            entry = 2;
            entryTarget = target;
            break;
        case QVantel::SettingsCodingLink1:
        case QVantel::SettingsCodingLink2:
            // While that link has an audio connection, its coding entry is not opened and the page
            // stays as it is.
            if (comDevice()->audioConnection(target == QVantel::SettingsCodingLink1 ? 1 : 2))
                return;
            entry = 2;
            entryTarget = target;
            break;
        case QVantel::SettingsAudio:
            entry = 3;
            break;
        case QVantel::SettingsTools:
            entry = 5;
            break;
        case QVantel::SettingsBook:
            entry = 4;
            entryTarget = target;
            break;
        case QVantel::SettingsBookLink1:
        case QVantel::SettingsBookLink2:
            if (comDevice()->audioConnection(target == QVantel::SettingsBookLink1 ? 1 : 2))
                return;
            entry = 4;
            entryTarget = target;
            break;
        case QVantel::SettingsStatus:
            entry = 6;
            break;
        default:
            return;
        }
        // The counter tells showPage that an entry is being built, even in nested calls.
        ++m_entriesOpening;
        const bool opened = menu->showEntry(entry, entryTarget);
        --m_entriesOpening;
        if (!opened) {
            // The close of the program, asked for while the page was read, ended its build: the
            // page is shown should the question be answered Cancel.
            if (m_inputGate && m_inputGate->holdsEndOfProgram())
                m_pageDue = page;
            return;
        }
        // The return page is kept only when coming from outside the settings page, so moving
        // between entries keeps the page the operator came from.
        if (m_currentPage != QVantel::SettingsPage)
            menu->returnPage = QVantel::Page(m_currentPage);
        target = QVantel::SettingsPage;
    }

    if (!this->page(target))
        return;
    showPage(target);
}

void QVantelWindow::showPage(int page)
{
    // A page shown while a settings entry's page is being built (the key of the window's
    // headphone or phone button, handled between two of the build's calls): the operator went
    // there, so the build reads nothing more and the menu is not shown over that page.
    if (m_entriesOpening > 0 && comClient()->hasTask()) {
        logDebug(QStringLiteral("QVantelWindow: a page shown while a settings page is built; "
                                "its reads end"));
        comClient()->endTasks();
    }
    m_currentPage = page;
    // The old page's focused widget gives up keyboard grab and focus, so keys do not keep going to
    // a hidden page.
    if (QWidget *focused = QApplication::focusWidget()) {
        focused->releaseKeyboard();
        focused->clearFocus();
    }
    m_pageStack->setCurrentWidget(this->page(page));
    // The settings page gets neither cached levels nor a refresh.
    if (page != QVantel::SettingsPage) {
        pushCachedLevels(page, true);
        refreshCurrentPage(page);
    }
}

void QVantelWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys do nothing on the login page.
    if (m_currentPage == QVantel::LoginPage)
        return;
    const int key = event->key();
    if (key == kHeadphoneKey) {
        // The headphone key toggles: on a headphone page it returns to the saved page, elsewhere
        // it saves the page (not the connection page) and opens Headphone1Page.
        if (isHeadphonePage(m_currentPage)) {
            pageActivated(QVantel::Page(m_previousPage));
            return;
        }
        const int from = m_currentPage;
        if (from != QVantel::ConnectionPage)
            m_previousPage = from;
        pageActivated(QVantel::Headphone1Page);
    } else if (key == kPhoneKey) {
        // The phone key toggles the same way, never saving a headphone page, so the saved page is
        // never a headphone or connection page: main, headphone, phone, phone leads back to main.
        if (m_currentPage == QVantel::ConnectionPage) {
            pageActivated(QVantel::Page(m_previousPage));
            return;
        }
        const int from = m_currentPage;
        if (!isHeadphonePage(from))
            m_previousPage = from;
        pageActivated(QVantel::ConnectionPage);
    }
}

void QVantelWindow::keyReleaseEvent(QKeyEvent *event)
{
    Q_UNUSED(event)
}

void QVantelWindow::customEvent(QEvent *event)
{
    // Any other custom event type is ignored and left unaccepted.
    if (event->type() != QVantelEvent::kType)
        return;
    event->accept();
    const auto *frontPanelEvent = static_cast<QVantelEvent *>(event);
    switch (frontPanelEvent->keyEventType) {
    case QVantelEvent::DeviceMessage:
        // A device message event handles the next queued message.
        dispatchNext();
        return;
    case QVantelEvent::KeyPress:
    case QVantelEvent::KeyRelease: {
        const int key = frontPanelEvent->key;
        // Dropped on the login page, and for codes 59 to 65 on every page.
        if (m_currentPage == QVantel::LoginPage || (key >= 59 && key <= 65))
            return;
        // Headphone and phone keys only count when fromControl is nonzero.
        if ((key == kHeadphoneKey || key == kPhoneKey) && frontPanelEvent->fromControl == 0)
            return;
        const bool press = frontPanelEvent->keyEventType == QVantelEvent::KeyPress;
        // The panel key becomes a synthetic QKeyEvent without modifiers and goes straight to the
        // handler, not through the event queue.
        QKeyEvent keyEvent(press ? QEvent::KeyPress : QEvent::KeyRelease,
                           key,
                           Qt::NoModifier,
                           QString(),
                           false,
                           1);
        if (press)
            keyPressEvent(&keyEvent);
        else
            keyReleaseEvent(&keyEvent);
        return;
    }
    default:
        return;
    }
}

// Message popup.

void QVantelWindow::showMessagePopup(const QString &text, int autoCloseMs)
{
    // Only one popup exists at a time: a second call changes its text and close time instead of
    // opening another.
    if (m_messagePopup) {
        m_messagePopup->setAutoCloseMs(autoCloseMs);
        m_messagePopup->setText(text);
        return;
    }
    auto *popup = new QVantelMessage(text, QVantelMessage::NoButtons, this);
    m_messagePopup = popup;
    popup->setWindowModality(Qt::ApplicationModal);
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // Centred on the window in global coordinates, since the popup is placed as its own window.
    popup->move(origin.x() + (width() - popup->width()) / 2,
                origin.y() + (height() - popup->height()) / 2);
    // The close signal clears the pointer, so the call after a close builds a new popup.
    connect(popup, &QVantelPopup::popupClosed, this, &QVantelWindow::messagePopupClosed);
    popup->setAutoCloseMs(autoCloseMs);
    popup->popup();
    ksm::processEventsApart();
}

void QVantelWindow::messagePopupClosed()
{
    // Only the pointer is cleared; the popup itself has the window as parent.
    m_messagePopup = nullptr;
}
