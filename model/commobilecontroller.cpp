/*
 * Runs the cellular-modem network interface on the key table: the table lists each modem setting
 * with its wire words, and the setters, appliers and refreshers mostly go through the keyed
 * controller's store(), applyField() and refreshField(). Beyond the table it reads SIM and
 * registration state, sends a PIN, builds a capability mask from the unit's lists, and follows
 * network-info messages for operator, signal, technology and wideband voice. setNetwork() is the
 * entry point: after the base switch it checks registration, then rebuilds m_capabilities from
 * lists when asked to. Received values add each row's capability bits and refused() removes them.
 */
#include "model/commobilecontroller.h"

#include "link/ccom.h"
#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/keytable.h"
#include "model/modelkeys.h"
#include "model/wordtable.h"

#include <array>
#include <map>

namespace {

const std::string kGsmVoice = "gsm_voice";
const std::string kData = "data";
const std::string kPinReady = "ready";
const std::string kPlmnAuto = "auto";
const std::string kKeyPin = "pin";
const std::string kKeyRegistrationState = "registration_state";
const std::string kKeyCodecInfo = "codec_info";

// The index of a word is its technology value and also its shift from CapRatAuto in
// listCapabilities(), so reordering the words changes both the values and the capability bits.
const std::array<std::string, 9> kRatWords = {"auto",
                                              "only UMTS",
                                              "only GSM",
                                              "UMTS first",
                                              "GSM first",
                                              "only GSM UMTS",
                                              "only LTE",
                                              "only LTE 5G",
                                              "only 5G"};
// Indexed by AuthPap and AuthChap in listAuthentications(), so those values are the positions of
// "PAP" and "CHAP" here.
const std::array<std::string, 3> kAuthWords = {"", "PAP", "CHAP"};
const std::array<std::string, 4> kDataStateWords = {"", "failure", "processing", "active"};

// The wideband voice codecs a modem may report; only one modem family offers them.
const std::string kWidebandModel = "HE910";
// Codec words that, together with a model beginning with kWidebandModel, turn on m_widebandVoice
// in applyInfo().
const std::string kCodecUawb = "UAWB";
const std::string kCodecFawb = "FAWB";

// The client ignores this argument; every caller passes the same value.
constexpr int kUnusedFlag = 1000;
// Selecting an operator takes the modem longer than an ordinary write.
constexpr int kPlmnTimeoutMs = 6000;
// Used for a bulk write() whose parameters include the operator key; a single setPlmn() uses
// kPlmnTimeoutMs.
constexpr int kPlmnWriteTimeoutMs = 60000;

// The capability bits that stand for "the device offers every mode / these technologies" when
// it cannot tell.
constexpr quint32 kFallbackModes
    = TComMobileController::CapGsmVoice | TComMobileController::CapData;
// Applied in setNetwork() when the unit's list of modes or technologies cannot be read.
constexpr quint32 kFallbackRats
    = TComMobileController::CapRatAuto | TComMobileController::CapRatOnlyUmts
      | TComMobileController::CapRatOnlyGsm | TComMobileController::CapRatOnlyLte;

// Any other word, the empty one included, gives -1.
int serviceModeFromWord(const std::string &word)
{
    if (word == kGsmVoice)
        return TComMobileController::ServiceGsmVoice;
    if (word == kData)
        return TComMobileController::ServiceData;
    return -1;
}

const std::string &serviceModeWord(int mode)
{
    // Every mode but ServiceData, -1 included, is written as "gsm_voice".
    return mode == TComMobileController::ServiceData ? kData : kGsmVoice;
}

int dataStateFromText(const std::string &text)
{
    // An empty text and an unlisted word both give DataUnknown.
    return text.empty() ? TComMobileController::DataUnknown
                        : wordIndex(kDataStateWords, text, TComMobileController::DataUnknown);
}

} // namespace

TComMobileController::TComMobileController(ksm::CCom *com)
    : TComNetworkController(com, MobileController)
{}

TComMobileController::~TComMobileController() = default;

