#include "frontpanel/qvantelwindow.h"

#include "frontpanel/busyinputgate.h"
#include "frontpanel/ivantelmeterpage.h"
#include "frontpanel/ivantelsettingspage.h"
#include "frontpanel/qvantelconnectionpage.h"
#include "frontpanel/qvantelsoftkeys.h"
#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/logtext.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/audiosettings.h"
#include "model/combaseconnection.h"
#include "model/comdevice.h"
#include "model/comravennacontroller.h"
#include "model/matrixsettings.h"
#include "model/textconversions.h"
#include "widgets/ivantelstatuspanel.h"
#include "widgets/qvantelevent.h"
#include "widgets/qvantellocalize.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace {

// How often work that waits for the answer to the question whether to end the session looks
// again.
constexpr int kQuestionLookAgainMs = 200;

const std::string &param(const ksm::CMsg &message, const std::string &key)
{
    return *message.param(key);
}

int number(const std::string &text)
{
    return int(stringToLong(text));
}

// What a dropped message concerned, to be read afresh.
enum Afresh {
    AfreshDevice = 0x1, // the device-wide state: networks, coding, calls' links
    AfreshAudio = 0x2,  // the audio settings and the routing matrix
    AfreshPanel = 0x4,  // the soft keys and labels
};

int afreshFor(const ksm::CMsg &body)
{
    if (body.type() == ksm::CMsg::Info && param(body, kKeyInfoType) == kEventAudioChangeset
        && param(body, kKeyInfoSource) == kSourceAic) {
        return AfreshAudio;
    }
    if (body.type() == ksm::CMsg::Info && param(body, kKeyInfoType) == kEventConfigChangeset)
        return AfreshPanel;
    return AfreshDevice;
}

} // namespace

// Device messages.

void QVantelWindow::messageReceived(const RpcMessage &message)
{
    if (message.type() != RpcMessage::Signal)
        return;
    const ksm::CMsg &body = message.body();
    if (body.type() == ksm::CMsg::Event && param(body, kKeyEventType) == kEventAudioLevels) {
        handleLevels(body);
        return;
    }
    // A message that did not come from the link (none is numbered) counts as the newest.
    const qint64 arrival = comClient()->signalArrival();
    noteCallReport(body, arrival);
    std::vector<HeldMessageQueue::Entry> dropped;
    m_deferredMessages.append(message, arrival > 0 ? arrival : ksm::CCom::kNewestSignal, &dropped);
    if (!dropped.empty())
        noteDropped(dropped);
    else
        noteHeldWhole();
    if (m_callCensus && m_callCensus->to > 0 && arrival >= m_callCensus->to
        && !m_callCensusTimer->isActive()) {
        m_callCensusTimer->start();
    }
    if (comClient()->isReady()) {
        QCoreApplication::postEvent(this, new QVantelEvent(QVantelEvent::DeviceMessage, -1, 0));
    }
}

void QVantelWindow::noteDropped(const std::vector<HeldMessageQueue::Entry> &dropped)
{
    for (const HeldMessageQueue::Entry &entry : dropped)
        m_readAfresh |= afreshFor(entry.message.body());
    // Once per flood, however often the queue runs empty between its waves, and however long
    // what the flood left waits after the unit has gone quiet: a drop before that has all been
    // handled (the program's own message queued behind it) is still the same flood's.
    const bool reported
        = m_floodSeen.isValid() && (m_floodLeftHeld || m_floodSeen.elapsed() < kFloodQuietMs);
    m_floodSeen.start();
    m_floodMessages = 0;
    m_floodLeftHeld = true;
    if (reported)
        return;
    logWarning(QStringLiteral("QVantelWindow: more device messages wait than %1 or %2 bytes; the "
                              "oldest are dropped, and what they concern is read afresh")
                   .arg(HeldMessageQueue::kCountLimit)
                   .arg(HeldMessageQueue::kByteLimit));
}

void QVantelWindow::noteHeldWhole()
{
    if (!m_floodSeen.isValid())
        return;
    // The unit goes on sending as much as the queue holds within the quiet time: the flood it
    // began goes on, though the program, between its own reads, keeps up with it.
    if (++m_floodMessages < HeldMessageQueue::kCountLimit)
        return;
    if (m_floodSeen.elapsed() < kFloodQuietMs)
        m_floodSeen.start();
    m_floodMessages = 0;
}

void QVantelWindow::sendSyncMsgCompleted()
{
    if (hasWorkToDrain())
        scheduleDrain();
}

void QVantelWindow::scheduleDrain()
{
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QTimer::singleShot(0, this, &QVantelWindow::processDeferredMessages);
}

