/*
 * Checks how a list of diagnostics becomes a process result. ExitCodeFor turns the list into an
 * exit code, and Report prints the list and returns such a code.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

using platform::ErrorCode;

TEST(CommandLineTest, TheExitCodeFollowsTheFirstDiagnosticsCode) {
    EXPECT_EQ(app::ExitCodeFor({}), app::kExitOk);
    EXPECT_EQ(app::ExitCodeFor({{ErrorCode::Usage, "--level", "no level 9"}}), app::kExitUsage);
    for (ErrorCode code : {ErrorCode::NotFound, ErrorCode::Unreadable, ErrorCode::Malformed, ErrorCode::ContentInvalid,
                           ErrorCode::Unavailable, ErrorCode::IoFailed, ErrorCode::Internal})
        EXPECT_EQ(app::ExitCodeFor({{code, "x", "y"}}), app::kExitFailure) << platform::ErrorCodeName(code);
}

TEST(CommandLineTest, ReportPrintsOneLinePerDiagnosticAndPointsUsageErrorsAtTheHelp) {
    std::ostringstream err;
    // The usage error comes first and decides the code, though NotFound alone would give
    // kExitFailure. Its empty subject is left out together with the colon, and only its line gets
    // the help hint.
    const int code = app::Report("racer sim",
                                 {{ErrorCode::Usage, "", "unknown option --frob"},
                                  {ErrorCode::NotFound, "/x", "cannot read: no such file or directory"}},
                                 err);
    EXPECT_EQ(code, app::kExitUsage);
    EXPECT_EQ(err.str(),
              "racer sim: unknown option --frob (see 'racer sim --help')\n"
              "racer sim: /x: cannot read: no such file or directory\n");
}
