// Software renderer benchmarks.
//
//  - BM_RenderVsSdlSoft: 300 rotated, alpha-blended 64 x 64 sprites into a 1334 x 750 frame,
//    drawn by our renderer and by SDL2's software renderer (SDL_RenderCopyEx, linear
//    filtering) in alternation within one run; reports the median times and their ratio
//    (render_vs_sdl_soft_ratio = SDL time / our time).
//  - BM_LevelFrame: three full-screen repeating parallax layers scrolled by fractions of a
//    texel plus 200 sprites (render_level_frame_ms). The layers are drawn at one texel per
//    pixel, which shipped levels never do: bench_frames measures those.
//  - BM_ScaledLayersVsSdlSoft: the shipped sky and hill textures drawn as a level draws
//    them, scaled (1.3 texels per pixel) and alpha blended, into a 1334 x 750 frame by our
//    renderer and by SDL2's software renderer (linear filtering), alternating within one
//    run; medians and render_vs_sdl_soft_scaled_layers_ratio = SDL time / our time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/AutoreleasePool.h"
#include "engine/ImageIO.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

#ifdef EGG_BENCH_SDL
#include <SDL.h>
#endif

using namespace engine;

namespace {

// Times the engine's software renderer on three scenes, two of which SDL's software renderer also
// draws when EGG_BENCH_SDL is defined. Pixels, sprite placements and layer rectangles come from
// shared functions with fixed inputs, so both renderers get the same picture to draw. Each scene
// type builds everything in its constructor and offers draw() for the timed part. The benchmarks
// clock each draw themselves and report medians as counters, because the library's own iteration
// time would lump both renderers together. Shared positions count y downwards; the engine scenes
// set against SDL flip them to y up, and the frame transform flips them back.
constexpr int kW = 1334, kH = 750;
constexpr int kSprites = 300;

// A round, shaded 64 x 64 sprite with soft transparent edges.
std::vector<uint8_t> spritePixels() {
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Measured from the pixel's centre and scaled so that r reaches 1 at 30 pixels from
            // the middle, which leaves a clear rim inside the 64 pixel square.
            const float dx = (x + 0.5f - 32) / 30.f, dy = (y + 0.5f - 32) / 30.f;
            const float r = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &px[size_t((y * 64 + x) * 4)];
            // The gradients stay within a byte: red ends at 246, green at 206 and blue at 137.
            p[0] = uint8_t(120 + x * 2);
            p[1] = uint8_t(80 + y * 2);
            p[2] = uint8_t(200 - x);
            // Opaque up to r = 0.875, then fading to nothing at r = 1. At r = 0.9375 the factor is
            // 0.5 and alpha is 127.
            p[3] = uint8_t(std::clamp((1.f - r) * 8.f, 0.f, 1.f) * 255.f);
        }
    return px;
}

// A layer texture: opaque or with transparent holes.
Texture2D* layerTexture(int w, int h, int seed, bool opaque) {
    std::vector<uint8_t> px(size_t(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[size_t((y * w + x) * 4)];
            // The mask wraps the gradient instead of clamping it: with seed 1, x = 80 gives 280
            // and stores 24.
            p[0] = uint8_t((x * 3 + seed * 40) & 255);
            p[1] = uint8_t((y * 2 + seed * 70) & 255);
            p[2] = uint8_t((x + y + seed * 10) & 255);
            // The hill line swings 40 rows either side of mid height, and the seed shifts its
            // phase. Where it sits at 150, rows from 151 on are opaque, rows 143 to 150 half
            // transparent and those before them clear, so blending meets all three cases.
            const float wave = std::sin(x * 0.03f + seed) * 40.f + float(h) * 0.5f;
            p[3] = opaque ? 255 : (float(y) > wave ? 255 : (float(y) > wave - 8 ? 128 : 0));
        }
    auto* t = new Texture2D();
    t->initWithPixels(w, h, std::move(px));
    // The layers are shown larger than their textures and scrolled past the edge, so coordinates
    // beyond 1 have to wrap round. The caller owns the returned texture and must release it.
    t->setWrap(Texture2D::Wrap::Repeat, Texture2D::Wrap::Repeat);
    return t;
}

struct SpritePlace {
    // Centre of the sprite in pixels and its turn in degrees.
    float x, y, angle;
};

// The same pseudo-random placement for both renderers.
std::vector<SpritePlace> placements(int n) {
    std::vector<SpritePlace> out;
    // A fixed seed gives the same places on every run, so timings can be compared between runs.
    // The unsigned arithmetic wraps at 32 bits by definition.
    uint32_t s = 12345u;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        // Drops the weak low bits. The 24 that remain fit a float exactly, so the result is at
        // least 0 and below 1.
        return float(s >> 8) / float(1 << 24);
    };
    for (int i = 0; i < n; ++i) {
        // The margin of half a sprite keeps centres 32 pixels from each edge, so only turned
        // corners can leave the frame. The order of the next() calls is part of the result: x, y,
        // then the angle between 5 and 355 degrees.
        const float x = 32.f + next() * (kW - 64.f), y = 32.f + next() * (kH - 64.f);
        out.push_back({x, y, 5.f + next() * 350.f});
    }
    return out;
}