const std::string &TComMobileController::preferredTechnologyText(int value)
{
    // Looks the value up in kRatWords with RatAuto passed to wordAt() as the fallback.
    return wordAt(kRatWords, value, RatAuto);
}

int TComMobileController::preferredTechnologyFromText(const std::string &text)
{
    return wordIndex(kRatWords, text);
}

const std::string &TComMobileController::authenticationText(int value)
{
    return wordAt(kAuthWords, value, AuthNone);
}

int TComMobileController::authenticationFromText(const std::string &text)
{
    // An empty text and an unlisted word both give AuthNone.
    if (text.empty())
        return AuthNone;
    return wordIndex(kAuthWords, text, AuthNone);
}

const KeyTable &TComMobileController::keyTable() const
{
    using C = TComMobileController;
    // In the order readAll() asks for them; the live status last.
    static const KeyTable table = {
        KeyRow::word(kMobileKeyMode, &C::m_serviceMode, &serviceModeWord, &serviceModeFromWord)
            .unknownNeverSent(),
        KeyRow::text(kMobileKeyManufacturer, &C::m_manufacturer).onlyReported(),
        KeyRow::text(kMobileKeyModel, &C::m_model).onlyReported(),
        KeyRow::text(kMobileKeyRevision, &C::m_revision).onlyReported(),
        KeyRow::text(kMobileKeyImei, &C::m_imei).onlyReported(),
        KeyRow::text(kMobileKeyImsi, &C::m_imsi).onlyReported(),
        KeyRow::flag(kMobileKeyEchoCancel, &C::m_echoCancel).standsFor(CapEchoCancel),
        KeyRow::flag(kMobileKeyNoiseGate, &C::m_noiseGate).standsFor(CapNoiseGate),
        KeyRow::flag(kMobileKeyDiversity, &C::m_diversity).standsFor(CapDiversity),
        KeyRow::word(kMobileKeyRat,
                     &C::m_preferredTechnology,
                     &C::preferredTechnologyText,
                     &C::preferredTechnologyFromText)
            .unknownNeverSent(),
        KeyRow::text(kMobileKeyPlmn, &C::m_plmn).appliedBy(&C::applyPlmn),
        KeyRow::flag(kMobileKeyPinPersistent, &C::m_pinPersistent),
        KeyRow::text(kMobileKeyApn, &C::m_apn),
        KeyRow::text(kMobileKeyMsisdn, &C::m_msisdn).onlyReported(),
        KeyRow::flag(kMobileKeyDataConnection, &C::m_dataConnection),
        KeyRow::word(
            kMobileKeyDataConnectionState, &C::m_dataConnectionState, nullptr, &dataStateFromText)
            .onlyReported(),
        KeyRow::text(kMobileKeyUsername, &C::m_username),
        KeyRow::text(kMobileKeyPassword, &C::m_password),
        KeyRow::word(kMobileKeyAuthentication,
                     &C::m_authentication,
                     &C::authenticationText,
                     &C::authenticationFromText)
            .unknownNeverSent()
            .initially(AuthNone),
        networkQualityKey(),
        ajbProfileKey(),
        KeyRow::applied(kMobileKeyOperatorLong, &C::applyOperatorLong).notInReadAll(),
        KeyRow::applied(kMobileKeyOperatorShort, &C::applyOperatorShort).notInReadAll(),
        KeyRow::applied(kMobileKeySignalQuality, &C::applySignalQuality).notInReadAll(),
        KeyRow::applied(kMobileKeySignalQualityDbm, &C::applySignalQuality).notInReadAll(),
        KeyRow::applied(kMobileKeyTechnology, &C::applyTechnology).notInReadAll(),
    };
    return table;
}

bool TComMobileController::applyReceived(const KeyRow &row, const std::string &text)
{
    // A value received for a row marks its feature as present even before setNetwork() lists
    // capabilities; for example, reading the echo-cancel key sets CapEchoCancel.
    m_capabilities |= row.capability;
    return applyRow(row, text);
}

