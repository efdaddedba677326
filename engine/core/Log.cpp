/*
 * Sends each log line to all live captures and then, if its level is high enough, to standard
 * error. One mutex covers the capture list and the writing, so captures and printed output agree
 * on the order of lines. Captures join the list on construction and leave it on destruction. The
 * exception helpers turn a thrown error into text or into a logged line.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <exception>
#include <mutex>

namespace engine {
namespace {

// This and the accessors below hold function-local statics, built on first use, so logging already
// works during static initialization elsewhere.
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}

LogLevel& PrintLevelRef() {
    static LogLevel level = LogLevel::Info;
    return level;
}

spdlog::logger& Printer() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("game", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        l->set_pattern("[%l] %v");
        // The logger itself lets everything through, which leaves the print level in Write as the
        // only filter.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // The mutex is not recursive, so nothing called while it is held may log.
    std::lock_guard lock(LogMutex());
    for (LogCapture* c : Captures()) c->lines_.push_back({level, std::string(text)});
    // Tested after the captures were served, so they get quiet lines too. A print level of Off (3)
    // stops Info, Warning and Error (0 to 2).
    if (level < PrintLevelRef()) return;
    switch (level) {
        // The text goes in as an argument, so braces inside it are not read as format fields.
        case LogLevel::Info: Printer().info("{}", text); break;
        case LogLevel::Warning: Printer().warn("{}", text); break;
        case LogLevel::Error: Printer().error("{}", text); break;
        case LogLevel::Off: break;
    }
}

void Log::SetPrintLevel(LogLevel level) { PrintLevelRef() = level; }
LogLevel Log::PrintLevel() { return PrintLevelRef(); }

// Names match exactly in lower case; on an unknown name out keeps its value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "info") out = LogLevel::Info;
    else if (name == "warning" || name == "warn") out = LogLevel::Warning;
    else if (name == "error") out = LogLevel::Error;
    else if (name == "off") out = LogLevel::Off;
    else return false;
    return true;
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Taking the lock waits for a Write in progress, so no line is added to this capture once it
    // has left the list.
    std::lock_guard lock(LogMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::ContainsSubstring(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

int LogCapture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountAtLevel(LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

// Rethrowing is how the content of an exception_ptr is reached; e must not be null.
std::string ExceptionText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// Returns true when fn finished and false when it threw. With where "Update" and a message "bad",
// the log reads "Exception in Update: bad".
bool Guarded(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Log::Error("Exception in {}: {}", where, e.what());
    } catch (...) {
        Log::Error("Exception in {}: unknown exception", where);
    }
    return false;
}

}  // namespace engine