// Takes a copy because it sorts, and returns 0 when there are no samples.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Our scene: the sprites under a root node.
struct OurScene {
    Node* root = nullptr;
    Texture2D* tex = nullptr;
    Renderer renderer;
    Frame frame;
    AffineTransform designToFrame;

    explicit OurScene(const std::vector<SpritePlace>& places) {
        tex = new Texture2D();
        tex->initWithPixels(64, 64, spritePixels());
        root = new Node();
        for (const SpritePlace& p : places) {
            Sprite* s = Sprite::createWithTexture(tex);
            s->setPosition(p.x, float(kH) - p.y);  // same pixel spot as the SDL rectangle
            s->setRotation(p.angle);
            root->addChild(s);
        }
        // Cleared only after every sprite has been added, so the root's references keep them alive
        // and no temporary ones remain.
        AutoreleasePool::current().clear();
        frame.resize(kW, kH);
        // Turns y up into the frame's y down: a height of 650 lands on row 750 - 650 = 100.
        designToFrame.d = -1.f;
        designToFrame.ty = float(kH);
    }
    ~OurScene() {
        root->release();
        tex->release();
    }
    void draw() {
        // The same background colour as SdlScene::draw(), so that the two dumped pictures can be
        // compared.
        renderer.renderScene(root, frame, designToFrame, Color4B(30, 30, 40, 255));
        benchmark::DoNotOptimize(frame.rgba.data());
    }
};

