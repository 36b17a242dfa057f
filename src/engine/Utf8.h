/*
 * Decodes in one pass: the lead byte tells how many continuation bytes follow, and each of them
 * adds six bits.
 */
#pragma once
// UTF-8 text to code points; a malformed sequence becomes U+FFFD.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

inline std::vector<uint32_t> utf8ToCodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const uint8_t c = uint8_t(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + size_t(k) >= s.size() || (uint8_t(s[i + size_t(k)]) & 0xC0) != 0x80) { ok = false; break; }
            // For E2 82 AC cp goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (uint8_t(s[i + size_t(k)]) & 0x3F);
        }
        // Steps over one byte only, so the text after a broken sequence is kept: E2 82 41 gives
        // U+FFFD twice, then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace engine
