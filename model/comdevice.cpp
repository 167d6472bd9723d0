/*
 * Models one connected unit: one refresh reads its option words, networks, AoIP, network and codec
 * settings with signals blocked, then emits a single deviceStateChanged(DeviceStateAll). It keeps
 * the connections it owns keyed by id, turns the Ethernet, mobile and Wi-Fi controllers' state
 * changes into deviceStateChanged codes, and sends reboot and shut-down. refresh(), readAgain()
 * and reset() share m_refreshing, m_refreshPending and m_resetPending: every request blocks in a
 * nested event loop where such calls can arrive, so a call made meanwhile is recorded and carried
 * out when the running one returns. Network writes keep the Signal count at the unit's answer so
 * that older news can be recognised (isOlderThan()).
 */
#include "model/comdevice.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/protocolkeys.h"
#include "link/rpcasynccall.h"
#include "link/sharedobjects.h"
#include "link/valueconversions.h"
#include "model/comaudioconnection.h"
#include "model/comdataconnection.h"
#include "model/deviceoptionword.h"
#include "model/firmwareversion.h"
#include "model/modelkeys.h"

#include <memory>

namespace {

constexpr int kTimeoutMs = TComRequest::DefaultTimeoutMs;
// Reboot and shut-down pass less; the client raises it to its 5 s minimum.
constexpr int kPowerTimeoutMs = 300;

const std::string kKeyDeviceOpts = "device_opts";
const std::string kKeyDefaultNetwork = "default_network";
const std::string kKeySecondaryNetwork = "secondary_network";

// On a match the rest of the text goes through stringToLong, e.g. "ravenna_2" with prefix
// "ravenna_" gives 2; on no match number is left untouched.
bool startsWith(const std::string &text, const std::string &prefix, int &number)
{
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    number = stringToLong(text.substr(prefix.size()));
    return true;
}

} // namespace

TComDevice::TComDevice(ksm::CCom *com)
    : m_request(com)
    , m_aoipController(com)
    , m_ethernetController(com)
    , m_mobileController(com)
    , m_wifiController(com)
{
    m_relayInput2.number = 2;
    // Only these three controllers are relayed; the AoIP controller's state changes reach no
    // device signal.
    connect(&m_ethernetController,
            &TComController::controllerStateChanged,
            this,
            &TComDevice::ethernetControllerStateChanged);
    connect(&m_mobileController,
            &TComController::controllerStateChanged,
            this,
            &TComDevice::mobileControllerStateChanged);
    connect(&m_wifiController,
            &TComController::controllerStateChanged,
            this,
            &TComDevice::wifiControllerStateChanged);
}

TComDevice::~TComDevice()
{
    // The options described this device; none is connected once it goes.
    deviceOptionWord = 0;
    // Every connection of the controllers is cut before the connections and members are destroyed,
    // so no state change emitted while they go reaches this half-destroyed device.
    m_wifiController.disconnect();
    m_mobileController.disconnect();
    m_ethernetController.disconnect();
    // No action of a connection can be running while its device goes, so delete at once.
    while (!m_connections.empty())
        delete detachConnection(m_connections.begin());
}

// --- Life --------------------------------------------------------------------------------------

void TComDevice::reset(bool removeConnections)
{
    // A reset during a refresh or re-read is deferred; the connection flag is ORed, so any
    // deferred request that asked to remove connections wins.
    if (m_refreshing) {
        m_resetPending = true;
        m_resetRemovesConnections = m_resetRemovesConnections || removeConnections;
        return;
    }
    resetState(removeConnections);
}

