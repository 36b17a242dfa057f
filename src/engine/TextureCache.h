#pragma once
// Textures loaded once per content file, looked up along the search paths.
//
// prefetch() lets a few background threads decode files that are likely to be needed soon
// (at launch: the whole texture folder), so that start-up and level starts find them
// decoded. addImage() of a prefetched file takes the decoded pixels, waits for a decode in
// progress, or decodes the file itself when no thread has begun it; the texture is the same
// in every case. Textures are only ever created and handed out on the caller's thread.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;

class TextureCache {
public:
    static TextureCache& getInstance();
    ~TextureCache();
    // The texture of a content file (null when it cannot be found or decoded). The cache
    // keeps one reference.
    Texture2D* addImage(const std::string& file);
    // Starts decoding these content files (names as for addImage()) in the background.
    // Files already cached, queued or not found are left out.
    void prefetch(const std::vector<std::string>& files);
    // prefetch() of every .png file of a content folder (the first one found along the
    // search paths), in name order.
    void prefetchFolder(const std::string& folder);
    // Drops every texture, and every prefetched file not yet taken.
    void removeAll();
    size_t size() const { return textures_.size(); }
    // Prefetched files not yet taken by addImage() (decoded or not).
    size_t pendingCount() const;
    // Waits until the background threads have decoded every queued file.
    void waitForPrefetch();

    static constexpr int kPrefetchThreads = 3;

private:
    struct Pending;
    void startThreads();
    void stopThreads();
    void workerLoop();
    Texture2D* create(const std::string& full, Pending* decoded);

    std::unordered_map<std::string, Texture2D*> textures_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, decoded_;
    std::unordered_map<std::string, std::shared_ptr<Pending>> pending_;
    std::deque<std::shared_ptr<Pending>> queue_;
    std::vector<std::thread> threads_;
    int decoding_ = 0;  // files the background threads are decoding
    bool stop_ = false;
};

}  // namespace engine
