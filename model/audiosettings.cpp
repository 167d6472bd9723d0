/*
 * Keeps the unit's audio parameters as typed fields and moves them between the unit and the
 * program. Reads run from readAll() or readMissing() through read() and readParams() to
 * applyParams(), which looks up each returned key in a static key-to-setter map and calls that
 * parameter's from-text setter; those call the typed setters with send false, which store the
 * value, mark it known and signal. Writes run from a typed setter with send through writeValue()
 * to sendParam() or sendTextParam(). The m_known bitset, changed only through setKnown(), decides
 * through isMissing() which writes are refused. The key table in paramKey() and the setter table
 * in applyParams() must both follow the CtlrParam order.
 */
#include "model/audiosettings.h"

#include "link/cmsg.h"
#include "link/comclient.h"
#include "link/protocolkeys.h"
#include "link/sharedobjects.h"
#include "link/valueconversions.h"
#include "model/firmwareversion.h"
#include "model/modelkeys.h"
#include "model/writereport.h"

#include <algorithm>
#include <array>

namespace {

// Words the unit uses on the wire. Switches are written "on"/"off", and only an exact match of
// these counts when reading.
const char *const kOn = "on";
const char *const kOff = "off";
// Phantom power is switched on with this word rather than kOn, so "on" read for a power key gives
// false.
const char *const kPhantomOn = "48V";
const char *const kSourceDigital = "digital";
const char *const kSourceAnalog = "analog";
// auxiliary_board counts as present only for this exact text.
const char *const kAuxiliaryBoardPresent = "yes";

// An empty text gives the parameter's own default. Any other text goes to stringToInt(), so "abc"
// gives 0 and not the default: with a default of 16, "" gives 16 and "x" gives 0.
int intFromText(const std::string &text, int emptyValue)
{
    return text.empty() ? emptyValue : stringToInt(text);
}

// Case-sensitive exact match: "ON", "1" and "" all give false.
bool switchFromText(const std::string &text)
{
    return text == kOn;
}

bool powerFromText(const std::string &text)
{
    return !text.empty() && text == kPhantomOn;
}

} // namespace

// m_clock runs from construction, so the now and answered times in readMissing() and the stamps
// kept in m_leftOutAt are all on one clock.
TAudioSettings::TAudioSettings(ksm::CCom *com)
    : TComController(com, GeneralController)
{
    m_clock.start();
}

TAudioSettings::~TAudioSettings() = default;

// The array index is the CtlrParam number, for example 23 gives kAudioKeyWaveFile. Reordering the
// array or the enum changes which key every parameter reads and writes.
const std::string &TAudioSettings::paramKey(int param)
{
    // Built on first use: the key constants live in another translation unit.
    static const std::array<const std::string *, 35> keys = {
        &kAudioKeyInput1Gain,       &kAudioKeyInput1Power,     &kAudioKeyInput1Limiter,
        &kAudioKeyInput2Gain,       &kAudioKeyInput2Power,     &kAudioKeyInput2Limiter,
        &kAudioKeyInput2Pair,       &kAudioKeyInput3Gain,      &kAudioKeyInput3Power,
        &kAudioKeyInput3Level,      &kAudioKeyInput3Limiter,   &kAudioKeyInput3Filter,
        &kAudioKeyInput3Pad,        &kAudioKeyInput4Gain,      &kAudioKeyInput4Level,
        &kAudioKeyInput4Limiter,    &kAudioKeyInput4Filter,    &kAudioKeyInput4Pad,
        &kAudioKeyInput4Pair,       &kAudioKeyLineOutputLevel, &kAudioKeyLineOutput2Level,
        &kAudioKeyLimiterThreshold, &kAudioKeyInputSource,     &kAudioKeyWaveFile,
        &kAudioKeyWaveScut,         &kAudioKeyDrcState,        &kAudioKeyDrcLimThreshold,
        &kAudioKeyDrcThresholdCmp,  &kAudioKeyDrcRatioCmp,     &kAudioKeyDrcAttack,
        &kAudioKeyAuxPair,          &kAudioKeyAesPair,         &kAudioKeyRavInPair,
        &kAudioKeyRavOuPair,        &kAudioKeyLinePair,
    };
    // A static empty string, so the returned reference stays valid after the call.
    static const std::string none;
    // Covers the -1 from paramOfKey() of an unknown key as well as numbers of 35 and above.
    if (param < 0 || param >= int(keys.size()))
        return none;
    return *keys[std::size_t(param)];
}

