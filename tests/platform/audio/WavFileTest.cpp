/*
 * Checks that WAV bytes come out as mono 16-bit samples and that unusable input comes out as an
 * error a person can read. The in-memory tests hand byte vectors to DecodeWav, and Header builds
 * many of those by patching fields in what EncodeWav produces, so they rest on the encoder's
 * header layout. The tests that go through LoadWav read the disk instead, and there the expected
 * error text starts with the path.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

// The result stops right after the data size field, so callers append the sample bytes themselves.
// dataBytes is only what the header claims, which lets a case claim more than it holds. Only the
// low bytes of format, channels and bits are patched, so those must stay below 256.
std::vector<uint8_t> Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes) {
    std::vector<int16_t> none;
    std::vector<uint8_t> w = EncodeWav(none, static_cast<int>(rate));
    w[20] = static_cast<uint8_t>(format);
    w[22] = static_cast<uint8_t>(channels);
    w[34] = static_cast<uint8_t>(bits);
    // Little-endian: 1000 is 0x3E8, so bytes 40 to 43 become E8 03 00 00. The RIFF size near the
    // start is left as it was for an empty clip.
    for (int i = 0; i < 4; ++i) w[40 + i] = static_cast<uint8_t>(dataBytes >> (8 * i));
    return w;
}

TEST(WavFileTest, EncodedSamplesDecodeUnchanged) {
    std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 5};
    Result<WavSound> r = DecodeWav(EncodeWav(samples, 22050));
    ASSERT_TRUE(r.Ok()) << FormatDiagnostics(r.Errors());
    EXPECT_EQ(r->sampleRate, 22050);
    EXPECT_EQ(r->samples, samples);
}

TEST(WavFileTest, StereoAndEightBitAreMixedToMono16) {
    std::vector<uint8_t> stereo = Header(1, 2, 8000, 16, 8);
    for (int16_t s : {int16_t{100}, int16_t{300}, int16_t{-50}, int16_t{-150}}) {
        stereo.push_back(static_cast<uint8_t>(s));
        // Going through uint16_t keeps the shift free of sign extension: -50 is 0xFFCE and is
        // stored as CE, FF.
        stereo.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    Result<WavSound> r = DecodeWav(stereo);
    ASSERT_TRUE(r.Ok()) << FormatDiagnostics(r.Errors());
    // Each left/right pair is averaged: (100 + 300) / 2 = 200 and (-50 - 150) / 2 = -100.
    EXPECT_EQ(r->samples, (std::vector<int16_t>{200, -100}));

    std::vector<uint8_t> eight = Header(1, 1, 8000, 8, 3);
    eight.insert(eight.end(), {128, 255, 0});
    eight.push_back(0);  // padding byte of an odd-sized chunk
    r = DecodeWav(eight);
    ASSERT_TRUE(r.Ok()) << FormatDiagnostics(r.Errors());
    // 8-bit samples are unsigned with silence at 128, so a byte b becomes (b - 128) * 256. The
    // padding byte must not turn up as a fourth sample.
    EXPECT_EQ(r->samples, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));
}

struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
};

// GoogleTest finds this by argument lookup and prints the case name instead of dumping the bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class WavFileBadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavFileBadInputTest, GivesAClearErrorAndNoSamples) {
    Result<WavSound> r = DecodeWav(GetParam().bytes);
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Code(), ErrorCode::Malformed);
    // A substring match, so the wording around the key phrase can change freely.
    EXPECT_NE(r.Errors().front().message.find(GetParam().message), std::string::npos) << r.Errors().front().message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavFileBadInputTest,
    ::testing::Values(BadCase{"Empty", {}, "not a RIFF/WAVE file"},
                      BadCase{"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
                      BadCase{"DataPastTheEnd", Header(1, 1, 8000, 16, 1000), "runs past the end"},
                      BadCase{"Compressed", Header(3, 1, 8000, 16, 0), "only PCM"},
                      BadCase{"TwentyFourBit", Header(1, 1, 8000, 24, 0), "24 bits"},
                      BadCase{"NoChannels", Header(1, 0, 8000, 16, 0), "channel count"},
                      BadCase{"AbsurdRate", Header(1, 1, 5, 16, 0), "sample rate"},
                      BadCase{"NoData", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, "no format chunk"}),
    [](const ::testing::TestParamInfo<BadCase>& c) { return std::string(c.param.name); });

TEST(WavFileTest, MissingFileNamesThePath) {
    Result<WavSound> r = LoadWav("/nonexistent/dir/pickup.wav");
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Code(), ErrorCode::NotFound);
    EXPECT_EQ(r.Errors().front().ToString(), "/nonexistent/dir/pickup.wav: cannot read: no such file or directory");
}

TEST(WavFileTest, ABrokenFileIsNamedWithWhatIsWrong) {
    // The process id keeps test runs going on at the same time from sharing one file.
    const auto path = std::filesystem::temp_directory_path() / ("racer-wav-" + std::to_string(::getpid()) + ".wav");
    // The explicit length is needed because the literal holds NUL bytes; without it the string
    // would end after five characters.
    const std::string riffWithoutChunks("RIFF\x04\0\0\0WAVE", 12);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // LoadWav opens the file.
    std::ofstream(path, std::ios::binary) << riffWithoutChunks;
    Result<WavSound> r = LoadWav(path.string());
    ASSERT_FALSE(r.Ok());
    EXPECT_EQ(r.Code(), ErrorCode::Malformed);
    EXPECT_EQ(r.Errors().front().ToString(), path.string() + ": no format chunk");
    std::filesystem::remove(path);
}

TEST(WavFileTest, ShippedClipsDecode) {
    for (const char* name : {"pickup.wav", "crash.wav", "win.wav"}) {
        Result<WavSound> r = LoadWav(std::string(RACER_CONTENT_DIR) + "/audio/" + name);
        ASSERT_TRUE(r.Ok()) << FormatDiagnostics(r.Errors());
        EXPECT_GT(r->samples.size(), 1000u) << name;
        EXPECT_LT(r->samples.size(), 100000u) << name << " should be a short effect";
    }
}

}  // namespace