void TComDevice::resetState(bool removeConnections)
{
    if (removeConnections)
        removeAllConnections();
    // Clears m_knownParts, so markKnown() treats every part as unknown again; emits nothing of its
    // own.
    m_loaded = false;
    m_aes67Reset = false;
    m_mobileSignalBars = 0;
    m_wifiSignalBars = 0;
    m_codecMode = 0;
    m_coordinationMode = 0;
    m_dstreamMode = 0;
    m_operationMode = 0;
    m_knownParts = 0;
    m_coder1 = TCodecConfig();
    m_coder2 = TCodecConfig();
    m_defaultNetwork.clear();
    m_defaultNetworkKnown = false;
    // A mark of -1 makes isOlderThan() false, so no news is dropped until a new answer is
    // recorded.
    m_defaultNetworkTakenAt = -1;
    m_secondaryNetworkTakenAt = -1;
    m_secondaryNetwork.clear();
    m_networks.clear();
    m_aoipController.reset();
    m_relayInputsKnown = false;
    m_relayInput1.active = false;
    m_relayInput1.config.clear();
    m_relayInput1.previousConfig.clear();
    m_relayInput2.active = false;
    m_relayInput2.config.clear();
    m_relayInput2.previousConfig.clear();
}

bool TComDevice::refresh()
{
    // A nested call only records the wish and returns false; the outer loop runs it.
    if (m_refreshing) {
        m_refreshPending = true;
        return false;
    }
    bool result = false;
    // Each pass clears the pending flag first, so any number of refreshes asked for during a pass
    // cause exactly one more pass.
    do {
        m_refreshPending = false;
        m_refreshing = true;
        result = runRefresh();
        m_refreshing = false;
        if (m_resetPending) {
            // A reset asked for meanwhile undoes what the refresh read; only a refresh asked for
            // after it loads the model again.
            m_resetPending = false;
            const bool removeConnections = m_resetRemovesConnections;
            m_resetRemovesConnections = false;
            resetState(removeConnections);
            // The reset wins even over a successful read: the result becomes false.
            result = false;
        }
    } while (m_refreshPending);
    return result;
}

bool TComDevice::runRefresh()
{
    // The model starts from cleared values (connections kept) and every setter's signal is held
    // back until the one DeviceStateAll below.
    const bool wasBlocked = blockSignals(true);
    resetState(false);
    readDeviceOptions();
    // An AoIP network is required; the && chain stops at the first failed read, leaving m_loaded
    // false and nothing subscribed.
    if (readNetworks() && m_networks.count(AoipFamily) != 0) {
        std::vector<std::string> aoipKeys{kAoipKeyAoipVersion, kAoipKeySipState, kAoipKeySipState2};
        if (firmwareAtLeast(kFirmware1_12))
            aoipKeys.push_back(kAoipKeyJitterab);
        if (m_aoipController.setNetwork(kDeviceKeyAoip, 0, false) && m_aoipController.read(aoipKeys)
            && readNetworkSettings() && readCodecSettings() && readAes67Reset()) {
            m_loaded = true;
            m_request.subscribe(kEventAudioChangeset);
            m_request.subscribe(kEventNetworkInfo);
            m_request.subscribe(kEventBatteryLevel);
        }
    }
    blockSignals(wasBlocked);
    // A failed load emits nothing, since the reset and partial reads ran while signals were
    // blocked.
    if (!m_loaded)
        return false;
    emitState(DeviceStateAll);
    // Runs after signals are unblocked, so connectionAdded and the state signals of found
    // connections reach listeners.
    pickUpDataConnections();
    return true;
}

bool TComDevice::readAgain()
{
    // Without a completed load there is nothing to reread, so this becomes a full refresh.
    if (!m_loaded)
        return refresh();
    // A refresh running already reads it all.
    if (m_refreshing)
        return false;
    m_refreshing = true;
    bool result = runReadAgain();
    m_refreshing = false;
    if (m_resetPending) {
        m_resetPending = false;
        const bool removeConnections = m_resetRemovesConnections;
        m_resetRemovesConnections = false;
        resetState(removeConnections);
        result = false;
    }
    // A refresh asked for meanwhile was left to this read; it runs now, as refresh() runs its own.
    if (m_refreshPending)
        return refresh();
    return result;
}

