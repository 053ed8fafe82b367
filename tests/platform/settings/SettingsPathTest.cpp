/*
 * Checks where the settings file is looked for, given a command line flag and the environment. The
 * environment belongs to the whole process, so the fixture saves the variables on construction and
 * restores them on destruction. In between, a case applies its own set and asks for the path.
 */
#include "platform/settings/SettingsPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "platform/log/Logger.h"

namespace platform {
namespace {

using Environment = std::map<std::string, std::optional<std::string>>;
// Saving, applying and restoring go through this list alone, so a variable that is missing here is
// silently ignored in a case's environment.
const char* const kVariables[] = {"XDG_DATA_HOME", "HOME", "RACER_SETTINGS"};

// Sets the variables the settings path depends on for one test and puts the old values back afterwards.
class SettingsPathTest : public ::testing::Test {
protected:
    // The values are copied because a later setenv may invalidate what getenv returned. An unset
    // variable is stored as nullopt, which keeps it apart from an empty one.
    SettingsPathTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~SettingsPathTest() override { Apply(saved_); }

    // Variables that are absent or nullopt are unset, so nothing from the previous case or the
    // user's shell leaks into the next.
    static void Apply(const Environment& environment) {
        for (const char* name : kVariables) {
            const auto found = environment.find(name);
            if (found != environment.end() && found->second) ::setenv(name, found->second->c_str(), 1);
            else ::unsetenv(name);
        }
    }

private:
    Environment saved_;
};

struct DefaultCase {
    const char* name;
    Environment environment;
    std::filesystem::path expected;
};

TEST_F(SettingsPathTest, DefaultLivesInTheUsersDataFolder) {
    // Empty and relative values of XDG_DATA_HOME are passed over in favour of HOME, and without a
    // usable HOME the file goes in the working folder.
    const DefaultCase cases[] = {
        {"XDG_DATA_HOME wins over HOME",
         {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}},
         "/data/racer/settings.db"},
        {"HOME when XDG_DATA_HOME is unset", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/racer/settings.db"},
        {"HOME when XDG_DATA_HOME is empty",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/racer/settings.db"},
        {"HOME when XDG_DATA_HOME is relative",
         {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/racer/settings.db"},
        {"the working folder without either", {}, "./racer-settings.db"},
        {"the working folder when HOME is empty", {{"HOME", ""}}, "./racer-settings.db"},
    };
    for (const DefaultCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Apply(testCase.environment);
        EXPECT_EQ(DefaultSettingsPath(), testCase.expected);
    }
}

struct ResolveCase {
    const char* name;
    std::optional<std::string> flag;
    std::optional<std::string> variable;
    std::filesystem::path expected;
    bool warns;
};

TEST_F(SettingsPathTest, FlagWinsThenEnvironmentThenDefault) {
    // An empty flag warns but an empty variable does not.
    const ResolveCase cases[] = {
        {"the flag over the variable", "/flag/s.db", "/env/s.db", "/flag/s.db", false},
        {"a relative flag as given", "here.db", "/env/s.db", "here.db", false},
        {"the variable without a flag", std::nullopt, "/env/s.db", "/env/s.db", false},
        {"the default without either", std::nullopt, std::nullopt, "/data/racer/settings.db", false},
        {"the default when the variable is empty", std::nullopt, "", "/data/racer/settings.db", false},
        {"an empty flag falls through to the variable", "", "/env/s.db", "/env/s.db", true},
        {"an empty flag falls through to the default", "", std::nullopt, "/data/racer/settings.db", true},
    };
    for (const ResolveCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        Apply({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ann"}, {"RACER_SETTINGS", testCase.variable}});
        // Made anew for each case and before the call, so the count covers that one call.
        LogCapture log;
        EXPECT_EQ(ResolveSettingsPath(testCase.flag), testCase.expected);
        EXPECT_EQ(log.Count(LogLevel::Warning), testCase.warns ? 1 : 0);
    }
}

}  // namespace
}  // namespace platform