void QVantelWindow::processDeferredMessages()
{
    m_drainScheduled = false;
    runPending();
    while (dispatchNext()) {
    }
    runWorkAfterMessages();
}

bool QVantelWindow::hasWorkToDrain() const
{
    return !m_deferredMessages.isEmpty() || m_setupPending || m_initPending
           || hasWorkAfterMessages();
}

bool QVantelWindow::hasWorkAfterMessages() const
{
    return m_pageDue >= 0 || m_readAfresh != 0 || (m_settings && m_settings->hasDueRereads());
}

bool QVantelWindow::isIdleForWorkAfterMessages() const
{
    const ksm::CCom *client = comClient();
    return m_deferredMessages.isEmpty() && client->isReady() && !client->hasTask() && !m_dispatching
           && !m_inSetup && !m_setupPending && !m_initPending
           && (!m_inputGate || m_inputGate->heldBackCount() == 0);
}

void QVantelWindow::runWorkAfterMessages()
{
    if (!hasWorkAfterMessages() || !isIdleForWorkAfterMessages())
        return;
    // The operator is asked whether to end the session: nothing the program chose goes out under
    // the question. The work stays due and is looked at again until the question has gone.
    if (sessionQuestionStands()) {
        m_paceTimer->start(kQuestionLookAgainMs);
        return;
    }
    // The operator's own page comes first, and at once.
    if (m_pageDue >= 0) {
        pageActivated(QVantel::Page(std::exchange(m_pageDue, -1)));
        scheduleDrain();
        return;
    }
    // However fast the news asks for it, the unit is read at most half the time: the program
    // stays idle at least as long as its last read took.
    if (m_ownWorkEnded.isValid()) {
        const qint64 rest = m_ownWorkMs - m_ownWorkEnded.elapsed();
        if (rest > 0) {
            m_paceTimer->start(int(std::min<qint64>(rest, std::numeric_limits<int>::max())));
            return;
        }
    }
    QElapsedTimer took;
    took.start();
    {
        // Work the program chose, not the operator: input held during it ends it after the
        // answer in flight, and what is left stays due for the next time the program is idle.
        const ksm::CallScope own(
            comClient(), [this] { return !m_inputGate || !m_inputGate->holdsOperatorInput(); });
        // Taken before the reads: news that comes while they wait asks again.
        const int afresh = std::exchange(m_readAfresh, 0);
        if (afresh != 0)
            m_readAfresh |= readAfresh(afresh, own);
        if (own.stillWanted() && m_settings && m_settings->hasDueRereads()
            && m_deferredMessages.isEmpty() && comClient()->isReady()) {
            m_settings->runDueRereads();
        }
    }
    m_ownWorkMs = took.elapsed();
    m_ownWorkEnded.start();
}

int QVantelWindow::readAfresh(int what, const ksm::CallScope &own)
{
    ksm::CCom *client = comClient();
    if (client->state() != RpcConnection::Connected)
        return 0;
    int left = what;
    TComDevice *device = comDevice();
    // As the set-up pass loads the device: its state, then what the panel shows of it. Read in
    // place, so that reads the operator cut short leave what was held.
    if (what & AfreshDevice) {
        if (device->loaded()) {
            device->readAgain();
            if (own.stillWanted())
                frontPanelSetup();
        }
        if (own.stillWanted())
            left &= ~AfreshDevice;
    }
    if ((what & AfreshAudio) && own.stillWanted()) {
        for (TComController *controller :
             std::initializer_list<TComController *>{audioSettings(), matrixSettings()}) {
            if (controller->state() == TComController::StateReady)
                controller->readAll();
        }
        if (own.stillWanted())
            left &= ~AfreshAudio;
    }
    if ((what & AfreshPanel) && own.stillWanted()) {
        softkeys()->readAll();
        if (own.stillWanted())
            left &= ~AfreshPanel;
    }
    refreshShownPage();
    return left;
}

void QVantelWindow::readCallsAfresh()
{
    ksm::CCom *client = comClient();
    TComDevice *device = comDevice();
    m_callCensusTimer->stop();
    CallCensus census;
    // Calls only: data links are read by their networks, not reported here.
    for (const auto &[id, c] : device->connections()) {
        if (c->isAudio())
            census.held.insert(id);
    }
    census.from = client->signalsArrived();
    census.seen = census.from;
    if (!census.held.empty())
        m_callCensus = std::move(census);
    else
        m_callCensus.reset();
    const bool answered = device->requestCommEvents();
    if (!m_callCensus)
        return;
    if (!answered) {
        // Nothing can be told of calls the unit did not report.
        m_callCensus.reset();
        return;
    }
    m_callCensus->to = client->signalsBeforeLastReply();
    // Otherwise the messages before the answer are still on their way to the queue, and the grace
    // starts once they have come.
    if (m_callCensus->seen >= m_callCensus->to)
        m_callCensusTimer->start();
}

