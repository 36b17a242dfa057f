/*
 * Streams samples to disk behind a 44-byte header whose sizes are unknown until the end. open()
 * writes the header for zero data bytes, write() appends and counts, and close() seeks back and
 * writes the same header again with the count. An error seen in write() is kept in failed_, which
 * stops further writes and makes close() report false.
 */
#include "platform/headless/WavStreamWriter.h"

#include "engine/PcmClip.h"

namespace {
// The RIFF sizes are 32-bit: past this the file stops growing (about 6.7 hours of stereo).
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

// Lowest byte first on any machine, as WAV requires.
void put(std::FILE* f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) std::fputc(int((v >> (8 * i)) & 0xFF), f);
}
}  // namespace

WavStreamWriter::~WavStreamWriter() { close(); }

void WavStreamWriter::header(uint32_t dataBytes) {
    const uint32_t rate = engine::PcmClip::kRate;
    std::fwrite("RIFF", 1, 4, file_);
    // 36 is the header without its first 8 bytes: 44 - 8.
    put(file_, 36 + dataBytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    put(file_, 16, 4);
    put(file_, 1, 2);  // PCM
    put(file_, 2, 2);  // stereo
    put(file_, rate, 4);
    put(file_, rate * 4, 4);
    put(file_, 4, 2);
    put(file_, 16, 2);
    std::fwrite("data", 1, 4, file_);
    put(file_, dataBytes, 4);
}

bool WavStreamWriter::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) return false;
    dataBytes_ = 0;
    failed_ = false;
    header(0);
    return !std::ferror(file_);
}

void WavStreamWriter::write(const int16_t* frames, size_t count) {
    if (!file_ || failed_) return;
    // A block that does not fit is dropped whole, not cut.
    if (dataBytes_ + uint64_t(count) * 4 > kMaxDataBytes) return;
    for (size_t i = 0; i < count * 2; ++i) put(file_, uint16_t(frames[i]), 2);
    dataBytes_ += uint64_t(count) * 4;
    if (std::ferror(file_)) failed_ = true;
}

bool WavStreamWriter::close() {
    if (!file_) return !failed_;
    bool ok = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0;
    if (ok) header(uint32_t(dataBytes_));
    ok = ok && !std::ferror(file_);
    // fclose comes first in the expression so the file is closed even after a failure.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    failed_ = !ok;
    return ok;
}
