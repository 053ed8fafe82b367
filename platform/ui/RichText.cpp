/*
 * Scans label text once from left to right and cuts it into coloured runs. A colour tag pushes or
 * pops a small stack and closes the current run; the next piece of text then picks its colour from
 * the top of the stack. Tags that cannot be read fall through to the end of the loop and are kept
 * as characters.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <optional>

namespace platform {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<Color> ParseColour(std::string_view v) {
    // A single quote mark is both front and back, so the size check keeps it from counting as a
    // pair.
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (!hi || !lo) return std::nullopt;
            // In "#FF8000" the pairs give 255/255 = 1, 128/255 = about 0.5 and 0; with six digits
            // the alpha keeps its starting value of 1.
            channel[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
        }
        return Color{channel[0], channel[1], channel[2], channel[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static const Named kNamed[] = {{"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},
                                   {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
                                   {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
                                   {"orange", {1, 0.5f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& n : kNamed)
        if (v == n.name) return n.color;
    return std::nullopt;
}

bool IsStyleTag(std::string_view tag) {
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    if (tag == "b" || tag == "i" || tag == "u" || tag == "s" || tag == "size") return true;
    return tag.starts_with("size=");
}

}  // namespace

void ParseRichText(std::string_view text, Color base, std::vector<TextRun>& runs) {
    // The runs already in `runs` are written over in place, so their strings keep their storage.
    size_t used = 0;
    // Colours nest rarely and shallowly: deeper than this, the innermost ones replace each other.
    constexpr size_t kDepth = 16;
    std::array<Color, kDepth> stack{};
    stack[0] = base;
    size_t depth = 1;
    bool open = false;  // text since the last colour tag is being appended to runs[used - 1]
    auto current = [&]() -> Color {
        Color c = stack[depth - 1];
        // The bottom entry is `base` itself and already carries its alpha; multiplying there too
        // would turn 0.5 into 0.25.
        if (depth > 1) c.a *= base.a;
        return c;
    };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        // A run is started by text, not by a tag, so an empty colour pair leaves no run behind.
        if (!open) {
            const Color c = current();
            // Neighbouring runs of one colour merge.
            if (used == 0 || runs[used - 1].color != c) {
                if (used == runs.size()) runs.emplace_back();
                runs[used].text.clear();
                runs[used].color = c;
                ++used;
            }
            open = true;
        }
        runs[used - 1].text.append(piece);
    };
    auto flush = [&] { open = false; };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            size_t end = text.find('<', i);
            if (end == std::string_view::npos) end = text.size();
            append(text.substr(i, end - i));
            // `end` is past `i` because this character is not '<'; stepping back one lets the
            // loop's increment land on the next '<'.
            i = end - 1;
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with("color=")) {
            if (std::optional<Color> c = ParseColour(tag.substr(6))) {
                flush();
                // Slot 0 stays with `base`, which leaves room for fifteen nested colours.
                if (depth < kDepth) ++depth;
                stack[depth - 1] = *c;
                i = close;
                continue;
            }
        } else if (tag == "/color") {
            flush();
            // A stray closing tag cannot pop `base`, so `depth - 1` remains a valid index.
            if (depth > 1) --depth;
            i = close;
            continue;
        } else if (IsStyleTag(tag)) {
            i = close;
            continue;
        }
        // One character is kept and the scan goes on right after it, so a real tag further in is
        // still found: "<x<b>" yields "<x".
        append("<");
    }
    // Runs left from a longer earlier text are cut off here.
    runs.resize(used);
}

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    ParseRichText(text, base, runs);
    return runs;
}

}  // namespace platform
