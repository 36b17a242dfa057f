// The mixer that both audio engines play through: headroom, the soft limiter, glides and
// fades, loops, and an output that does not depend on how rendering is split into blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/Mixer.h"
#include "engine/PcmClip.h"

using engine::Mixer;
using engine::PcmClip;

namespace {

// A PCM WAVE file in memory: `frames` frames of `channels` channels, sample = f(frame, ch).
template <class F>
std::vector<uint8_t> wav(uint32_t rate, uint16_t channels, uint16_t bits, size_t frames, F f) {
    std::vector<uint8_t> b;
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t data = uint32_t(frames * channels * (bits / 8));
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put(36 + data, 4);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * (bits / 8), 4);
    put(channels * (bits / 8), 2);
    put(bits, 2);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const int v = f(i, c);
            if (bits == 8) put(uint32_t((v >> 8) + 128), 1);
            else put(uint16_t(int16_t(v)), 2);
        }
    return b;
}

std::shared_ptr<const PcmClip> constant(int value, size_t frames) {
    return PcmClip::fromWav(wav(44100, 2, 16, frames, [=](size_t, int) { return value; }));
}

std::shared_ptr<const PcmClip> sine(double hz, size_t frames, double amp = 32767) {
    return PcmClip::fromWav(wav(44100, 1, 16, frames, [=](size_t i, int) {
        return int(std::lround(amp * std::sin(2 * 3.14159265358979 * hz * double(i) / 44100)));
    }));
}

std::vector<int16_t> render(Mixer& m, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

int peak(const std::vector<int16_t>& s) {
    int p = 0;
    for (int16_t v : s) p = std::max(p, std::abs(int(v)));
    return p;
}

}  // namespace

TEST(MixerLimit, LinearBelowTheKneeSmoothAndBelowFullScaleAbove) {
    struct Case { float in; float lo, hi; };
    const Case cases[] = {
        {0.f, 0.f, 0.f}, {0.3f, 0.3f, 0.3f}, {-0.6f, -0.6f, -0.6f},
        {0.61f, 0.605f, 0.61f}, {1.f, 0.75f, 0.9f}, {4.f, 0.9f, 0.999f}, {-40.f, -1.f, -0.98f}, {1e6f, 0.99f, 1.f},
    };
    for (const Case& c : cases) {
        const float y = Mixer::limit(c.in);
        EXPECT_GE(y, c.lo) << c.in;
        EXPECT_LE(y, c.hi) << c.in;
        EXPECT_LT(std::fabs(y), 1.f) << c.in;
    }
    // Monotonic, and no kink at the knee: the slope stays 1 on both sides.
    float last = -1.f;
    for (float x = 0.f; x < 8.f; x += 0.01f) {
        EXPECT_GE(Mixer::limit(x), last);
        last = Mixer::limit(x);
    }
    const float k = Mixer::kKnee, e = 1e-3f;
    EXPECT_NEAR((Mixer::limit(k + e) - Mixer::limit(k)) / e, 1.f, 0.01f);
}

TEST(Mixer, OneVoiceKeepsItsShapeScaledByTheHeadroom) {
    Mixer m;
    m.start(1, constant(10000, 100), false, 0.5f);
    auto out = render(m, 100);
    const int expected = int(std::lround(10000 * 0.5 * Mixer::kHeadroom * 32767.0 / 32768.0));
    EXPECT_NEAR(out[0], expected, 1);
    EXPECT_NEAR(out[199], expected, 1);
}

TEST(Mixer, ManyFullScaleVoicesAtOnceNeverClip) {
    for (int voices : {1, 2, 4, 16, 64}) {
        Mixer m;
        for (int i = 0; i < voices; ++i) m.start(i, sine(220.0 + 37 * i, 44100), true, 1.f);
        m.start(1000, constant(32767, 44100), false, 1.f);  // a DC step on top of them
        const auto out = render(m, 44100);
        EXPECT_LT(peak(out), 32767) << voices << " voices";
    }
}

TEST(Mixer, OutputDoesNotDependOnTheBlockSize) {
    auto run = [](size_t block) {
        Mixer m;
        std::vector<int16_t> all;
        size_t done = 0;
        auto step = [&](size_t upTo) {
            while (done < upTo) {
                const size_t n = std::min(block, upTo - done);
                std::vector<int16_t> out(n * 2);
                m.render(out.data(), n);
                all.insert(all.end(), out.begin(), out.end());
                done += n;
            }
        };
        m.start(1, sine(440, 3000), true, 1.f);
        m.start(2, sine(300, 1000), false, 0.8f);
        step(1470);
        m.setVolume(1, 0.2f);  // glides, in whichever blocks it falls
        m.stop(2);
        step(2940);
        m.pause(1);
        step(3675);
        m.resume(1);
        m.setLoop(1, false);
        step(8000);
        return all;
    };
    const auto whole = run(8000);
    EXPECT_EQ(run(735), whole);
    EXPECT_EQ(run(7), whole);
    EXPECT_EQ(run(1024), whole);
}

