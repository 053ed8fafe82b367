/*
 * Sends each log line to standard error and to the registered sinks, in the order they were added.
 * The level methods all go through Write, which drops the line when logging is off. LogCapture is
 * built on a sink: it registers one on construction, keeps copies of the lines and unregisters on
 * destruction.
 */
#include "platform/log/Logger.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"

namespace platform {

Logger& Logger::Instance() {
    static Logger logger;
    return logger;
}

void Logger::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Logger::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Logger::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

int Logger::AddSink(Sink sink) {
    sinks_.emplace_back(nextSinkId_, std::move(sink));
    return nextSinkId_++;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
}

void Logger::Write(LogLevel level, std::string_view message, const Object* context) {
    if (!enabled_) return;
    // The name is copied into the entry, so a kept entry does not depend on the object's lifetime;
    // a null context gives an empty name.
    LogEntry entry{level, std::string(message), context ? context->Name() : std::string()};
    if (toStderr_) {
        const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
        if (entry.contextName.empty()) std::fprintf(stderr, "[%s] %s\n", tag, entry.message.c_str());
        else std::fprintf(stderr, "[%s] %s (%s)\n", tag, entry.message.c_str(), entry.contextName.c_str());
    }
    for (const auto& [id, sink] : sinks_) sink(entry);
}

LogCapture::LogCapture() : previousStderr_(true) {
    // The sink holds this, which is why the destructor must remove it.
    id_ = Logger::Instance().AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Logger::Instance().RemoveSink(id_); }

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [level](const LogEntry& e) { return e.level == level; }));
}

bool LogCapture::Contains(std::string_view text) const {
    // An empty text is found in any message, so it only asks whether something was logged.
    return std::any_of(entries_.begin(), entries_.end(),
                       [text](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

}  // namespace platform
