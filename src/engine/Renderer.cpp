/*
 * Collects quads in submission order, sorts indices to them by globalZ and draws the result, whole
 * or in bands of rows on the pool. A frame goes through begin(), addQuad() for its quads
 * (renderScene() gets them from the scene's visit), then render(), which sorts before it draws
 * here or through another backend. The draw list only points at the command and index vectors, so
 * it shows whatever they hold at the moment.
 */
#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/RenderThreadPool.h"

namespace engine {

Renderer::Renderer() : scratch_(1) {}
Renderer::~Renderer() = default;

void Renderer::begin(const AffineTransform& designToFrame) {
    designToFrame_ = designToFrame;
    commands_.clear();
}

void Renderer::addQuad(const QuadCommand& cmd) {
    commands_.push_back(cmd);
    commands_.back().order = uint32_t(commands_.size() - 1);
}

void Renderer::setThreads(int threads) {
    threads = std::clamp(threads, 1, kMaxThreads);
    if (threads == threads_) return;
    threads_ = threads;
    pool_.reset();
    if (threads > 1) pool_ = std::make_unique<RenderThreadPool>(threads);
    // One scratch per worker index, so bands drawn at the same time never share column tables.
    scratch_.resize(size_t(threads));
}

void Renderer::sortCommands() {
    sorted_.resize(commands_.size());
    bool inOrder = true;
    for (size_t i = 0; i < commands_.size(); ++i) {
        sorted_[i] = uint32_t(i);
        // A single drop in z calls for the sort; equal neighbours already stand in submission
        // order.
        if (i > 0 && commands_[i].globalZ < commands_[i - 1].globalZ) inOrder = false;
    }
    if (!inOrder) {
        // (globalZ, order) is a total order, so an unstable sort gives the stable result
        // without the temporary buffer of std::stable_sort.
        std::sort(sorted_.begin(), sorted_.end(), [this](uint32_t a, uint32_t b) {
            const QuadCommand& ca = commands_[a];
            const QuadCommand& cb = commands_[b];
            if (ca.globalZ != cb.globalZ) return ca.globalZ < cb.globalZ;
            return ca.order < cb.order;
        });
    }
}

void Renderer::drawBandTask(void* self, int band, int worker) {
    Renderer& r = *static_cast<Renderer*>(self);
    const int h = r.target_->height;
    // Each band ends where the next begins, so rounding leaves no gap or overlap: 10 rows in 4
    // bands split at 0, 2, 5, 7 and 10.
    const int y0 = int(int64_t(h) * band / r.bands_), y1 = int(int64_t(h) * (band + 1) / r.bands_);
    r.rasteriser_.drawBand(*r.target_, y0, y1, r.clear_, r.scratch_[size_t(worker)]);
}

void Renderer::render(Frame& frame, const Color4B& clear) {
    sortCommands();
    rasterise(sortedList(), frame, clear);
}

bool Renderer::drawFrame(const DrawList& list, int width, int height, const Color4B& clear, Frame* readback) {
    Frame& frame = readback ? *readback : ownFrame_;
    if (frame.width != width || frame.height != height) frame.resize(width, height);
    rasterise(list, frame, clear);
    return true;
}

bool Renderer::render(RenderBackend& backend, int width, int height, const Color4B& clear, Frame* readback) {
    sortCommands();
    return backend.drawFrame(sortedList(), width, height, clear, readback);
}

bool Renderer::renderScene(Node* scene, RenderBackend& backend, int width, int height,
                           const AffineTransform& designToFrame, const Color4B& clear, Frame* readback) {
    begin(designToFrame);
    if (scene) scene->visit(*this, AffineTransform::identity());
    return render(backend, width, height, clear, readback);
}

void Renderer::rasterise(const DrawList& list, Frame& frame, const Color4B& clear) {
    // Done once on the calling thread; the bands then only read the prepared items.
    rasteriser_.prepare(*list.commands, *list.order, list.designToFrame, frame.width, frame.height);
    // With fewer than two rows a thread some bands would be empty, so 4 threads draw a frame under
    // 8 rows in one piece.
    if (!pool_ || frame.height < 2 * threads_) {
        rasteriser_.drawBand(frame, 0, frame.height, clear, scratch_[0]);
        return;
    }
    // Two bands a thread: the busy rows of a frame are rarely spread evenly.
    target_ = &frame;
    // drawBandTask() receives only the renderer, so the band settings travel in members. run()
    // returns after the last band, so target_ can be cleared then.
    clear_ = clear;
    bands_ = 2 * threads_;
    pool_->run(bands_, &Renderer::drawBandTask, this);
    target_ = nullptr;
}

void Renderer::renderScene(Node* scene, Frame& frame, const AffineTransform& designToFrame, const Color4B& clear) {
    begin(designToFrame);
    // A null scene leaves the list empty, and the frame gets just the clear colour.
    if (scene) scene->visit(*this, AffineTransform::identity());
    render(frame, clear);
}

}  // namespace engine
