#pragma once
// A scene with a profile, an ad controller and a recording platform bridge, for the
// end-of-level and pop-up screens, which are loaded from the shipped content files.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/HeadlessAudioEngine.h"
#include "widgets/SpriteUV.h"
#include "services/cAdsControl.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "support/RecordingBridge.h"
#include "support/TempDir.h"
#include "support/Frames.h"

// Answers the ads bridge as the test sets it up; everything else as the recording bridge.
class ScreenBridge : public TestBridge {
public:
    bool callStaticBool(const std::string& c, const std::string& m, const std::string& sig,
                        const std::vector<std::string>& args, bool& result) override {
        calls.push_back({c, m, sig, args});
        if (m == "GDRPEnable") result = consent;
        else if (m == "readyInterstitialAd" || m == "showInterstitial") result = interstitialReady;
        else if (m == "readyRewardedAd" || m == "showRewardedAd") result = videoReady;
        else result = false;
        return true;
    }
    int count(const std::string& method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method;
        return n;
    }
    bool consent = true, interstitialReady = false, videoReady = false;
};

class ScreenFixture : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 1700000000;

    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        engine::FileUtils::getInstance().setWritablePath(save.str());
        engine::Clock::useSimulated(kStart);
        engine::AudioEngine::install(&audio);
        cPlatformBridge::install(&bridge);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setFrameSize(1334, 750);
        engine::Director::getInstance().setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::FixedHeight);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        profile = cProfile::create();
        profile->ChkVersion("xml/datag.xml");
        profile->analyticsEnabled = true;
        scene->addChild(profile);
        ads = cAdsControl::create();
        scene->addChild(ads);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        cPlatformBridge::install(nullptr);
        engine::AudioEngine::install(nullptr);
    }
    // Runs frames of `dt` for `seconds` of frame time.
    void run(float seconds, float dt = 0.1f) {
        stepSeconds(seconds, dt);
    }
    // Runs frames until the ad provider exists (consent is polled every 3 s).
    void waitForProvider() {
        framesUntil([this] { return ads->getProvider() != nullptr; }, 100, 0.1f);
        ASSERT_NE(ads->getProvider(), nullptr);
    }
    // Visible and not hidden (a picture that has finished hiding is invisible).
    static bool shown(const cPicture* p) {
        if (!p || !p->isVisible()) return false;
        for (const engine::Node* n = p->getParent(); n; n = n->getParent())
            if (!n->isVisible()) return false;
        return p->showState != ShowStateHidden && p->showState != ShowStateWaiting;
    }
    // The colour drawn at a design point (origin bottom-left).
    engine::Color4B pixelAt(const engine::Frame& f, float x, float y) const {
        return f.pixel(int(x), f.height - 1 - int(y));
    }
    engine::Frame render(const std::string& saveAs = std::string()) {
        engine::Frame frame;
        engine::Director::getInstance().renderFrame(frame);
        if (!saveAs.empty()) frame.savePNG(std::string(EGG_BINARY_DIR) + "/" + saveAs);
        return frame;
    }

    TempDir save{"egg_screens"};
    HeadlessAudioEngine audio;
    ScreenBridge bridge;
    engine::Scene* scene = nullptr;
    cProfile* profile = nullptr;
    cAdsControl* ads = nullptr;
};
