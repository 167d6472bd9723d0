// TComDevice: the coding of the two coders (codec, codec and coordination modes, operation mode,
// AES67 reset, transmit codings) and the audio routing it gives, the coding events, the coding
// choices the device lists, and the coding options the settings menu reads and writes outside the
// coder records (relay transmission and the automatic bit-rate adaptation).

#include "model/comdevice.h"

#include "link/cmsg.h"
#include "link/protocolkeys.h"
#include "link/valueconversions.h"
#include "model/comaudioconnection.h"
#include "model/firmwareversion.h"
#include "model/modelkeys.h"

namespace {

constexpr int kTimeoutMs = TComRequest::DefaultTimeoutMs;

const std::string kOn = "on";
const std::string kOff = "off";
const std::string kEnabled = "enabled";
const std::string kDisabled = "disabled";
const std::string kStandard = "standard";
const std::string kExtended = "extended";
const std::string kCmodeNormal = "cmode_normal";
const std::string kCmodeDouble = "cmode_double";
const std::string kTypeIp = "ip";
const std::string kTypeIsdn = "isdn";

const std::string kKeyOperationMode = "operation_mode";
const std::string kKeyAudio = "audio";
const std::string kKeyDcodec = "dcodec";
const std::string kKeyRelay = "relay";

// Maps an auto bit-rate key to its parameter name. Masking with 3 keeps the index inside the
// four-entry table, so no key value can read past its end.
const std::string &autoBitRateKey(TComDevice::AutoBitRateKey key)
{
    static const std::string keys[] = {"abr_calls", "abr_profile", "abr_minbr", "abr_maxbr"};
    return keys[int(key) & 3];
}

} // namespace

// --- Coding ------------------------------------------------------------------------------------

bool TComDevice::setCodecMode(int mode, bool send)
{
    // Sending needs the current mode to be known first. A local update (send false) is always
    // accepted, and an equal mode then only emits the state the first time it becomes known,
    // because markKnown reports whether the state was newly marked.
    if (send && !codecModeKnown())
        return false;
    if (mode == m_codecMode) {
        if (!send && markKnown(CodecModeState))
            emitState(CodecModeState);
        return true;
    }
    // The device is changed in three steps: the AoIP double-codec flag, then the audio codec mode,
    // then a reinit of the AoIP network. If a step fails, the method returns false before
    // m_codecMode changes, but the steps before it have already been written.
    if (send) {
        const bool isDouble = mode == 1;
        ksm::CMsg aoip(ksm::CMsg::Param);
        aoip.setParam(kKeyTarget, kTargetNetwork);
        aoip.setParam(kKeyNetwork, kDeviceKeyAoip);
        std::map<std::string, std::string> network{{kAoipKeyDoubleCodec, isDouble ? kOn : kOff}};
        // Double codec mode also sets the AoIP audio mode to SIP. Normal mode only clears the
        // double-codec flag and leaves the audio mode alone.
        if (isDouble)
            network[kAoipKeyAudioMode] = "SIP";
        if (!writeAll(aoip, network))
            return false;

        const std::string &word = isDouble ? kCmodeDouble : kCmodeNormal;
        std::map<std::string, std::string> audio{{"ip-" + kKeyCodecMode, word}};
        // The ISDN codec mode is written only on devices with the ISDN double-codec option, so
        // both transports stay on the same mode word.
        if (m_deviceOptions & OptionIsdnDoubleCodec)
            audio["isdn-" + kKeyCodecMode] = word;
        if (!writeAll(kTargetAudio, audio))
            return false;

        ksm::CMsg reinit(ksm::CMsg::Do);
        reinit.setParam(kKeyAction, kActionReinit);
        reinit.setParam(kKeyTarget, kTargetNetwork);
        reinit.setParam(kKeyNetwork, kDeviceKeyAoip);
        if (!m_request.execute(reinit, kTimeoutMs))
            return false;
    }
    m_codecMode = mode;
    markKnown(CodecModeState);
    emitState(CodecModeState);
    return true;
}

