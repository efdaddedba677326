#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Enum.h"

namespace engine {

// How an ad network's stand-in answers one load of a unit: with an ad; with the network's
// no-fill or timeout error; with neither an ad nor an error; never; or with a scripted error.
ENGINE_ENUM(AdLoadAnswer, int, Ok = 0, NoFill = 1, Timeout = 2, Neither = 3, Hang = 4, Fail = 5)
// What a shown ad does after it opens (a banner view: after each load; Open opens its full-screen content).
ENGINE_ENUM(AdShowAction, int, Click = 0, Paid = 1, Impression = 2, Reward = 3, Close = 4, Open = 5)
// How a show goes: it opens and plays its timed actions; it fails to display; nothing ever comes.
ENGINE_ENUM(AdShowAnswer, int, Play = 0, Fail = 1, Swallow = 2)

// A scripted error: its code (a number or a name, as the network's rules say), its message and
// what else the network reads from a third item (null when absent).
struct AdScriptError {
    nlohmann::json code;
    std::string message;
    nlohmann::json detail;
};

struct AdLoadOutcome {
    AdLoadAnswer answer = AdLoadAnswer::Ok;
    AdScriptError error;  // Fail only
};

struct AdTimedAction {
    double at = 0.0;  // seconds of unscaled time after the open
    AdShowAction action = AdShowAction::Close;
    double value = 0.0;        // Paid: the amount in the network's own unit
    std::string currency;      // Paid: empty takes the network's usual currency
    std::string rewardType;    // Reward
    double rewardAmount = 0.0; // Reward
};

struct AdShowScript {
    AdShowAnswer answer = AdShowAnswer::Play;
    std::vector<AdTimedAction> actions;  // Play only, by time (equal times in script order)
    AdScriptError error;                 // Fail only
};

// What a network allows in its "units" scripts.
struct AdUnitScriptRules {
    bool codeIsName = false;        // fail codes are names ("NoFill"), not whole numbers
    bool allowNeither = true;       // the "neither" load outcome
    bool allowErrorDetail = false;  // a third item of "fail"
    std::string closeWord = "close";
    std::string openWord;  // empty: no open action
    // What a unit without a show script does.
    AdShowScript defaultShow;
};

// The scripted answers of an ad network's stand-in, per unit id, with "*" for units not
// listed:
//
//   "units": {"*":        {"loads": ["ok"]},
//             "reward-0": {"loads": ["no_fill", "ok", {"fail": [3, "no fill here"]}],
//                          "shows": [[{"at": 0.5, "do": "click"}, {"at": 1, "do": "close"}],
//                                    "swallow", {"fail": [1, "not ready"]}]}}
//
// loads: "ok", "no_fill", "timeout", "neither", "hang" or {"fail": [code, message]}.
// shows: "swallow", {"fail": [code, message]}, or a list of timed actions after the open:
//   {"at": seconds, "do": "click" | "impression" | "close"},
//   {"at": s, "do": "paid", "value": amount, "currency": "EUR"},
//   {"at": s, "do": "reward", "type": "coins", "amount": 5},
//   {"at": s, "do": "open"} where the network's rules name an open word.
// Each unit walks its own list and stays on the last entry once it gets there. Without a
// list (its own or "*"), loads succeed and shows follow the rules' default. Safe from any thread.
class AdUnitScript {
public:
    // Reads `units` (the section's key `where`, as "admob.units") and replaces every list;
    // on a fault returns false with `fault` naming the key, and changes nothing.
    bool Read(const nlohmann::json& units, const std::string& where, const AdUnitScriptRules& rules,
              std::string& fault);

    // The answer to the next load or show of `unitId`; advances the unit's place in its list.
    AdLoadOutcome NextLoad(const std::string& unitId);
    AdShowScript NextShow(const std::string& unitId);
    // Likewise, but none when neither the unit nor "*" has a show list.
    std::optional<AdShowScript> NextScriptedShow(const std::string& unitId);

    // Tests script units directly; "*" scripts the rest.
    void SetLoads(const std::string& unitId, std::vector<AdLoadOutcome> loads);
    void SetShows(const std::string& unitId, std::vector<AdShowScript> shows);
    void SetDefaultShow(AdShowScript show);
    // Forgets every list and every unit's place.
    void Clear();

private:
    template <class T>
    struct List {
        std::vector<T> entries;
        std::map<std::string, size_t> next;  // unit id -> index of its next entry
    };
    template <class T>
    // The unit's next entry, from its own list or else from "*"; false when neither has one.
    static bool Pick(std::map<std::string, List<T>>& lists, const std::string& unitId, T& out);

    mutable std::mutex mutex_;
    std::map<std::string, List<AdLoadOutcome>> loads_;
    std::map<std::string, List<AdShowScript>> shows_;
    AdShowScript defaultShow_;
};

}  // namespace engine
