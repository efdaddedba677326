#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/services/RemoteConfigValue.h"

// The cat level a pack row is offered from, as remote configuration holds it under the row's
// key. Both pack offers (the banner and the hub's flow) read it here.
namespace PackRemoteLevel {

// Awaits the remote read of `key`: the value truncated toward zero, or nothing for a missing
// key or a time-out (an empty answer, which still counts as answered) and for a value that is
// no number (warned, naming the key).
engine::Task<std::optional<int>> Read(std::string key);

// Where the raw values come from; empty means the remote-configuration bridge. Tests put their
// own here to decide the order and presence of the answers.
using Source = std::function<engine::Task<engine::RemoteConfigValue>(const std::string& key)>;
void SetSource(Source source);

}  // namespace PackRemoteLevel