void TComMobileController::refused(const KeyRow &row)
{
    // Clears only the row's own bits, so a refused key stops counting as offered while the other
    // bits stay.
    m_capabilities &= ~row.capability;
}

bool TComMobileController::setServiceMode(int mode, bool send)
{
    return store(m_serviceMode, mode, send);
}

bool TComMobileController::setServiceModeWord(const std::string &word, bool send)
{
    // An unrecognized word reaches store() as -1.
    return setServiceMode(serviceModeFromWord(word), send);
}

bool TComMobileController::setDiversity(bool on, bool send)
{
    return store(m_diversity, on, send);
}

bool TComMobileController::setEchoCancel(bool on, bool send)
{
    return store(m_echoCancel, on, send);
}

bool TComMobileController::setNoiseGate(bool on, bool send)
{
    return store(m_noiseGate, on, send);
}

bool TComMobileController::setPreferredTechnology(int value, bool send)
{
    return store(m_preferredTechnology, value, send);
}

bool TComMobileController::setPinPersistent(bool on, bool send)
{
    return store(m_pinPersistent, on, send);
}

bool TComMobileController::setApn(const std::string &apn, bool send)
{
    return store(m_apn, apn, send);
}

bool TComMobileController::setDataConnection(bool on, bool send)
{
    return store(m_dataConnection, on, send);
}

bool TComMobileController::setUsername(const std::string &username, bool send)
{
    return store(m_username, username, send);
}

bool TComMobileController::setPassword(const std::string &password, bool send)
{
    return store(m_password, password, send);
}

bool TComMobileController::setAuthentication(int value, bool send)
{
    return store(m_authentication, value, send);
}

bool TComMobileController::setPlmn(const std::string &plmn, bool send)
{
    // Compared as stored, so that an empty selection on a fresh controller still becomes
    // "auto" and is not sent again once it is.
    const std::string &stored = plmn.empty() ? kPlmnAuto : plmn;
    if (stored == m_plmn) {
        markKnown(kMobileKeyPlmn);
        return true;
    }
    if (send && !writeNetworkParam(kMobileKeyPlmn, stored, true, kPlmnTimeoutMs))
        return false;
    m_plmn = stored;
    markKnown(kMobileKeyPlmn);
    return true;
}

bool TComMobileController::setManufacturer(const std::string &text)
{
    // The reported-only texts are stored directly, without marking the key known or signalling.
    m_manufacturer = text;
    return true;
}

bool TComMobileController::setModel(const std::string &text)
{
    m_model = text;
    return true;
}

bool TComMobileController::setRevision(const std::string &text)
{
    m_revision = text;
    return true;
}

bool TComMobileController::setImei(const std::string &text)
{
    m_imei = text;
    return true;
}

bool TComMobileController::setImsi(const std::string &text)
{
    m_imsi = text;
    return true;
}

bool TComMobileController::setMsisdn(const std::string &text)
{
    m_msisdn = text;
    return true;
}

bool TComMobileController::applyServiceMode(const std::string &text)
{
    return applyField(&m_serviceMode, text);
}

bool TComMobileController::applyEchoCancel(const std::string &text)
{
    return applyField(&m_echoCancel, text);
}

bool TComMobileController::applyNoiseGate(const std::string &text)
{
    return applyField(&m_noiseGate, text);
}

bool TComMobileController::applyDiversity(const std::string &text)
{
    return applyField(&m_diversity, text);
}

bool TComMobileController::applyPreferredTechnology(const std::string &text)
{
    return applyField(&m_preferredTechnology, text);
}

bool TComMobileController::applyPlmn(const std::string &text)
{
    // With send off setPlmn() cannot fail, so returning true lets applyRow() mark the key known.
    setPlmn(text, false);
    return true;
}

bool TComMobileController::applyPinPersistent(const std::string &text)
{
    return applyField(&m_pinPersistent, text);
}

bool TComMobileController::applyApn(const std::string &text)
{
    return applyField(&m_apn, text);
}

