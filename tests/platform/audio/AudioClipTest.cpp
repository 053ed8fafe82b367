/*
 * Covers where a clip's samples can come from: a file under the audio folder, nothing at all, or
 * code.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "platform/log/Logger.h"

using namespace platform;

namespace {

TEST(AudioClipTest, FilesMustStayInsideTheAudioFolder) {
    // A parent step, an absolute path, and a parent step behind a subfolder, which ends one level
    // above the audio folder.
    for (const char* bad : {"../secrets.wav", "/etc/passwd", "sub/../../x.wav"}) {
        AudioClip clip;
        clip.SetFile(bad);
        LogCapture log;
        EXPECT_FALSE(clip.EnsureLoaded(RACER_CONTENT_DIR)) << bad;
        EXPECT_NE(clip.LoadError().find("must lie under content/audio/"), std::string::npos) << clip.LoadError();
    }
}

TEST(AudioClipTest, ClipWithoutAFileIsSilent) {
    AudioClip clip;
    LogCapture log;
    EXPECT_FALSE(clip.EnsureLoaded(RACER_CONTENT_DIR));
    EXPECT_EQ(clip.Length(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(AudioClipTest, SamplesSetInCodeMakeItPlayable) {
    AudioClip clip;
    uint64_t before = clip.Revision();
    clip.SetSamples(std::vector<int16_t>(4410, 0), 44100);
    EXPECT_TRUE(clip.IsLoaded());
    // The samples are already there, so the root folder is not needed; 4410 samples at 44100 per
    // second last 0.1 s.
    EXPECT_TRUE(clip.EnsureLoaded("anywhere"));
    EXPECT_FLOAT_EQ(clip.Length(), 0.1f);
    EXPECT_GT(clip.Revision(), before);
}

}  // namespace