#ifdef EGG_BENCH_SDL
// If any step of the set-up fails, tex stays null, which is what ok() reports; the destructor
// copes with a half-built scene.
struct SdlScene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* tex = nullptr;
    std::vector<SpritePlace> places;

    explicit SdlScene(const std::vector<SpritePlace>& p) : places(p) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // RGBA32 means the byte order R, G, B, A on any machine, the layout the sprite pixels have
        // and the dump copies into a Frame.
        target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        std::vector<uint8_t> px = spritePixels();
        // The surface only borrows px, which must outlive it. The texture made from it holds its
        // own copy, so both can go when the constructor ends.
        SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 64, 64, 32, 64 * 4, SDL_PIXELFORMAT_RGBA32);
        if (renderer && src) {
            tex = SDL_CreateTextureFromSurface(renderer, src);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        }
        if (src) SDL_FreeSurface(src);
    }
    ~SdlScene() {
        // Textures belong to the renderer and the renderer draws into the surface, so they are
        // destroyed in that order.
        if (tex) SDL_DestroyTexture(tex);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    bool ok() const { return tex != nullptr; }
    void draw() {
        SDL_SetRenderDrawColor(renderer, 30, 30, 40, 255);
        SDL_RenderClear(renderer);
        for (const SpritePlace& p : places) {
            // SDL wants the top left corner, so half the size comes off: a centre at 100 becomes
            // 68. The null centre argument below makes it turn about the middle, as the engine's
            // sprite does.
            const SDL_FRect dst{p.x - 32.f, p.y - 32.f, 64.f, 64.f};
            SDL_RenderCopyExF(renderer, tex, nullptr, &dst, double(p.angle), nullptr, SDL_FLIP_NONE);
        }
        // SDL queues its draw commands, and presenting makes it carry them out; without this the
        // timed call could end before the pixels are drawn.
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
};
#endif

template <class F>
double timeMs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

void BM_RenderVsSdlSoft(benchmark::State& state) {
    const std::vector<SpritePlace> places = placements(kSprites);
    OurScene ours(places);
    ours.draw();  // warm up: the command list reaches its size
#ifdef EGG_BENCH_SDL
    SdlScene sdl(places);
    if (!sdl.ok()) {
        state.SkipWithError("SDL software renderer unavailable");
        return;
    }
    // Drawn once before timing, like our scene, so that neither side pays for its first frame in
    // the samples.
    sdl.draw();
#endif
    // EGG_BENCH_DUMP=DIR writes both pictures, to check that they show the same scene.
    if (const char* dir = std::getenv("EGG_BENCH_DUMP")) {
        ours.frame.savePNG(std::string(dir) + "/sprites_ours.png");
#ifdef EGG_BENCH_SDL
        Frame theirs;
        theirs.resize(kW, kH);
        // Copied row by row because the surface's pitch may be larger than the 1334 * 4 = 5336
        // bytes of a frame row.
        for (int y = 0; y < kH; ++y)
            std::memcpy(&theirs.rgba[size_t(y) * kW * 4], static_cast<const uint8_t*>(sdl.target->pixels) + y * sdl.target->pitch,
                        size_t(kW) * 4);
        theirs.savePNG(std::string(dir) + "/sprites_sdl.png");
#endif
    }
    std::vector<double> ourMs, sdlMs;
    for (auto _ : state) {
        // One draw of each per iteration, so a slow spell of the machine falls on both sets of
        // samples.
        ourMs.push_back(timeMs([&] { ours.draw(); }));
#ifdef EGG_BENCH_SDL
        sdlMs.push_back(timeMs([&] { sdl.draw(); }));
#endif
    }
    state.counters["render_sprites_ms"] = median(ourMs);
#ifdef EGG_BENCH_SDL
    state.counters["sdl_soft_sprites_ms"] = median(sdlMs);
    // Above 1 means our renderer is faster: 6 ms for SDL against 3 ms for ours gives 2.
    state.counters["render_vs_sdl_soft_ratio"] = median(sdlMs) / median(ourMs);
#endif
}
BENCHMARK(BM_RenderVsSdlSoft)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LevelFrame(benchmark::State& state) {
    // An opaque layer at the back and two with holes before it, so both plain copying and blending
    // are measured.
    Texture2D* layers[3] = {layerTexture(512, 512, 1, true), layerTexture(640, 375, 2, false),
                            layerTexture(400, 300, 3, false)};
    Texture2D* spriteTex = new Texture2D();
    spriteTex->initWithPixels(64, 64, spritePixels());
    Node* root = new Node();
    Sprite* parallax[3];
    for (int i = 0; i < 3; ++i) {
        parallax[i] = Sprite::createWithTexture(layers[i]);
        parallax[i]->setAnchorPoint(Vec2(0, 0));
        // The rectangle is as large as the frame, so the 512 texel texture repeats about 2.6 times
        // across it.
        parallax[i]->setTextureRect(Rect(0, 0, float(kW), float(kH)));
        root->addChild(parallax[i]);
    }
    const std::vector<SpritePlace> places = placements(200);
    for (size_t i = 0; i < places.size(); ++i) {
        Sprite* s = Sprite::createWithTexture(spriteTex);
        // The height isn't flipped here, as there is no SDL picture to match.
        s->setPosition(places[i].x, places[i].y);
        if (i % 2) s->setRotation(places[i].angle);  // half of them turned, like rolling things
        root->addChild(s);
    }
    AutoreleasePool::current().clear();
    Renderer renderer;
    Frame frame;
    frame.resize(kW, kH);
    AffineTransform designToFrame;
    designToFrame.d = -1.f;
    designToFrame.ty = float(kH);

    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        // Each layer scrolls at its own speed, by fractions of a texel.
        for (int i = 0; i < 3; ++i) {
            Sprite* s = parallax[i];
            // Resets the coordinates to their unscrolled values; otherwise each frame's offset,
            // which counts from frame 0, would pile up on the last one.
            s->setTextureRect(Rect(0, 0, float(kW), float(kH)));
            // Texels divided by the texture's width give texture coordinates. At n = 10 the second
            // layer has moved 10 * 0.37 * 2 = 7.4 texels, or 7.4 / 640 = 0.0116.
            const Vec2 off(float(n) * 0.37f * float(i + 1) / float(layers[i]->getPixelsWide()), 0.f);
            // All four corners move by the same amount, so the layer scrolls without being
            // stretched.
            for (int c = 0; c < 4; ++c) s->setTexCoord(c, s->getTexCoord(c) + off);
        }
        ++n;
        // Only the drawing is clocked; the scrolling above stays out of the figure.
        ms.push_back(timeMs([&] { renderer.renderScene(root, frame, designToFrame, Color4B(0, 0, 0, 255)); }));
        benchmark::DoNotOptimize(frame.rgba.data());
    }
    state.counters["render_level_frame_ms"] = median(ms);
    root->release();
    spriteTex->release();
    for (Texture2D* t : layers) t->release();
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scaled-layers scene: a stretched sky and two rows of hill tiles, as rectangles in
// frame pixels (y down) with the texture each shows whole.
struct LayerQuad {
    int texture;  // 0 sky, 1 far hills, 2 near hills
    // Top left corner and size, unlike SpritePlace, which holds a centre.
    float x, y, w, h;
};

// The order of the list is the drawing order, back to front: sky, far hills, near hills.
std::vector<LayerQuad> layerQuads() {
    std::vector<LayerQuad> q;
    q.push_back({0, 0.f, 0.f, float(kW), float(kH)});
    const float s = 1.f / 1.3f;  // 1.3 texels per pixel
    for (int layer = 1; layer <= 2; ++layer) {
        // A 512 x 256 tile comes out about 393.8 x 196.9 pixels.
        const float tw = 512.f * s, th = 256.f * s;
        // Leaves the far row's lower edge 140 pixels above the bottom of the frame and the near
        // row's 20.
        const float y = float(kH) - th - (layer == 1 ? 140.f : 20.f);
        const float x0 = layer == 1 ? -37.3f : -151.7f;  // scrolled by fractions of a pixel
        // Starts left of the frame and adds tiles until one would begin beyond the right edge. The
        // far row begins tiles at -37.3, 356.5, 750.4 and 1144.2; the next, at 1538.1, is past
        // 1334.
        for (float x = x0; x < float(kW); x += tw) q.push_back({layer, x, y, tw, th});
    }
    return q;
}

// Indexed by LayerQuad::texture, so the order must match the numbers used in layerQuads().
const char* const kLayerFiles[3] = {"bg_sky.png", "bg_hills_far.png", "bg_hills_near.png"};

bool loadLayer(int i, engine::Image& img) {
    // EGG_SOURCE_DIR is fixed when the program is built, so the source tree must still be in that
    // place when it runs.
    return ImageIO::load(std::string(EGG_SOURCE_DIR) + "/content/hd/textures/" + kLayerFiles[i], img);
}

struct OurLayers {
    Texture2D* tex[3] = {nullptr, nullptr, nullptr};
    Node* root = nullptr;
    Renderer renderer;
    Frame frame;
    AffineTransform designToFrame;
    bool ok = true;

    OurLayers() {
        for (int i = 0; i < 3; ++i) {
            engine::Image img;
            // Created even after an earlier load has failed, so the sprites below and the
            // destructor always have three texture objects.
            tex[i] = new Texture2D();
            ok = ok && loadLayer(i, img) && tex[i]->initWithPixels(img.width, img.height, std::move(img.rgba));
        }
        root = new Node();
        for (const LayerQuad& q : layerQuads()) {
            Sprite* s = Sprite::createWithTexture(tex[q.texture]);
            s->setAnchorPoint(Vec2(0, 0));
            // Scales from the image's real size to the wanted rectangle, so the quad keeps its
            // place whatever the size of the file.
            s->setScaleX(q.w / float(tex[q.texture]->getPixelsWide()));
            s->setScaleY(q.h / float(tex[q.texture]->getPixelsHigh()));
            // The anchor is the lower left corner, so the height comes off too: a near hill at y =
            // 533.1 and 196.9 high stands at 750 - 533.1 - 196.9 = 20.
            s->setPosition(q.x, float(kH) - q.y - q.h);
            root->addChild(s);
        }
        AutoreleasePool::current().clear();
        frame.resize(kW, kH);
        designToFrame.d = -1.f;
        designToFrame.ty = float(kH);
    }
    ~OurLayers() {
        root->release();
        for (Texture2D* t : tex) t->release();
    }
    void draw() {
        renderer.renderScene(root, frame, designToFrame, Color4B(0, 0, 0, 255));
        benchmark::DoNotOptimize(frame.rgba.data());
    }
};

#ifdef EGG_BENCH_SDL
struct SdlLayers {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* tex[3] = {nullptr, nullptr, nullptr};
    std::vector<LayerQuad> quads = layerQuads();

    SdlLayers() {
        target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
        // Without a renderer the loop doesn't run, and an image that fails leaves its entry null;
        // ok() catches both.
        for (int i = 0; i < 3 && renderer; ++i) {
            engine::Image img;
            if (!loadLayer(i, img)) continue;
            SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                                  img.width * 4, SDL_PIXELFORMAT_RGBA32);
            if (!src) continue;
            tex[i] = SDL_CreateTextureFromSurface(renderer, src);
            // The texture has its own copy by now, and the surface must go before img, whose
            // pixels it borrows, is destroyed at the end of the pass.
            SDL_FreeSurface(src);
            if (tex[i]) {
                SDL_SetTextureBlendMode(tex[i], SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex[i], SDL_ScaleModeLinear);
            }
        }
    }
    ~SdlLayers() {
        for (SDL_Texture* t : tex)
            if (t) SDL_DestroyTexture(t);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
    }
    bool ok() const { return tex[0] && tex[1] && tex[2]; }
    void draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const LayerQuad& q : quads) {
            // The null source rectangle stretches the whole texture over the quad, as the scaled
            // sprites do.
            const SDL_FRect dst{q.x, q.y, q.w, q.h};
            SDL_RenderCopyF(renderer, tex[q.texture], nullptr, &dst);
        }
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(target->pixels);
    }
};
#endif