bool TComDevice::setCoordinationMode(int mode, bool send)
{
    if (send && !coordinationModeKnown())
        return false;
    if (mode == m_coordinationMode) {
        if (!send && markKnown(CoordinationModeState))
            emitState(CoordinationModeState);
        return true;
    }
    if (send) {
        // Mode 1 is written as enabled, and any other value as disabled.
        if (!writeAll(kTargetAudio, {{kKeyCoordMode, mode == 1 ? kEnabled : kDisabled}}))
            return false;
    }
    m_coordinationMode = mode;
    markKnown(CoordinationModeState);
    emitState(CoordinationModeState);
    return true;
}

bool TComDevice::operationModeKnown() const
{
    // On firmware below the kFirmware2_0 level the mode counts as known without a read;
    // readCodecSettings does not request it there either.
    return isKnown(OperationModeState) || !firmwareAtLeast(kFirmware2_0);
}

bool TComDevice::setOperationMode(int mode, bool send)
{
    if (send && !operationModeKnown())
        return false;
    if (mode == m_operationMode) {
        if (!send && markKnown(OperationModeState))
            emitState(OperationModeState);
        return true;
    }
    if (send) {
        // Mode 0 means standard, and any other value means extended. The same word goes to the DSP
        // and AIC audio parts and to the AoIP network, followed by a reinit, in that order.
        const std::string &word = mode == 0 ? kStandard : kExtended;
        for (const std::string *part : {&kDeviceKeyDsp, &kDeviceKeyAic}) {
            ksm::CMsg audio(ksm::CMsg::Param);
            audio.setParam(kKeyTarget, kTargetAudio);
            audio.setParam(kKeyAudio, *part);
            if (!writeAll(audio, {{kKeyOperationMode, word}}))
                return false;
        }
        ksm::CMsg aoip(ksm::CMsg::Param);
        aoip.setParam(kKeyTarget, kTargetNetwork);
        aoip.setParam(kKeyNetwork, kDeviceKeyAoip);
        if (!writeAll(aoip, {{kKeyOperationMode, word}}))
            return false;

        ksm::CMsg reinit(ksm::CMsg::Do);
        reinit.setParam(kKeyAction, kActionReinit);
        reinit.setParam(kKeyTarget, kTargetNetwork);
        reinit.setParam(kKeyNetwork, kDeviceKeyAoip);
        if (!m_request.execute(reinit, kTimeoutMs))
            return false;
    }
    m_operationMode = mode;
    markKnown(OperationModeState);
    emitState(OperationModeState);
    return true;
}

bool TComDevice::setCodec(int coder, const std::string &codec, bool send)
{
    // A string that does not parse (algorithm -1) is ignored and reported as success, leaving the
    // stored coder and its known state untouched.
    const TCodecConfig parsed = codecConfigFromString(codec);
    if (parsed.algorithm == -1)
        return true;
    const DeviceState part = coder == 2 ? Coder2State : Coder1State;
    if (send && !isKnown(part))
        return false;
    TCodecConfig &stored = coder == 2 ? m_coder2 : m_coder1;
    if (parsed == stored) {
        if (!send && markKnown(part))
            emitState(part);
        return true;
    }
    if (send) {
        // The parameter depends on the coder and the codec mode. Coder 2 always writes
        // kKeyDcodec2. Coder 1 writes kKeyDcodec1 in double mode (m_codecMode 1) and kKeyCodec
        // otherwise.
        const std::string &key = coder == 2         ? kKeyDcodec2
                                 : m_codecMode == 1 ? kKeyDcodec1
                                                    : kKeyCodec;
        if (!writeAll(kTargetAudio, {{key, codec}}))
            return false;
    }
    stored = parsed;
    markKnown(part);
    emitState(part);
    return true;
}

bool TComDevice::aes67ResetKnown() const
{
    // Firmware below the kFirmware1_13 level is treated as known, which matches readAes67Reset
    // skipping the read there.
    return isKnown(Aes67ResetState) || !firmwareAtLeast(kFirmware1_13);
}

bool TComDevice::setAes67Reset(bool on, bool send)
{
    if (send && !aes67ResetKnown())
        return false;
    if (on == m_aes67Reset) {
        if (!send && markKnown(Aes67ResetState))
            emitState(Aes67ResetState);
        return true;
    }
    if (send) {
        if (!writeAll(kTargetAudio, {{kKeyAes67Reset, on ? kOn : kOff}}))
            return false;
    }
    m_aes67Reset = on;
    markKnown(Aes67ResetState);
    emitState(Aes67ResetState);
    return true;
}