bool TComDevice::runReadAgain()
{
    const bool wasBlocked = blockSignals(true);
    // Kept to tell whether setDefaultNetwork() below changes the value and reads the interface
    // itself.
    const std::string defaultNetwork = m_defaultNetwork;
    readDeviceOptions();
    bool whole = readNetworks() && m_networks.count(AoipFamily) != 0;
    if (whole) {
        std::vector<std::string> aoipKeys{kAoipKeyAoipVersion, kAoipKeySipState, kAoipKeySipState2};
        if (firmwareAtLeast(kFirmware1_12))
            aoipKeys.push_back(kAoipKeyJitterab);
        // Unlike runRefresh(), nothing is reset first, the AoIP network is not assigned again and
        // no event is subscribed.
        whole = m_aoipController.read(aoipKeys) && readNetworkSettings();
    }
    // A default network that did not change was not read again by its setter.
    if (whole && m_defaultNetwork == defaultNetwork)
        readDefaultInterface();
    // Short-circuits: when the networks failed, codec and AES67 reads do not run.
    whole = whole && readCodecSettings() && readAes67Reset();
    blockSignals(wasBlocked);
    // Emitted even on failure, since the reads that did succeed may have changed values.
    emitState(DeviceStateAll);
    if (whole)
        pickUpDataConnections();
    return whole;
}

void TComDevice::pickUpDataConnections()
{
    // Copied: the synchronous queries below may let a slot change the map.
    const std::map<int, std::string> networks = m_networks;
    for (const auto &[networkId, network] : networks) {
        const int family = networkIdFamily(networkId);
        if (family != MobileFamily && family != WifiFamily)
            continue;
        // One probe per mobile or Wi-Fi network; the unique_ptr deletes it when it is not added.
        auto c = std::make_unique<TComDataConnection>(com());
        const int id = c->queryId(network);
        // -1 means the unit reports no connection on that network; an id already tracked is left
        // as it is.
        if (id == -1 || m_connections.count(id) != 0)
            continue;
        // A probe still idle after the query is attached as connected under the id it found.
        if (c->state() == TComDataConnection::StateIdle)
            c->attach(id, network, TComDataConnection::StateConnected);
        TComDataConnection *raw = c.get();
        // Ownership passes to the device only when addConnection() accepts it; otherwise the probe
        // is deleted.
        if (addConnection(raw)) {
            c.release();
            notifyDataConnectionStateChanged(raw);
        }
    }
}

bool TComDevice::readDeviceOptions()
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetGeneral);
    msg.addList(kKeyDeviceOpts);
    std::vector<std::string> words;
    // A failed list leaves the options, the hardware variant and deviceOptionWord as they were.
    if (!m_request.list(msg, words, kTimeoutMs))
        return false;
    // Both are rebuilt from scratch, so an option the unit no longer lists disappears.
    m_deviceOptions = 0;
    m_hardwareVariant = 0;
    for (const std::string &word : words)
        applyDeviceOption(word);
    deviceOptionWord = m_deviceOptions;
    return true;
}

void TComDevice::applyDeviceOption(const std::string &word)
{
    int n = 0;
    if (word == "ip_dcodec") {
        m_deviceOptions |= OptionIpDoubleCodec;
    } else if (word == "isdn_dcodec") {
        m_deviceOptions |= OptionIsdnDoubleCodec;
    } else if (word == "ravenna") {
        m_deviceOptions |= OptionRavenna;
    } else if (startsWith(word, "ravenna_", n)) {
        // Only "ravenna_2" sets this flag; any other number adds nothing.
        if (n == 2)
            m_deviceOptions |= OptionRavenna2;
    } else if (startsWith(word, "remote_access_", n)) {
        // "remote_access_1" gives only OptionRemoteAccess; "remote_access_3" gives both flags.
        if (n > 0)
            m_deviceOptions |= OptionRemoteAccess;
        if (n > 2)
            m_deviceOptions |= OptionRemoteAccessFull;
    } else if (startsWith(word, "ip_dstream_", n)) {
        if (n > 0)
            m_deviceOptions |= OptionIpDoubleStream;
        // n of 2 or more: "ip_dstream_2" sets both flags, "ip_dstream_1" only the first.
        if (n > 0 && n != 1)
            m_deviceOptions |= OptionIpDoubleStreamMulti;
    } else if (startsWith(word, "record_", n)) {
        if (n > 0)
            m_deviceOptions |= OptionRecord;
    } else if (startsWith(word, "hardware_", n)) {
        m_hardwareVariant = n;
        // The full number is stored, the low four bits choose the flags: "hardware_19" gives 19 &
        // 15 = 3, so OptionHardware134 and OptionHardware3.
        const int variant = n & 15;
        if (variant == 1 || variant == 3 || variant == 4)
            m_deviceOptions |= OptionHardware134;
        if (variant == 1 || variant == 2 || variant == 4)
            m_deviceOptions |= OptionHardware124;
        if (variant == 2)
            m_deviceOptions |= OptionHardware2;
        if (variant == 3)
            m_deviceOptions |= OptionHardware3;
    }
}