int TAudioSettings::paramOfKey(const std::string &key)
{
    // A linear search over all 35 keys, returning the first number whose key matches.
    for (int param = 0; param < int(kParamCount); ++param) {
        if (paramKey(param) == key)
            return param;
    }
    return -1;
}

bool TAudioSettings::isKnown(int param) const
{
    // The range check comes before std::bitset::test(), which throws std::out_of_range for a
    // position of 35 or more.
    return param >= 0 && param < int(kParamCount) && m_known.test(std::size_t(param));
}

bool TAudioSettings::isMissing(int param) const
{
    // Unread from the start: before the first read, while it runs, when it failed or was never
    // made, the start values are not the unit's.
    if (param < 0 || param >= int(kParamCount))
        return false;
    // The range check above keeps the cast inside the enum. A key the firmware lacks is gated
    // closed, so it is never missing even though it is never known.
    return !isKnown(param) && gateOpen(CtlrParam(param));
}

// Precondition: param lies within 0 to 34, or test() throws. The signal fires only on a real
// change, so reading an already known parameter again emits nothing.
void TAudioSettings::setKnown(CtlrParam param, bool known)
{
    if (m_known.test(std::size_t(param)) == known)
        return;
    m_known.set(std::size_t(param), known);
    Q_EMIT paramKnownChanged(param);
}