TEST(Mixer, VolumeChangesAndStopsGlideWithoutSteps) {
    Mixer m;
    m.start(1, constant(20000, 20000), false, 1.f);
    render(m, 10);
    m.setVolume(1, 0.f);
    auto out = render(m, 1000);
    // The gain glides down by at most kGlide a frame, so no two frames differ by more.
    const int maxStep = int(20000 * Mixer::kHeadroom * Mixer::kGlide) + 2;
    for (size_t i = 2; i < out.size(); i += 2) EXPECT_LE(std::abs(out[i] - out[i - 2]), maxStep) << i;
    EXPECT_EQ(out.back(), 0);

    m.setVolume(1, 1.f);
    render(m, 1000);
    m.stop(1);
    out = render(m, Mixer::kFadeFrames + 10);
    for (size_t i = 2; i < out.size(); i += 2) EXPECT_LE(std::abs(out[i] - out[i - 2]), 20000 * Mixer::kHeadroom / Mixer::kFadeFrames + 2);
    EXPECT_EQ(out.back(), 0);
    EXPECT_FALSE(m.has(1));
}

TEST(Mixer, ASoundEndsAfterItsFramesALoopGoesRoundAndPauseHolds) {
    Mixer m;
    m.start(1, constant(8000, 100), false, 1.f);
    m.start(2, PcmClip::fromWav(wav(44100, 2, 16, 4, [](size_t i, int) { return int(i) * 1000; })), true, 1.f);
    auto out = render(m, 100);
    EXPECT_FALSE(m.has(1));
    EXPECT_TRUE(m.has(2));
    // The loop's frames 0,1000,2000,3000 repeat (scaled) with no gap at the seam.
    const int unit = int(std::lround(1000 * Mixer::kHeadroom * 32767.0 / 32768.0));
    for (int f = 0; f < 8; ++f) EXPECT_NEAR(out[2 * f] - int(std::lround(8000 * Mixer::kHeadroom * 32767.0 / 32768.0)), (f % 4) * unit, 2) << f;
    out = render(m, 10);
    EXPECT_NEAR(out[0], 0, 1);  // the one-shot has gone; the loop restarted at frame 0
    m.pause(2);
    out = render(m, 10);
    EXPECT_EQ(peak(out), 0);
    m.resume(2);
    out = render(m, 1);
    EXPECT_NEAR(out[0], 2 * unit, 2);  // carries on where it stopped
}

TEST(PcmClip, ReadsMonoEightBitAndOtherRatesKeepingTheDuration) {
    auto mono8 = PcmClip::fromWav(wav(22050, 1, 8, 22050, [](size_t, int) { return 0x4000; }));
    ASSERT_TRUE(mono8);
    EXPECT_EQ(mono8->frames(), 44100u);
    EXPECT_EQ(mono8->data()[0], 0x4000);
    EXPECT_EQ(mono8->data()[1], 0x4000);  // mono plays on both sides
    auto stereo = PcmClip::fromWav(wav(8000, 2, 16, 4000, [](size_t, int c) { return c ? -500 : 500; }));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->frames(), 22050u);
    EXPECT_EQ(stereo->data()[100], 500);
    EXPECT_EQ(stereo->data()[101], -500);
}

TEST(PcmClip, RefusesWhatItCannotPlay) {
    auto good = wav(44100, 1, 16, 10, [](size_t, int) { return 0; });
    struct Case { const char* what; size_t offset; uint8_t value; };
    const Case cases[] = {
        {"not RIFF", 0, 'X'},      {"not WAVE", 8, 'X'},     {"not PCM (format 3)", 20, 3},
        {"no channels", 22, 0},    {"24-bit", 34, 24},       {"rate 0", 24, 0},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        bytes[c.offset] = c.value;
        if (c.offset == 24) bytes[25] = bytes[26] = bytes[27] = 0;
        EXPECT_EQ(PcmClip::fromWav(bytes), nullptr) << c.what;
    }
    EXPECT_EQ(PcmClip::fromWav({}), nullptr);
    auto noData = std::vector<uint8_t>(good.begin(), good.begin() + 36);
    EXPECT_EQ(PcmClip::fromWav(noData), nullptr);
    // A data chunk cut short plays what is there.
    auto cut = std::vector<uint8_t>(good.begin(), good.end() - 6);
    auto clip = PcmClip::fromWav(cut);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 7u);
    // A chunk length that would run far past the end does not loop or read outside.
    auto huge = good;
    huge[16] = huge[17] = huge[18] = huge[19] = 0xFF;  // "fmt " claims 4 GB
    EXPECT_EQ(PcmClip::fromWav(huge), nullptr);
}