void BM_ScaledLayersVsSdlSoft(benchmark::State& state) {
    OurLayers ours;
    // Checked before the first draw, so a missing image skips the benchmark instead of timing a
    // partial scene.
    if (!ours.ok) {
        state.SkipWithError("shipped layer textures not found");
        return;
    }
    ours.draw();
#ifdef EGG_BENCH_SDL
    SdlLayers sdl;
    if (!sdl.ok()) {
        state.SkipWithError("SDL software renderer unavailable");
        return;
    }
    sdl.draw();
#endif
    // Dumps the warm-up drawings, before any timing, so writing the files doesn't disturb the
    // samples.
    if (const char* dir = std::getenv("EGG_BENCH_DUMP")) {
        ours.frame.savePNG(std::string(dir) + "/layers_ours.png");
#ifdef EGG_BENCH_SDL
        Frame theirs;
        theirs.resize(kW, kH);
        for (int y = 0; y < kH; ++y)
            std::memcpy(&theirs.rgba[size_t(y) * kW * 4], static_cast<const uint8_t*>(sdl.target->pixels) + y * sdl.target->pitch,
                        size_t(kW) * 4);
        theirs.savePNG(std::string(dir) + "/layers_sdl.png");
#endif
    }
    std::vector<double> ourMs, sdlMs;
    for (auto _ : state) {
        ourMs.push_back(timeMs([&] { ours.draw(); }));
#ifdef EGG_BENCH_SDL
        sdlMs.push_back(timeMs([&] { sdl.draw(); }));
#endif
    }
    state.counters["render_scaled_layers_ms"] = median(ourMs);
#ifdef EGG_BENCH_SDL
    state.counters["sdl_soft_scaled_layers_ms"] = median(sdlMs);
    state.counters["render_vs_sdl_soft_scaled_layers_ratio"] = median(sdlMs) / median(ourMs);
#endif
}
BENCHMARK(BM_ScaledLayersVsSdlSoft)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
