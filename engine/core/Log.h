#pragma once
#include <fmt/format.h>

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Off = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: lines go to standard error and to every active capture.
class Log {
public:
    static void Write(LogLevel level, std::string_view text);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }

    // Lines below this level are not printed (captures still see every line).
    static void SetPrintLevel(LogLevel level);
    static LogLevel PrintLevel();
    // Parses "info", "warning", "error", "off"; false when unknown.
    static bool ParseLevel(std::string_view name, LogLevel& out);
};

// Records every log line written while it lives; tests assert exact texts with it.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;            // exact line
    bool ContainsSubstring(std::string_view text) const;   // any line containing text
    int Count(std::string_view text) const;                // exact lines
    int CountAtLevel(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
};

// The message of a caught exception, "unknown exception" when it is no std::exception.
std::string ExceptionText(std::exception_ptr e);

// Runs fn, logging (not propagating) any exception; `where` names the boundary.
bool Guarded(std::string_view where, const std::function<void()>& fn);

}  // namespace engine
