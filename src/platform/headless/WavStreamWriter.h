#pragma once
// Writes 16-bit stereo PCM at the mixer's rate to a WAV file as it arrives; close() puts the
// final sizes into the header.
#include <cstdint>
#include <cstdio>
#include <string>

class WavStreamWriter {
public:
    WavStreamWriter() = default;
    ~WavStreamWriter();
    WavStreamWriter(const WavStreamWriter&) = delete;
    WavStreamWriter& operator=(const WavStreamWriter&) = delete;

    bool open(const std::string& path);
    void write(const int16_t* frames, size_t count);
    // False when a write failed or the file cannot be finished.
    bool close();
    bool isOpen() const { return file_ != nullptr; }

private:
    void header(uint32_t dataBytes);
    std::FILE* file_ = nullptr;
    uint64_t dataBytes_ = 0;
    bool failed_ = false;
};
