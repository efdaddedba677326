#pragma once
#include <string>

namespace QUAV {

class CONSTANT {
public:
    static constexpr const char* Prefix = "[Pelmar3rdLib]";
    // {0} the format's name, {1} the network's name.
    static constexpr const char* AdUnitClassName = "QUAV.AdUnitModule{0}_{1}";
    static constexpr const char* Check_rev = "CHECK_REV";
    // The spreadsheet values request, {0} sheet id, {1} sheet name. Its access key is a build
    // setting (empty unless the build sets it) and is never logged. Nothing reads it at run time.
    static std::string GoogleSheetUrl();
};

}  // namespace QUAV
