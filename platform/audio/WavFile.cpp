/*
 * Converts between RIFF/WAVE bytes and mono 16-bit samples. DecodeWav walks the chunk list, needs
 * the format chunk before the data chunk and returns at the first data chunk it meets. LoadWav
 * wraps it with file access and puts the path into its diagnostics, while EncodeWav writes a
 * 44-byte header and samples that DecodeWav can read back. Numbers are put together and taken
 * apart byte by byte, low byte first, so the host's byte order does not matter.
 */
#include "platform/audio/WavFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 64u << 20;  // a sound effect never needs more

// Does no bounds check: the caller must know that four bytes exist at `at`. Each byte is widened
// before its shift, since shifting a promoted int by 24 could reach the sign bit.
uint32_t ReadU32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t ReadU16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// Compares exactly four bytes, which is why the tag "fmt " carries its trailing space.
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

Failure Malformed(std::string message) { return Fail(ErrorCode::Malformed, "", std::move(message)); }
Failure TooLarge(std::string where) {
    return Fail(ErrorCode::Unreadable, std::move(where), "file too large for a sound clip");
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

Result<WavSound> DecodeWav(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxFileBytes) return TooLarge("");
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) return Malformed("not a RIFF/WAVE file");
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t at = 12;
    // Fewer than eight bytes left cannot hold a chunk header and are ignored. The test also covers
    // `at` standing one past the end, when a last odd chunk lacks its pad byte.
    while (at + 8 <= bytes.size()) {
        uint32_t size = ReadU32(bytes, at + 4);
        size_t body = at + 8;
        // The loop condition guarantees body <= bytes.size(), so the subtraction cannot wrap,
        // whereas body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) return Malformed("chunk runs past the end of the file");
        if (Tag(bytes, at, "fmt ")) {
            // Sixteen bytes reach just past the last field read, the sample size at offset 14; a
            // longer format chunk is accepted and its extra bytes are skipped.
            if (size < 16) return Malformed("format chunk too short");
            format = ReadU16(bytes, body);
            channels = ReadU16(bytes, body + 2);
            rate = ReadU32(bytes, body + 4);
            bits = ReadU16(bytes, body + 14);
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat) return Malformed("data chunk before the format chunk");
            if (format != 1) return Malformed("unsupported encoding " + std::to_string(format) + " (only PCM)");
            // This check and the next keep frameBytes above zero for the division below.
            if (bits != 8 && bits != 16) return Malformed("unsupported sample size " + std::to_string(bits) + " bits");
            if (channels == 0 || channels > 8) return Malformed("bad channel count " + std::to_string(channels));
            if (rate < 1000 || rate > 192000) return Malformed("bad sample rate " + std::to_string(rate));
            const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
            // The division drops an incomplete last frame: 10 data bytes of 16-bit stereo, 4 per
            // frame, give 2 frames.
            const size_t frames = size / frameBytes;
            WavSound r;
            r.sampleRate = static_cast<int>(rate);
            r.samples.reserve(frames);
            for (size_t f = 0; f < frames; ++f) {
                // Eight channels of 16-bit values fit easily in an int, so the average cannot
                // overflow: 1000 and -400 give 300.
                int sum = 0;
                for (size_t c = 0; c < channels; ++c) {
                    size_t p = body + f * frameBytes + c * (bits / 8);
                    // 8-bit samples are unsigned with silence at 128: 128 becomes 0, 255 becomes
                    // 32512 and 0 becomes -32768.
                    sum +=
                        bits == 8 ? (static_cast<int>(bytes[p]) - 128) * 256 : static_cast<int16_t>(ReadU16(bytes, p));
                }
                r.samples.push_back(static_cast<int16_t>(sum / static_cast<int>(channels)));
            }
            return r;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return Malformed(haveFormat ? "no data chunk" : "no format chunk");
}

Result<WavSound> LoadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Copied at once, before another library call can overwrite errno.
        const int error = errno;
        if (error == ENOENT) return Fail(ErrorCode::NotFound, path, "cannot read: no such file or directory");
        return Fail(ErrorCode::Unreadable, path, std::string("cannot read: ") + std::strerror(error));
    }
    std::vector<uint8_t> bytes;
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg returns -1 on failure, which the cast to size_t in the next check would turn into a
    // huge number.
    if (size < 0) return Fail(ErrorCode::Unreadable, path, "cannot read: not a regular file");
    if (static_cast<size_t>(size) > kMaxFileBytes) return TooLarge(path);
    in.seekg(0);
    bytes.resize(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return Fail(ErrorCode::Unreadable, path, "cannot read: read failed");
    Result<WavSound> r = DecodeWav(bytes);
    if (r) return r;
    // DecodeWav knows no file name and leaves `where` empty, so the diagnostics are copied and
    // given the path here.
    Diagnostics named = r.Errors();
    for (Diagnostic& d : named) d.where = path;
    return Fail(std::move(named));
}
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate) {
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes: 100 samples
    // make 200 data bytes and a size of 236.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, 1);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second for one channel of two bytes: 44100 Hz gives 88200.
    PutU32(out, static_cast<uint32_t>(sampleRate) * 2);
    PutU16(out, 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace platform
