#include "engine/ImageIO.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

// The one translation unit that holds the stb decoder and encoder.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// True unless the bytes are a PNG with a chunk longer than what follows it, or an empty
// image data chunk. The decoder allocates a chunk's claimed length before it reads, so a file
// of a hundred bytes could otherwise ask for gigabytes; and it copies an empty first data
// chunk from a buffer it has not made yet. No encoder writes an empty data chunk.
bool pngChunksFit(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return true;
    size_t pos = 8;
    while (pos + 8 <= size) {
        const uint32_t len = uint32_t(data[pos]) << 24 | uint32_t(data[pos + 1]) << 16 |
                             uint32_t(data[pos + 2]) << 8 | uint32_t(data[pos + 3]);
        if (len > size - pos - 8) return false;
        if (len == 0 && std::memcmp(data + pos + 4, "IDAT", 4) == 0) return false;
        if (std::memcmp(data + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + size_t(len);
    }
    return true;
}

}  // namespace

bool ImageIO::decode(const uint8_t* data, size_t size, Image& out) {
    if (!data || size == 0 || size > size_t(1) << 30 || !pngChunksFit(data, size)) return false;
    int w = 0, h = 0, channels = 0;
    // The header first: an image beyond the limits is never decoded.
    if (!stbi_info_from_memory(data, int(size), &w, &h, &channels) || !sizeAllowed(w, h)) return false;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &w, &h, &channels, 4);
    if (!pixels) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

bool ImageIO::load(const std::string& path, Image& out) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (st.st_size <= 0 || st.st_size > (off_t(1) << 30)) return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> bytes(size_t(st.st_size));
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return decode(bytes.data(), n, out);
}

bool ImageIO::readSize(const std::string& path, int& width, int& height) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // The size sits in the first bytes of a PNG (IHDR) or within the first markers of a JPEG.
    std::vector<uint8_t> head(65536);
    const size_t n = std::fread(head.data(), 1, head.size(), f);
    std::fclose(f);
    int channels = 0;
    return n > 0 && stbi_info_from_memory(head.data(), int(n), &width, &height, &channels) != 0;
}

bool ImageIO::savePNG(const std::string& path, int width, int height, const uint8_t* rgba) {
    if (path.empty() || width <= 0 || height <= 0 || !rgba) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

}  // namespace engine