bool TComDevice::dstreamModeKnown() const
{
    // Devices without the IP double-stream option never report this mode, so it counts as known
    // for them.
    return isKnown(DstreamModeState) || (m_deviceOptions & OptionIpDoubleStream) == 0;
}

bool TComDevice::routingKnown() const
{
    // Only coder 1 is required, because audioRouting reads coder 1's channel mode alone.
    return codecModeKnown() && coordinationModeKnown() && coderKnown(1) && operationModeKnown();
}

void TComDevice::setDstreamMode(int value)
{
    // The state is marked first, so the first report emits even when the value equals the default
    // in m_dstreamMode.
    const bool becameKnown = markKnown(DstreamModeState);
    if (value == m_dstreamMode && !becameKnown)
        return;
    m_dstreamMode = value;
    emitState(DstreamModeState);
}

bool TComDevice::readCodecSettings()
{
    // The operation and double-stream keys are requested only where the firmware or the device
    // option provides them. The five base keys are always asked for.
    std::vector<std::string> keys{
        kKeyCodecMode, kKeyCoordMode, kKeyCodec, kKeyDcodec1, kKeyDcodec2};
    if (firmwareAtLeast(kFirmware2_0))
        keys.push_back(kKeyOperationMode);
    if (m_deviceOptions & OptionIpDoubleStream)
        keys.push_back(kKeyDstreamMode);
    std::map<std::string, std::string> values;
    if (!readAll(kTargetAudio, keys, values))
        return false;

    const auto present = [&values](const std::string &key) { return values.count(key) != 0; };
    const bool isDouble = present(kKeyCodecMode) && values[kKeyCodecMode] == kCmodeDouble;
    if (present(kKeyCoordMode))
        m_coordinationMode = values[kKeyCoordMode] == kEnabled ? 1 : 0;
    if (present(kKeyOperationMode)) {
        // Any value other than standard, including an unexpected word, is stored as mode 1.
        m_operationMode = values[kKeyOperationMode] != kStandard ? 1 : 0;
        markKnown(OperationModeState);
    }
    if (present(kKeyDstreamMode))
        m_dstreamMode = values[kKeyDstreamMode] == kEnabled ? 1 : 0;
    // The answer came whole: every value of the coding is the unit's, a coder without a coding
    // in this codec mode too.
    for (const DeviceState part :
         {CodecModeState, CoordinationModeState, DstreamModeState, Coder1State, Coder2State})
        markKnown(part);
    // Both coders are cleared before filling, so a coder the current codec mode has no coding for
    // reads as an empty config. In normal mode that is coder 2, and only kKeyCodec fills coder 1.
    m_coder1 = TCodecConfig();
    m_coder2 = TCodecConfig();
    if (!isDouble) {
        if (present(kKeyCodec))
            m_coder1 = codecConfigFromString(values[kKeyCodec]);
    } else {
        if (present(kKeyDcodec1))
            m_coder1 = codecConfigFromString(values[kKeyDcodec1]);
        if (present(kKeyDcodec2))
            m_coder2 = codecConfigFromString(values[kKeyDcodec2]);
    }
    // CodecModeState is already marked known above. This call therefore emits only when the mode
    // read differs from m_codecMode, and then it stores the new mode.
    return setCodecMode(isDouble ? 1 : 0, false);
}

bool TComDevice::readAes67Reset()
{
    // Older firmware is not asked and counts as a successful read.
    if (!firmwareAtLeast(kFirmware1_13))
        return true;
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    msg.addGet(kKeyAes67Reset);
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // A device that cannot tell keeps the flag as it was; only a reply without the key fails.
    if (m_request.getParams(msg, values, failed, kTimeoutMs) != 1)
        return true;
    const auto it = values.find(kKeyAes67Reset);
    if (it == values.end())
        return false;
    m_aes67Reset = it->second == kOn;
    markKnown(Aes67ResetState);
    return true;
}

