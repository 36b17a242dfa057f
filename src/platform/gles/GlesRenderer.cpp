/*
 * Draws a list of textured quads with OpenGL ES 2, aiming at the same pixels as the software
 * renderer. init needs a current context and builds the program, the buffers and the texture
 * cache; drawFrame then selects the target, sets the GL state, moves each quad into frame pixels
 * and collects quads in vertices_ until flush draws them. Queued quads are drawn with whatever
 * texture and blend function are bound at that moment, so flush has to come before either changes.
 * The same context must be current for every later call, the release of the GL objects included.
 */
#include "platform/gles/GlesRenderer.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/Texture2D.h"

namespace gles {

using engine::BlendFunc;
using engine::Color4B;
using engine::QuadCommand;
using engine::Texture2D;
using engine::Vec2;

namespace {

// Positions arrive in frame pixels; uView.xy scales them and uView.zw shifts them into clip space,
// so the frame size touches one uniform and not the vertices.
const char* const kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUV;
attribute vec4 aColor;
uniform vec4 uView;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x * uView.x + uView.z, aPos.y * uView.y + uView.w, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

// With a tint of 255 a texel value of 200 stays 200 * 256 / 256 = 200; with 127 it becomes 200 *
// 128 / 256 = 100. The additive weight runs from 0 to 256: alpha 255 gives 255 + 1 = 256 and
// leaves the colour whole, 128 gives 129, and 127 stays 127.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTex;
uniform float uAdd;
varying vec2 vUV;
varying vec4 vColor;
void main() {
    // The tint as the software renderer computes it on 8-bit values: t * (c + 1) / 256,
    // rounded down (every step is exact in single precision).
    vec4 t = floor(texture2D(uTex, vUV) * 255.0 + 0.5);
    vec4 c = floor(vColor * 255.0 + 0.5);
    vec4 s = floor(t * (c + 1.0) / 256.0);
    if (uAdd > 0.5) {
        // Additive blending: the term added to the frame, weighted and rounded as there;
        // blended with (ONE, ONE).
        float w = s.a + floor(s.a / 128.0);
        s = floor(s * w / 256.0);
    }
    gl_FragColor = s / 255.0;
}
)";

// Fixed slots, bound by name before linking, so drawFrame can set up the vertex layout without
// asking the program.
enum : GLuint { kPosAttrib = 0, kUVAttrib = 1, kColorAttrib = 2 };

// The blend factors the software renderer knows; any other makes the quad alpha-blended.
bool knownFactor(uint32_t f) {
    // The range works because these eight factors have consecutive values, 0x0300 to 0x0307.
    // GL_SRC_ALPHA_SATURATE, at 0x0308, falls outside.
    return f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_COLOR && f <= GL_ONE_MINUS_DST_COLOR);
}

// Returns 0, which is never a shader name, after putting the compiler's log in `error`; the failed
// shader is deleted here, so the caller owns only a compiled one.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("GLES shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

long gErrors = 0;

// GL errors are programming faults: debug builds report and count every one (release builds
// do not ask, since asking waits for the GPU on some drivers).
inline void checkGL(const char* where) {
#ifndef NDEBUG
    // GL may hold several error flags and hands out one per call, so the loop runs until none is
    // left.
    for (GLenum e; (e = glGetError()) != GL_NO_ERROR;) {
        std::fprintf(stderr, "GL error 0x%04x after %s\n", e, where);
        ++gErrors;
    }
#else
    (void)where;
#endif
}

}  // namespace

GlesRenderer::GlesRenderer(Target target) : target_(target) {}

// The count is shared by all renderers and stays 0 in builds with NDEBUG, where checkGL asks
// nothing.
long GlesRenderer::glErrorCount() { return gErrors; }

GlesRenderer::~GlesRenderer() { releaseGL(); }

// The names are zeroed after deletion, so a second call, or the destructor after a failed init,
// deletes nothing twice. Zeroing the framebuffer size also makes ensureTarget allocate anew.
void GlesRenderer::releaseGL() {
    textures_.reset();
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    program_ = vbo_ = ibo_ = fbo_ = colorTex_ = 0;
    fboW_ = fboH_ = 0;
}

