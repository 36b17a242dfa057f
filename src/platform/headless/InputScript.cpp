/*
 * Turns script text into a list of input events ordered by frame, and turns such a list back into
 * text. load reads a bounded amount of a file and hands it to parse, which checks each line word
 * by word and stops at the first bad one. Errors travel back as a false result plus a message
 * carrying the line number, which load rewrites to name the file. The helpers accept a number only
 * when the whole word is one.
 */
#include "platform/headless/InputScript.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

bool toLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole word: a NUL inside it does not end the number early.
    if (end != s.c_str() + s.size() || errno) return false;
    out = v;
    return true;
}

bool toFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Besides trailing characters as in "12px", this turns away "inf", "nan" and values too large
    // for a float, such as "1e50".
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string fmt(float v) {
    std::ostringstream o;
    // The stream's default is six significant digits, so 1234.567 is written as 1234.57 and reads
    // back slightly changed.
    o << v;
    return o.str();
}

}  // namespace

bool InputScript::isKeyName(const std::string& name) {
    static const char* keys[] = {"left", "right", "up", "down", "space", "x", "c", "z", "esc", "enter"};
    return std::find(std::begin(keys), std::end(keys), name) != std::end(keys);
}

// `out` is emptied first. After a failure it holds the events of the lines before the bad one,
// still unsorted, so callers should use it only on true.
bool InputScript::parse(const std::string& text, std::vector<InputEvent>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto fail = [&](const std::string& msg) {
        error = "line " + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment-only lines produce no event but have already been counted, so messages
        // match the line numbers an editor shows.
        if (w.empty()) continue;
        InputEvent ev;
        ev.line = lineNo;
        if (!toLong(w[0], ev.frame) || ev.frame < 0 || ev.frame > kMaxFrame)
            return fail("bad frame number '" + w[0] + "' (0 to " + std::to_string(kMaxFrame) + ")");
        // A line with only a frame number gets an empty verb and ends in the "unknown event"
        // branch. The conditional makes a temporary string, which the const reference keeps alive.
        const std::string& verb = w.size() > 1 ? w[1] : std::string();
        if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
            long id = 0;
            // Five words counting the frame and the verb: "10 down 0 100 200".
            if (w.size() != 5) return fail("'" + verb + "' takes <id> <x> <y>");
            if (!toLong(w[2], id) || id < 0 || id > kMaxTouchId) return fail("bad touch id '" + w[2] + "'");
            if (!toFloat(w[3], ev.x) || !toFloat(w[4], ev.y)) return fail("bad coordinates");
            ev.id = int(id);
            ev.kind = verb == "down" ? InputEvent::Down
                      : verb == "move" ? InputEvent::Move
                      : verb == "up"   ? InputEvent::Up
                                       : InputEvent::Cancel;
            out.push_back(ev);
        } else if (verb == "tap") {
            if (w.size() != 4) return fail("'tap' takes <x> <y>");
            if (!toFloat(w[2], ev.x) || !toFloat(w[3], ev.y)) return fail("bad coordinates");
            ev.id = 9;
            ev.kind = InputEvent::Down;
            out.push_back(ev);
            ev.kind = InputEvent::Up;
            // "5 tap 100 200" becomes a Down at frame 5 and an Up at frame 6. The Up may now lie
            // later than events on the following lines, one reason the list is sorted at the end.
            ev.frame += 1;
            out.push_back(ev);
        } else if (verb == "key") {
            if (w.size() != 4) return fail("'key' takes <name> down|up");
            if (!isKeyName(w[2])) return fail("unknown key '" + w[2] + "'");
            if (w[3] != "down" && w[3] != "up") return fail("key state must be down or up");
            ev.kind = InputEvent::Key;
            ev.key = w[2];
            ev.keyDown = w[3] == "down";
            out.push_back(ev);
        } else if (verb == "background" || verb == "foreground" || verb == "quit") {
            if (w.size() != 2) return fail("'" + verb + "' takes no arguments");
            ev.kind = verb == "background" ? InputEvent::Background
                      : verb == "foreground" ? InputEvent::Foreground
                                             : InputEvent::Quit;
            out.push_back(ev);
        } else {
            return fail("unknown event '" + verb + "'");
        }
    }
    // Events apply in frame order; within a frame, in script order.
    std::stable_sort(out.begin(), out.end(), [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return true;
}

bool InputScript::load(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
    struct stat st;
    // On some systems fopen opens a folder and only the read fails, so the folder is caught here
    // to give a clear message.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot read input script " + path + ": it is a folder";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot read input script " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    // Read in pieces up to the limit, so that an endless source (a device, a pipe) ends.
    std::string text;
    char buf[65536];
    size_t n;
    // At most one byte beyond the limit is kept: with 8388608 bytes allowed, the text stops
    // growing at 8388609, which is enough for the size check below to tell too large from exactly
    // full.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= kMaxBytes)
        text.append(buf, std::min(n, kMaxBytes + 1 - text.size()));
    // Must be asked before fclose, after which the stream may no longer be used.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error = "cannot read input script " + path;
        return false;
    }
    if (text.size() > kMaxBytes) {
        error = path + ": input script larger than " + std::to_string(kMaxBytes >> 20) + " MB";
        return false;
    }
    if (!parse(text, out, error)) {
        // Cutting five characters relies on parse building its messages through `fail`, which
        // starts them with "line ".
        error = path + ":" + error.substr(5);  // "line N: msg" -> "path:N: msg"
        return false;
    }
    return true;
}

// Writes events in the order given, without sorting or checking them. The `line` field is not
// written, so parsing the result numbers the events afresh.
std::string InputScript::format(const std::vector<InputEvent>& events) {
    std::string s;
    for (const InputEvent& e : events) {
        s += std::to_string(e.frame) + " ";
        switch (e.kind) {
            case InputEvent::Down: s += "down " + std::to_string(e.id) + " " + fmt(e.x) + " " + fmt(e.y); break;
            case InputEvent::Move: s += "move " + std::to_string(e.id) + " " + fmt(e.x) + " " + fmt(e.y); break;
            case InputEvent::Up: s += "up " + std::to_string(e.id) + " " + fmt(e.x) + " " + fmt(e.y); break;
            case InputEvent::Cancel: s += "cancel " + std::to_string(e.id) + " " + fmt(e.x) + " " + fmt(e.y); break;
            case InputEvent::Key: s += "key " + e.key + (e.keyDown ? " down" : " up"); break;
            case InputEvent::Background: s += "background"; break;
            case InputEvent::Foreground: s += "foreground"; break;
            case InputEvent::Quit: s += "quit"; break;
        }
        s += "\n";
    }
    return s;
}
