#pragma once
// A temporary save folder, the shipped content (or a template of the test's own), a simulated
// clock and a bridge that records every static call.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/cPlatformBridge.h"
#include "profile/cProfile.h"
#include "data/cXml.h"
#include "data/TempDir.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

struct RecordedCall {
    std::string className, method, signature;
    std::vector<std::string> args;
};

class RecordingBridge : public cPlatformBridge {
public:
    bool callStaticVoid(const std::string& c, const std::string& m, const std::string& s,
                        const std::vector<std::string>& args) override {
        if (missing.count(c)) return false;
        calls.push_back({c, m, s, args});
        return true;
    }
    bool callStaticBool(const std::string& c, const std::string& m, const std::string& s,
                        const std::vector<std::string>& args, bool& result) override {
        if (missing.count(c)) return false;
        calls.push_back({c, m, s, args});
        result = boolResult;
        return true;
    }

    // Names of the analytics events that reached the bridge, in order.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const RecordedCall& c : calls)
            if (c.className == "KivFireBase" && c.method == "send_event" && !c.args.empty())
                names.push_back(c.args[0]);
        return names;
    }

    std::vector<RecordedCall> calls;
    std::set<std::string> missing;
    bool boolResult = true;
};

class ProfileFixture : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1700000000;

    void SetUp() override {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setContentRoot(EGG_SOURCE_DIR "/content");
        files.setSearchPaths({"hd"});
        files.setWritablePath(dir.file("save"));
        engine::Clock::useSimulated(kNow);
        engine::Director::getInstance().setFrameSize(1334, 750);
        cProfile::setDeviceLanguage("en");
        cPlatformBridge::install(&bridge);
    }
    void TearDown() override {
        closeProfile();
        cPlatformBridge::install(nullptr);
        engine::Clock::useRealClock();
        engine::AutoreleasePool::current().clear();
        engine::FileUtils::getInstance().setContentRoot(EGG_SOURCE_DIR "/content");
    }

    // Uses `xml` as the packaged template instead of the shipped one.
    void useTemplate(const std::string& xml) {
        dir.write("content/hd/xml/datag.xml", xml);
        engine::FileUtils::getInstance().setContentRoot(dir.file("content"));
    }

    // A new profile, checked and loaded as the game root does it (without the first run).
    cProfile& openProfile() {
        closeProfile();
        profile = new cProfile();
        profile->ChkVersion("xml/datag.xml");
        return *profile;
    }
    // The same, followed by the first-run handling.
    cProfile& startProfile() {
        openProfile();
        profile->fistrun();
        return *profile;
    }
    void closeProfile() {
        if (profile) profile->release();
        profile = nullptr;
    }

    std::string savedFile() const { return dir.file("save/datag.xml"); }
    std::string shippedTemplate() const {
        return TempDir::read(EGG_SOURCE_DIR "/content/hd/xml/datag.xml");
    }
    void writeSaved(const std::string& bytes) { dir.write("save/datag.xml", bytes); }

    // The saved file as a document, for checking what reached the disk.
    pugi::xml_node savedRoot() {
        savedDoc.reset();
        EXPECT_TRUE(savedDoc.load_file(savedFile().c_str())) << "saved profile does not parse";
        return savedDoc.child("main");
    }
    pugi::xml_node savedLevel(int world, int level) {
        return savedRoot()
            .child("Progress")
            .child(("world_" + std::to_string(world)).c_str())
            .child(("level_" + std::to_string(level)).c_str());
    }

    TempDir dir;
    RecordingBridge bridge;
    cProfile* profile = nullptr;
    cXml rootDocument;  // the document the game root owns; loads go through it
    pugi::xml_document savedDoc;
};