std::string TComDevice::txCodecKey(int coder, const std::string &transport) const
{
    std::string prefix;
    // For example, coder 2 over ip gives "ip-" plus kKeyDcodecTx2. ISDN keys exist only with the
    // ISDN double-codec option, and any other transport yields an empty key, which the read and
    // write methods below turn into false.
    if (transport == kTypeIp)
        prefix = "ip-";
    else if (transport == kTypeIsdn && (m_deviceOptions & OptionIsdnDoubleCodec))
        prefix = "isdn-";
    else
        return {};
    return prefix + (coder == 2 ? kKeyDcodecTx2 : kKeyDcodecTx1);
}

bool TComDevice::readTxCodec(int coder, const std::string &transport, TCodecConfig &out)
{
    const std::string key = txCodecKey(coder, transport);
    if (key.empty())
        return false;
    std::map<std::string, std::string> values;
    if (!readAll(kTargetAudio, {key}, values))
        return false;
    // operator[] yields an empty string when the reply lacks the key, and that string is parsed as
    // it stands.
    out = codecConfigFromString(values[key]);
    return true;
}

bool TComDevice::writeTxCodec(int coder, const std::string &transport, const std::string &codec)
{
    const std::string key = txCodecKey(coder, transport);
    if (key.empty())
        return false;
    return writeAll(kTargetAudio, {{key, codec}});
}

int TComDevice::audioRouting() const
{
    // Until the codings are known, the routing falls back to mono.
    if (!routingKnown())
        return RoutingMono;
    const int mode = m_coder1.channelMode;
    // In double codec mode, coder 1's channel mode 1 or 2 gives double stereo, and any other value
    // gives the plain double routing.
    if (m_codecMode == 1)
        return mode == 1 || mode == 2 ? RoutingDoubleStereo : RoutingDouble;
    switch (mode) {
    case 2:
        // Channel mode 2 with coordination on gives the coordination routing only in extended
        // operation mode. For example, stereo with coordination 1 in standard mode still returns
        // RoutingStereo.
        return m_coordinationMode == 1 && isExtendedMode() ? RoutingCoordination : RoutingStereo;
    case 1:
        return m_coordinationMode == 1 ? RoutingCoordination : RoutingDualMono;
    case 0:
        return m_coordinationMode == 1 ? RoutingMonoCoordination : RoutingMono;
    default:
        return RoutingMono;
    }
}

int TComDevice::currentAudioRouting() const
{
    if (!routingKnown())
        return RoutingMono;
    // The active call's transmit codec takes precedence over the configured coder 1. Without call
    // 1 or with an unparsed transmit codec, the configured routing is used.
    const TComAudioConnection *call = audioConnection(1);
    if (!call || call->codecTx().algorithm == -1)
        return audioRouting();
    const int mode = call->codecTx().channelMode;
    const bool coordination = m_coordinationMode == 1;
    if (m_codecMode == 1) {
        if (mode == 1 || mode == 2)
            return RoutingDoubleStereo;
        if (mode == 0)
            return RoutingDouble;
        return audioRouting();
    }
    switch (mode) {
    case 2:
        // Unlike audioRouting, stereo with coordination on maps to the coordination routing here
        // without checking the operation mode.
        return coordination ? RoutingCoordination : RoutingStereo;
    case 1:
        return coordination ? RoutingCoordination : RoutingDualMono;
    case 0:
        return coordination ? RoutingMonoCoordination : RoutingMono;
    default:
        // Channel modes outside 0 to 2 fall back to the configured routing rather than to mono.
        return audioRouting();
    }
}

bool TComDevice::isDoubleCodecRouting() const
{
    // Both this check and hasCoordinationLine use the configured routing, not the one for the
    // active call.
    const int routing = audioRouting();
    return routing == RoutingDouble || routing == RoutingDoubleStereo;
}

bool TComDevice::hasCoordinationLine() const
{
    const int routing = audioRouting();
    return routing == RoutingMonoCoordination || routing == RoutingCoordination;
}

// --- Coding events -----------------------------------------------------------------------------