bool TComMobileController::applyDataConnection(const std::string &text)
{
    return applyField(&m_dataConnection, text);
}

bool TComMobileController::applyDataConnectionState(const std::string &text)
{
    return applyField(&m_dataConnectionState, text);
}

bool TComMobileController::applyUsername(const std::string &text)
{
    return applyField(&m_username, text);
}

bool TComMobileController::applyPassword(const std::string &text)
{
    return applyField(&m_password, text);
}

bool TComMobileController::applyAuthentication(const std::string &text)
{
    return applyField(&m_authentication, text);
}

bool TComMobileController::applyOperatorLong(const std::string &text)
{
    // The text is kept only when stateFromCause() reads it as ready; a cause text in place of a
    // name leaves the earlier name.
    if (stateFromCause(text) == StateReady)
        m_operatorLong = text;
    return true;
}

bool TComMobileController::applyOperatorShort(const std::string &text)
{
    if (stateFromCause(text) == StateReady)
        m_operatorShort = text;
    return true;
}

bool TComMobileController::applySignalQuality(const std::string &text)
{
    if (text.empty()) {
        m_signalQuality = 0;
        return true;
    }
    // "-71 dBm": the number ends where the unit begins.
    m_signalQuality = stringToLong(text.substr(0, text.find_first_of(" dBm")));
    return true;
}

bool TComMobileController::applyTechnology(const std::string &text)
{
    // Empty means unknown (-1); any unlisted text, such as "UMTS", counts as 3G.
    if (text.empty())
        m_technology = -1;
    else if (text == "GSM" || text == "GSM COMPACT" || text == "GPRS" || text == "EDGE")
        m_technology = Technology2G;
    else if (text == "LTE")
        m_technology = TechnologyLte;
    else if (text == "5G")
        m_technology = Technology5G;
    else
        m_technology = Technology3G;
    return true;
}

bool TComMobileController::refreshServiceMode()
{
    return refreshField(&m_serviceMode);
}

bool TComMobileController::refreshDiversity()
{
    return refreshField(&m_diversity);
}

bool TComMobileController::refreshEchoCancel()
{
    return refreshField(&m_echoCancel);
}

bool TComMobileController::refreshNoiseGate()
{
    return refreshField(&m_noiseGate);
}

bool TComMobileController::refreshPreferredTechnology()
{
    return refreshField(&m_preferredTechnology);
}

bool TComMobileController::refreshPlmn()
{
    return refreshField(&m_plmn);
}

bool TComMobileController::refreshPinPersistent()
{
    return refreshField(&m_pinPersistent);
}

bool TComMobileController::refreshApn()
{
    return refreshField(&m_apn);
}

bool TComMobileController::refreshDataConnection()
{
    return refreshField(&m_dataConnection);
}

bool TComMobileController::refreshDataConnectionState()
{
    return refreshField(&m_dataConnectionState);
}

bool TComMobileController::refreshUsername()
{
    return refreshField(&m_username);
}

bool TComMobileController::refreshPassword()
{
    return refreshField(&m_password);
}

bool TComMobileController::refreshAuthentication()
{
    return refreshField(&m_authentication);
}

bool TComMobileController::checkRegistration(int &state)
{
    state = StateNotReady;
    // Cleared first so that an early return leaves it false.
    m_simStateKnown = false;
    if (!m_request.com())
        return false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // Both keys are asked in one request; the answers are sorted into values and failures refused
    // by name.
    const int got = readNetworkParams({kKeyPin, kKeyRegistrationState}, values, failed, true);
    // The SIM state counts as known when the PIN key was either answered or refused by name.
    m_simStateKnown = values.count(kKeyPin) != 0 || failed.count(kKeyPin) != 0;
    // Any answer returns true, but the state leaves StateNotReady only when the PIN reads "ready"
    // and a registration text came back.
    if (got >= 1) {
        const auto pin = values.find(kKeyPin);
        const auto registration = values.find(kKeyRegistrationState);
        if (pin != values.end() && pin->second == kPinReady && registration != values.end()
            && !registration->second.empty()) {
            state = stateFromCause(registration->second);
        }
        return true;
    }
    // No answer and no refusal means the read itself failed.
    if (failed.empty())
        return false;
    const auto pin = failed.find(kKeyPin);
    // With nothing answered, the PIN key's refusal cause decides the state.
    if (pin != failed.end())
        state = stateFromCause(pin->second);
    return true;
}

