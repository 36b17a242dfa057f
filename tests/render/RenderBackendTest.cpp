// The renderer hands its sorted draw list to any RenderBackend, and is itself the software
// one: through the interface it draws exactly the bytes render(frame) draws.
#include <gtest/gtest.h>

#include "engine/AutoreleasePool.h"

#include <vector>

#include "RenderFixture.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/RenderBackend.h"
#include "engine/Scene.h"

using namespace engine;
using rendertest::frameQuad;

namespace {

// Keeps what it was handed.
class RecordingBackend : public RenderBackend {
public:
    const char* backendName() const override { return "recording"; }
    bool drawFrame(const DrawList& list, int width, int height, const Color4B& clear, Frame* readback) override {
        ++frames;
        // Each call starts a fresh list, so zOrder describes the latest frame while frames keeps
        // counting across calls.
        zOrder.clear();
        // order holds indices into commands, so the z values must be read through it; walking
        // commands itself would record submission order instead.
        for (uint32_t i : *list.order) zOrder.push_back((*list.commands)[i].globalZ);
        transform = list.designToFrame;
        w = width;
        h = height;
        clearColor = clear;
        gotReadback = readback;
        if (readback) {
            readback->resize(width, height);
            // A colour no test in this file draws or clears with, so a pixel holding it proves
            // that the picture came from here.
            readback->clear(Color4B(1, 2, 3, 4));
        }
        return true;
    }
    int frames = 0, w = 0, h = 0;
    std::vector<float> zOrder;
    AffineTransform transform;
    Color4B clearColor;
    Frame* gotReadback = nullptr;
};

// A node that submits one quad at a global z and counts its draws.
class QuadNode : public Node {
public:
    // The counter is shared by sibling nodes and must outlive them; draw() adds one to it per
    // visit.
    QuadNode(float z, int* draws) : z_(z), draws_(draws) {}
    void draw(Renderer& r, const AffineTransform&) override {
        ++*draws_;
        QuadCommand q = frameQuad(0, 0, 10, 10, nullptr, Color4B(uint8_t(z_ * 10), 0, 0, 255));
        q.globalZ = z_;
        r.addQuad(q);
    }

private:
    float z_;
    int* draws_;
};

}  // namespace

TEST(RenderBackend, TheSoftwareRendererThroughTheInterfaceDrawsTheSameBytes) {
    auto* tex = rendertest::makeTexture(5, 3, [](int x, int y) { return Color4B(uint8_t(x * 50), uint8_t(y * 80), 90, 200); });
    Renderer r;
    r.begin(rendertest::flipY(40));
    r.addQuad(frameQuad(3.5f, 2.25f, 50.f, 30.f, tex));
    // Starts left of the frame and ends below its 40 rows, so clipping takes part in the
    // comparison, and alpha 128 makes the result depend on blending over the first quad.
    r.addQuad(frameQuad(-5.f, 10.f, 20.f, 45.f, nullptr, Color4B(10, 200, 30, 128)));
    Frame direct;
    direct.resize(64, 40);
    r.render(direct, Color4B(7, 8, 9, 255));
    Frame viaInterface;  // sized by the backend
    RenderBackend& soft = r;
    EXPECT_STREQ(soft.backendName(), "soft");
    // The command list survives the first render, so this draws the same quads again without a new
    // begin().
    ASSERT_TRUE(r.render(soft, 64, 40, Color4B(7, 8, 9, 255), &viaInterface));
    ASSERT_EQ(viaInterface.width, 64);
    ASSERT_EQ(viaInterface.height, 40);
    EXPECT_TRUE(viaInterface.rgba == direct.rgba);
    // Without a readback frame it draws into one of its own.
    EXPECT_TRUE(r.render(soft, 64, 40, Color4B(7, 8, 9, 255), nullptr));
    tex->release();
}

TEST(RenderBackend, GetsTheSortedListOfOneVisit) {
    int draws = 0;
    Node* root = Node::create();  // the autorelease pool's until the end of the test
    // Unsorted and with -1 twice, so the backend must receive -1, -1, 2, 3 rather than the order
    // of the children.
    for (float z : {3.f, -1.f, 2.f, -1.f}) {
        auto* n = new QuadNode(z, &draws);
        root->addChild(n);
        n->setGlobalZOrder(z);
        // Gives back the reference from new; the parent's own keeps the node alive for the visit.
        n->release();
    }
    RecordingBackend backend;
    Renderer r;
    const AffineTransform t = rendertest::flipY(50);
    Frame shot;
    ASSERT_TRUE(r.renderScene(root, backend, 80, 50, t, Color4B(1, 1, 1, 255), &shot));
    EXPECT_EQ(draws, 4) << "the scene is visited once";
    EXPECT_EQ(backend.frames, 1);
    EXPECT_EQ(backend.zOrder, (std::vector<float>{-1.f, -1.f, 2.f, 3.f}));
    EXPECT_EQ(backend.w, 80);
    EXPECT_EQ(backend.h, 50);
    // flipY(50) sets just d to -1 and ty to 50, so these two fields identify the transform.
    EXPECT_EQ(backend.transform.d, t.d);
    EXPECT_EQ(backend.transform.ty, t.ty);
    EXPECT_EQ(backend.clearColor, Color4B(1, 1, 1, 255));
    EXPECT_EQ(backend.gotReadback, &shot);
    // These tests have no fixture whose TearDown empties the pool, so root is let go here, after
    // its last use.
    AutoreleasePool::current().clear();
}

TEST(RenderBackend, TheDirectorDrawsWithItsBackendUntilReset) {
    Director& d = Director::getInstance();
    // The Director is one shared instance, so state left by an earlier test is dropped first.
    d.reset();
    d.setFrameSize(120, 60);
    RecordingBackend backend;
    d.setBackend(&backend);
    Frame f;
    d.renderFrame(f);
    EXPECT_EQ(backend.frames, 1);
    EXPECT_EQ(backend.gotReadback, &f);
    ASSERT_EQ(f.width, 120);
    ASSERT_EQ(f.height, 60);
    EXPECT_EQ(f.pixel(5, 5), Color4B(1, 2, 3, 4)) << "the picture is the backend's";
    // The backend is a local that the Director knows by pointer, so it has to be detached before
    // the test returns.
    d.reset();
    EXPECT_EQ(d.getBackend(), nullptr);
    d.renderFrame(f);
    EXPECT_EQ(backend.frames, 1) << "after reset the software renderer draws";
    // The frame size is shared state too, so 120 x 60 must not stay behind for later tests.
    d.setFrameSize(1334, 750);
}