void TComDevice::handleDefaultCodec(const ksm::CMsg &msg)
{
    // Event values update the model through the setters with send false, so nothing is written
    // back to the device and states are emitted only on change or when first known.
    const std::string &operation = msg.value(kKeyOperationMode);
    if (operation == kStandard)
        setOperationMode(0, false);
    else if (operation == kExtended)
        setOperationMode(1, false);

    const std::string &codecMode = msg.value(kKeyCodecMode);
    if (codecMode == kCmodeNormal) {
        // The double-stream mode is taken from the event only when it describes the IP transport.
        if (msg.value(kKeyType) == kTypeIp) {
            const std::string &dstream = msg.value(kKeyDstreamMode);
            if (dstream == kDisabled)
                setDstreamMode(0);
            else if (dstream == kEnabled)
                setDstreamMode(1);
        }
        const std::string &coordination = msg.value(kKeyCoordMode);
        if (coordination == kDisabled)
            setCoordinationMode(0, false);
        else if (coordination == kEnabled)
            setCoordinationMode(1, false);
        setCodecMode(0, false);
        const std::string &codec = msg.value(kKeyCodec);
        if (!codec.empty())
            setCodec(1, codec, false);
    } else if (codecMode == kCmodeDouble) {
        // Double codec mode forces double stream and coordination off before the mode and the two
        // codings are stored.
        setDstreamMode(0);
        setCoordinationMode(0, false);
        setCodecMode(1, false);
        const std::string &codec1 = msg.value(kKeyDcodec1);
        const std::string &codec2 = msg.value(kKeyDcodec2);
        // An empty codec value leaves the stored coder unchanged.
        if (!codec1.empty())
            setCodec(1, codec1, false);
        if (!codec2.empty())
            setCodec(2, codec2, false);
    }
}

void TComDevice::handleCodecChange(const ksm::CMsg &msg)
{
    // Only IP events are used, since the double-stream mode belongs to the IP transport.
    if (msg.value(kKeyType) != kTypeIp)
        return;
    const std::string &codecMode = msg.value(kKeyCodecMode);
    if (codecMode == kCmodeNormal) {
        const std::string &dstream = msg.value(kKeyDstreamMode);
        if (dstream == kEnabled)
            setDstreamMode(1);
        else if (dstream == kDisabled)
            setDstreamMode(0);
    } else if (codecMode == kCmodeDouble) {
        setDstreamMode(0);
    }
}

// --- Coding choices ----------------------------------------------------------------------------

bool TComDevice::listCapability(ksm::CMsg &msg,
                                const std::string &listName,
                                int family,
                                std::vector<std::string> &items)
{
    // Ethernet, mobile and Wi-Fi all ask for the IP capabilities, and ISDN for its own. Any other
    // family leaves the network parameter unset.
    if (family == EthernetFamily || family == MobileFamily || family == WifiFamily)
        msg.setParam(kKeyNetwork, kTypeIp);
    else if (family == IsdnFamily)
        msg.setParam(kKeyNetwork, kTypeIsdn);
    msg.addList(listName);
    return m_request.list(msg, items, kTimeoutMs);
}

namespace {

ksm::CMsg capabilityMessage(int codecMode)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    // Codec mode 1 asks for the double-codec choices, and any other value for the single-codec
    // ones.
    msg.setParam(kKeyCodecMode, codecMode == 1 ? "double_codec" : "single_codec");
    return msg;
}

} // namespace

bool TComDevice::listAlgorithms(int codecMode, std::vector<int> &out, int family)
{
    out.clear();
    ksm::CMsg msg = capabilityMessage(codecMode);
    std::vector<std::string> items;
    if (!listCapability(msg, kKeyAlg, family, items))
        return false;
    for (const std::string &item : items)
        out.push_back(codecFromString(item));
    return true;
}

bool TComDevice::listChannelModes(
    int codecMode, int algorithm, int coder, std::vector<int> &out, int family)
{
    out.clear();
    ksm::CMsg msg = capabilityMessage(codecMode);
    msg.setParam(kKeyAlg, codecToString(algorithm));
    // The coder is named only in extended operation mode with double codec, where the two coders
    // can offer different channel modes.
    if (isExtendedMode() && codecMode == 1)
        msg.setParam(kKeyDcodec, coder == 2 ? kKeyDcodec2 : kKeyDcodec1);
    std::vector<std::string> items;
    if (!listCapability(msg, kKeyMode, family, items))
        return false;
    for (const std::string &item : items)
        out.push_back(channelModeFromString(item));
    return true;
}

