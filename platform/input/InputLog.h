#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

/// A recorded or scripted touch session, played into the TouchService frame by frame.
///
/// Text format, one event per line (blank lines and everything after '#' are ignored):
///   <frame> down <finger> <x> <y> [gui]   finger goes down at (x, y); `gui`: it began over an interface element
///   <frame> move <finger> <x> <y>         finger moves to (x, y)
///   <frame> up <finger> [<x> <y>]         finger lifts (a position, if given, is a last move)
/// <frame> counts frames from the start of playback (0 = the first frame played), non-negative and non-decreasing
/// down the file; <finger> is a non-negative integer; <x> <y> are pixel coordinates from the bottom-left, within
/// ±kMaxInputCoordinate. A finger must be down before it moves or lifts and cannot go down twice.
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

/// Most bad lines reported one by one; the rest are counted in one last diagnostic.
inline constexpr size_t kMaxInputLogErrors = 20;
/// Longest line read; a longer one is an error (its text is not echoed).
inline constexpr size_t kMaxInputLogLineBytes = 4096;
/// Largest file LoadInputLog reads.
inline constexpr std::uintmax_t kMaxInputLogBytes = 64u * 1024u * 1024u;
/// Coordinates lie within plus or minus this many pixels, far beyond any screen, so drags stay finite.
inline constexpr float kMaxInputCoordinate = 65536.0f;

/// Parses the text format above; never throws. A UTF-8 byte-order mark at the start is skipped. Each bad line is a
/// Malformed diagnostic whose `where` is "<source>:<line>", the first kMaxInputLogErrors of them, then one counting
/// the rest; words are quoted with unprintable bytes escaped as \xNN and long words cut. A log with errors yields
/// no events, so that nothing of a broken script is played.
[[nodiscard]] Result<InputLog> ParseInputLog(std::string_view text, std::string_view source = "input log");
/// Reads and parses a file: NotFound when it does not exist, Unreadable for a directory, a file larger than
/// kMaxInputLogBytes or a read failure, and the parse diagnostics named after `path`.
[[nodiscard]] Result<InputLog> LoadInputLog(const std::string& path);
/// Writes events in the text format (round-trips through ParseInputLog).
[[nodiscard]] std::string FormatInputLog(const InputLog& log);

}  // namespace platform
