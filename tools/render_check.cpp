// Draws a set of scenes that take every pixel loop of the software renderer, with the vector
// loops on and off and on 1 and 3 threads, checks that all of them give the same bytes and
// prints one hash per scene. The hashes are the same on every CPU: scripts/check-arm64 builds
// this for arm64 (NEON), runs it under qemu and compares with the machine's own build.
//
// Built on its own (EGG_RENDER_CHECK_STANDALONE) it needs only the renderer's files; the
// scene graph is then left out, and with it Node::visit, which these scenes never call.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SoftRasteriser.h"
#include "engine/Texture2D.h"

#ifdef EGG_RENDER_CHECK_STANDALONE
#include "engine/Node.h"
void engine::Node::visit(Renderer&, const AffineTransform&) {}
#endif

using namespace engine;

namespace {

Texture2D* makeTexture(int w, int h, Color4B (*f)(int, int)) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = f(x, y);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    auto* t = new Texture2D();
    t->initWithPixels(w, h, std::move(px));
    return t;
}

Color4B sky(int, int y) { return Color4B(uint8_t(40 + y * 3), uint8_t(90 + y), uint8_t(250 - y * 2), 255); }
Color4B hills(int x, int y) {
    // Integer shapes only: the texture must be the same everywhere.
    const int ridge = 20 + ((x * 7) % 23) / 2;
    if (y < ridge - 1 || (y < 34 && x % 40 < 17)) return Color4B(200, 10, 10, 0);
    return Color4B(uint8_t(x * 5), uint8_t(60 + y * 2), uint8_t((x * y) & 255), y < ridge ? 128 : 255);
}
Color4B noise(int x, int y) {
    const uint32_t h = uint32_t(x * 73856093) ^ uint32_t(y * 19349663);
    return Color4B(uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), uint8_t(h >> 24 | 1));
}

QuadCommand rect(float x0, float y0, float x1, float y1, const Texture2D* t, Color4B c, BlendFunc b) {
    QuadCommand q;
    q.texture = t;
    q.pos[0] = {x0, y1};
    q.pos[1] = {x1, y1};
    q.pos[2] = {x0, y0};
    q.pos[3] = {x1, y0};
    q.uv[0] = {0.f, 1.f};
    q.uv[1] = {1.f, 1.f};
    q.uv[2] = {0.f, 0.f};
    q.uv[3] = {1.f, 0.f};
    q.color = c;
    q.blend = b;
    return q;
}

uint64_t fnv(const std::vector<uint8_t>& v) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : v) h = (h ^ b) * 1099511628211ull;
    return h;
}

}  // namespace

int main() {
    Texture2D* s = makeTexture(8, 40, sky);
    Texture2D* h = makeTexture(96, 48, hills);
    Texture2D* n = makeTexture(23, 17, noise);
    h->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    const BlendFunc alpha = BlendFunc::alphaNonPremultiplied();
    const int fw = 317, fh = 181;
    std::vector<std::vector<QuadCommand>> scenes(4);
    // Scaled layers: sky of one-colour rows, hills with clear and opaque rows and blocks.
    scenes[0].push_back(rect(0, 0, float(fw), float(fh), s, Color4B(255, 255, 255, 255), alpha));
    for (int i = 0; i < 3; ++i) {
        QuadCommand q = rect(-3.3f, 40.f + i * 20, fw + 5.f, float(fh) + 2, h, Color4B(255, uint8_t(255 - i * 30), 255, 255), alpha);
        for (auto& uv : q.uv) uv = Vec2(uv.x * (2.7f + i) + 0.137f * i, uv.y * (1.2f + 0.3f * i));
        scenes[0].push_back(q);
    }
    // Translucent and additive layers, a general blend, one texel per pixel.
    scenes[1] = scenes[0];
    scenes[1].push_back(rect(10, 10, 300, 170, h, Color4B(255, 255, 255, 120), alpha));
    scenes[1].push_back(rect(20.5f, 30.25f, 20.5f + 96, 30.25f + 48, h, Color4B(255, 255, 255, 255), BlendFunc::additive()));
    scenes[1].push_back(rect(100, 50, 123, 67, n, Color4B(255, 255, 255, 255), {gl::DST_COLOR, gl::ONE_MINUS_SRC_ALPHA}));
    // Rotated sprites and a quad that is two triangles.
    for (int i = 0; i < 40; ++i) {
        QuadCommand q = rect(0, 0, 1, 1, n, Color4B(255, uint8_t(150 + i * 2), 255, uint8_t(100 + i * 3)), i % 2 ? alpha : BlendFunc::additive());
        const float cx = 8.f + float((i * 37) % fw), cy = 8.f + float((i * 53) % fh);
        const float c = float(std::cos(0.3 + i * 0.4)) * (5.f + i % 9), sn = float(std::sin(0.3 + i * 0.4)) * (5.f + i % 9);
        q.pos[0] = {cx - c + sn, cy + sn + c};
        q.pos[1] = {cx + c + sn, cy - sn + c};
        q.pos[2] = {cx - c - sn, cy + sn - c};
        q.pos[3] = {cx + c - sn, cy - sn - c};
        scenes[2].push_back(q);
    }
    QuadCommand trap = rect(50, 5, 120, 50, n, Color4B(255, 255, 255, 255), alpha);
    trap.pos[3] = {140.f, 2.f};
    scenes[2].push_back(trap);
    // Magnified nearest and clamped textures.
    n->setFilter(Texture2D::Filter::Nearest, Texture2D::Filter::Nearest);
    scenes[3].push_back(rect(-7, -9, 250, 170, n, Color4B(200, 255, 255, 255), alpha));
    scenes[3].push_back(rect(30, 20, 290, 100, s, Color4B(255, 255, 255, 200), alpha));

    int bad = 0;
    for (size_t k = 0; k < scenes.size(); ++k) {
        uint64_t first = 0;
        for (int config = 0; config < 4; ++config) {
            const bool vec = config % 2 == 0;
            const int threads = config < 2 ? 1 : 3;
            SoftRasteriser::setVectorPaths(vec);
            Renderer r;
            r.setThreads(threads);
            Frame f;
            f.resize(fw, fh);
            r.begin(AffineTransform::identity());
            for (const QuadCommand& q : scenes[k]) r.addQuad(q);
            r.render(f, Color4B(20, 30, 40, 255));
            const uint64_t hash = fnv(f.rgba);
            if (config == 0) first = hash;
            if (hash != first) {
                std::printf("scene %zu: %s loops on %d threads differ\n", k, vec ? "vector" : "scalar", threads);
                ++bad;
            }
        }
        std::printf("scene %zu: %016llx\n", k, static_cast<unsigned long long>(first));
    }
    SoftRasteriser::setVectorPaths(true);
    std::printf("vector loops: %s\n", SoftRasteriser::vectorPaths() ? "yes" : "no");
    s->release();
    h->release();
    n->release();
    return bad ? 1 : 0;
}