// Returns the missing state after the read, not before it: the read's answers go through the
// from-text setters and mark parameters known.
bool TAudioSettings::readMissing(const std::vector<CtlrParam> &params)
{
    // Evaluated again at each return point, because the read in between changes m_known.
    const auto noneMissing = [this, &params] {
        return std::none_of(
            params.begin(), params.end(), [this](CtlrParam param) { return isMissing(param); });
    };
    // Without a start nothing of a read would be known: the next start reads everything.
    if (state() != StateReady)
        return noneMissing();
    // Collected as keys, not parameters, so a parameter listed twice is asked for once.
    std::vector<std::string> keys;
    // Taken before the read. The read below blocks in the client's event loop, so the stamps are
    // taken afresh afterwards.
    const qint64 now = m_clock.elapsed();
    for (const CtlrParam param : params) {
        const std::string &key = paramKey(param);
        if (!isMissing(param) || std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        const auto leftOut = m_leftOutAt.find(key);
        // Example: a key left out at 12000 ms is skipped at 15000 ms (3000 < 5000) and asked for
        // again at 17000 ms.
        if (leftOut != m_leftOutAt.end() && now - leftOut->second < kRereadIntervalMs)
            continue;
        keys.push_back(key);
    }
    // Nothing to ask for: no request is made, and the answer reflects only the current state.
    if (keys.empty())
        return noneMissing();
    read(keys);
    // A read the busy client never sent holds nothing back: it is asked again the next time.
    if (m_request.lastCallResult() != -1) {
        const qint64 answered = m_clock.elapsed();
        for (const std::string &key : keys) {
            if (isMissing(paramOfKey(key)))
                m_leftOutAt[key] = answered;
        }
    }
    return noneMissing();
}

// The cases follow the nesting in readAll(). A parameter added to a gate here needs its key added
// at the same level there, or it is missing on that firmware and never read by a start.
bool TAudioSettings::gateOpen(CtlrParam param)
{
    switch (param) {
    case LineOutput2Level:
    case InputSource:
    case WaveFile:
        // Three keys from 1.7; the 24 parameters in the default branch are open on every firmware.
        return firmwareAtLeast(kFirmware1_7);
    case WaveScut:
        return firmwareAtLeast(kFirmware1_10);
    case Input2Pair:
    case Input4Pair:
    case AuxPair:
    case AesPair:
    case RavInPair:
    case RavOuPair:
    case LinePair:
        return firmwareAtLeast(kFirmware2_0);
    default:
        return true;
    }
}

// Returns whether the caller may store the value. A closed gate returns true without any request,
// so the value is kept only in the program.
bool TAudioSettings::writeValue(CtlrParam param, const std::string &text, Wire wire, int number)
{
    if (!gateOpen(param))
        return true; // older firmware does not know the key: keep the value locally
    const std::string &key = paramKey(param);
    // Created before the send, so its report covers the request this call makes.
    const WriteWatch watch;
    // Only Wire::Decimal uses number, written out by longToString(). Every other wire sends text
    // as the caller built it, and its number argument is unused.
    const bool taken = wire == Wire::Decimal ? sendParam(key, number) : sendTextParam(key, text);
    // No answer in time and no read-back: the unit may hold the old value or the new one.
    if (!taken && watch.report().unknown.count(key) != 0)
        setKnown(param, false);
    return taken;
}

// The missing check comes before the equality check. While a parameter is missing, a write is
// refused even when the value equals the current one.
bool TAudioSettings::setIntValue(int &field, int value, bool send, CtlrParam param, Wire wire)
{
    // Never written over a value nobody has read, the unchanged one included: the unit may hold
    // anything there. What comes from the unit marks the parameter known.
    if (send && isMissing(param))
        return false;
    // With send false, an equal value is a read confirming the start value. Example: a start read
    // gives "16" for the line output level while the field holds the default 16, so
    // paramKnownChanged fires but controllerParamChanged does not.
    if (value == field) {
        if (!send)
            setKnown(param, true);
        return true;
    }
    if (send) {
        std::string text;
        // Any value other than SourceDigital is written as "analog": a value of 5 sends "analog"
        // and stores 5.
        if (wire == Wire::Source)
            text = value == SourceDigital ? kSourceDigital : kSourceAnalog;
        // On a refused write the field and the signal are skipped, but writeValue() may already
        // have marked the parameter unknown.
        if (!writeValue(param, text, wire, value))
            return false;
    }
    field = value;
    // Marked known before the signal, so a slot handling controllerParamChanged already sees
    // isKnown() true.
    setKnown(param, true);
    Q_EMIT controllerParamChanged(this, param);
    return true;
}

bool TAudioSettings::setBoolValue(bool &field, bool value, bool send, CtlrParam param, Wire wire)
{
    if (send && isMissing(param))
        return false;
    if (value == field) {
        if (!send)
            setKnown(param, true);
        return true;
    }
    if (send) {
        // true with Wire::Power sends "48V", true with any other wire sends "on", and false always
        // sends "off".
        const char *word = value ? (wire == Wire::Power ? kPhantomOn : kOn) : kOff;
        // Passing 0 as the number is harmless here: only Wire::Decimal reads it, and switches
        // never use that wire.
        if (!writeValue(param, word, wire, 0))
            return false;
    }
    field = value;
    setKnown(param, true);
    Q_EMIT controllerParamChanged(this, param);
    return true;
}

// Typed setters.

bool TAudioSettings::setInput1Gain(int value, bool send)
{
    return setIntValue(m_input1Gain, value, send, Input1Gain);
}

bool TAudioSettings::setInput1Power(bool value, bool send)
{
    return setBoolValue(m_input1Power, value, send, Input1Power, Wire::Power);
}

bool TAudioSettings::setInput1Limiter(bool value, bool send)
{
    return setBoolValue(m_input1Limiter, value, send, Input1Limiter);
}

bool TAudioSettings::setInput2Gain(int value, bool send)
{
    return setIntValue(m_input2Gain, value, send, Input2Gain);
}

bool TAudioSettings::setInput2Power(bool value, bool send)
{
    return setBoolValue(m_input2Power, value, send, Input2Power, Wire::Power);
}

bool TAudioSettings::setInput2Limiter(bool value, bool send)
{
    return setBoolValue(m_input2Limiter, value, send, Input2Limiter);
}

bool TAudioSettings::setInput2Pair(bool value, bool send)
{
    return setBoolValue(m_input2Pair, value, send, Input2Pair);
}

bool TAudioSettings::setInput3Gain(int value, bool send)
{
    return setIntValue(m_input3Gain, value, send, Input3Gain);
}

bool TAudioSettings::setInput3Power(bool value, bool send)
{
    return setBoolValue(m_input3Power, value, send, Input3Power, Wire::Power);
}

bool TAudioSettings::setInput3Level(int value, bool send)
{
    return setIntValue(m_input3Level, value, send, Input3Level);
}

bool TAudioSettings::setInput3Limiter(bool value, bool send)
{
    return setBoolValue(m_input3Limiter, value, send, Input3Limiter);
}

bool TAudioSettings::setInput3Filter(bool value, bool send)
{
    return setBoolValue(m_input3Filter, value, send, Input3Filter);
}

bool TAudioSettings::setInput3Pad(bool value, bool send)
{
    return setBoolValue(m_input3Pad, value, send, Input3Pad);
}

bool TAudioSettings::setInput4Gain(int value, bool send)
{
    return setIntValue(m_input4Gain, value, send, Input4Gain);
}

bool TAudioSettings::setInput4Level(int value, bool send)
{
    return setIntValue(m_input4Level, value, send, Input4Level);
}

bool TAudioSettings::setInput4Limiter(bool value, bool send)
{
    return setBoolValue(m_input4Limiter, value, send, Input4Limiter);
}

bool TAudioSettings::setInput4Filter(bool value, bool send)
{
    return setBoolValue(m_input4Filter, value, send, Input4Filter);
}

bool TAudioSettings::setInput4Pad(bool value, bool send)
{
    return setBoolValue(m_input4Pad, value, send, Input4Pad);
}

bool TAudioSettings::setInput4Pair(bool value, bool send)
{
    return setBoolValue(m_input4Pair, value, send, Input4Pair);
}

bool TAudioSettings::setLineOutputLevel(int value, bool send)
{
    return setIntValue(m_lineOutputLevel, value, send, LineOutputLevel);
}

bool TAudioSettings::setLineOutput2Level(int value, bool send)
{
    return setIntValue(m_lineOutput2Level, value, send, LineOutput2Level);
}

bool TAudioSettings::setLimiterThreshold(int value, bool send)
{
    return setIntValue(m_limiterThreshold, value, send, LimiterThreshold);
}

bool TAudioSettings::setInputSource(int value, bool send)
{
    return setIntValue(m_inputSource, value, send, InputSource, Wire::Source);
}

bool TAudioSettings::setWaveFile(const std::string &value, bool send)
{
    if (send && isMissing(WaveFile))
        return false;
    if (value == m_waveFile) {
        if (!send)
            setKnown(WaveFile, true);
        return true;
    }
    // Wire::Text sends the name exactly as given, with no conversion.
    if (send && !writeValue(WaveFile, value, Wire::Text, 0))
        return false;
    m_waveFile = value;
    setKnown(WaveFile, true);
    Q_EMIT controllerParamChanged(this, WaveFile);
    return true;
}

bool TAudioSettings::setWaveScut(bool value, bool send)
{
    return setBoolValue(m_waveScut, value, send, WaveScut);
}

bool TAudioSettings::setDrcState(bool value, bool send)
{
    return setBoolValue(m_drcState, value, send, DrcState);
}

bool TAudioSettings::setDrcLimThreshold(int value, bool send)
{
    return setIntValue(m_drcLimThreshold, value, send, DrcLimThreshold);
}

bool TAudioSettings::setDrcThresholdCmp(int value, bool send)
{
    return setIntValue(m_drcThresholdCmp, value, send, DrcThresholdCmp);
}

bool TAudioSettings::setDrcRatioCmp(float value, bool send)
{
    if (send && isMissing(DrcRatioCmp))
        return false;
    // Exact comparison on purpose: any other value is a change the device should see.
    if (value == m_drcRatioCmp) {
        if (!send)
            setKnown(DrcRatioCmp, true);
        return true;
    }
    // floatToString() uses six significant digits, so 2.0F goes out as "2" and 2.5F as "2.5".
    if (send && !writeValue(DrcRatioCmp, floatToString(value), Wire::Ratio, 0))
        return false;
    m_drcRatioCmp = value;
    setKnown(DrcRatioCmp, true);
    Q_EMIT controllerParamChanged(this, DrcRatioCmp);
    return true;
}

bool TAudioSettings::setDrcAttack(int value, bool send)
{
    return setIntValue(m_drcAttack, value, send, DrcAttack);
}

bool TAudioSettings::setAuxPair(bool value, bool send)
{
    return setBoolValue(m_auxPair, value, send, AuxPair);
}

bool TAudioSettings::setAesPair(bool value, bool send)
{
    return setBoolValue(m_aesPair, value, send, AesPair);
}

bool TAudioSettings::setRavInPair(bool value, bool send)
{
    return setBoolValue(m_ravInPair, value, send, RavInPair);
}

bool TAudioSettings::setRavOuPair(bool value, bool send)
{
    return setBoolValue(m_ravOuPair, value, send, RavOuPair);
}

bool TAudioSettings::setLinePair(bool value, bool send)
{
    return setBoolValue(m_linePair, value, send, LinePair);
}

// Unlike the other setters, this one has no missing check, no known state, no firmware gate and no
// signal. It compares and stores only.
bool TAudioSettings::setAudioProfile(const std::string &value, bool send)
{
    if (value == m_audioProfile)
        return true;
    // Sent with sendTextParam() directly, bypassing writeValue(), so a lost answer does not mark
    // anything unknown.
    if (send && !sendTextParam(kAudioKeyAudioProfile, value))
        return false;
    m_audioProfile = value;
    return true;
}

// From-text forms.

bool TAudioSettings::setInput1Gain(const std::string &text)
{
    // The typed setter's result is dropped. With send false it returns true on every path, since
    // the missing check and the write both need send.
    setInput1Gain(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput1Power(const std::string &text)
{
    setInput1Power(powerFromText(text), false);
    return true;
}

bool TAudioSettings::setInput1Limiter(const std::string &text)
{
    setInput1Limiter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput2Gain(const std::string &text)
{
    setInput2Gain(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput2Power(const std::string &text)
{
    setInput2Power(powerFromText(text), false);
    return true;
}

bool TAudioSettings::setInput2Limiter(const std::string &text)
{
    setInput2Limiter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput2Pair(const std::string &text)
{
    setInput2Pair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput3Gain(const std::string &text)
{
    setInput3Gain(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput3Power(const std::string &text)
{
    setInput3Power(powerFromText(text), false);
    return true;
}

bool TAudioSettings::setInput3Level(const std::string &text)
{
    setInput3Level(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput3Limiter(const std::string &text)
{
    setInput3Limiter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput3Filter(const std::string &text)
{
    setInput3Filter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput3Pad(const std::string &text)
{
    setInput3Pad(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput4Gain(const std::string &text)
{
    setInput4Gain(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput4Level(const std::string &text)
{
    setInput4Level(intFromText(text, 0), false);
    return true;
}

bool TAudioSettings::setInput4Limiter(const std::string &text)
{
    setInput4Limiter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput4Filter(const std::string &text)
{
    setInput4Filter(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput4Pad(const std::string &text)
{
    setInput4Pad(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setInput4Pair(const std::string &text)
{
    setInput4Pair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setLineOutputLevel(const std::string &text)
{
    // 16 matches the member initialiser and reset(), so an empty answer leaves a reset value
    // unchanged.
    setLineOutputLevel(intFromText(text, 16), false);
    return true;
}

bool TAudioSettings::setLineOutput2Level(const std::string &text)
{
    setLineOutput2Level(intFromText(text, 16), false);
    return true;
}

bool TAudioSettings::setLimiterThreshold(const std::string &text)
{
    // -9 is this key's default in the initialiser and reset().
    setLimiterThreshold(intFromText(text, -9), false);
    return true;
}

bool TAudioSettings::setInputSource(const std::string &text)
{
    // Anything but exactly "digital", the empty text included, gives SourceAnalog.
    setInputSource(text == kSourceDigital ? SourceDigital : SourceAnalog, false);
    return true;
}

bool TAudioSettings::setWaveFile(const std::string &text)
{
    setWaveFile(text, false);
    return true;
}

bool TAudioSettings::setWaveScut(const std::string &text)
{
    setWaveScut(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setDrcState(const std::string &text)
{
    setDrcState(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setDrcLimThreshold(const std::string &text)
{
    // -2 and, below, -3 are the compressor thresholds' defaults, as in reset().
    setDrcLimThreshold(intFromText(text, -2), false);
    return true;
}

bool TAudioSettings::setDrcThresholdCmp(const std::string &text)
{
    setDrcThresholdCmp(intFromText(text, -3), false);
    return true;
}

bool TAudioSettings::setDrcRatioCmp(const std::string &text)
{
    // Empty gives the default 2.0. Text that is no accepted number, such as "1e5" or "abc", gives
    // 0.0.
    setDrcRatioCmp(text.empty() ? 2.0F : stringToFloat(text), false);
    return true;
}

bool TAudioSettings::setDrcAttack(const std::string &text)
{
    // Only the exact texts count: " 1", "01" and "3" all give 0.
    setDrcAttack(text == "1" ? 1 : text == "2" ? 2 : 0, false);
    return true;
}

bool TAudioSettings::setAuxPair(const std::string &text)
{
    setAuxPair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setAesPair(const std::string &text)
{
    setAesPair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setRavInPair(const std::string &text)
{
    setRavInPair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setRavOuPair(const std::string &text)
{
    setRavOuPair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setLinePair(const std::string &text)
{
    setLinePair(switchFromText(text), false);
    return true;
}

bool TAudioSettings::setAudioProfile(const std::string &text)
{
    setAudioProfile(text, false);
    return true;
}

// Controller operations.

bool TAudioSettings::start(bool readNow)
{
    // startReading() runs the lambda as its read step. With readNow false, the lambda succeeds
    // without reading, and every parameter stays missing until a later read.
    if (!startReading([this, readNow] { return !readNow || readAll(); })) {
        // The session goes on without the audio settings (the window tries again): every one of
        // them is missing until a start reads them.
        if (!m_readFailed) {
            m_readFailed = true;
            Q_EMIT readFailed();
        }
        return false;
    }
    m_readFailed = false;
    // Subscribes only after a successful start, so no change report is applied over settings that
    // failed to read.
    m_request.subscribe(kEventAudioChangeset);
    return true;
}

void TAudioSettings::reset()
{
    // Unsubscribed first, so no change report arrives while the defaults are restored.
    m_request.unsubscribe(kEventAudioChangeset);
    // blockSignals() returns the earlier state, which is restored below so that a block set by the
    // caller survives.
    const bool wasBlocked = blockSignals(true);
    // Each setter below runs with send false, which also marks its parameter known.
    setAudioProfile(std::string(), false);
    setInput1Gain(0, false);
    setInput1Power(false, false);
    setInput1Limiter(false, false);
    setInput2Gain(0, false);
    setInput2Power(false, false);
    setInput2Limiter(false, false);
    setInput2Pair(false, false);
    setInput3Gain(0, false);
    setInput3Power(false, false);
    setInput3Level(0, false);
    setInput3Limiter(false, false);
    setInput3Filter(false, false);
    setInput3Pad(false, false);
    setInput4Gain(0, false);
    setInput4Level(0, false);
    setInput4Limiter(false, false);
    setInput4Filter(false, false);
    setInput4Pad(false, false);
    setInput4Pair(false, false);
    setLineOutputLevel(16, false);
    setLineOutput2Level(16, false);
    setLimiterThreshold(-9, false);
    setInputSource(SourceAnalog, false);
    setWaveFile(std::string(), false);
    setWaveScut(false, false);
    setAuxPair(false, false);
    setAesPair(false, false);
    setRavInPair(false, false);
    setRavOuPair(false, false);
    setLinePair(false, false);
    setDrcState(false, false);
    setDrcLimThreshold(-2, false);
    setDrcThresholdCmp(-3, false);
    setDrcRatioCmp(2.0F, false);
    setDrcAttack(0, false);
    // Must come after the setters: they mark every parameter known, and clearing before them would
    // leave everything known with default values.
    m_known.reset();
    m_readFailed = false;
    m_leftOutAt.clear();
    blockSignals(wasBlocked);
    // Called after the signals are unblocked, so its state change is announced.
    TComController::reset();
}

bool TAudioSettings::readAll()
{
    // 24 parameter keys plus auxiliary_board and audio_profile, which have no parameter number.
    std::vector<std::string> keys = {
        kAudioKeyAuxiliaryBoard, kAudioKeyAudioProfile,    kAudioKeyInput1Gain,
        kAudioKeyInput1Power,    kAudioKeyInput1Limiter,   kAudioKeyInput2Gain,
        kAudioKeyInput2Power,    kAudioKeyInput2Limiter,   kAudioKeyInput3Gain,
        kAudioKeyInput3Power,    kAudioKeyInput3Level,     kAudioKeyInput3Limiter,
        kAudioKeyInput3Filter,   kAudioKeyInput3Pad,       kAudioKeyInput4Gain,
        kAudioKeyInput4Level,    kAudioKeyInput4Limiter,   kAudioKeyInput4Filter,
        kAudioKeyInput4Pad,      kAudioKeyLineOutputLevel, kAudioKeyLimiterThreshold,
        kAudioKeyDrcState,       kAudioKeyDrcLimThreshold, kAudioKeyDrcThresholdCmp,
        kAudioKeyDrcRatioCmp,    kAudioKeyDrcAttack,
    };
    // Example: firmware 1.8 adds three keys, for 29; 1.10 adds one more, for 30; 2.0 adds seven,
    // for all 37.
    if (firmwareAtLeast(kFirmware1_7)) {
        keys.insert(keys.end(),
                    {kAudioKeyLineOutput2Level, kAudioKeyInputSource, kAudioKeyWaveFile});
        if (firmwareAtLeast(kFirmware1_10)) {
            keys.push_back(kAudioKeyWaveScut);
            if (firmwareAtLeast(kFirmware2_0)) {
                keys.insert(keys.end(),
                            {kAudioKeyInput2Pair,
                             kAudioKeyInput4Pair,
                             kAudioKeyAuxPair,
                             kAudioKeyAesPair,
                             kAudioKeyRavInPair,
                             kAudioKeyRavOuPair,
                             kAudioKeyLinePair});
            }
        }
    }
    return read(keys);
}

bool TAudioSettings::read(const std::vector<std::string> &keys)
{
    // An empty list sends no request and counts as a failed read.
    if (keys.empty())
        return false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> failed;
    // Both a failed request and an answer without values give false. The failed map is not used
    // further here.
    if (readParams(keys, values, failed) > 0 && !values.empty())
        return applyParams(values);
    return false;
}

void TAudioSettings::forgetUnanswered(const std::vector<std::string> &asked,
                                      const std::map<std::string, std::string> &values)
{
    // Neither an earlier read's value nor a start value is the unit's own.
    for (const std::string &key : asked) {
        // A key without a parameter number (paramOfKey() gives -1) is skipped.
        const int param = paramOfKey(key);
        // Marks unknown only a key that was asked for but did not come back. Keys that came back
        // are marked known by their setters.
        if (param >= 0 && values.count(key) == 0)
            setKnown(CtlrParam(param), false);
    }
}

bool TAudioSettings::write(const std::vector<std::string> &)
{
    return false;
}

bool TAudioSettings::applyInfo(const ksm::CMsg &msg)
{
    const std::string *infoType = msg.param(kKeyInfoType);
    // Only "audio_changeset" is consumed; any other info type returns false.
    if (infoType->empty() || *infoType != kEventAudioChangeset)
        return false;
    // The message counts as handled even when it carries no parameters.
    if (!msg.params().empty())
        applyParams(msg.params());
    return true;
}

bool TAudioSettings::sendParam(const std::string &key, int value)
{
    // Decimal text, for example -9 goes out as "-9".
    return sendTextParam(key, longToString(value));
}

bool TAudioSettings::sendTextParam(const std::string &key, const std::string &value)
{
    // One request per call, carrying a single key and value under the audio target.
    return writeTargetParams(kTargetAudio, {{key, value}});
}

int TAudioSettings::readParams(const std::vector<std::string> &keys,
                               std::map<std::string, std::string> &values,
                               std::map<std::string, std::string> &failed)
{
    return readTargetParams(kTargetAudio, keys, values, failed);
}

bool TAudioSettings::applyParams(const std::map<std::string, std::string> &values)
{
    using FromText = bool (TAudioSettings::*)(const std::string &);
    // The from-text setter of each parameter number.
    static const std::array<FromText, 35> setters = {
        &TAudioSettings::setInput1Gain,       &TAudioSettings::setInput1Power,
        &TAudioSettings::setInput1Limiter,    &TAudioSettings::setInput2Gain,
        &TAudioSettings::setInput2Power,      &TAudioSettings::setInput2Limiter,
        &TAudioSettings::setInput2Pair,       &TAudioSettings::setInput3Gain,
        &TAudioSettings::setInput3Power,      &TAudioSettings::setInput3Level,
        &TAudioSettings::setInput3Limiter,    &TAudioSettings::setInput3Filter,
        &TAudioSettings::setInput3Pad,        &TAudioSettings::setInput4Gain,
        &TAudioSettings::setInput4Level,      &TAudioSettings::setInput4Limiter,
        &TAudioSettings::setInput4Filter,     &TAudioSettings::setInput4Pad,
        &TAudioSettings::setInput4Pair,       &TAudioSettings::setLineOutputLevel,
        &TAudioSettings::setLineOutput2Level, &TAudioSettings::setLimiterThreshold,
        &TAudioSettings::setInputSource,      &TAudioSettings::setWaveFile,
        &TAudioSettings::setWaveScut,         &TAudioSettings::setDrcState,
        &TAudioSettings::setDrcLimThreshold,  &TAudioSettings::setDrcThresholdCmp,
        &TAudioSettings::setDrcRatioCmp,      &TAudioSettings::setDrcAttack,
        &TAudioSettings::setAuxPair,          &TAudioSettings::setAesPair,
        &TAudioSettings::setRavInPair,        &TAudioSettings::setRavOuPair,
        &TAudioSettings::setLinePair,
    };
    // Built once, on the first call. emplace() keeps the first setter when two numbers share a
    // key.
    static const std::map<std::string, FromText> byKey = [] {
        std::map<std::string, FromText> map;
        for (int param = 0; param < int(setters.size()); ++param)
            map.emplace(paramKey(param), setters[std::size_t(param)]);
        return map;
    }();

    // std::map visits keys in sorted order, so the setters run in key order, not in parameter
    // order.
    for (const auto &[key, text] : values) {
        // auxiliary_board and audio_profile are stored directly: no known state and no signal.
        if (key == kAudioKeyAuxiliaryBoard) {
            m_auxiliaryBoard = text == kAuxiliaryBoardPresent;
        } else if (key == kAudioKeyAudioProfile) {
            m_audioProfile = text;
        } else if (const auto it = byKey.find(key); it != byKey.end()) {
            (this->*(it->second))(text);
        }
    }
    return true;
}

// The SharedObject holds the instance; the lambda gives the protocol client it is built with.
TAudioSettings *audioSettings()
{
    static SharedObject<TAudioSettings> settings;
    return settings.instance([] { return comClient(); });
}
