/*
 * Tests an audio engine that makes no sound but keeps time and a record of calls. A channel lives
 * as long as its WAV header says, and advance() is what moves it towards its end. The fixture
 * writes small files into a temporary content root, so durations are known exactly. Starting a
 * file that cannot be used gives channel -1, which the other calls accept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/HeadlessAudioEngine.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// A silent mono 16-bit WAV of the given length.
void writeWav(const fs::path& p, double seconds) {
    // Two bytes per sample: half a second is 4000 samples and 8000 bytes.
    const uint32_t rate = 8000, bytes = uint32_t(seconds * rate) * 2;
    std::ofstream f(p, std::ios::binary);
    auto put32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The size field leaves out the first eight bytes of the file: 36 for the rest of the header
    // plus the samples, 8036 for half a second.
    put32(36 + bytes);
    f.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    f.write("data", 4);
    put32(bytes);
    std::string zeros(bytes, '\0');
    f.write(zeros.data(), bytes);
}

class HeadlessAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("egg_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir / "hd" / "sounds");
        writeWav(dir / "hd" / "sounds" / "half.wav", 0.5);
        std::ofstream(dir / "hd" / "sounds" / "broken.wav") << "not a wave";
        engine::FileUtils::getInstance().setContentRoot(dir.string());
        // Lets the tests ask for "sounds/half.wav" while the file lies under hd/sounds.
        engine::FileUtils::getInstance().setSearchPaths({"hd"});
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    HeadlessAudioEngine audio;
};

}  // namespace

TEST_F(HeadlessAudio, ChannelEndsAfterItsDuration) {
    int id = audio.play("sounds/half.wav", false, 0.7f);
    ASSERT_GE(id, 0);
    EXPECT_EQ(audio.state(id), engine::AudioState::Playing);
    // 29 steps are about 0.483 s, still inside the half second. The next step of 1/30 s brings it
    // to about 0.517 and past the end.
    for (int i = 0; i < 29; ++i) audio.advance(1.f / 60.f);
    EXPECT_EQ(audio.state(id), engine::AudioState::Playing);
    audio.advance(1.f / 30.f);
    EXPECT_EQ(audio.state(id), engine::AudioState::Stopped);
}

TEST_F(HeadlessAudio, LoopingAndPausedChannelsGoOn) {
    int loop = audio.play("sounds/half.wav", true, 1.f);
    int paused = audio.play("sounds/half.wav", false, 1.f);
    audio.pause(paused);
    // Two seconds, four times the file's length: the loop goes on, and the paused channel uses up
    // none of its time. It ends when 0.6 s pass after the resume.
    for (int i = 0; i < 120; ++i) audio.advance(1.f / 60.f);
    EXPECT_EQ(audio.state(loop), engine::AudioState::Playing);
    EXPECT_EQ(audio.state(paused), engine::AudioState::Paused);
    audio.resume(paused);
    audio.advance(0.6f);
    EXPECT_EQ(audio.state(paused), engine::AudioState::Stopped);
}

TEST_F(HeadlessAudio, MissingOrBrokenFileGivesNegativeChannel) {
    EXPECT_EQ(audio.play("sounds/missing.wav", false, 1.f), -1);
    EXPECT_EQ(audio.play("sounds/broken.wav", false, 1.f), -1);
    EXPECT_EQ(audio.state(-1), engine::AudioState::Stopped);
    audio.setVolume(-1, 0.5f);  // harmless
    // Failed plays are recorded with id -1, while setVolume() on channel -1 leaves no record, so
    // the count is two.
    ASSERT_EQ(audio.calls().size(), 2u);
    EXPECT_EQ(audio.calls()[0].op, "play");
    EXPECT_EQ(audio.calls()[0].id, -1);
}

TEST_F(HeadlessAudio, RecordsCallsWithValues) {
    int id = audio.play("sounds/half.wav", false, 0.25f);
    audio.setVolume(id, 0.5f);
    audio.setLoop(id, true);
    audio.stop(id);
    ASSERT_EQ(audio.calls().size(), 4u);
    EXPECT_FLOAT_EQ(audio.calls()[0].volume, 0.25f);
    EXPECT_EQ(audio.calls()[1].op, "setVolume");
    EXPECT_FLOAT_EQ(audio.calls()[1].volume, 0.5f);
    EXPECT_TRUE(audio.calls()[2].loop);
    EXPECT_EQ(audio.calls()[3].op, "stop");
    EXPECT_EQ(audio.state(id), engine::AudioState::Stopped);
}

TEST_F(HeadlessAudio, ALoopingFileWithAnImpossibleHeaderNeverPlays) {
    // 65535 channels of 65535-bit samples at 4294967295 Hz: a duration of about 1e-14 s.
    std::ofstream f(dir / "hd" / "sounds" / "tiny.wav", std::ios::binary);
    auto put32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    put32(40);
    f.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(65535);
    put32(4294967295u);
    put32(0);
    put16(0);
    put16(65535);
    f.write("data", 4);
    put32(4);
    put32(0);
    // Closed before playing so that the buffered bytes are in the file when the engine reads its
    // header.
    f.close();
    // A loop this short would have to wrap an enormous number of times within one frame, so play()
    // must refuse the file. The advance() after it has to return normally.
    const int id = audio.play("sounds/tiny.wav", true, 1.f);
    EXPECT_EQ(id, -1);
    audio.advance(1.f / 60.f);
}

