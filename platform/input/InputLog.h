#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

/// A recorded or scripted touch session, played into the TouchService frame by frame.
///
/// Text format, one event per line (blank lines and everything after '#' are ignored):
///   <frame> down <finger> <x> <y> [gui]   finger goes down at (x, y); `gui`: it began over an interface element
///   <frame> move <finger> <x> <y>         finger moves to (x, y)
///   <frame> up <finger> [<x> <y>]         finger lifts (a position, if given, is a last move)
/// <frame> counts frames from the start of playback (0 = the first frame played), non-negative and non-decreasing
/// down the file; <finger> is a non-negative integer; <x> <y> are finite pixel coordinates from the bottom-left.
/// A finger must be down before it moves or lifts and cannot go down twice.
struct InputEvent {
    enum class Type : int32_t { Down, Move, Up };
    int64_t frame = 0;
    Type type = Type::Down;
    int finger = 0;
    Vec2 position;
    bool hasPosition = true;  ///< false for an `up` without coordinates
    bool overGui = false;
    int line = 0;  ///< source line, for messages
};

/// A parsed input log: its events in playback order.
struct InputLog {
    std::vector<InputEvent> events;
    /// Frame of the last event, or -1 when empty.
    [[nodiscard]] int64_t LastFrame() const { return events.empty() ? -1 : events.back().frame; }
};

/// The outcome of parsing: the log, or one message per bad line ("line N: reason"). A log with errors holds no
/// events, so that nothing of a broken script is played.
struct InputLogParseResult {
    InputLog log;
    std::vector<std::string> errors;
    [[nodiscard]] bool Ok() const { return errors.empty(); }
};

/// Parses the text format above; never throws.
[[nodiscard]] InputLogParseResult ParseInputLog(std::string_view text);
/// Reads and parses a file; an unreadable file gives the error "cannot read <path>".
[[nodiscard]] InputLogParseResult LoadInputLog(const std::string& path);
/// Writes events in the text format (round-trips through ParseInputLog).
[[nodiscard]] std::string FormatInputLog(const InputLog& log);

}  // namespace platform
