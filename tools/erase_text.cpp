// Erases the words drawn into a texture so that the game can write them in the player's
// language: every row of a rectangle is painted with the colour the row has at a sample
// column beside the words (button faces, panel headers and ribbons are flat or have vertical
// gradients only, so the row's colour is the background behind the letters).
//
//   g++ -O2 -std=c++17 tools/erase_text.cpp -o /tmp/erase_text -I/usr/include/stb
//   /tmp/erase_text IN.png OUT.png X Y W H SAMPLE_X [X Y W H SAMPLE_X ...]
//
// tools/make_text_free_textures.sh holds the rectangles of the shipped textures. Painting a
// rectangle a second time changes nothing, so the script can be run again on its output.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 8 || (argc - 3) % 5 != 0) {
        std::fprintf(stderr, "usage: %s IN.png OUT.png X Y W H SAMPLE_X [...]\n", argv[0]);
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
    if (!px) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    for (int a = 3; a + 4 < argc; a += 5) {
        const int x0 = std::atoi(argv[a]), y0 = std::atoi(argv[a + 1]);
        const int rw = std::atoi(argv[a + 2]), rh = std::atoi(argv[a + 3]), sx = std::atoi(argv[a + 4]);
        if (x0 < 0 || y0 < 0 || rw <= 0 || rh <= 0 || x0 + rw > w || y0 + rh > h || sx < 0 || sx >= w) {
            std::fprintf(stderr, "rectangle %d %d %d %d (sample %d) is outside %dx%d\n", x0, y0, rw, rh, sx, w, h);
            return 1;
        }
        for (int y = y0; y < y0 + rh; ++y) {
            const unsigned char* s = px + 4 * (size_t(y) * w + sx);
            for (int x = x0; x < x0 + rw; ++x) std::memcpy(px + 4 * (size_t(y) * w + x), s, 4);
        }
    }
    const int ok = stbi_write_png(argv[2], w, h, 4, px, w * 4);
    stbi_image_free(px);
    return ok ? 0 : 1;
}
