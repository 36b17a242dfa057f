/*
 * Keeps one texture per full path and lets worker threads decode ahead. prefetch() enters a
 * Pending record in both pending_ and queue_; a worker pops it from queue_, decodes it without
 * holding the lock and marks it Done; addImage() takes it out of pending_ and makes the texture.
 * mutex_ guards pending_, queue_, the record states, decoding_ and stop_. textures_ has no lock,
 * so the public calls belong on one thread.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Texture2D.h"

namespace engine {

// A prefetched file: queued, being decoded (by a worker or by addImage()), or decoded.
struct TextureCache::Pending {
    // Changes only under mutex_. A record sits in queue_ exactly while it is Queued, and others
    // may read its pixels only once it is Done.
    enum State { Queued, Decoding, Done } state = Queued;
    std::string full;
    Texture2D::Decoded decoded;
    bool ok = false;
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

// The cache's references go with it at the end of the process.
TextureCache::~TextureCache() {
    // The workers use the queue and the mutex, so they are joined before the containers go;
    // destroying a thread that is still joinable would end the program.
    stopThreads();
    removeAll();
}

// Uses the pixels of a Done record, or loads the file itself when decoded is null. The reference
// that comes with new becomes the cache's own. A failure is not stored, so a later addImage() of
// the file tries again.
Texture2D* TextureCache::create(const std::string& full, Pending* decoded) {
    auto* tex = new Texture2D();
    bool ok;
    if (decoded) {
        ok = decoded->ok;
        if (ok) tex->initWithDecoded(std::move(decoded->decoded), full);
    } else {
        ok = tex->initWithFile(full);
    }
    if (!ok) {
        tex->release();
        return nullptr;
    }
    textures_.emplace(full, tex);
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    std::string full = FileUtils::getInstance().fullPathForFilename(file);
    if (full.empty()) return nullptr;
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    std::shared_ptr<Pending> p;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        auto pit = pending_.find(full);
        if (pit != pending_.end()) {
            p = pit->second;
            pending_.erase(pit);
            if (p->state == Pending::Queued) {
                // Not begun: decode it here rather than wait behind other files.
                queue_.erase(std::find(queue_.begin(), queue_.end(), p));
                p.reset();
            } else {
                // Waiting releases mutex_, which the worker needs in order to set Done; p keeps
                // the record alive although it has left pending_.
                decoded_.wait(lock, [&] { return p->state == Pending::Done; });
            }
        }
    }
    return create(full, p.get());
}

void TextureCache::prefetch(const std::vector<std::string>& files) {
    FileUtils& fu = FileUtils::getInstance();
    std::vector<std::string> fulls;
    for (const std::string& f : files) {
        std::string full = f.empty() ? std::string() : fu.fullPathForFilename(f);
        if (!full.empty() && !textures_.count(full)) fulls.push_back(std::move(full));
    }
    if (fulls.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (std::string& full : fulls) {
            // Also catches a file named twice in one list, as the first entry is in pending_ by
            // then.
            if (pending_.count(full)) continue;
            auto p = std::make_shared<Pending>();
            p->full = full;
            pending_.emplace(std::move(full), p);
            queue_.push_back(std::move(p));
        }
    }
    startThreads();
    wake_.notify_all();
}

void TextureCache::prefetchFolder(const std::string& folder) {
    FileUtils& fu = FileUtils::getInstance();
    for (const std::string& sp : fu.getSearchPaths()) {
        const std::filesystem::path dir = std::filesystem::path(fu.getContentRoot()) / sp / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
            if (e.path().extension() == ".png" && e.is_regular_file(ec)) files.push_back(folder + "/" + e.path().filename().string());
        }
        std::sort(files.begin(), files.end());
        prefetch(files);
        return;
    }
}

void TextureCache::startThreads() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!threads_.empty()) return;
    stop_ = false;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Leaves a core to the caller but starts at least one worker: 1 or 2 cores give 1 thread, 3
    // give 2, and 8 are capped at kPrefetchThreads.
    const int n = std::clamp(int(cores) - 1, 1, kPrefetchThreads);
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { workerLoop(); });
}

void TextureCache::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::shared_ptr<Pending> p = queue_.front();
        queue_.pop_front();
        p->state = Pending::Decoding;
        ++decoding_;
        lock.unlock();
        // The slow part runs unlocked, so other workers and addImage() can go on meanwhile.
        const bool ok = Texture2D::decodeFile(p->full, p->decoded);
        lock.lock();
        p->ok = ok;
        p->state = Pending::Done;
        --decoding_;
        decoded_.notify_all();
    }
}

void TextureCache::removeAll() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        queue_.clear();
        // Decodes in progress finish into their own records, which are dropped with them.
        pending_.clear();
    }
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
}

void TextureCache::waitForPrefetch() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough: a worker may still be busy with the last file it took, which
    // decoding_ counts.
    decoded_.wait(lock, [&] { return queue_.empty() && decoding_ == 0; });
}

size_t TextureCache::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

}  // namespace engine