bool GlesRenderer::init(std::string& error) {
    releaseGL();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, which makes this the test for one.
    if (!renderer || !version) {
        error = "no current OpenGL ES context";
        return false;
    }
    driver_ = std::string(renderer) + " (" + version + ")";
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Attribute bindings take effect at the next link, so they must stand before glLinkProgram.
    glBindAttribLocation(program_, kPosAttrib, "aPos");
    glBindAttribLocation(program_, kUVAttrib, "aUV");
    glBindAttribLocation(program_, kColorAttrib, "aColor");
    glLinkProgram(program_);
    // A shader still attached to a program is only marked for deletion and goes away with the
    // program, so both can be given up here whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        error = std::string("GLES program does not link: ") + log;
        releaseGL();
        return false;
    }
    viewLoc_ = glGetUniformLocation(program_, "uView");
    texLoc_ = glGetUniformLocation(program_, "uTex");
    addLoc_ = glGetUniformLocation(program_, "uAdd");

    vertices_.resize(size_t(kMaxBatchQuads) * 4);
    // The indices are the same for every batch and are uploaded once. Quad 1 starts at vertex 4
    // and gets 4 5 6, 5 7 6. As they are 16-bit, kMaxBatchQuads may not exceed 16384, whose last
    // vertex is 65535.
    std::vector<uint16_t> indices(size_t(kMaxBatchQuads) * 6);
    for (int q = 0; q < kMaxBatchQuads; ++q) {
        // BL BR TL, BR TR TL: the two triangles the software renderer cuts a quad into.
        const uint16_t b = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = b; i[1] = uint16_t(b + 1); i[2] = uint16_t(b + 2);
        i[3] = uint16_t(b + 1); i[4] = uint16_t(b + 3); i[5] = uint16_t(b + 2);
    }
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    textures_ = std::make_unique<GlesTextureCache>();
    rowTemp_.clear();
    checkGL("init");
    return true;
}

// Only stores the place; drawFrame applies it to a window target. `y` counts from the top of the
// window, and a width or height of 0 or less means no place is set.
void GlesRenderer::setWindowPlace(int windowWidth, int windowHeight, int x, int y, int width, int height) {
    windowW_ = windowWidth;
    windowH_ = windowHeight;
    placeX_ = x;
    placeY_ = y;
    placeW_ = width;
    placeH_ = height;
}

// Leaves the target framebuffer bound. The offscreen one is kept between frames, and its colour
// texture gets new storage only when the size changes.
bool GlesRenderer::ensureTarget(int width, int height) {
    if (target_ == Target::Window) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    if (fbo_ && fboW_ == width && fboH_ == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        return true;
    }
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    if (!colorTex_) glGenTextures(1, &colorTex_);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "gles: cannot make a %dx%d framebuffer\n", width, height);
        // Forgetting the size makes the next frame try again instead of taking the early return
        // with an incomplete framebuffer.
        fboW_ = fboH_ = 0;
        return false;
    }
    fboW_ = width;
    fboH_ = height;
    checkGL("framebuffer");
    return true;
}

// Relies on vbo_ and ibo_ being bound and the vertex layout set, as drawFrame does before its
// loop. Each quad has 4 vertices and 6 indices.
void GlesRenderer::flush() {
    if (batchQuads_ == 0) return;
    // A fresh store every call: the driver need not wait for the draws still reading the last.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(batchQuads_) * 4 * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, batchQuads_ * 6, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    quads_ += batchQuads_;
    batchQuads_ = 0;
    checkGL("draw");
}