void QVantelWindow::noteCallReport(const ksm::CMsg &body, qint64 arrival)
{
    if (!m_callCensus || arrival <= m_callCensus->from)
        return;
    m_callCensus->seen = std::max(m_callCensus->seen, arrival);
    if (body.type() != ksm::CMsg::Event)
        return;
    const std::string &id = param(body, kKeyId);
    if (!id.empty())
        m_callCensus->reported.insert(number(id));
}

void QVantelWindow::endUnreportedCalls()
{
    m_callCensusTimer->stop();
    if (!m_callCensus)
        return;
    const CallCensus census = std::move(*m_callCensus);
    m_callCensus.reset();
    TComDevice *device = comDevice();
    std::vector<HeldMessageQueue::Entry> dropped;
    for (const int id : census.held) {
        const TComBaseConnection *c = device->connection(id);
        if (!c || !c->isAudio() || census.reported.count(id) != 0)
            continue;
        logWarning(QStringLiteral("QVantelWindow: the device no longer reports connection %1; it "
                                  "has ended")
                       .arg(id));
        // Its end goes behind the news held so far, which it is newer than.
        ksm::CMsg end(ksm::CMsg::Event);
        end.setParam(kKeyEventType, kEventCallReleased);
        end.setParam(kKeyId, std::to_string(id));
        end.setParam(kKeyNetwork, c->network());
        m_deferredMessages.append(RpcMessage::signal(end), ksm::CCom::kNewestSignal, &dropped);
    }
    if (!dropped.empty())
        noteDropped(dropped);
    if (!m_deferredMessages.isEmpty())
        scheduleDrain();
}

void QVantelWindow::runPending()
{
    if (!comClient()->isReady() || m_inSetup || m_dispatching)
        return;
    if (m_initPending)
        startInitialization();
    else if (m_setupPending)
        setupControllers();
}

bool QVantelWindow::dispatchNext()
{
    if (m_deferredMessages.isEmpty())
        return false;
    // A message is never handled inside a synchronous call, nor inside another message's
    // handling (a popup shown by a handler lets posted events through), nor while a task such as
    // a step of the settings menu runs (a page built, tested or applied: a popup it paints lets
    // posted events through too, and an event handled there would change the values the step
    // is about to write); it stays queued for the drain that follows.
    if (!comClient()->isReady() || m_dispatching || comClient()->hasTask()) {
        return false;
    }
    const HeldMessageQueue::Entry next = m_deferredMessages.takeFirst();
    // The last of what a flood left is taken: a later drop may begin a new flood.
    if (m_deferredMessages.isEmpty())
        m_floodLeftHeld = false;
    m_dispatching = true;
    {
        // What it reports is as old as its arrival, however long it waited here.
        const ksm::HandledSignal handled(comClient(), next.arrival);
        dispatch(next.message);
    }
    m_dispatching = false;
    if (hasWorkToDrain())
        scheduleDrain();
    return true;
}

void QVantelWindow::dispatch(const RpcMessage &message)
{
    switch (message.body().type()) {
    case ksm::CMsg::Info:
        handleInfoMessage(message);
        break;
    case ksm::CMsg::Event:
        handleEventMessage(message);
        break;
    default:
        break;
    }
}

void QVantelWindow::handleLevels(const ksm::CMsg &body)
{
    IVantelStatusPanel *panel = currentStatusPanel();
    if (!panel || showsSettingsPage())
        return;
    m_cachedLevels[TxLeft] = number(param(body, kLevelKeyTxL));
    m_cachedLevels[TxRight] = number(param(body, kLevelKeyTxR));
    m_cachedLevels[RxLeft] = number(param(body, kLevelKeyRxL));
    m_cachedLevels[RxRight] = number(param(body, kLevelKeyRxR));
    for (int output = 0; output < 2; ++output) {
        const std::string *value = body.param(kLevelKeyOu + std::to_string(output + 1), false);
        m_cachedLevels[size_t(Output1 + output)] = value ? number(*value) : kNoLevel;
    }
    // The input levels are sent only for the audio page's meters.
    const int shown = shownPage();
    if (shown == QVantel::AudioPage) {
        for (int input = 0; input < 11; ++input) {
            const std::string *value = body.param(kLevelKeyIn + std::to_string(input + 1), false);
            m_cachedLevels[size_t(Input1 + input)] = value ? number(*value) : kNoLevel;
        }
    }
    pushCachedLevels(shown, false);
}

