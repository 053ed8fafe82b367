#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Object;

enum class LogLevel { Info, Warning, Error };

/// One logged line: its level, its text and the object it is about (may be null).
struct LogEntry {
    LogLevel level;
    std::string message;
    std::string contextName;
};

/// The engine's logger: one per run, with a context object per line and an enabled switch.
/// A disabled logger drops every line, errors included; what the person at the terminal must read (usage, broken
/// content, a damaged settings file) is printed by the command line itself, not through this logger.
class Logger {
public:
    using Sink = std::function<void(const LogEntry&)>;

    /// The process-wide logger.
    static Logger& Instance();

    void Info(std::string_view message, const Object* context = nullptr);
    void Warning(std::string_view message, const Object* context = nullptr);
    void Error(std::string_view message, const Object* context = nullptr);

    /// Switches every line, of every level, on or off.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }

    /// Adds a receiver of every line that passes; returns its id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    /// Writes lines to standard error (on by default); tools turn it off for clean output.
    void SetWriteToStderr(bool on) { toStderr_ = on; }

private:
    void Write(LogLevel level, std::string_view message, const Object* context);

    bool enabled_ = true;
    bool toStderr_ = true;
    int nextSinkId_ = 1;
    std::vector<std::pair<int, Sink>> sinks_;
};

/// Collects the lines logged while it lives; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return entries_; }
    [[nodiscard]] int Count(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;

private:
    int id_;
    bool previousStderr_;
    std::vector<LogEntry> entries_;
};

}  // namespace platform