// Returns false without drawing when init has not succeeded, the size is not positive or the
// target cannot be made. It also returns false after drawing when a readback was asked for but the
// window shows the frame scaled. Presenting the frame is left to the caller.
bool GlesRenderer::drawFrame(const engine::DrawList& list, int width, int height, const Color4B& clear,
                             engine::Frame* readback) {
    drawCalls_ = quads_ = 0;
    if (!program_ || width <= 0 || height <= 0) return false;
    if (!ensureTarget(width, height)) return false;
    textures_->beginFrame();

    // Set anew each frame because other code may share the context. The scissor test and colour
    // mask also limit glClear, so they have to be right before the first clear.
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    int vx = 0, vy = 0, vw = width, vh = height;
    if (target_ == Target::Window && placeW_ > 0 && placeH_ > 0) {
        // Black bars around the frame's place; GL counts window rows from the bottom.
        glViewport(0, 0, windowW_, windowH_);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        vx = placeX_;
        // In a window 1000 high, a place 600 high that starts 100 from the top begins 1000 - 100 -
        // 600 = 300 rows from the bottom.
        vy = windowH_ - placeY_ - placeH_;
        vw = placeW_;
        vh = placeH_;
        // glClear ignores the viewport, so without the scissor the clear colour would also cover
        // the bars.
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
    }
    glViewport(vx, vy, vw, vh);
    glClearColor(clear.r / 255.f, clear.g / 255.f, clear.b / 255.f, clear.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    // Frame pixels to clip space. Offscreen, frame row 0 is the framebuffer's first row (what
    // glReadPixels returns first); in a window it is the top row.
    const float sy = target_ == Target::Offscreen ? 2.f / float(height) : -2.f / float(height);
    // For an 800 x 600 frame, pixel position (400, 300) lands on (0, 0) for both targets. Position
    // (0, 0) lands on (-1, -1) offscreen and on (-1, 1) in a window, where the y scale is
    // negative.
    glUniform4f(viewLoc_, 2.f / float(width), sy, -1.f, target_ == Target::Offscreen ? -1.f : 1.f);
    glUniform1i(texLoc_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(kPosAttrib);
    glEnableVertexAttribArray(kUVAttrib);
    glEnableVertexAttribArray(kColorAttrib);
    // With a buffer bound, the last argument is a byte offset into it. flush refills the same
    // buffer object, so this layout holds for the whole frame.
    glVertexAttribPointer(kPosAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kUVAttrib, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColorAttrib, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));

    const engine::AffineTransform& m = list.designToFrame;
    const Texture2D* boundTexture = nullptr;
    uint64_t boundContent = 0;
    // Starting without known state makes the first drawn quad set both texture and blend function,
    // whatever the last frame or ensureTarget left bound.
    bool haveState = false, boundFlat = false;
    GLuint boundName = 0;
    BlendFunc boundBlend;
    const float w = float(width), h = float(height);

    for (uint32_t index : *list.order) {
        const QuadCommand& cmd = (*list.commands)[index];
        const Texture2D* tex = cmd.texture;
        // A texture without pixels is drawn as flat colour, which also keeps its size out of the
        // divisions below.
        if (tex && (tex->getPixelsWide() <= 0 || tex->getPixelsHigh() <= 0)) tex = nullptr;
        BlendFunc bf = cmd.blend;
        if (!knownFactor(bf.src) || !knownFactor(bf.dst)) bf = BlendFunc::alphaNonPremultiplied();
        // Zero times the source plus one times the frame changes nothing, so the quad is dropped.
        if (bf.src == GL_ZERO && bf.dst == GL_ONE) continue;
        // With tint alpha 0 the shader's alpha is floor(255 * 1 / 256) = 0 at most, so these two
        // blends would leave the frame as it is.
        if (bf.src == GL_SRC_ALPHA && (bf.dst == GL_ONE_MINUS_SRC_ALPHA || bf.dst == GL_ONE) && cmd.color.a == 0)
            continue;

        Vec2 p[4];
        float minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool finite = true;
        for (int i = 0; i < 4; ++i) {
            p[i] = m.apply(cmd.pos[i]);
            // Comparisons with NaN are false, so the bounds test alone would let such a corner
            // through; hence the separate flag.
            finite = finite && std::isfinite(p[i].x) && std::isfinite(p[i].y) && std::isfinite(cmd.uv[i].x) &&
                     std::isfinite(cmd.uv[i].y);
            minX = i ? std::min(minX, p[i].x) : p[i].x;
            maxX = i ? std::max(maxX, p[i].x) : p[i].x;
            minY = i ? std::min(minY, p[i].y) : p[i].y;
            maxY = i ? std::max(maxY, p[i].y) : p[i].y;
        }
        // Quads wholly outside the frame are dropped before the state check, so they do not split
        // a batch.
        if (!finite || maxX <= 0.f || maxY <= 0.f || minX >= w || minY >= h) continue;

        // A new texture or blend function ends the batch.
        const bool sameTexture =
            haveState && (tex ? (!boundFlat && tex == boundTexture && tex->getContentId() == boundContent) : boundFlat);
        // The content id is compared along with the pointer, so a texture object whose id has
        // changed is bound again. Flat quads match one another. A batch that is merely full is
        // flushed without binding anything anew.
        if (!sameTexture || bf != boundBlend || batchQuads_ == kMaxBatchQuads) {
            flush();
            if (!sameTexture) {
                boundName = tex ? textures_->bind(*tex) : textures_->bindWhite();
                boundTexture = tex;
                boundContent = tex ? tex->getContentId() : 0;
                boundFlat = tex == nullptr;
            }
            if (!haveState || bf != boundBlend) {
                // Additive blending weights the source in the shader, exactly as in software.
                const bool add = bf.src == GL_SRC_ALPHA && bf.dst == GL_ONE;
                if (add)
                    glBlendFunc(GL_ONE, GL_ONE);
                else
                    glBlendFunc(bf.src, bf.dst);
                glUniform1f(addLoc_, add ? 1.f : 0.f);
            }
            boundBlend = bf;
            haveState = true;
        }
        // The 0 is remembered with its texture, so following quads that use the same texture are
        // skipped too, without another attempt to bind it.
        if (!boundName) continue;  // a texture the GPU cannot hold

        // Texture coordinates per frame pixel (from the BL, BR and TL corners), to move them
        // back by the nudge.
        Vec2 uv[4];
        // A flat quad samples the middle of the white texture at every corner, which leaves just
        // its tint.
        for (int i = 0; i < 4; ++i) uv[i] = tex ? cmd.uv[i] : Vec2(0.5f, 0.5f);
        const double d1x = double(p[1].x) - p[0].x, d1y = double(p[1].y) - p[0].y;
        const double d2x = double(p[2].x) - p[0].x, d2y = double(p[2].y) - p[0].y;
        // Zero when the bottom and left edges are parallel or one has no length; such a quad has
        // no usable mapping from pixels to texture, so the correction below is left out.
        const double det = d1x * d2y - d1y * d2x;
        // The software renderer rounds texel coordinates to 1/65536 before taking the texel
        // below them, so a sample exactly on a texel boundary takes the texel to its right or
        // below; a small push the same way makes GL's float coordinates do the same.
        float shiftU = tex ? kTexelPush / float(tex->getPixelsWide()) : 0.f;
        float shiftV = tex ? kTexelPush / float(tex->getPixelsHigh()) : 0.f;
        if (tex && std::fabs(det) > 1e-9) {
            const double e = -double(kEdgeNudge);  // the move of every corner, in x and in y
            // Solves a * d1 + b * d2 = (e, e), giving the move as fractions of the bottom and left
            // edges. With d1 = (100, 0) and d2 = (0, 50), det is 5000, a is e / 100 and b is e /
            // 50. Shifting the texture coordinates by the same fractions keeps the texel under
            // each frame pixel where it was.
            const double a = (e * d2y - e * d2x) / det, b = (d1x * e - d1y * e) / det;
            shiftU += float(a * (double(uv[1].x) - uv[0].x) + b * (double(uv[2].x) - uv[0].x));
            shiftV += float(a * (double(uv[1].y) - uv[0].y) + b * (double(uv[2].y) - uv[0].y));
        }
        Vertex* v = &vertices_[size_t(batchQuads_) * 4];
        for (int i = 0; i < 4; ++i) {
            v[i].x = p[i].x - kEdgeNudge;
            v[i].y = p[i].y - kEdgeNudge;
            v[i].u = uv[i].x + shiftU;
            v[i].v = uv[i].y + shiftV;
            v[i].r = cmd.color.r;
            v[i].g = cmd.color.g;
            v[i].b = cmd.color.b;
            v[i].a = cmd.color.a;
        }
        ++batchQuads_;
    }
    // The last batch has no state change after it to send it, and it must be drawn before the
    // readback.
    flush();

    if (readback) {
        // A window's frame is read where it is drawn, when it is drawn unscaled.
        if (vw != width || vh != height) return false;
        if (readback->width != width || readback->height != height) readback->resize(width, height);
        // Rows are width * 4 bytes, always a multiple of 4, so this alignment adds no padding and
        // the rows lie end to end.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(vx, vy, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readback->rgba.data());
        if (target_ == Target::Window) {
            // The window's first row is its bottom one.
            const size_t stride = size_t(width) * 4;
            rowTemp_.resize(stride);
            // Swaps rows from the outside inwards: with height 5, rows 0 and 4, then 1 and 3,
            // while row 2 stays. An offscreen frame needs none of this, since its row 0 was drawn
            // as the framebuffer's first row.
            for (int y = 0; y < height / 2; ++y) {
                uint8_t* a = readback->rgba.data() + size_t(y) * stride;
                uint8_t* b = readback->rgba.data() + size_t(height - 1 - y) * stride;
                std::memcpy(rowTemp_.data(), a, stride);
                std::memcpy(a, b, stride);
                std::memcpy(b, rowTemp_.data(), stride);
            }
        }
        checkGL("readback");
    }
    return true;
}

}  // namespace gles
