#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

/// Decoded sound: mono signed 16-bit samples at `sampleRate`, or an error message.
struct WavDecodeResult {
    std::vector<int16_t> samples;
    int sampleRate = 0;
    std::string error;
    [[nodiscard]] bool Ok() const { return error.empty(); }
};

/// Decodes a RIFF/WAVE file of uncompressed PCM (8 or 16 bits, any channel count, mixed down to mono).
/// Truncated, oversized or unsupported data gives an error and no samples; never reads past `bytes`.
[[nodiscard]] WavDecodeResult DecodeWav(std::span<const uint8_t> bytes);
/// Reads and decodes a file; an unreadable file gives "cannot read <path>".
[[nodiscard]] WavDecodeResult LoadWav(const std::string& path);
/// Encodes mono 16-bit samples as a WAVE file.
[[nodiscard]] std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate);

}  // namespace platform
