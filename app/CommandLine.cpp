/*
 * Wraps CLI11 so that the commands share one style of help, one wording of errors and one set of
 * exit codes. A command builds its parser with NewCommandLine, adds flags bound to its own
 * variables, runs ParseCommandLine and passes failures to Report, which prints them and picks the
 * exit code. Number and path flags carry validators that test the raw text while parsing, so after
 * a successful parse the bound values are within their limits.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>

#include "platform/core/ParseFloat.h"

namespace app {

namespace {

// Accepts the text only if from_chars consumes all of it: "12" passes, while "", "12x", " 12" and
// "+12" fail. A value too large for T sets ec and fails too, and an unsigned T refuses "-1".
template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

/// A validator that accepts the values `accept` takes; its description stays out of the help text.
CLI::Validator Checked(std::function<bool(const std::string&)> accept, std::string expected) {
    return CLI::Validator(
        [accept = std::move(accept), expected = std::move(expected)](std::string& value) -> std::string {
            // CLI11 reads an empty string as "accepted" and any other text as the error message.
            return accept(value) ? std::string() : "expected " + expected + ", got '" + value + "'";
        },
        "");
}

/// CLI11's help with the usage line first, then what the command does, as `racer` has always printed it.
class UsageFirstFormatter : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        // A subcommand shown inside its parent's help keeps CLI11's expanded form; the reordered
        // layout is for a command's own page.
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        return make_usage(app, std::move(name)) + "\n" + make_description(app) + make_positionals(app) +
               make_groups(app, mode) + make_subcommands(app, mode) + "\n" + make_footer(app);
    }
};

/// "--level" out of CLI11's "--level: 1 required N missing".
std::string FlagOf(const std::string& message) { return message.substr(0, message.find(':')); }

}  // namespace

int ExitCodeFor(const platform::Diagnostics& diagnostics) {
    // No diagnostics means success. Otherwise the first one alone decides, so its place in the
    // list matters when usage errors and other errors are mixed.
    if (diagnostics.empty()) return kExitOk;
    return diagnostics.front().code == platform::ErrorCode::Usage ? kExitUsage : kExitFailure;
}

int Report(std::string_view command, const platform::Diagnostics& diagnostics, std::ostream& err) {
    for (const platform::Diagnostic& d : diagnostics) {
        err << command << ": " << d.ToString();
        if (d.code == platform::ErrorCode::Usage) err << " (see '" << command << " --help')";
        err << '\n';
    }
    return ExitCodeFor(diagnostics);
}

std::unique_ptr<CLI::App> NewCommandLine(const std::string& name, const std::string& description) {
    auto cli = std::make_unique<CLI::App>(description, name);
    // Options copy these defaults when they are added, so the group must be set before the help
    // flag for --help to be listed under "options".
    cli->option_defaults()->group("options");
    cli->set_help_flag("-h,--help", "show this help and exit");
    cli->footer(kExitCodesFooter);
    // This holds for flags added from here on: `--seed 1 --seed 2` yields 2 instead of an error.
    cli->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    auto formatter = std::make_shared<UsageFirstFormatter>();
    formatter->column_width(24);
    formatter->label("Usage", "usage");
    formatter->label("OPTIONS", "options");
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->label("Positionals", "arguments");
    cli->formatter(formatter);
    return cli;
}

platform::Result<ParseOutcome> ParseCommandLine(CLI::App& cli, const std::vector<std::string>& args) {
    // CLI11 takes the arguments last to first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    auto usage = [](std::string message) { return platform::Fail(platform::ErrorCode::Usage, "", std::move(message)); };
    // The order of the handlers matters: help requests, extras and mismatches all derive from
    // ParseError, so they must be caught before it, and ParseError before its own base, Error.
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return ParseOutcome::Help;
    } catch (const CLI::CallForAllHelp&) {
        return ParseOutcome::Help;
    } catch (const CLI::ExtrasError&) {
        // Only the first leftover is reported. The part from '=' on is cut off, so "--frob=3" is
        // named as "--frob".
        const std::vector<std::string> extras = cli.remaining();
        const std::string first = extras.empty() ? std::string() : extras.front();
        if (first.starts_with("-")) return usage("unknown option " + first.substr(0, first.find('=')));
        return usage("unexpected argument '" + first + "'");
    } catch (const CLI::ArgumentMismatch& e) {
        const std::string what = e.what();
        // Turns "--level: 1 required N missing" into "--level: missing value"; other mismatches
        // keep CLI11's text.
        if (what.ends_with(" missing")) return usage(FlagOf(what) + ": missing value");
        return usage(what);
    } catch (const CLI::ParseError& e) {
        return usage(e.what());
    } catch (const CLI::Error& e) {
        // An error outside the ParseError family is not blamed on the user: Internal makes
        // ExitCodeFor return 1, not 2.
        return platform::Fail(platform::ErrorCode::Internal, "", e.what());
    }
    return ParseOutcome::Run;
}

std::string HelpText(const CLI::App& cli) { return cli.help(); }

// Both limits are inclusive. CLI11 keeps a reference to `target`, so that variable must outlive
// the parse, while lo and hi are captured by value because the check runs after this call returns.
// `expected` is only message text and has to be kept in step with the limits by hand.
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, int& target, int lo, int hi,
                           const std::string& expected, const std::string& description) {
    return cli.add_option(flag, target, description)
        ->type_name("N")
        ->check(Checked(
            [lo, hi](const std::string& v) {
                int n = 0;
                return ParseWhole(v, n) && n >= lo && n <= hi;
            },
            expected));
}

// Needs no limits: ParseWhole already refuses a minus sign and anything beyond 64 bits.
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, uint64_t& target, const std::string& expected,
                           const std::string& description) {
    return cli.add_option(flag, target, description)
        ->type_name("N")
        ->check(Checked(
            [](const std::string& v) {
                uint64_t n = 0;
                return ParseWhole(v, n);
            },
            expected));
}

// NaN fails both comparisons, so it is refused whatever the limits are.
CLI::Option* AddNumberFlag(CLI::App& cli, const std::string& flag, float& target, float lo, float hi,
                           const std::string& expected, const std::string& description) {
    return cli.add_option(flag, target, description)
        ->type_name("X")
        ->check(Checked(
            [lo, hi](const std::string& v) {
                float x = 0;
                return platform::ParseFloat(v, x) && x >= lo && x <= hi;
            },
            expected));
}

// Refusing `--csv ""` lets commands use an empty string to mean that the flag was not given.
CLI::Option* AddPathFlag(CLI::App& cli, const std::string& flag, std::string& target, const std::string& typeName,
                         const std::string& description) {
    return cli.add_option(flag, target, description)
        ->type_name(typeName)
        ->check(
            CLI::Validator([](std::string& v) -> std::string { return v.empty() ? "empty path" : std::string(); }, ""));
}

}  // namespace app
