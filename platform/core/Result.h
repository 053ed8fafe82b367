#pragma once
#include <cassert>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

/// What kind of failure a diagnostic reports. Callers branch on the code, never on the message text.
enum class ErrorCode {
    Usage,           ///< a flag, argument or request the caller got wrong
    NotFound,        ///< a file, scene, level or object that does not exist
    Unreadable,      ///< exists but cannot be read (permissions, a directory where a file was expected, too large)
    Malformed,       ///< read, but its contents are not what the format expects
    ContentInvalid,  ///< authored content that fails validation; the diagnostics name file and JSON pointer
    Unavailable,     ///< a device or service that is not there (no display, no sound device, no GL context)
    IoFailed,        ///< writing or another system call failed
    Internal,        ///< a broken invariant of the program itself
};

/// The code's name as diagnostics print it ("not-found", "malformed", ...).
constexpr const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
        case ErrorCode::Usage: return "usage";
        case ErrorCode::NotFound: return "not-found";
        case ErrorCode::Unreadable: return "unreadable";
        case ErrorCode::Malformed: return "malformed";
        case ErrorCode::ContentInvalid: return "content-invalid";
        case ErrorCode::Unavailable: return "unavailable";
        case ErrorCode::IoFailed: return "io-failed";
        case ErrorCode::Internal: return "internal";
    }
    return "unknown";
}

/// One reported problem: its kind, where it happened (a file, "file: /json/pointer", a flag, a device) and why.
struct Diagnostic {
    ErrorCode code = ErrorCode::Internal;
    std::string where;  ///< empty when the message says it all
    std::string message;

    /// "where: message", or just the message when `where` is empty.
    [[nodiscard]] std::string ToString() const { return where.empty() ? message : where + ": " + message; }
    bool operator==(const Diagnostic&) const = default;
};

using Diagnostics = std::vector<Diagnostic>;

/// Every diagnostic on its own line, each ending in a newline.
inline std::string FormatDiagnostics(const Diagnostics& diagnostics) {
    std::string out;
    for (const auto& d : diagnostics) out += d.ToString() + "\n";
    return out;
}

/// Tag that builds a failed result from one or more diagnostics: `return Fail(ErrorCode::NotFound, path, "no such
/// file");`.
struct Failure {
    Diagnostics diagnostics;
};
inline Failure Fail(ErrorCode code, std::string where, std::string message) {
    return Failure{{Diagnostic{code, std::move(where), std::move(message)}}};
}
inline Failure Fail(Diagnostics diagnostics) { return Failure{std::move(diagnostics)}; }

/// A value or the diagnostics that explain why there is none; never throws. A failed result has at least one
/// diagnostic; the first one's code is the result's code.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}  // NOLINT(google-explicit-constructor): returned as a value
    Result(Failure failure) : state_(std::move(failure.diagnostics)) {  // NOLINT(google-explicit-constructor)
        assert(!std::get<Diagnostics>(state_).empty());
    }

    [[nodiscard]] bool Ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return Ok(); }

    /// The value; only on success.
    [[nodiscard]] T& Value() & { return std::get<T>(state_); }
    [[nodiscard]] const T& Value() const& { return std::get<T>(state_); }
    [[nodiscard]] T&& Value() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    /// The diagnostics; empty on success.
    [[nodiscard]] const Diagnostics& Errors() const {
        static const Diagnostics kNone;
        return Ok() ? kNone : std::get<Diagnostics>(state_);
    }
    /// The first diagnostic's code; only on failure.
    [[nodiscard]] ErrorCode Code() const { return Errors().front().code; }
    /// The diagnostics as a failure, to pass up unchanged: `if (!r) return r.Forward();`.
    [[nodiscard]] Failure Forward() const { return Failure{Errors()}; }

private:
    std::variant<T, Diagnostics> state_;
};

/// Success without a value, or diagnostics.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : errors_(std::move(failure.diagnostics)) {  // NOLINT(google-explicit-constructor)
        assert(!errors_.empty());
    }
    static Result Success() { return {}; }

    [[nodiscard]] bool Ok() const { return errors_.empty(); }
    explicit operator bool() const { return Ok(); }
    [[nodiscard]] const Diagnostics& Errors() const { return errors_; }
    [[nodiscard]] ErrorCode Code() const { return errors_.front().code; }
    [[nodiscard]] Failure Forward() const { return Failure{errors_}; }

private:
    Diagnostics errors_;
};

using Status = Result<void>;

}  // namespace platform