bool TComDevice::listSampleRates(
    int codecMode, int algorithm, int channelMode, std::vector<int> &out, int family)
{
    out.clear();
    ksm::CMsg msg = capabilityMessage(codecMode);
    msg.setParam(kKeyAlg, codecToString(algorithm));
    msg.setParam(kKeyMode, channelModeToString(channelMode));
    std::vector<std::string> items;
    if (!listCapability(msg, kKeySamplerate, family, items))
        return false;
    for (const std::string &item : items)
        out.push_back(stringToInt(item));
    return true;
}

bool TComDevice::listBitRates(int codecMode,
                              int algorithm,
                              int channelMode,
                              int sampleRate,
                              std::vector<int> &out,
                              int family)
{
    out.clear();
    ksm::CMsg msg = capabilityMessage(codecMode);
    msg.setParam(kKeyAlg, codecToString(algorithm));
    msg.setParam(kKeyMode, channelModeToString(channelMode));
    msg.setParam(kKeySamplerate, longToString(sampleRate));
    std::vector<std::string> items;
    if (!listCapability(msg, kKeyBitrate, family, items))
        return false;
    for (const std::string &item : items)
        out.push_back(stringToInt(item));
    return true;
}

// --- Coding options ----------------------------------------------------------------------------

bool TComDevice::readRelay(bool &active)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    msg.addGet(kKeyRelay);
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // Fewer than one returned value counts as a failure.
    if (m_request.getParams(msg, values, failed, kTimeoutMs) < 1)
        return false;
    const auto found = values.find(kKeyRelay);
    // Only the exact words on and off are accepted, and active is left untouched otherwise.
    if (found == values.end() || (found->second != kOn && found->second != kOff))
        return false;
    active = found->second == kOn;
    return true;
}

bool TComDevice::setRelay(bool on)
{
    return writeAll(kTargetAudio, {{kKeyRelay, on ? kOn : kOff}});
}

bool TComDevice::readAutoBitRate(AutoBitRate &out)
{
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    for (const AutoBitRateKey key : {AbrCalls, AbrProfile, AbrMinBitRate, AbrMaxBitRate})
        msg.addGet(autoBitRateKey(key));
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    const int read = m_request.getParams(msg, values, failed, kTimeoutMs);
    // The result is reset before filling, so a key missing from the reply keeps its default. Only
    // keys that came back are added to sent, which lets callers tell a reported value from a
    // default one.
    out = AutoBitRate();
    const auto value = [&values, &out](AutoBitRateKey key) -> const std::string * {
        const auto found = values.find(autoBitRateKey(key));
        if (found == values.end())
            return nullptr;
        out.sent.insert(key);
        return &found->second;
    };
    if (const std::string *calls = value(AbrCalls))
        out.calls = *calls;
    if (const std::string *profile = value(AbrProfile))
        out.profile = *profile;
    if (const std::string *minimum = value(AbrMinBitRate))
        out.minBitRate = stringToInt(*minimum);
    if (const std::string *maximum = value(AbrMaxBitRate))
        out.maxBitRate = stringToInt(*maximum);
    // Partial replies still succeed. Only a negative count from getParams makes the read fail.
    return read >= 0;
}

bool TComDevice::listAutoBitRates(AutoBitRateKey key, std::vector<int> &out)
{
    out.clear();
    // Only the minimum and maximum bit rates have a choice list on the device. The calls and
    // profile keys return false with an empty list.
    if (key != AbrMinBitRate && key != AbrMaxBitRate)
        return false;
    ksm::CMsg msg(ksm::CMsg::Param);
    msg.setParam(kKeyTarget, kTargetAudio);
    msg.addList(autoBitRateKey(key));
    std::vector<std::string> items;
    if (!m_request.list(msg, items, kTimeoutMs))
        return false;
    for (const std::string &item : items)
        out.push_back(stringToInt(item));
    return true;
}

bool TComDevice::writeAutoBitRate(AutoBitRateKey key, const std::string &value)
{
    // The value is passed through as given, so a bit rate must already be in its string form.
    return writeAll(kTargetAudio, {{autoBitRateKey(key), value}});
}
