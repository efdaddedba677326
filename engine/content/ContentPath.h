#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The file `relative` + `extension` inside `root`, or nullopt with `error` set when the name is
// empty, absolute, steps up a folder ("..") or would otherwise leave `root`. Names from content
// and the command line go through here before any file is opened.
std::optional<std::filesystem::path> ContentPath(const std::filesystem::path& root, std::string_view relative,
                                                 std::string_view extension, std::string& error);

}  // namespace engine
