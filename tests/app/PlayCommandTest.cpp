/*
 * Drives the built racer executable through a shell and judges it by exit code, printed text and
 * the files it writes. Shell runs a command and collects its output, and InXvfb wraps that in a
 * virtual display while holding a lock shared by all test processes. TempPath and
 * ContentWithLevelEdit prepare files named after the process, so parallel runs do not collide.
 * Tests of the behaviour without a display strip the display variables, tests that must have a
 * window skip when xvfb-run is absent, and those that decode screenshots are compiled only with
 * stb_image.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef RACER_TESTS_HAVE_STB
#include <stb_image.h>
#endif

namespace {

// The exit code stays -1 when the pipe cannot be opened or the shell ends by a signal, so such a
// run matches none of the codes the tests expect.
struct ShellRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    // The redirect is appended as text and binds to the last simple command, so a caller that
    // chained several with semicolons would lose the earlier ones' standard error.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    // The pipe is read to its end before pclose. Closing it early could end the child with SIGPIPE
    // at its next write and change the exit status.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    // pclose returns a wait status, not the exit code itself: an exit with 2 typically arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The quotes keep a binary path with spaces together as one shell word; callers append the
// subcommand and options after it.
std::string Racer() { return std::string("'") + RACER_BINARY + "'"; }

// Asks the shell to look the program up without starting it. The answer is not cached, so each
// call spawns a shell.
bool HasXvfbRun() { return Shell("command -v xvfb-run").exitCode == 0; }

/// Serialises the virtual-display runs of parallel test processes: `xvfb-run -a` can pick the same display twice.
/// Not inherited, so that a display server left behind by a killed run cannot hold it.
class XvfbLock {
public:
    // The path is fixed, unlike those of TempPath, because the processes have to meet on one file.
    // flock blocks until the current holder lets go. If the file cannot be opened, fd_ is negative
    // and the run goes ahead without waiting for others.
    XvfbLock() : fd_(::open("/tmp/racer-tests-xvfb.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    // Closing the last descriptor of the open file drops the flock, so no explicit unlock is
    // needed. The file itself stays for the next process.
    ~XvfbLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice, releasing the lock early or closing an
    // unrelated file that had since been given the number.
    XvfbLock(const XvfbLock&) = delete;
    XvfbLock& operator=(const XvfbLock&) = delete;

private:
    int fd_;
};

// Runs one simple command as the argument of xvfb-run, so variables for the game must come through
// env rather than as a bare prefix. Sanitizer options already in the environment are kept: "a=1"
// becomes "a=1:detect_leaks=0", and an unset variable gives just "detect_leaks=0". The screen is
// 720x1280, the size the full-size screenshot test expects.
ShellRun InXvfb(const std::string& command) {
    // Held until Shell returns, which is after xvfb-run has exited. A caller must not hold an
    // XvfbLock of its own: the second open would wait for the first one for ever, even within one
    // process.
    XvfbLock lock;
    // Mesa and ALSA keep allocations past exit from libraries they have already unloaded, which a sanitized
    // build would report as leaks of unknown modules; leak checking stays on for every other test.
    return Shell(
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -s '-screen 0 720x1280x24' " +
        command);
}

// Creates nothing, but removes whatever an earlier run left at the path, which lets tests take a
// file's existence as proof that the game wrote it. Names must differ within a process, since
// asking for the same one again deletes the first file.
std::filesystem::path TempPath(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("racer_play_test_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(p);
    return p;
}

/// A copy of the shipped content whose Level1 scene text is inserted into after the first `anchor`.
std::filesystem::path ContentWithLevelEdit(const std::string& name, const std::string& anchor,
                                           const std::string& insert) {
    auto content = TempPath(name);
    std::filesystem::copy(RACER_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const auto level = content / "scenes" / "Level1.scene.json";
    std::stringstream buffer;
    // The temporary stream closes at the end of the statement, before the same file is opened for
    // writing below.
    buffer << std::ifstream(level).rdbuf();
    std::string text = buffer.str();
    // This is a plain text search, so the anchor must match the shipped file's spacing exactly. A
    // missing anchor marks the test as failed, but the unedited copy is still returned and the
    // test runs on.
    const size_t at = text.find(anchor);
    EXPECT_NE(at, std::string::npos) << "Level1 has no " << anchor;
    if (at != std::string::npos) text.insert(at + anchor.size(), insert);
    // The temporary stream truncates the file, and flushes and closes it at the end of the
    // statement, so the game later reads the complete text.
    std::ofstream(level) << text;
    return content;
}

// The arguments go unquoted into the shell command, so one string can hold an option and its
// value. The message is a fragment to look for, not the whole output.
struct UsageCase {
    const char* args;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << "play " << c.args; }

class PlayUsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(PlayUsageTest, BadOptionsAreRefusedWithExitCode2) {
    ShellRun run = Shell(Racer() + " play " + GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// The cases cover an unknown option, values out of range or not numeric, a missing value, a list
// of three numbers where four are wanted, and an option that depends on another.
INSTANTIATE_TEST_SUITE_P(
    Options, PlayUsageTest,
    ::testing::Values(UsageCase{"--bogus", "racer play: unknown option --bogus (see 'racer play --help')\n"},
                      UsageCase{"--frames 0", "--frames: expected a whole number of at least 1, got '0'"},
                      UsageCase{"--frames ten", "got 'ten'"},
                      UsageCase{"--frames", "racer play: --frames: missing value"},
                      UsageCase{"--width 5", "from 16 to 16384"},
                      UsageCase{"--safe-area 1,2,3", "four non-negative numbers"},
                      UsageCase{"--screenshot x.png", "--screenshot: needs --frames N"}));

TEST(PlayCommandTest, AnUnknownLevelIsRefusedBeforeAnythingOpens) {
    // With a display the window and the sound device would open first and print their own lines; without one play
    // would hand over to the headless races. The level is checked before either.
    const std::string command = Racer() + " play --level 99";
    ShellRun run = HasXvfbRun() ? InXvfb(command) : Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + command);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // Comparing the whole output, rather than searching in it, is what shows that no window or
    // sound line came before the refusal.
    EXPECT_EQ(run.output,
              "racer play: --level: no level 99: the build's scene list has no scene \"Level99\" "
              "(see 'racer play --help')\n");
}

TEST(PlayCommandTest, AnUnknownSceneIsRefusedBeforeAnythingOpensNamingTheScenesThereAre) {
    const std::string command = Racer() + " play --scene Nowhere";
    ShellRun run = HasXvfbRun() ? InXvfb(command) : Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + command);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // rfind with position 0 tests for a prefix. The text after "in" is left open because it
    // depends on where the content lies.
    EXPECT_EQ(run.output.rfind("racer play: --scene: no scene \"Nowhere\" in ", 0), 0u) << run.output;
    // The names are expected in text order, so Level10 directly follows Level1 and Level9 ends the
    // list; the two fragments skip what lies between.
    for (const char* known : {"FreeRoam, Game, Level1, Level10", "Level9 (see 'racer play --help')\n"})
        EXPECT_NE(run.output.find(known), std::string::npos) << run.output;
}

TEST(PlayCommandTest, WithoutADisplayARequestedSceneIsAnError) {
    // Both variables are removed so that the test behaves the same on a desktop with an X or
    // Wayland session.
    ShellRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Racer() + " play --scene FreeRoam");
    // Code 1 rather than 2: the options are valid, but the environment cannot satisfy them.
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("so the scene \"FreeRoam\" cannot be shown"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("race 1:"), std::string::npos) << "no headless race runs instead";
}

TEST(PlayCommandTest, HelpListsTheOptions) {
    ShellRun run = Shell(Racer() + " play --help");
    EXPECT_EQ(run.exitCode, 0);
    // The usage line must be the very start of the output, while the options may appear anywhere
    // after it.
    EXPECT_EQ(run.output.rfind("usage: racer play [options]", 0), 0u) << run.output;
    for (const char* option : {"--frames", "--screenshot", "--autopilot", "--no-vsync", "--stats"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(PlayCommandTest, WithoutADisplayItRunsHeadlessInstead) {
    // TempPath has just cleared this path, so the run does not pick up a settings file from an
    // earlier one.
    auto settings = TempPath("nodisplay.db");
    ShellRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Racer() + " play --autopilot --settings '" +
                         settings.string() + "'");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("racer play: no display"), std::string::npos) << run.output;
    std::filesystem::remove_all(settings);
}

TEST(PlayCommandTest, WithoutADisplayARequestedScreenshotIsAnError) {
    auto shot = TempPath("never.png");
    ShellRun run =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Racer() + " play --frames 3 --screenshot '" + shot.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no screenshot can be taken"), std::string::npos) << run.output;
    // Meaningful only because TempPath removed any older file of this name before the run.
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// The sound libraries' own probing messages stay out of the output; at most the game's one line about sound remains.
TEST(PlayCommandTest, WithoutASoundDeviceOnlyTheGamesOwnLineIsPrinted) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    auto settings = TempPath("sound-settings.db");
    // An inherited ALSOFT_LOGLEVEL could make OpenAL Soft print its own messages and fail the
    // checks below.
    ShellRun run =
        InXvfb("env -u ALSOFT_LOGLEVEL " + Racer() + " play --frames 3 --settings '" + settings.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("AL lib:"), std::string::npos) << run.output;
    // Either 0 or 1, since the machine may or may not have a sound device; the expected text and
    // the line count both follow from it.
    const size_t audioLines = run.output.find("audio: ") == std::string::npos ? 0 : 1;
    const std::string lines =
        std::string(audioLines ? "[info] audio: no sound device found; the game runs silent\n" : "") +
        "frames: 3\nrace 1: level=1 result=timeout time=0.00 pickups=0 hits=0";
    EXPECT_EQ(run.output.substr(0, lines.size()), lines);
    // The prefix check leaves the end of the race line open, so counting newlines catches anything
    // extra: two lines with sound, three without.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), static_cast<long>(audioLines) + 2) << run.output;
    std::filesystem::remove_all(settings);
}

TEST(PlayCommandTest, WithoutADisplayARequestedRecordingIsAnError) {
    auto log = TempPath("never.input");
    ShellRun run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Racer() + " play --record '" + log.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no race can be played and recorded"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(log));
}

// A real window records its run; the headless replay of the log prints the window's own result line.
TEST(PlayCommandTest, ARecordedWindowRunReplaysHeadlessToTheSameResultLine) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    auto log = TempPath("window.input");
    auto settings = TempPath("record.db");
    ShellRun play = InXvfb(Racer() + " play --mute --frames 90 --record '" + log.string() + "' --settings '" +
                           settings.string() + "'");
    ASSERT_EQ(play.exitCode, 0) << play.output;
    const size_t at = play.output.find("race 1: ");
    ASSERT_NE(at, std::string::npos) << play.output;
    // The + 1 keeps the newline, because this line is compared with the replay's entire output,
    // which ends in one.
    const std::string windowLine = play.output.substr(at, play.output.find('\n', at) - at + 1);
    ASSERT_TRUE(std::filesystem::exists(log)) << play.output;
    // The replay needs no display, and the log is complete because the recording process has
    // already exited.
    ShellRun replay = Shell(Racer() + " sim --input '" + log.string() + "'");
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(replay.output, windowLine);
    std::filesystem::remove_all(log);
    std::filesystem::remove_all(settings);
}

#ifdef RACER_TESTS_HAVE_STB
// The game in a virtual X display: the autopilot taps, steers for ten seconds of game time, and the last frame is
// saved. The picture must be the window's size and show a scene, not one flat colour.
TEST(PlayCommandTest, AutopilotRunUnderXvfbRendersTheGame) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    auto shot = TempPath("shot.png");
    auto settings = TempPath("settings.db");
    ShellRun run = InXvfb(Racer() + " play --autopilot --frames 600 --screenshot '" + shot.string() + "' --settings '" +
                          settings.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("frames: 600\n"), std::string::npos) << run.output;
    ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;

    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the PNG holds, so the loops can step by three bytes;
    // channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    std::map<uint32_t, size_t> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + static_cast<ptrdiff_t>(i) * 3;
        // Packs a pixel into one key as 0xRRGGBB, so (255, 128, 0) counts under 0xFF8000.
        counts[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]]++;
    }
    stbi_image_free(pixels);
    size_t largest = 0;
    for (const auto& [colour, n] : counts) largest = std::max(largest, n);
    EXPECT_GE(counts.size(), 16u) << "a rendered scene has many colours";
    // For 720x1280 the limit is 737280 of 921600 pixels, which leaves room for a large plain area
    // such as a background.
    EXPECT_LT(static_cast<double>(largest), 0.8 * w * h) << "no single colour covers the frame";
    std::filesystem::remove_all(shot);
    std::filesystem::remove_all(settings);
}

// The same shaders compile for OpenGL ES 3.0, the dialect of phones and browsers.
// The window's own figures: draw calls follow the kinds of mesh and material, not the objects, and drawing a race
// frame or updating it allocates nothing once warmed up (the executable counts operator new).
TEST(PlayCommandTest, StatsShowFewDrawCallsForManyObjectsAndNoDrawingAllocations) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    auto settings = TempPath("stats.db");
    ShellRun run = InXvfb(Racer() + " play --autopilot --fixed-step --mute --frames 240 --width 270 --height 480 " +
                          "--stats --settings '" + settings.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    double meanCalls = 0, meanObjects = 0;
    int maxCalls = 0, maxObjects = 0;
    const size_t calls = run.output.find("draw calls per frame: ");
    const size_t objects = run.output.find("objects drawn per frame: ");
    ASSERT_NE(calls, std::string::npos) << run.output;
    ASSERT_NE(objects, std::string::npos) << run.output;
    // sscanf returns the number of values it converted, so anything but 2 means the wording of the
    // line has changed.
    ASSERT_EQ(std::sscanf(run.output.c_str() + calls, "draw calls per frame: mean %lf, max %d", &meanCalls, &maxCalls),
              2);
    ASSERT_EQ(std::sscanf(run.output.c_str() + objects, "objects drawn per frame: mean %lf, max %d", &meanObjects,
                          &maxObjects),
              2);
    EXPECT_LE(maxCalls, 40) << run.output;
    // With a mean of 10 draw calls, for example, more than 40 objects must be drawn on average.
    EXPECT_GT(meanObjects, 4 * meanCalls) << "objects share draw calls: " << run.output;
    // The game's own steady frames allocate nothing, in its update and in drawing.
    for (const char* figure : {"  game update, operator new in the world frame and race tracker:",
                               "  drawing, operator new in collecting, batching, submitting:"}) {
        // Each figure is found by its full label, and parsing starts just past it. The mean and
        // the maximum are read only to reach the third number: the first frames may still allocate
        // while warming up, so just the steady count has to be zero.
        const size_t at = run.output.find(figure);
        ASSERT_NE(at, std::string::npos) << figure << "\n" << run.output;
        double mean = 0;
        long long most = 0, steady = -1;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at + std::strlen(figure), " mean %lf, max %lld; %lld in the steady",
                              &mean, &most, &steady),
                  3)
            << run.output;
        EXPECT_EQ(steady, 0) << figure << "\n" << run.output;
    }
    std::filesystem::remove_all(settings);
}

TEST(PlayCommandTest, GlesContextDrawsTheSameScene) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    auto shot = TempPath("gles.png");
    auto settings = TempPath("gles.db");
    // The run is short because only the picture matters here. It is judged by its number of
    // colours, with the same floor of 16 as the desktop run.
    ShellRun run = InXvfb(Racer() + " play --gles --autopilot --mute --frames 30 --screenshot '" + shot.string() +
                          "' --settings '" + settings.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    std::map<uint32_t, size_t> counts;
    for (int i = 0; i < w * h; ++i) {
        const unsigned char* p = pixels + static_cast<ptrdiff_t>(i) * 3;
        counts[(uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2]]++;
    }
    stbi_image_free(pixels);
    EXPECT_GE(counts.size(), 16u);
    std::filesystem::remove_all(shot);
    std::filesystem::remove_all(settings);
}

// The race through OpenAL's file-writing device, in a smaller window: the screenshot follows the window's size and
// the mix holds the level's sound (a looping clip added to the shipped level, whose own scenes play none yet).
TEST(PlayCommandTest, RaceIsHeardThroughOpenAlAndSized) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    // The new object goes in front of the array's first one, so the inserted text ends in a comma
    // to keep the JSON valid.
    auto content = ContentWithLevelEdit(
        "sounding", "\"objects\": [",
        R"({"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": {"asset": "audio/Win"}, )"
        R"("loop": true, "playOnAwake": true}}]},)");
    auto shot = TempPath("small.png");
    auto mix = TempPath("mix.wav");
    auto settings = TempPath("sound.db");
    auto config = TempPath("alsoft.conf");
    {
        // The block closes the file before the game starts, so OpenAL Soft reads a finished
        // configuration. It selects the wave driver alone and names the file that driver writes.
        FILE* f = std::fopen(config.string().c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "[general]\ndrivers = wave\n[wave]\nfile = %s\n", mix.string().c_str());
        std::fclose(f);
    }
    ShellRun run = InXvfb("env ALSOFT_CONF='" + config.string() + "' " + Racer() +
                          " play --autopilot --frames 300 --width 480 --height 854 --screenshot '" + shot.string() +
                          "' --settings '" + settings.string() + "' --content '" + content.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    // stbi_info reads just the header, which is enough for the size and avoids decoding the
    // pixels.
    ASSERT_NE(stbi_info(shot.string().c_str(), &w, &h, &channels), 0);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 854);

    // The wave device writes a RIFF file of 16-bit integer or 32-bit float samples.
    FILE* f = std::fopen(mix.string().c_str(), "rb");
    ASSERT_NE(f, nullptr) << "OpenAL wrote no mix: " << run.output;
    std::vector<unsigned char> bytes;
    unsigned char buffer[65536];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    // Copies four bytes because a chunk field need not be aligned for a direct read. RIFF numbers
    // are little-endian, and so the host must be too.
    auto u32 = [&bytes](size_t at) {
        uint32_t v;
        std::memcpy(&v, &bytes[at], 4);
        return v;
    };
    int bits = 0;
    size_t loud = 0;
    // Starts past the 12 bytes of "RIFF", length and "WAVE", then walks the chunks. The condition
    // guarantees that a tag and its length, eight bytes together, can be read.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string tag(bytes.begin() + static_cast<ptrdiff_t>(at),
                              bytes.begin() + static_cast<ptrdiff_t>(at + 4));
        // The stated length is cut to what the file holds: with 1000 bytes and a chunk at 36, at
        // most 956 are used. This keeps the sample loop within the buffer.
        const size_t size = std::min<size_t>(u32(at + 4), bytes.size() - at - 8);
        // Bits per sample is a 16-bit field at offset 14 of the chunk's body; its low byte is
        // enough for 16 or 32. The sample step depends on it, so this chunk has to come before the
        // data, as it does in a WAVE file.
        if (tag == "fmt ") bits = bytes[at + 8 + 14];
        if (tag == "data") {
            for (size_t i = at + 8; i + bits / 8 <= at + 8 + size; i += static_cast<size_t>(bits / 8)) {
                float v = 0;
                if (bits == 32) std::memcpy(&v, &bytes[i], 4);
                // The low byte comes first: bytes 0x00 0x40 give 16384, which scales to 0.5, the
                // same range as the float samples.
                if (bits == 16) v = static_cast<float>(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8))) / 32768.0f;
                if (std::fabs(v) > 0.05f) ++loud;
            }
            break;
        }
        // RIFF pads chunks to an even length without counting the pad byte, so a chunk of size 5
        // advances by 14.
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(bits == 16 || bits == 32) << "unexpected sample size " << bits;
    // Samples of all channels are counted together, and silence or faint noise stays below the
    // 0.05 threshold.
    EXPECT_GT(loud, 2000u) << "the level's sound should be in the mix";
    std::filesystem::remove_all(content);
    std::filesystem::remove_all(shot);
    std::filesystem::remove_all(settings);
    std::filesystem::remove_all(mix);
    std::filesystem::remove_all(config);
}
#endif

// A level that has nothing to draw with is an error of its content, said in one line, not a silent stand-in.
TEST(PlayCommandTest, ALevelWithoutACameraFailsWithOneLine) {
    if (!HasXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb); the window test needs it";
    // Only the first Camera in the level is switched off; the component stays in the file, so the
    // game has to take the flag into account.
    auto content = ContentWithLevelEdit("nocamera", "\"type\": \"Camera\",", " \"enabled\": false,");
    auto settings = TempPath("nocamera.db");
    ShellRun run = InXvfb(Racer() + " play --mute --frames 20 --content '" + content.string() + "' --settings '" +
                          settings.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("racer play: level 1 has no Camera in its scenes, so there is nothing to draw\n"),
              std::string::npos)
        << run.output;
    // The word must not appear, which would point to the game having switched to other content
    // instead of failing.
    EXPECT_EQ(run.output.find("demo"), std::string::npos) << run.output;
    std::filesystem::remove_all(content);
    std::filesystem::remove_all(settings);
}

}  // namespace
