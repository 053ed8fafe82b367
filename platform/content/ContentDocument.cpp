/*
 * Turns the text of a content file into a checked JSON document. ParseContentDocument tests size,
 * nesting, syntax, repeated keys, the top-level type and the format version in that order and
 * stops at the first test that fails, so later tests can rely on earlier ones. Problems are
 * appended to the caller's error list. CheckKeys and DescribeJson serve the code that reads the
 * parsed result, the first by rejecting unexpected keys and the second by wording type mismatches.
 */
#include "platform/content/ContentDocument.h"

#include "platform/content/ContentPaths.h"
#include "platform/content/JsonPointer.h"

#include <functional>
#include <set>
#include <vector>

namespace platform::content {

namespace {

// Checked before parsing, so that hostile nesting cannot exhaust the stack of the parser or of later walks.
int MaxNesting(std::string_view text) {
    // Counts open brackets outside strings without matching their kinds, since the parser rejects
    // a wrong or surplus closing bracket anyway. The text [{"a":"]"}] gives 2, because the bracket
    // inside the string does not count.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // A backslash covers just the one character after it: an escaped quote keeps the
            // string open, while a quote after an escaped backslash closes it.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // Gives up at the first bracket past the limit, so the result is then kMaxJsonDepth +
            // 1 and not the true depth; it is good for comparing with the limit and nothing more.
            if (deepest > kMaxJsonDepth) return deepest;
        } else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

// Watches the parser's events for a key repeated within one object, which the parser would let the last one win;
// records the JSON pointer of each repeat.
struct DuplicateKeyFinder {
    // An object or array whose end has not been seen yet. nextIndex matters for arrays, key and
    // keys for objects; key holds the latest key read and so names the child that follows it.
    struct Container {
        std::string pointer;
        bool isArray = false;
        size_t nextIndex = 0;
        std::string key;
        std::set<std::string> keys;
    };
    std::vector<Container> open;
    std::vector<std::string> found;

    // Advances the array index as it hands it out, so it must run once for each nested container.
    // Scalars are counted by the value event instead: in [1, {}] the 1 moves the index to 1 and
    // the object gets "/1".
    std::string ChildPointer() {
        if (open.empty()) return "";
        Container& c = open.back();
        return c.isArray ? PointerAppend(c.pointer, c.nextIndex++) : PointerAppend(c.pointer, c.key);
    }
    bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start: {
                // Worked out before the push, because ChildPointer takes the parent from
                // open.back().
                std::string pointer = ChildPointer();
                open.push_back({std::move(pointer), event == Event::array_start});
                break;
            }
            case Event::object_end:
            case Event::array_end:
                if (!open.empty()) open.pop_back();
                break;
            case Event::key:
                if (!open.empty() && parsed.is_string()) {
                    Container& c = open.back();
                    c.key = parsed.get<std::string>();
                    // insert reports false in `second` for a key already present. A key used three
                    // times is recorded twice with the same pointer, and recording stops at
                    // kMaxReported entries.
                    if (!c.keys.insert(c.key).second && found.size() < kMaxReported)
                        found.push_back(PointerAppend(c.pointer, c.key));
                }
                break;
            case Event::value:
                if (!open.empty() && open.back().isArray) ++open.back().nextIndex;
                break;
        }
        // True tells the parser to keep the value; false would drop it from the document.
        return true;
    }
    static constexpr size_t kMaxReported = 20;
};

std::string StripExceptionPrefix(std::string message) {
    // nlohmann messages start with "[json.exception.parse_error.101] ".
    if (!message.empty() && message[0] == '[') {
        // Cuts through the first "] "; a message without that ending to its prefix is returned
        // whole.
        size_t close = message.find("] ");
        if (close != std::string::npos) message.erase(0, close + 2);
    }
    return message;
}

}  // namespace

std::optional<nlohmann::json> ParseContentDocument(std::string_view text, const std::string& file,
                                                   ContentErrors& errors) {
    if (text.size() > kMaxDocumentBytes) {
        errors.push_back({file, "", "file is larger than " + std::to_string(kMaxDocumentBytes) + " bytes"});
        return std::nullopt;
    }
    if (MaxNesting(text) > kMaxJsonDepth) {
        errors.push_back({file, "", "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
        return std::nullopt;
    }
    nlohmann::json doc;
    DuplicateKeyFinder duplicates;
    try {
        // std::ref makes the parser call this very object. It would otherwise work on a copy, and
        // duplicates.found would stay empty here.
        doc = nlohmann::json::parse(text.begin(), text.end(), std::ref(duplicates));
    } catch (const nlohmann::json::exception& e) {
        errors.push_back({file, "", "malformed JSON: " + StripExceptionPrefix(e.what())});
        return std::nullopt;
    }
    if (!duplicates.found.empty()) {
        for (const std::string& pointer : duplicates.found)
            errors.push_back(
                {file, pointer, "duplicate key (a JSON object names each key once; which one counts is undefined)"});
        return std::nullopt;
    }
    if (!doc.is_object()) {
        errors.push_back({file, "", "expected a JSON object at the top, got " + DescribeJson(doc)});
        return std::nullopt;
    }
    auto format = doc.find("format");
    if (format == doc.end()) {
        errors.push_back(
            {file, "", "missing \"format\" (this build reads format " + std::to_string(kFormatVersion) + ")"});
        return std::nullopt;
    }
    if (!format->is_number_integer()) {
        errors.push_back({file, "/format", "\"format\" must be an integer, got " + DescribeJson(*format)});
        return std::nullopt;
    }
    // The unsigned test comes first because a negative number read as uint64_t would wrap around
    // to a huge one. A value such as 1.0 has already failed the integer test above, as the parser
    // stores it as a float.
    if (!format->is_number_unsigned() || format->get<uint64_t>() != static_cast<uint64_t>(kFormatVersion)) {
        std::string fileVersion = format->dump();
        errors.push_back(
            {file, "/format",
             "format version mismatch (file=" + fileVersion + ", runtime=" + std::to_string(kFormatVersion) + ")"});
        return std::nullopt;
    }
    return doc;
}

bool CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, const std::string& file,
               const std::string& pointer, ContentErrors& errors) {
    // The loop goes on after a bad key, so one call reports all unknown keys of the object.
    // `object` has to be a JSON object, since key() throws on the elements of an array.
    bool ok = true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == "comment") continue;
        bool known = false;
        for (std::string_view a : allowed)
            if (a == key) known = true;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        errors.push_back({file, PointerAppend(pointer, key), "unknown key \"" + key + "\" (allowed: " + list + ")"});
        ok = false;
    }
    return ok;
}

std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::boolean: return "a boolean";
        // The parser stores non-negative and negative integers as different types; messages use
        // one name for both.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::binary: return "binary data";
        case nlohmann::json::value_t::discarded: return "nothing";
    }
    return "a value";
}

}  // namespace platform::content
