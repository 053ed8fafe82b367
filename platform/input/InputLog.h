#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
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
///   <frame> time <seconds>                this frame and the later ones last <seconds> (until the next time line)
///   <frame> end                           the recording stopped after this frame
///   seed <n> / level <n>                  the world seed and the level the recorded run used
/// A down may end with `mouse <mask>`, the held buttons of a mouse finger.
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
    int mouseButtons = 0;  ///< held-button mask when the finger is the mouse, 0 for a touch
    int line = 0;          ///< source line, for messages
};

/// The frame time from `frame` on, until the next entry.
struct InputFrameTime {
    int64_t frame = 0;
    float seconds = 0;
};

/// A parsed input log: its events in playback order.
struct InputLog {
    std::vector<InputEvent> events;
    /// Frame times by ascending frame; frames before the first entry use the player's own frame time.
    std::vector<InputFrameTime> frameTimes;
    /// Last frame of the recorded run, when recorded: a replay stops after it.
    std::optional<int64_t> endFrame;
    std::optional<uint64_t> seed;
    std::optional<int> level;
    /// The recorded time of `frame`, or `fallback` when none applies.
    [[nodiscard]] float FrameTimeAt(int64_t frame, float fallback) const;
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
/// Longest frame time a log may give, in seconds.
inline constexpr float kMaxInputFrameSeconds = 1.0f;
/// Highest level number a log may name.
inline constexpr int kMaxInputLogLevel = 9999;

/// Parses the text format above; never throws. A UTF-8 byte-order mark at the start is skipped. Each bad line is a
/// Malformed diagnostic whose `where` is "<source>:<line>", the first kMaxInputLogErrors of them, then one counting
/// the rest; words are quoted with unprintable bytes escaped as \xNN and long words cut. A log with errors yields
/// no events, so that nothing of a broken script is played.
[[nodiscard]] Result<InputLog> ParseInputLog(std::string_view text, std::string_view source = "input log");
/// Reads and parses a file: NotFound when it does not exist, Unreadable for a directory, a file larger than
/// kMaxInputLogBytes or a read failure, and the parse diagnostics named after `path`.
[[nodiscard]] Result<InputLog> LoadInputLog(const std::string& path);
/// Writes the log in the text format (round-trips through ParseInputLog, frame times bit for bit).
[[nodiscard]] std::string FormatInputLog(const InputLog& log);
/// Writes FormatInputLog(log) to `path`, replacing it; IoFailed naming the path when that fails.
[[nodiscard]] Status SaveInputLog(const std::string& path, const InputLog& log);

}  // namespace platform
