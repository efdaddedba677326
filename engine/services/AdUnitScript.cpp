/*
 * Turns a JSON description of ad units into scripted answers and deals them out one at a time.
 * Read checks the whole description with the helpers above it, under rules that fix the accepted
 * words and the error format, and only then replaces the stored lists. NextLoad, NextShow and
 * NextScriptedShow go through Pick, which takes a unit's own list or the shared "*" one and steps
 * that unit forward. The lists, their positions and the default show are shared state, guarded by
 * mutex_ in each public method that touches them.
 */
#include "engine/services/AdUnitScript.h"

#include <algorithm>

#include "engine/core/JsonInput.h"
#include "engine/services/ScriptFields.h"
#include "engine/services/ServiceScript.h"

namespace engine {

namespace {

std::string Key(const std::string& where) { return "key '" + where + "'"; }

// Reads the array of a "fail" entry: a code, a message and, if the rules allow it, a detail. With
// numeric codes, 3 and "busy" give code 3, message "busy" and a null detail. `out` is written only
// after all checks pass.
bool ReadError(const nlohmann::json& fail, const std::string& where, const AdUnitScriptRules& rules,
               AdScriptError& out, std::string& fault) {
    const size_t most = rules.allowErrorDetail ? 3 : 2;
    if (!fail.is_array() || fail.size() < 2 || fail.size() > most) {
        fault = Key(where) + ": expected [code, message" + std::string(rules.allowErrorDetail ? "(, detail)" : "") +
                "], not " + json_input::Short(fail);
        return false;
    }
    int64_t number = 0;
    // True when the code is bad: under codeIsName it must be a non-empty string, otherwise a whole
    // number, which WholeNumber also puts into `number`.
    if (rules.codeIsName ? !(fail[0].is_string() && !fail[0].get<std::string>().empty())
                         : !json_input::WholeNumber(fail[0], number)) {
        fault = Key(where + "[0]") + ": expected " + (rules.codeIsName ? "an error name" : "a whole number") +
                ", not " + json_input::Short(fail[0]);
        return false;
    }
    if (!fail[1].is_string()) {
        fault = Key(where + "[1]") + ": expected a message text, not " + json_input::Short(fail[1]);
        return false;
    }
    out.code = rules.codeIsName ? fail[0] : nlohmann::json(number);
    out.message = fail[1].get<std::string>();
    out.detail = fail.size() > 2 ? fail[2] : nlohmann::json();
    return true;
}

// {"fail": [...]} as a list entry.
bool IsFailEntry(const nlohmann::json& e) { return e.is_object() && e.size() == 1 && e.contains("fail"); }

// Reads one load answer, either a fail entry or one of the fixed words; any other value sets
// `fault` to a message that lists what is accepted.
bool ReadLoad(const nlohmann::json& e, const std::string& where, const AdUnitScriptRules& rules, AdLoadOutcome& out,
              std::string& fault) {
    static const std::pair<const char*, AdLoadAnswer> kWords[] = {{"ok", AdLoadAnswer::Ok},
                                                                  {"no_fill", AdLoadAnswer::NoFill},
                                                                  {"timeout", AdLoadAnswer::Timeout},
                                                                  {"neither", AdLoadAnswer::Neither},
                                                                  {"hang", AdLoadAnswer::Hang}};
    if (IsFailEntry(e)) {
        out.answer = AdLoadAnswer::Fail;
        return ReadError(e["fail"], where + ".fail", rules, out.error, fault);
    }
    if (e.is_string()) {
        for (auto& [word, answer] : kWords) {
            // Where the rules disallow "neither" the word is passed over like an unknown one and
            // ends in the fault below, which then leaves it out of the choices.
            if (e.get<std::string>() != word || (answer == AdLoadAnswer::Neither && !rules.allowNeither)) continue;
            out.answer = answer;
            return true;
        }
    }
    fault = Key(where) + ": expected ok, no_fill, timeout, " + std::string(rules.allowNeither ? "neither, " : "") +
            "hang or {\"fail\": [...]}, not " + json_input::Short(e);
    return false;
}

// A text key; absent or null leaves `out` as it was.
bool ReadText(const nlohmann::json& a, const char* key, const std::string& where, std::string& out,
              std::string& fault) {
    std::optional<std::string> text;
    if (!script_fields::ReadText(a, where, key, text, fault)) return false;
    if (text) out = *text;
    return true;
}

// Every amount and time in a show script shares these bounds, 0 to 1e12.
bool ReadAmount(const nlohmann::json& a, const char* key, const std::string& where, double& out, std::string& fault) {
    return script_fields::ReadNumber(a, where, key, 0.0, 1e12, out, fault);
}

bool ReadAction(const nlohmann::json& a, const std::string& where, const AdUnitScriptRules& rules, AdTimedAction& out,
                std::string& fault) {
    if (!a.is_object()) {
        fault = Key(where) + ": expected {\"at\": seconds, \"do\": ...}, not " + json_input::Short(a);
        return false;
    }
    // The open and close words come from the rules, so the table is built on each call. An empty
    // word marks an action that is not available, and the loop below skips it so that an empty
    // "do" cannot match it.
    const std::pair<std::string, AdShowAction> words[] = {{"click", AdShowAction::Click},
                                                          {"paid", AdShowAction::Paid},
                                                          {"impression", AdShowAction::Impression},
                                                          {"reward", AdShowAction::Reward},
                                                          {rules.closeWord, AdShowAction::Close},
                                                          {rules.openWord, AdShowAction::Open}};
    // The array read is made only after contains, because reading a missing key of a const JSON
    // object is undefined.
    const nlohmann::json* what = a.contains("do") ? &a["do"] : nullptr;
    bool known = false;
    if (what && what->is_string())
        for (auto& [word, action] : words)
            if (!word.empty() && what->get<std::string>() == word) {
                out.action = action;
                known = true;
            }
    if (!known) {
        const std::string open = rules.openWord.empty() ? std::string() : ", " + rules.openWord;
        fault = Key(where + ".do") + ": expected click, paid, impression, reward" + open + " or " + rules.closeWord +
                ", not " + (what ? json_input::Short(*what) : std::string("nothing"));
        return false;
    }
    // Which keys may appear depends on the action: only "paid" takes a value and currency, only
    // "reward" a type and amount. This lets the reads at the end try all the keys without asking
    // which action it is.
    switch (out.action) {
        case AdShowAction::Paid:
            if (!ServiceScript::OnlyKeys(a, where, {"at", "do", "value", "currency"}, fault)) return false;
            break;
        case AdShowAction::Reward:
            if (!ServiceScript::OnlyKeys(a, where, {"at", "do", "type", "amount"}, fault)) return false;
            break;
        default:
            if (!ServiceScript::OnlyKeys(a, where, {"at", "do"}, fault)) return false;
    }
    // The time is required, so its absence gets a message of its own.
    if (!a.contains("at")) {
        fault = Key(where + ".at") + ": expected the seconds after the open";
        return false;
    }
    // Set before the reads, since ReadText leaves its target alone when the key is absent: a
    // reward without "type" is of type "reward".
    out.rewardType = "reward";
    out.rewardAmount = 1.0;
    return ReadAmount(a, "at", where, out.at, fault) && ReadAmount(a, "value", where, out.value, fault) &&
           ReadText(a, "currency", where, out.currency, fault) && ReadText(a, "type", where, out.rewardType, fault) &&
           ReadAmount(a, "amount", where, out.rewardAmount, fault);
}

// Tells the three forms of a show apart: a fail entry, the word "swallow", or a list of timed
// actions to play. An empty list is accepted and plays with no actions.
bool ReadShow(const nlohmann::json& e, const std::string& where, const AdUnitScriptRules& rules, AdShowScript& out,
              std::string& fault) {
    if (IsFailEntry(e)) {
        out.answer = AdShowAnswer::Fail;
        return ReadError(e["fail"], where + ".fail", rules, out.error, fault);
    }
    if (e.is_string() && e.get<std::string>() == "swallow") {
        out.answer = AdShowAnswer::Swallow;
        return true;
    }
    if (!e.is_array()) {
        fault = Key(where) + ": expected \"swallow\", {\"fail\": [...]} or a list of timed actions, not " +
                json_input::Short(e);
        return false;
    }
    out.answer = AdShowAnswer::Play;
    for (size_t i = 0; i < e.size(); ++i) {
        AdTimedAction action;
        if (!ReadAction(e[i], where + "[" + std::to_string(i) + "]", rules, action, fault)) return false;
        out.actions.push_back(action);
    }
    // Actions may be written in any order. The stable sort keeps the written order for equal
    // times: click at 2, impression at 0, close at 2 becomes impression, click, close.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const AdTimedAction& a, const AdTimedAction& b) { return a.at < b.at; });
    return true;
}

// Reads a non-empty list, handing each entry to `readOne` with its place, such as
// "units.a.loads[1]", for the fault text. The caller must have checked that `key` exists. After a
// failure `out` may hold the entries read before the bad one.
template <class T, class F>
bool ReadList(const nlohmann::json& unit, const char* key, const std::string& where, F&& readOne,
              std::vector<T>& out, std::string& fault) {
    const nlohmann::json& list = unit[key];
    const std::string at = where + "." + key;
    if (!list.is_array() || list.empty()) {
        fault = Key(at) + ": expected a list of one or more entries, not " + json_input::Short(list);
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        T entry;
        if (!readOne(list[i], at + "[" + std::to_string(i) + "]", entry, fault)) return false;
        out.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

bool AdUnitScript::Read(const nlohmann::json& units, const std::string& where, const AdUnitScriptRules& rules,
                        std::string& fault) {
    if (!units.is_object()) {
        fault = Key(where) + ": expected an object of unit ids, not " + json_input::Short(units);
        return false;
    }
    // Everything is gathered in locals, so a fault at any unit leaves the script in use untouched.
    std::map<std::string, List<AdLoadOutcome>> loads;
    std::map<std::string, List<AdShowScript>> shows;
    for (auto& [id, unit] : units.items()) {
        const std::string at = where + "." + id;
        if (id.empty() || !unit.is_object()) {
            fault = Key(at) + ": expected a unit id with {\"loads\": [...], \"shows\": [...]}";
            return false;
        }
        if (!ServiceScript::OnlyKeys(unit, at, {"loads", "shows"}, fault)) return false;
        if (unit.contains("loads") &&
            !ReadList<AdLoadOutcome>(
                unit, "loads", at,
                [&](const nlohmann::json& e, const std::string& w, AdLoadOutcome& o, std::string& f) {
                    return ReadLoad(e, w, rules, o, f);
                },
                loads[id].entries, fault))
            return false;
        if (unit.contains("shows") &&
            !ReadList<AdShowScript>(
                unit, "shows", at,
                [&](const nlohmann::json& e, const std::string& w, AdShowScript& o, std::string& f) {
                    return ReadShow(e, w, rules, o, f);
                },
                shows[id].entries, fault))
            return false;
    }
    // Locked only for the swap, not for the parsing. The new lists bring empty position maps, so
    // units start again from their first entries.
    std::lock_guard lock(mutex_);
    loads_ = std::move(loads);
    shows_ = std::move(shows);
    defaultShow_ = rules.defaultShow;
    return true;
}

// Gives the unit's next entry and stays on the last one once it is reached: a list of no_fill, ok
// answers no_fill, ok, ok and so on. False means that neither the unit nor "*" has entries. The
// caller must hold mutex_.
template <class T>
bool AdUnitScript::Pick(std::map<std::string, List<T>>& lists, const std::string& unitId, T& out) {
    auto ownIt = lists.find(unitId);
    auto anyIt = lists.find("*");
    List<T> none;
    List<T>& own = ownIt != lists.end() ? ownIt->second : none;
    List<T>* any = anyIt != lists.end() ? &anyIt->second : nullptr;
    // An own list that is empty counts as missing and falls back to "*".
    List<T>& list = own.entries.empty() && any ? *any : own;
    if (list.entries.empty()) return false;
    // The position is kept per unit even in the shared "*" list, so one unit's requests do not use
    // up another's answers. A new unit starts at 0.
    size_t& next = list.next[unitId];
    out = list.entries[std::min(next, list.entries.size() - 1)];
    if (next + 1 < list.entries.size()) ++next;
    return true;
}

AdLoadOutcome AdUnitScript::NextLoad(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdLoadOutcome out;
    // The result is not checked: with nothing scripted, the default-constructed outcome is the
    // answer.
    Pick(loads_, unitId, out);
    return out;
}

AdShowScript AdUnitScript::NextShow(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdShowScript out;
    if (!Pick(shows_, unitId, out))
        out = defaultShow_;
    return out;
}

// Differs from NextShow in answering nullopt instead of the default show, so the caller can tell
// that nothing was scripted. Both advance the same position.
std::optional<AdShowScript> AdUnitScript::NextScriptedShow(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    AdShowScript out;
    if (!Pick(shows_, unitId, out)) return std::nullopt;
    return out;
}

void AdUnitScript::SetLoads(const std::string& unitId, std::vector<AdLoadOutcome> loads) {
    std::lock_guard lock(mutex_);
    // The empty second member restarts the positions. For "*" that restarts the shared list for
    // all units using it, and an empty `loads` sends the unit back to "*".
    loads_[unitId] = {std::move(loads), {}};
}

void AdUnitScript::SetShows(const std::string& unitId, std::vector<AdShowScript> shows) {
    std::lock_guard lock(mutex_);
    // Restarts the positions just as SetLoads does.
    shows_[unitId] = {std::move(shows), {}};
}

void AdUnitScript::SetDefaultShow(AdShowScript show) {
    std::lock_guard lock(mutex_);
    defaultShow_ = std::move(show);
}

// Drops the lists together with their positions but keeps defaultShow_, which NextShow then
// answers for every unit.
void AdUnitScript::Clear() {
    std::lock_guard lock(mutex_);
    loads_.clear();
    shows_.clear();
}

}  // namespace engine
