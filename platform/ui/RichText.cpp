#include "platform/ui/RichText.h"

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
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return std::nullopt;
        float channel[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (!hi || !lo) return std::nullopt;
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

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        Color c = stack.back();
        if (stack.size() > 1) c.a *= base.a;
        if (!runs.empty() && runs.back().color == c) runs.back().text += current;
        else runs.push_back({std::move(current), c});
        current.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            current.push_back(text[i]);
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            current.append(text.substr(i));
            break;
        }
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag.starts_with("color=")) {
            if (std::optional<Color> c = ParseColour(tag.substr(6))) {
                flush();
                stack.push_back(*c);
                i = close;
                continue;
            }
        } else if (tag == "/color") {
            flush();
            if (stack.size() > 1) stack.pop_back();
            i = close;
            continue;
        } else if (IsStyleTag(tag)) {
            i = close;
            continue;
        }
        current.push_back('<');
    }
    flush();
    return runs;
}

}  // namespace platform
