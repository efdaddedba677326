/*
 * Runs the game executable through the shell, collects its output and exit code, and picks fields
 * out of its summary line. The public run functions differ only in the command prefix they pass to
 * one shared helper.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace testing_support {

std::string GameRun::Summary() const {
    auto at = output.find("summary:");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

// The added spaces let the last field end like the others and stop a key from matching the tail of
// a longer one. In "summary: hints=line ", the key "hints" is found at 8 and its value starts at 8
// + 5 + 2 = 15.
std::string GameRun::Field(const std::string& key) const {
    const std::string line = Summary() + " ";
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

std::filesystem::path GameBinary() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "game"; }

std::string Quote(const std::string& s) {
    std::string out = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

namespace {

GameRun Run(const std::string& prefix, const std::string& args) {
    GameRun r;
    auto game = GameBinary();
    if (!std::filesystem::exists(game)) {
        r.output = "no game executable at " + game.string();
        return r;
    }
    FILE* p = popen((prefix + Quote(game.string()) + " " + args + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    // A game ended by a signal has no exit status and gives -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace

GameRun RunGame(const std::string& args) { return Run("", args); }

GameRun RunGameWith(const std::string& prefix, const std::string& args) { return Run(prefix, args); }

GameRun RunGameInWindow(const std::string& screen, const std::string& args) {
    return Run("xvfb-run -a -s " + Quote("-screen 0 " + screen + "x24") + " ", args);
}

std::string WindowRunsUnavailable() {
#if defined(__SANITIZE_ADDRESS__)
    return "the software OpenGL driver is not built for the address sanitizer";
#else
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) return "no xvfb-run";
    return {};
#endif
}

int CountOccurrences(const std::string& text, const std::string& what) {
    int n = 0;
    // An empty search text would match at the same place forever.
    if (what.empty()) return 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace testing_support
