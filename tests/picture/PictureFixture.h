#pragma once
// Shared set-up of the picture tests: a running scene on the director, the headless audio
// engine, XML parsed from strings and the small textures of tests/data_files/picture.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "platform/headless/HeadlessAudioEngine.h"
#include "widgets/SpriteUV.h"
#include "widgets/cPicture.h"
#include "data/cXmlNode.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "support/Frames.h"

inline std::string dataFile(const std::string& name) {
    return std::string(EGG_SOURCE_DIR) + "/tests/data_files/picture/" + name;
}

// An XML document parsed from text whose top element is handed to loaders.
class XmlText {
public:
    explicit XmlText(const std::string& text) : ok_(doc_.load_string(text.c_str())), node_(doc_.document_element()) {}
    cXmlNode* root() { return &node_; }
    bool ok() const { return bool(ok_); }

private:
    pugi::xml_document doc_;
    pugi::xml_parse_result ok_;
    cXmlNode node_;
};

// `<Root><Picture ATTRS>CHILDREN</Picture></Root>`
inline std::string pictureXml(const std::string& attrs, const std::string& children = "") {
    return "<Root><Picture " + attrs + ">" + children + "</Picture></Root>";
}

inline std::string texAttr(const std::string& file) { return "Texture=\"" + dataFile(file) + "\" "; }

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        engine::FileUtils::getInstance().setContentRoot(std::string(EGG_SOURCE_DIR) + "/content");
        engine::AudioEngine::install(&audio);
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance().reset();
        engine::Director::getInstance().setContentScaleFactor(1.f);
        engine::AudioEngine::install(nullptr);
        engine::TextureCache::getInstance().removeAll();
    }

    // A picture loaded from `xml`, added to the running scene (null when loading failed).
    cPicture* load(const std::string& xml, bool deferred = false, engine::Node* parent = nullptr) {
        XmlText doc(xml);
        EXPECT_TRUE(doc.ok()) << xml;
        cPicture* p = new cPicture();
        bool ok = p->loadXML(doc.root(), deferred);
        (parent ? parent : scene)->addChild(p);
        p->release();
        return ok ? p : nullptr;
    }
    void frames(int n, float dt = 1.f / 60.f) {
        stepFrames(n, dt);
    }

    HeadlessAudioEngine audio;
    engine::Scene* scene = nullptr;
};