// --- Networks ----------------------------------------------------------------------------------

bool TComDevice::readNetworks()
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetNetwork);
    msg.addList(kKeyNetwork);
    std::vector<std::string> items;
    if (!m_request.list(msg, items, kTimeoutMs))
        return false;
    // Cleared only after a successful list; items that map to NoNetwork are skipped, and a second
    // item with the same id is ignored by emplace().
    m_networks.clear();
    for (const std::string &item : items) {
        const int networkId = networkFromString(item);
        if (networkId != NoNetwork)
            m_networks.emplace(networkId, item);
    }
    // True only when at least one item was recognised.
    return !m_networks.empty();
}

bool TComDevice::hasNetwork(const std::string &network) const
{
    // Compares ids, so two spellings that map to the same network id both match.
    return m_networks.count(networkFromString(network)) != 0;
}

bool TComDevice::hasTransport(int kind) const
{
    for (const auto &entry : m_networks) {
        if (networkIdTransport(entry.first) == kind)
            return true;
    }
    return false;
}

int TComDevice::linkTransport(int link) const
{
    // Only link 2 with a coordination line is voice; every other case takes the default network's
    // transport, whatever the link.
    if (link == 2 && hasCoordinationLine())
        return TransportVoice;
    return networkTransport(m_defaultNetwork);
}

int TComDevice::connectionTransport(const TComBaseConnection *connection)
{
    if (!connection)
        return TransportNone;
    // Non-audio connections pass -1 as the transmit algorithm.
    int txAlgorithm = -1;
    if (const auto *audio = qobject_cast<const TComAudioConnection *>(connection))
        txAlgorithm = audio->codecTx().algorithm;
    return callTransport(connection->id(), connection->network(), txAlgorithm);
}

bool TComDevice::setDefaultNetwork(const std::string &network, bool send)
{
    // The early return needs the value known too: after a write left it unknown, even the same
    // value goes through and marks it known again.
    if (network == m_defaultNetwork && m_defaultNetworkKnown)
        return true;
    if (send) {
        const WriteWatch watch;
        if (!writeAll(kTargetNetwork, {{kKeyDefaultNetwork, network}})) {
            // The unit may hold the old value or the new one: it holds neither as far as anyone
            // knows, until it is read again.
            if (watch.leftUnknown() && m_defaultNetworkKnown) {
                m_defaultNetworkKnown = false;
                emitState(DefaultNetworkState);
            }
            return false;
        }
        // The mark is taken only after an accepted write; reads set it in their callers.
        m_defaultNetworkTakenAt = takenAt();
    }
    const bool changed = network != m_defaultNetwork;
    m_defaultNetwork = network;
    m_defaultNetworkKnown = true;
    emitState(DefaultNetworkState);
    // The interface is read only on a real change; runReadAgain() covers the unchanged case.
    if (changed)
        readDefaultInterface();
    return true;
}

void TComDevice::readDefaultInterface()
{
    // The interface that now carries the calls is assigned and read at once; its own state
    // changes are covered by the one code emitted afterwards.
    const std::string network = m_defaultNetwork;
    switch (networkFamily(network)) {
    case EthernetFamily: {
        // Restoring wasBlocked instead of unblocking keeps an outer block such as runRefresh()'s
        // in force.
        const bool wasBlocked = blockSignals(true);
        if (m_ethernetController.setNetwork(network, 0, false))
            m_ethernetController.read({kEthernetKeyMode, kEthernetKeyCable});
        blockSignals(wasBlocked);
        emitState(EthernetState);
        break;
    }
    case MobileFamily: {
        const bool wasBlocked = blockSignals(true);
        if (m_mobileController.setNetwork(network, 0, false))
            m_mobileController.read({kMobileKeyMode, kMobileKeySignalQuality});
        // Bars are recomputed even when assignment or read failed, from whatever the controller
        // holds.
        m_mobileSignalBars = mobileSignalBarsFor(m_mobileController.signalQuality());
        blockSignals(wasBlocked);
        emitState(MobileState);
        break;
    }
    case WifiFamily: {
        const bool wasBlocked = blockSignals(true);
        if (m_wifiController.setNetwork(network, 0, false))
            m_wifiController.read({kWifiKeySignalQuality});
        m_wifiSignalBars = wifiSignalBarsFor(m_wifiController.signalLevel());
        blockSignals(wasBlocked);
        emitState(WifiState);
        break;
    }
    // Other families assign no interface and emit nothing.
    default:
        break;
    }
}

