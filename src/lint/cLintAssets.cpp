/*
 * Checks that the files named by the content exist and can be used. reference reports a problem at
 * the place that names the file, checkFile at the file itself, and both get the text from
 * problemOf, which picks the test for the kind and remembers the answer. Particle files take
 * another way: they are passed on to cLintParticles on their first visit. Each test returns an
 * empty string for a good file, else a phrase that the callers put after the kind.
 */
#include "lint/cLintAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lint/cLintContext.h"
#include "lint/cLintParticles.h"
#include "engine/FontFace.h"
#include "engine/ImageIO.h"
#include "engine/WavInfo.h"

namespace {

std::string extensionOf(const std::string& path) {
    std::string e = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (char& c : e) c = char(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// The value of key=value (quoted or not) in one line of a .fnt file.
std::string fntValue(const std::string& line, const std::string& key) {
    size_t p = 0;
    // A match counts only at the start of the line or after a blank. Looking for "file" in a line
    // with "profile=x file=y", the loop steps past the first match and stops at the second, so the
    // value is y.
    while ((p = line.find(key + "=", p)) != std::string::npos) {
        if (p == 0 || line[p - 1] == ' ' || line[p - 1] == '\t') break;
        ++p;
    }
    if (p == std::string::npos) return "";
    p += key.size() + 1;
    if (p < line.size() && line[p] == '"') {
        const size_t end = line.find('"', p + 1);
        return line.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
    }
    // "\r" ends a value as well, because the file is read in binary mode and lines with Windows
    // endings keep it.
    const size_t end = line.find_first_of(" \t\r", p);
    return line.substr(p, end == std::string::npos ? std::string::npos : end - p);
}

}  // namespace

cLintAssets::cLintAssets(cLintContext& context) : context_(context) {}

// Goes by extension alone and so cannot return LintParticleFile; cLint finds a particle file by
// its root element.
eLintFile cLintAssets::kindOfFile(const std::string& path) {
    const std::string e = extensionOf(path);
    if (e == ".png") return LintTextureFile;
    if (e == ".wav") return LintSoundFile;
    if (e == ".ttf" || e == ".ttc") return LintTtfFile;
    if (e == ".fnt") return LintFntFile;
    return LintNoFile;
}

const char* cLintAssets::kindName(eLintFile kind) {
    switch (kind) {
    case LintTextureFile: return "texture";
    case LintSoundFile: return "sound";
    case LintTtfFile: return "font";
    case LintFntFile: return "bitmap font";
    case LintParticleFile: return "particle file";
    default: return "file";
    }
}

void cLintAssets::reference(eLintFile kind, const std::string& value, const std::string& file, int line) {
    if (value.empty()) {
        // A picture without a texture or a text without a font is a plain container; a
        // particle entry without its description is a mistake.
        if (kind == LintParticleFile) context_.report().error(file, line, "particle entry names no particle file");
        return;
    }
    const std::string full = context_.resolve(value);
    if (!cLintContext::isRegularFile(full)) {
        context_.report().error(file, line, std::string(kindName(kind)) + " '" + value + "' not found");
        return;
    }
    if (kind == LintParticleFile) {
        // Its own problems are reported in the file itself.
        if (context_.firstVisit(full)) cLintParticles::checkFile(context_, full);
        return;
    }
    // The test runs once for each file, but its answer is reported at each place that names the
    // file, so every faulty reference shows up.
    const std::string problem = problemOf(kind, full);
    if (!problem.empty())
        context_.report().error(file, line, std::string(kindName(kind)) + " '" + value + "' " + problem);
}

void cLintAssets::checkFile(eLintFile kind, const std::string& fullPath) {
    const std::string shown = context_.display(fullPath);
    if (!cLintContext::isRegularFile(fullPath)) {
        context_.report().error(shown, 1, std::string(kindName(kind)) + " not found");
        return;
    }
    if (kind == LintParticleFile) {
        if (context_.firstVisit(fullPath)) cLintParticles::checkFile(context_, fullPath);
        return;
    }
    const std::string problem = problemOf(kind, fullPath);
    if (!problem.empty()) context_.report().error(shown, 1, std::string(kindName(kind)) + " " + problem);
}

std::string cLintAssets::problemOf(eLintFile kind, const std::string& fullPath) {
    // The kind is part of the key because the same file can pass as one kind and fail as another.
    const std::string key = std::to_string(int(kind)) + ":" + fullPath;
    auto it = problems_.find(key);
    if (it != problems_.end()) return it->second;
    std::string problem;
    switch (kind) {
    case LintTextureFile: problem = textureProblem(fullPath); break;
    case LintSoundFile: problem = soundProblem(fullPath); break;
    case LintTtfFile: problem = ttfProblem(fullPath); break;
    case LintFntFile: problem = fntProblem(fullPath); break;
    default: break;
    }
    // An empty answer is stored too, so a good file is not read again. fntProblem calls problemOf
    // for its pages and can add entries meanwhile, so the result is stored by key and not through
    // the iterator found above.
    problems_[key] = problem;
    return problem;
}

std::string cLintAssets::textureProblem(const std::string& fullPath) {
    if (extensionOf(fullPath) != ".png") return "is not a PNG file";
    int w = 0, h = 0;
    // The size is read before decoding, so an image beyond the limit is reported without being
    // loaded. If the size cannot be read, load below fails or succeeds on its own and gives the
    // answer.
    if (engine::ImageIO::readSize(fullPath, w, h) && !engine::ImageIO::sizeAllowed(w, h))
        return "is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, beyond the limit of " +
               std::to_string(engine::ImageIO::kMaxSide) + " a side and " +
               std::to_string(engine::ImageIO::kMaxPixels) + " pixels";
    engine::Image image;
    if (!engine::ImageIO::load(fullPath, image) || image.width <= 0 || image.height <= 0)
        return "does not decode as a PNG image";
    return "";
}

std::string cLintAssets::soundProblem(const std::string& fullPath) {
    engine::WavInfo info;
    if (!engine::WavInfo::readFile(fullPath, info))
        return "is not a playable WAV file (RIFF/WAVE with \"fmt \" and \"data\" chunks, 1 to " +
               std::to_string(engine::WavInfo::kMaxChannels) + " channels, up to " +
               std::to_string(engine::WavInfo::kMaxSampleRate) + " Hz, 8, 16, 24 or 32 bits)";
    // readFile lets through more than the content may use, such as 8-bit samples, so format and
    // sample size are tested here, each with its own message. Format 1 is PCM in a WAV header.
    if (info.format != 1) return "is not PCM (format " + std::to_string(info.format) + "); sounds are 16-bit PCM";
    if (info.bitsPerSample != 16)
        return "has " + std::to_string(info.bitsPerSample) + "-bit samples; sounds are 16-bit PCM";
    if (info.channels == 0 || info.sampleRate == 0) return "has no channels or no sample rate";
    return "";
}

std::string cLintAssets::ttfProblem(const std::string& fullPath) {
    if (!engine::FontFace::get(fullPath)) return "cannot be opened as a TrueType font";
    return "";
}

std::string cLintAssets::fntProblem(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    std::string line;
    bool common = false;
    int pages = 0, chars = 0;
    const std::filesystem::path dir = std::filesystem::path(fullPath).parent_path();
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "common") common = true;
        // Tags are compared as whole words, so the "chars count=95" line of a font is not counted
        // as a character.
        if (tag == "char") ++chars;
        if (tag != "page") continue;
        ++pages;
        const std::string page = fntValue(line, "file");
        if (page.empty()) return "has a page without a file";
        // The page is looked for beside the .fnt file, not from the content root.
        const std::string pagePath = (dir / page).string();
        if (!cLintContext::isRegularFile(pagePath)) return "names page '" + page + "', which is not found";
        // Going through problemOf means that a page shared by two fonts, or also named as a
        // texture, is decoded once.
        const std::string problem = problemOf(LintTextureFile, pagePath);
        if (!problem.empty()) return "has page '" + page + "', which " + problem;
    }
    // A file that cannot be opened yields no lines and ends up here as well.
    if (!common) return "has no \"common\" line (not an AngelCode text font)";
    if (pages == 0) return "has no page";
    if (chars == 0) return "has no characters";
    return "";
}
