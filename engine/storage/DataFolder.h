#pragma once
#include <filesystem>

namespace engine {

// The folder the game keeps its saved data in when no data folder is given on the command line:
// $XDG_DATA_HOME/cat-town, else ~/.local/share/cat-town. Created when missing (a failure is logged
// and the path still returned, so the stores report their own fallback).
std::filesystem::path DefaultDataFolder();

}  // namespace engine