bool TComDevice::setSecondaryNetwork(const std::string &network, bool send)
{
    // Nothing is sent until a read has made the secondary network known.
    if (send && !secondaryNetworkKnown())
        return false;
    if (network == m_secondaryNetwork) {
        // With send off, the first identical value marks the part known and emits once; later
        // identical reads emit nothing; with send on nothing is written.
        if (!send && markKnown(SecondaryNetworkState))
            emitState(SecondaryNetworkState);
        return true;
    }
    if (send) {
        if (!writeAll(kTargetNetwork, {{kKeySecondaryNetwork, network}}))
            return false;
        m_secondaryNetworkTakenAt = takenAt();
    }
    m_secondaryNetwork = network;
    markKnown(SecondaryNetworkState);
    emitState(SecondaryNetworkState);
    return true;
}

qint64 TComDevice::takenAt() const
{
    const ksm::CCom *client = com();
    // Without a client, -1, which isOlderThan() treats as never older.
    return client ? client->signalsBeforeLastReply() : -1;
}

bool TComDevice::isOlderThan(qint64 takenAt) const
{
    const ksm::CCom *client = com();
    // With a mark of 40, news handled at count 40 is older, at 41 it is not.
    return client && takenAt >= 0 && client->handledSignal() <= takenAt;
}

bool TComDevice::readDefaultNetwork()
{
    std::map<std::string, std::string> values;
    // readAll() fails when the key is missing, so the lookup below always finds it.
    if (!readAll(kTargetNetwork, {kKeyDefaultNetwork}, values))
        return false;
    m_defaultNetworkTakenAt = takenAt();
    return setDefaultNetwork(values[kKeyDefaultNetwork], false);
}

bool TComDevice::readSecondaryNetwork()
{
    std::map<std::string, std::string> values;
    if (!readAll(kTargetNetwork, {kKeySecondaryNetwork}, values))
        return false;
    m_secondaryNetworkTakenAt = takenAt();
    return setSecondaryNetwork(values[kKeySecondaryNetwork], false);
}

bool TComDevice::readNetworkSettings()
{
    std::vector<std::string> keys{kKeyDefaultNetwork};
    if (m_deviceOptions & OptionIpDoubleStream)
        keys.push_back(kKeySecondaryNetwork);
    std::map<std::string, std::string> values;
    if (!readAll(kTargetNetwork, keys, values))
        return false;
    // Taken before the default network's reads of its interface make their own calls.
    const qint64 answeredAt = takenAt();
    m_defaultNetworkTakenAt = answeredAt;
    const bool result = setDefaultNetwork(values[kKeyDefaultNetwork], false);
    const auto secondary = values.find(kKeySecondaryNetwork);
    if (secondary == values.end())
        return result;
    m_secondaryNetworkTakenAt = answeredAt;
    // setSecondaryNetwork() stands first in the &&, so it runs even when the default network
    // failed.
    return setSecondaryNetwork(secondary->second, false) && result;
}

int TComDevice::mobileSignalBarsFor(int quality)
{
    // E.g. quality 20 passes the >19 test and gives 4 bars; 0 or below gives none.
    if (quality > 25)
        return 5;
    if (quality > 19)
        return 4;
    if (quality > 13)
        return 3;
    if (quality > 5)
        return 2;
    if (quality > 0)
        return 1;
    return 0;
}