int TComMobileController::applyPinCode(const std::string &pin, int timeoutMs)
{
    ksm::CCom *com = m_request.com();
    if (!com)
        return PinFailed;
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetNetwork);
    msg.setParam(kKeyNetwork, networkId());
    msg.setParam(kKeyPin, pin);
    // msg serves as both request and reply, so the reply's fields are read from it below.
    if (com->sendSyncMsg(msg, msg, kUnusedFlag, timeoutMs) != 0)
        return PinFailed;

    // A progress reply is followed by a final one; when none comes within the timeout (negative
    // result), the PIN counts as accepted.
    if (*msg.param(kKeyReturn, true) == kReplyProgress) {
        // The refusal, if any, is the part the client held back.
        if (com->pendingReply(msg, timeoutMs) < 0)
            return PinAccepted;
    }
    if (*msg.param(kKeyReturn, true) == kReplyOk)
        return PinAccepted;

    // The cause comes from the PIN field, then the cause field, then kCauseUnknownError, so an
    // empty reply still gets a cause.
    std::string cause = *msg.param(kKeyPin, true);
    if (cause.empty())
        cause = *msg.param(kKeyCause, true);
    if (cause.empty())
        cause = kCauseUnknownError;
    if (cause == kCauseWrongPassword)
        return PinWrong;
    if (cause == kCausePukRequired) {
        // A PUK demand also moves the controller to StateSimLocked.
        setState(StateSimLocked);
        return PinPukRequired;
    }
    return PinFailed;
}

bool TComMobileController::listCapabilities(const std::string &key,
                                            const std::vector<std::string> &words,
                                            quint32 first)
{
    std::vector<std::string> items;
    if (!listNetwork(key, items, true))
        return false;
    for (const std::string &item : items) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            // For example, a technology list that contains "only GSM" (index 2) sets CapRatAuto <<
            // 2. Unlisted items are ignored, and bits are only ever added.
            if (words[i] == item)
                m_capabilities |= first << i;
        }
    }
    return true;
}

bool TComMobileController::listServiceModes()
{
    return listCapabilities(kMobileKeyMode, {kGsmVoice, kData}, CapGsmVoice);
}

bool TComMobileController::listPreferredTechnologies()
{
    return listCapabilities(
        kMobileKeyRat, std::vector<std::string>(kRatWords.begin(), kRatWords.end()), CapRatAuto);
}

bool TComMobileController::listAuthentications()
{
    // "PAP" sets CapPap and "CHAP" sets CapPap << 1; AuthNone has no bit.
    return listCapabilities(
        kMobileKeyAuthentication, {kAuthWords[AuthPap], kAuthWords[AuthChap]}, CapPap);
}

bool TComMobileController::scanOperators(std::vector<std::string> &names)
{
    return listNetwork(kMobileKeyPlmn, names, true, OperatorScanTimeoutMs);
}

void TComMobileController::reset()
{
    // The capability mask stays: it describes the modem, which a reset does not change.
    resetKeys();
    m_operatorLong.clear();
    m_operatorShort.clear();
    m_signalQuality = 0;
    m_technology = -1;
    m_widebandVoice = false;
    m_simStateKnown = false;
    clearKnown();
    TComNetworkController::reset();
}

bool TComMobileController::readAll()
{
    return read(keyTable().readAllKeys());
}

bool TComMobileController::read(const std::vector<std::string> &keys)
{
    return readKeys(keys);
}

