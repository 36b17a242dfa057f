#pragma once
// The whole game as the application starts it, on the shipped content, with a temporary save
// folder, a fixed clock, simulated audio and a recording platform bridge of type Bridge.
#include <gtest/gtest.h>

#include "platform/headless/HeadlessAudioEngine.h"
#include "app/cAppDelegate.h"
#include "core/cPlatformBridge.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "support/RecordingBridge.h"
#include "support/TempDir.h"

template <class Bridge = TestBridge>
class LaunchedGame : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
        engine::FileUtils::getInstance().setWritablePath(save.str());
        engine::Clock::useSimulated(1700000000);
        engine::AudioEngine::install(&audio);
        cPlatformBridge::install(&bridge);
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setFrameSize(1334, 750);
    }
    void TearDown() override {
        cAppDelegate::shutdown();
        cPlatformBridge::install(nullptr);
        engine::AudioEngine::install(nullptr);
    }

    TempDir save{"egg_game"};
    HeadlessAudioEngine audio;
    Bridge bridge;
};