int TComDevice::wifiSignalBarsFor(int quality)
{
    // The lowest step is inclusive: 12 gives 1 bar, 11 none, 21 gives 3.
    if (quality > 28)
        return 5;
    if (quality > 22)
        return 4;
    if (quality > 20)
        return 3;
    if (quality > 16)
        return 2;
    if (quality >= 12)
        return 1;
    return 0;
}

// --- Connections -------------------------------------------------------------------------------

bool TComDevice::addConnection(TComBaseConnection *c)
{
    // Refuses null, id -1, an empty network or an id already held; on false the caller keeps
    // ownership.
    if (!c || c->id() == -1 || c->network().empty() || m_connections.count(c->id()) != 0)
        return false;
    m_connections.emplace(c->id(), c);
    // Parented to the device, so Qt also deletes it with the device.
    c->setParent(this);
    c->setOwner(this);
    emit connectionAdded(c);
    return true;
}

TComBaseConnection *TComDevice::detachConnection(std::map<int, TComBaseConnection *>::iterator it)
{
    TComBaseConnection *c = it->second;
    // Emitted after the erase, so slots see the map without it; the caller decides how the
    // returned pointer is deleted.
    c->clearOwner(this);
    m_connections.erase(it);
    emit connectionRemoved(c);
    return c;
}

void TComDevice::removeConnection(int id)
{
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    // Later, not now: the connection's own code may be on the stack (an event handled inside
    // its hang-up's synchronous call).
    detachConnection(it)->deleteLater();
}

void TComDevice::removeAllConnections()
{
    // One at a time from the front: a slot of connectionRemoved may change the map.
    while (!m_connections.empty())
        detachConnection(m_connections.begin())->deleteLater();
}

TComBaseConnection *TComDevice::connection(int id) const
{
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second;
}

TComBaseConnection *TComDevice::connectionOfType(int type) const
{
    // The first match in ascending id order.
    for (const auto &entry : m_connections) {
        if (entry.second->type() == type)
            return entry.second;
    }
    return nullptr;
}

bool TComDevice::hasAudioConnection() const
{
    for (const auto &entry : m_connections) {
        if (entry.second->isAudio())
            return true;
    }
    return false;
}

TComAudioConnection *TComDevice::audioConnection(int link) const
{
    for (const auto &entry : m_connections) {
        const int type = entry.second->type();
        // Link 1 matches only AudioLink1; any other link value matches AudioLink2 or a
        // coordination line.
        const bool match = link == 1 ? type == TComBaseConnection::AudioLink1
                                     : (type == TComBaseConnection::AudioLink2
                                        || type == TComBaseConnection::CoordinationLine);
        if (match)
            return static_cast<TComAudioConnection *>(entry.second);
    }
    return nullptr;
}

TComBaseConnection *TComDevice::findConnection(int type, const std::string &network) const
{
    for (const auto &entry : m_connections) {
        if (entry.second->type() == type && entry.second->network() == network)
            return entry.second;
    }
    return nullptr;
}

TComAudioConnection *TComDevice::findAudioConnection(const std::string &network) const
{
    for (const auto &entry : m_connections) {
        if (entry.second->isAudio() && entry.second->network() == network)
            return static_cast<TComAudioConnection *>(entry.second);
    }
    return nullptr;
}

TComAudioConnection *TComDevice::findAudioConnectionByTransport(int kind) const
{
    for (const auto &entry : m_connections) {
        // The transport is worked out per connection through callTransport(), in id order.
        if (entry.second->isAudio() && connectionTransport(entry.second) == kind)
            return static_cast<TComAudioConnection *>(entry.second);
    }
    return nullptr;
}

// These let a connection emit the device's signals on its own behalf.
void TComDevice::notifyConnectionAdded(TComBaseConnection *c)
{
    emit connectionAdded(c);
}

void TComDevice::notifyConnectionRemoved(TComBaseConnection *c)
{
    emit connectionRemoved(c);
}

void TComDevice::notifyDataConnectionStateChanged(TComDataConnection *c)
{
    emit dataConnectionStateChanged(c);
}

void TComDevice::notifyAudioConnectionStateChanged(TComAudioConnection *c)
{
    emit audioConnectionStateChanged(c);
}

void TComDevice::notifyAudioCallStatusChanged(TComAudioConnection *c)
{
    emit audioCallStatusChanged(c);
}