bool TComMobileController::write(const std::vector<std::string> &keys)
{
    // No keys, or none of them known, returns false without sending anything.
    if (keys.empty())
        return false;
    const std::map<std::string, std::string> params = knownWrites(keys);
    if (params.empty())
        return false;

    const int timeoutMs
        = params.count(kMobileKeyPlmn) ? kPlmnWriteTimeoutMs : TComRequest::writeTimeoutMs();
    return writeNetworkParams(params, true, timeoutMs);
}

bool TComMobileController::applyInfo(const ksm::CMsg &msg)
{
    const std::string &infoType = *msg.param(kKeyInfoType, true);
    const std::string &infoSource = *msg.param(kKeyInfoSource, true);
    // Only network info whose source is this interface is taken; anything else returns false so
    // that it can be handled elsewhere.
    if (infoType.empty() || infoSource.empty() || infoSource != networkId()
        || infoType != kEventNetworkInfo) {
        return false;
    }
    const std::string &operatorLong = *msg.param(kMobileKeyOperatorLong, true);
    const std::string &operatorShort = *msg.param(kMobileKeyOperatorShort, true);
    const std::string &registration = *msg.param(kKeyRegistrationState, true);
    const std::string &codecInfo = *msg.param(kKeyCodecInfo, true);

    // Technology and signal are applied whatever the registration state.
    applyTechnology(*msg.param(kMobileKeyTechnology, true));
    applySignalQuality(*msg.param(kMobileKeySignalQuality, true));

    // All three must hold: a codec text, a model name beginning with "HE910", and a UAWB or FAWB
    // codec.
    m_widebandVoice = !codecInfo.empty()
                      && m_model.compare(0, kWidebandModel.size(), kWidebandModel) == 0
                      && (codecInfo == kCodecUawb || codecInfo == kCodecFawb);

    int working = StateNotReady;
    // Without a registration text the state is StateNotReady and both operator names are cleared.
    if (!registration.empty()) {
        working = stateFromCause(registration);
        // A plain operator name means the modem is on a network, whatever the registration
        // state says; a cause text in its place says why it is not.
        if ((working == StateReady || working == StateNotRegistered) && !operatorLong.empty())
            working = stateFromCause(operatorLong);
    }
    if (working == StateReady) {
        m_operatorLong = operatorLong;
        m_operatorShort = operatorShort;
    } else {
        m_operatorLong.clear();
        m_operatorShort.clear();
    }
    setState(working);
    return true;
}

bool TComMobileController::applyEvent(const ksm::CMsg &msg)
{
    const std::string &eventType = *msg.param(kKeyEventType, true);
    const std::string &network = *msg.param(kKeyNetwork, true);
    // Only events for this network are considered, and of those only default-network and
    // config-info events; other events return false.
    if (eventType.empty() || network.empty() || network != networkId())
        return false;
    if (eventType != kEventDefaultNetwork && eventType != kEventConfigInfo)
        return false;
    // A mode older than a write of it the unit took leaves the mode written.
    const std::string &networkMode = *msg.param(kKeyNetworkMode, true);
    // The network mode is the only value taken from these events; the event returns true even when
    // no mode was applied.
    if (!networkMode.empty() && !isOlderThanTaken(kMobileKeyMode))
        applyServiceMode(networkMode);
    return true;
}

bool TComMobileController::setNetwork(const std::string &networkId, int flags, bool makeDefault)
{
    if (!TComNetworkController::setNetwork(networkId, flags, makeDefault))
        return false;
    int registration = StateNotReady;
    // The state is changed only when the check got an answer or a refusal.
    if (checkRegistration(registration))
        setState(registration);

    // The capabilities describe this interface's modem only.
    m_capabilities = 0;
    if (!(flags & CapabilitiesFlag))
        return true;
    // A failed list falls back to the fixed sets; authentication has no fallback, so a failed list
    // leaves both of its bits clear.
    if (!listServiceModes())
        m_capabilities |= kFallbackModes;
    if (!listPreferredTechnologies())
        m_capabilities |= kFallbackRats;
    listAuthentications();
    return true;
}