void QVantelWindow::handleInfoMessage(const RpcMessage &message)
{
    const ksm::CMsg &body = message.body();
    const std::string &infoType = param(body, kKeyInfoType);
    if (infoType.empty())
        return;
    if (infoType == kEventAudioChangeset) {
        const std::string &source = param(body, kKeyInfoSource);
        if (source == kSourceAic) {
            audioSettings()->handleInfo(body);
            matrixSettings()->handleInfo(body);
        } else if (source == kSourceZman0 || source == kSourceBklyn0) {
            handleModuleReport(body);
        } else if (source == kSourceCore) {
            comDevice()->handleInfo(body);
        }
    } else if (infoType == kEventConfigChangeset) {
        if (param(body, kKeyInfoSource) == kSourceHcc)
            softkeys()->handleEvent(body);
    } else if (infoType == kEventRemoteNumbers) {
        handleRemoteNumbers(message);
    } else {
        comDevice()->handleInfo(body);
    }
    if (settings())
        settings()->audioChangesetEvent(body);
}

void QVantelWindow::handleModuleReport(const ksm::CMsg &body)
{
    if (const std::string *status = body.param(kKeySystemStatus, false)) {
        if ((number(*status) & 1) == 0) {
            ravennaController()->reset();
            if (settings())
                settings()->audioChangesetEvent(TComDevice::coreAudioChangeset());
        }
    }
    if (const std::string *update = body.param(kKeySystemUpdate, false)) {
        if (settings())
            settings()->deviceBusy(true);
        const int progress = number(param(body, kKeyProgress));
        QString text;
        switch (number(*update)) {
        case 1:
            text = tr("AES67 module update...\n\nUploading firmware %1%\n\nDo not turn off the "
                      "unit!");
            break;
        case 2:
            text = tr("AES67 module update...\n\nInstalling firmware %1%\n\nDo not turn off the "
                      "unit!");
            break;
        case 3:
            text = tr("AES67 module update failed!\n\nPlease reboot the unit!");
            break;
        case 4:
            text = tr("AES67 module update finished\n\nPlease reboot the unit!");
            break;
        default:
            return;
        }
        if (text.contains(QLatin1String("%1")))
            text = text.arg(progress);
        showMessagePopup(text, 0);
    }
}

void QVantelWindow::handleRemoteNumbers(const RpcMessage &message)
{
    if (connectionPage()) {
        for (const TComDevice::RemoteNumber &entry : TComDevice::remoteNumbers(message.body()))
            connectionPage()->setRemoteAddress(entry.link, toQString(entry.number), entry.kind);
    }
    refreshShownPage();
}

void QVantelWindow::handleEventMessage(const RpcMessage &message)
{
    const ksm::CMsg &body = message.body();
    const std::string &eventType = param(body, kKeyEventType);
    if (eventType.empty())
        return;
    if (eventType == kEventShuttingdown) {
        if (settings())
            settings()->deviceBusy(true);
        showMessagePopup(tr("System is going down..."), 0);
    } else if (eventType == kEventRebooting) {
        if (settings())
            settings()->deviceBusy(true);
        showMessagePopup(tr("System is restarting..."), 0);
    } else if (eventType == kEventReinit) {
        m_soundIdPlayerState = -1;
        resetModel();
        if (settings())
            settings()->loadPasswords();
        setupControllers();
        refreshShownPage();
    } else if (eventType == kEventSystemUpdate) {
        if (settings())
            settings()->deviceBusy(true);
        const std::string &cause = param(body, kKeyCause);
        if (!cause.empty()) {
            showMessagePopup(tr("System update failed!\n%1\nPlease reboot the unit!")
                                 .arg(localize()->localizedText(cause)),
                             0);
        } else {
            showMessagePopup(tr("System update started...\nDo not turn off the unit!\n\n%1")
                                 .arg(localize()->localizedText(param(body, kKeyState))),
                             0);
        }
    } else if (eventType == kEventDisplay) {
        const std::string &text = param(body, kKeyMessage);
        if (!text.empty()) {
            if (settings())
                settings()->deviceReleased(true);
            showMessagePopup(fromDeviceString(text), 0);
        }
    } else if (eventType == kEventRecStatus) {
        const std::string &state = param(body, kKeyState);
        if (state == kRecorderPlay || state == kRecorderPlayPaused)
            m_soundIdPlayerState = 0;
        else if (state == kRecorderStopped || state == kRecorderError)
            m_soundIdPlayerState = -1;
        refreshShownSoundIdState();
    } else {
        comDevice()->handleEvent(body);
    }
    if (eventType != kEventRelayIn && settings())
        settings()->configurationEvent(body);
}