void TComDevice::notifyAudioCallStatisticChanged(TComAudioConnection *c)
{
    emit audioCallStatisticChanged(c);
}

void TComDevice::notifyAudioCallRelayChanged(TComAudioConnection *c)
{
    emit audioCallRelayChanged(c);
}

// --- Device actions ----------------------------------------------------------------------------

bool TComDevice::powerRequestDone(ksm::CCom *client, const ksm::CMsg &msg)
{
    ksm::CMsg reply;
    const int result = client->sendSyncMsg(msg, reply, 1000, kPowerTimeoutMs);
    // A unit that restarts may drop the link before it answers, or have dropped it already;
    // an answer counts only when it is "OK" (a refusal is not a restart).
    if (result == 0)
        return *reply.param(kKeyReturn, true) == kReplyOk;
    return result == -3 || result == -6;
}

bool TComDevice::reboot()
{
    // Without a client nothing is sent and the action counts as not done.
    ksm::CCom *client = com();
    if (!client)
        return false;
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionReboot);
    return powerRequestDone(client, msg);
}

bool TComDevice::shutdown()
{
    ksm::CCom *client = com();
    if (!client)
        return false;
    ksm::CMsg msg(ksm::CMsg::Do);
    msg.setParam(kKeyAction, kActionShutdown);
    return powerRequestDone(client, msg);
}

// --- Requests ----------------------------------------------------------------------------------

bool TComDevice::writeAll(const ksm::CMsg &address,
                          const std::map<std::string, std::string> &values)
{
    // True only when the unit holds every value afterwards, as the write report tells.
    return m_request.writeParams(address, values, TComRequest::writeTimeoutMs()).holds(values);
}

bool TComDevice::writeAll(const std::string &target,
                          const std::map<std::string, std::string> &values)
{
    ksm::CMsg address(ksm::CMsg::Param);
    address.setParam(kKeyTarget, target);
    return writeAll(address, values);
}

bool TComDevice::readAll(const std::string &target,
                         const std::vector<std::string> &keys,
                         std::map<std::string, std::string> &values)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, target);
    for (const std::string &key : keys)
        msg.addGet(key);
    std::map<std::string, std::string> failed;
    // Uses m_readTimeoutMs, not kTimeoutMs; values may be partly filled even when the result is
    // false.
    if (m_request.getParams(msg, values, failed, m_readTimeoutMs) < 0)
        return false;
    for (const std::string &key : keys) {
        // Any key the answer lacks fails the whole read.
        if (values.count(key) == 0)
            return false;
    }
    return true;
}

// --- Controller state ----------------------------------------------------------------------

void TComDevice::ethernetControllerStateChanged(TComController *)
{
    emitState(EthernetState);
}

void TComDevice::mobileControllerStateChanged(TComController *)
{
    emitState(MobileState);
}

void TComDevice::wifiControllerStateChanged(TComController *)
{
    emitState(WifiState);
}

bool TComDevice::markKnown(DeviceState part)
{
    // True only the first time a part becomes known.
    if (isKnown(part))
        return false;
    // One bit per DeviceState value: part 3 sets bit value 8.
    m_knownParts |= quint32(1) << int(part);
    return true;
}

void TComDevice::emitState(DeviceState state)
{
    emit deviceStateChanged(state);
}

TComDevice::ReadFailure TComDevice::readFailureOf(int callResult) const
{
    const ksm::CCom *client = com();
    // A call cancelled or refused for want of a link: the link went down before or during it.
    if (!client || client->state() != RpcConnection::Connected
        || callResult == RpcAsyncCall::NotConnected || callResult == RpcAsyncCall::Cancelled)
        return ReadFailure::NotConnected;
    // Any other failure over a live link counts as refused.
    if (callResult == RpcAsyncCall::Timeout)
        return ReadFailure::NoAnswer;
    return ReadFailure::Refused;
}

// --- Accessor ----------------------------------------------------------------------------------

TComDevice *comDevice()
{
    // Function-local static: built on first call, its instance() given comClient() as the source
    // of the client.
    static SharedObject<TComDevice> device;
    return device.instance([] { return comClient(); });
}
