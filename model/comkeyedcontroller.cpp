/*
 * Carries out the key-table work of the keyed controller: each setter, received value and bulk
 * write looks up its row in the subclass's keyTable() and acts by that row's kind and flags.
 * Setters go through storeField(), which writes through writeKey() before it stores. Received
 * texts go through applyRow(), either directly, through applyReceived(), or through applyNews(),
 * and always store with send off. m_known is filled by both paths, pared by clearKnown() and
 * forgetUnanswered(), and read by writes() to choose what a bulk write sends. Held keys and their
 * queued news stay in m_held and m_heldNews until releaseHeld().
 */
#include "model/comkeyedcontroller.h"

#include "link/ccom.h"
#include "link/valueconversions.h"
#include "model/keytable.h"

#include <type_traits>

TComKeyedController::TComKeyedController(ksm::CCom *com, int type)
    : TComController(com, type)
{}

TComKeyedController::~TComKeyedController() = default;

const KeyTable &TComKeyedController::keyTable() const
{
    // Built once and shared; lookups in it find nothing, so store() on a controller without a
    // table returns false and applyValues() skips every key.
    static const KeyTable none({});
    return none;
}

void TComKeyedController::rowChanged(const KeyRow &) {}

const KeyRow *TComKeyedController::rowOfField(const void *field)
{
    return keyTable().rowOf(*this, field);
}

void TComKeyedController::noteChange(const KeyRow &row)
{
    markKnown(*row.key);
    rowChanged(row);
}

template<typename T>
bool TComKeyedController::storeField(T &field, const T &value, bool send)
{
    // The row is found by the field's address, so only a member the table names can be stored; a
    // copy of the field elsewhere has no row.
    const KeyRow *row = rowOfField(&field);
    if (!row)
        return false;
    // An equal value still marks the key known: a read that confirms a field already at its
    // default, say "off" for a false flag, makes the key count for knownWrites().
    if (value == field) {
        markKnown(*row->key);
        return true;
    }
    // Only int fields are checked against a minimum; with a row minimum of 0, storing -1 changes
    // neither the field nor the known set and still reports success.
    if constexpr (std::is_same_v<T, int>) {
        if (value < row->minimum)
            return true;
    }
    // Writing before storing keeps the field at the unit's value when writeKey() fails; when
    // sendable() declines, the value is stored and marked known without any write.
    if (send && row->sendable(*this, value)) {
        if (!writeKey(*row->key, row->wire(value)))
            return false;
        // The accepted write is noted; resetKeys() forgets these notes through forgetTaken().
        noteTaken(*row->key);
    }
    field = value;
    noteChange(*row);
    return true;
}

bool TComKeyedController::store(bool &field, bool value, bool send)
{
    return storeField(field, value, send);
}

bool TComKeyedController::store(int &field, int value, bool send)
{
    return storeField(field, value, send);
}

bool TComKeyedController::store(std::string &field, const std::string &value, bool send)
{
    return storeField(field, value, send);
}

bool TComKeyedController::applyRow(const KeyRow &row, const std::string &text)
{
    // With emptyKept an empty text leaves the field and the key's known state as they were.
    if (row.emptyKept && text.empty())
        return true;
    // An applier replaces the kind's rule; the kind switch below is not reached for such a row.
    if (row.applier) {
        // What an applier took came from the unit as much as a stored field.
        const bool applied = row.applier(*this, text);
        if (applied)
            markKnown(*row.key);
        return applied;
    }
    switch (row.kind) {
    case KeyRow::Flag:
        store(row.flagField(*this), text == row.onWord, false);
        break;
    case KeyRow::Number:
        // An empty number text stores the row's emptyValue rather than whatever stringToInt()
        // makes of "".
        store(row.numberField(*this), text.empty() ? row.emptyValue : stringToInt(text), false);
        break;
    case KeyRow::Word:
        store(row.numberField(*this), row.fromWire(text), false);
        break;
    case KeyRow::Text:
        store(row.textField(*this), row.latin1 ? utf8ToLatin1(text) : text, false);
        break;
    // Record and Applied rows without an applier store nothing here, yet count as applied.
    case KeyRow::Record:
    case KeyRow::Applied:
        break;
    }
    return true;
}

bool TComKeyedController::applyNews(const KeyRow &row, const std::string &text)
{
    if (!isHeld(*row.key))
        return applyRow(row, text);
    // Queued in arrival order, so releaseHeld() replays a key's later news after its earlier news.
    m_heldNews.emplace_back(&row, text);
    return true;
}

void TComKeyedController::holdKey(const std::string &key)
{
    // A key without a row is never held, so isHeld() stays false for it.
    if (keyTable().find(key))
        m_held.insert(key);
}

void TComKeyedController::releaseHeld(bool unitKept)
{
    // Holds are cleared and the queue swapped out before any replay, so the replayed applyRow()
    // calls run with no holds in place, and the queue ends up empty even when the news is dropped.
    m_held.clear();
    std::vector<std::pair<const KeyRow *, std::string>> news;
    news.swap(m_heldNews);
    if (!unitKept)
        return;
    for (const auto &[row, text] : news)
        applyRow(*row, text);
}

bool TComKeyedController::applyField(const void *field, const std::string &text)
{
    const KeyRow *row = rowOfField(field);
    return row && applyReceived(*row, text);
}

bool TComKeyedController::applyReceived(const KeyRow &row, const std::string &text)
{
    return applyRow(row, text);
}

bool TComKeyedController::applyValues(const std::map<std::string, std::string> &values)
{
    bool applied = true;
    for (const auto &[key, value] : values) {
        if (const KeyRow *row = keyTable().find(key))
            applied = applyReceived(*row, value) && applied;
    }
    return applied;
}

void TComKeyedController::clearKnown()
{
    // A key stays known only if its row is both resetKept and reported; a key without a row is
    // dropped.
    for (auto it = m_known.begin(); it != m_known.end();) {
        const KeyRow *row = keyTable().find(*it);
        if (row && row->resetKept && row->reported)
            ++it;
        else
            it = m_known.erase(it);
    }
}

void TComKeyedController::forgetUnanswered(const std::vector<std::string> &asked,
                                           const std::map<std::string, std::string> &values)
{
    // Only asked keys are considered; values the unit sent without being asked do not affect
    // m_known.
    for (const std::string &key : asked) {
        if (values.count(key) == 0)
            m_known.erase(key);
    }
}

std::map<std::string, std::string> TComKeyedController::writes(const std::vector<std::string> &keys,
                                                               bool onlyKnown)
{
    std::map<std::string, std::string> params;
    for (const std::string &key : keys) {
        const KeyRow *row = keyTable().find(key);
        // currentWire() gives the field's present value in its wire form.
        if (row && row->writable(*this) && (!onlyKnown || isKnown(key)))
            params[key] = row->currentWire(*this);
    }
    return params;
}

std::map<std::string, std::string>
TComKeyedController::knownWrites(const std::vector<std::string> &keys)
{
    return writes(keys, true);
}

std::map<std::string, std::string>
TComKeyedController::currentWrites(const std::vector<std::string> &keys)
{
    return writes(keys, false);
}

void TComKeyedController::resetKeys()
{
    // m_known is left untouched here; the subclass's reset() has to call clearKnown() as well.
    forgetTaken();
    for (const KeyRow &row : keyTable().rows()) {
        if (!row.resetKept)
            row.resetIn(*this);
    }
}
