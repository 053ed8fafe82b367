#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

/// Decoded sound: mono signed 16-bit samples at `sampleRate`.
struct WavSound {
    std::vector<int16_t> samples;
    int sampleRate = 0;
};

/// Decodes a RIFF/WAVE file of uncompressed PCM (8 or 16 bits, any channel count, mixed down to mono).
/// Truncated or unsupported data is Malformed, more than 64 MiB Unreadable; never reads past `bytes`.
[[nodiscard]] Result<WavSound> DecodeWav(std::span<const uint8_t> bytes);
/// Reads and decodes a file; every diagnostic names `path` ("cannot read: no such file or directory", NotFound).
[[nodiscard]] Result<WavSound> LoadWav(const std::string& path);
/// Encodes mono 16-bit samples as a WAVE file.
[[nodiscard]] std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate);

}  // namespace platform
