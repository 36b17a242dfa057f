// Content read through a FileReader instead of the disk (an app's packaged assets): lookups,
// reads, textures and TrueType faces come through it; the writable folder stays on the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/DiskFileReader.h"
#include "engine/FileReader.h"
#include "engine/FileUtils.h"
#include "engine/FontFace.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A package in memory: relative path -> bytes. Counts what was asked of it.
class MemoryReader : public FileReader {
public:
    // Keys carry the search folder but no content root and no leading slash, such as
    // "hd/xml/a.xml", since that is the form the reader is asked for.
    std::map<std::string, std::vector<uint8_t>> files;
    // Mutable because both const overrides append to it. One lookup may add several entries, so
    // tests check the form of the paths or that there are none, not a count.
    mutable std::vector<std::string> asked;
    bool isFile(const std::string& path) const override {
        asked.push_back(path);
        return files.count(path) > 0;
    }
    bool read(const std::string& path, std::vector<uint8_t>& out) const override {
        asked.push_back(path);
        auto it = files.find(path);
        if (it == files.end()) {
            // Emptying the output on a miss keeps a caller from reading bytes left over from an
            // earlier file.
            out.clear();
            return false;
        }
        out = it->second;
        return true;
    }
};

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void; after
    // a failure the test goes on with whatever was read.
    EXPECT_TRUE(DiskFileReader::readFile(path, out)) << path;
    return out;
}

class ContentReader : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test runs going on side by side out of each other's
        // folder.
        save = fs::temp_directory_path() / ("egg_reader_" + std::to_string(::getpid()));
        fs::create_directories(save);
        reader.files["hd/xml/a.xml"] = {'<', 'a', '/', '>'};
        reader.files["hd/fonts/DejaVuSans.ttf"] = bytesOf(EGG_SOURCE_DIR "/content/hd/fonts/DejaVuSans.ttf");
        reader.files["hd/textures/t.png"] = bytesOf(EGG_SOURCE_DIR "/content/hd/textures/bg_hills_far.png");
        FileUtils& f = FileUtils::getInstance();
        f.setContentRoot("/android_asset");  // names no folder of the disk
        f.setSearchPaths({"hd"});
        f.setWritablePath(save.string());
        // FileUtils is a singleton that outlives the fixture and is handed the address of a member
        // here, so TearDown has to take it back before the reader is destroyed.
        f.setContentReader(&reader);
    }
    void TearDown() override {
        FileUtils::getInstance().setContentReader(nullptr);
        TextureCache::getInstance().removeAll();
        FontFace::closeAll();
        fs::remove_all(save);
    }
    fs::path save;
    MemoryReader reader;
};

TEST_F(ContentReader, LookupsAndReadsGoThroughTheReader) {
    FileUtils& f = FileUtils::getInstance();
    const std::string full = f.fullPathForFilename("xml/a.xml");
    // Root, search path and name are joined in that order; without the root, the rest is the
    // reader's key "hd/xml/a.xml".
    EXPECT_EQ(full, "/android_asset/hd/xml/a.xml");
    EXPECT_TRUE(f.isFileExist("xml/a.xml"));
    EXPECT_TRUE(f.isFileExist(full));
    EXPECT_EQ(f.getStringFromFile(full), "<a/>");
    EXPECT_EQ(f.getStringFromFile("xml/a.xml"), "<a/>");
    EXPECT_EQ(f.fullPathForFilename("xml/missing.xml"), "");
    // Starts with one byte in it, so the emptiness check below proves that a failed read clears
    // the vector.
    std::vector<uint8_t> bytes{1};
    EXPECT_FALSE(f.getDataFromFile("xml/missing.xml", bytes));
    EXPECT_TRUE(bytes.empty());
    // The reader is asked relative paths only.
    for (const std::string& p : reader.asked) EXPECT_NE(p[0], '/') << p;
}

TEST_F(ContentReader, WritableFolderStaysOnTheDisk) {
    FileUtils& f = FileUtils::getInstance();
    const std::string saved = f.getWritablePath() + "datag.xml";
    std::ofstream(saved) << "<main/>";
    // Forgets what was asked up to here, so an empty list at the end shows that neither the lookup
    // nor the read of the saved file reached the reader.
    reader.asked.clear();
    EXPECT_TRUE(f.isFileExist(saved));
    EXPECT_EQ(f.getStringFromFile(saved), "<main/>");
    EXPECT_TRUE(reader.asked.empty());
}

TEST_F(ContentReader, TexturesAndFontFacesComeFromTheReader) {
    FileUtils& f = FileUtils::getInstance();
    Texture2D* t = TextureCache::getInstance().addImage("textures/t.png");
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t->getPixelsWide(), 0);
    FontFace* face = FontFace::get(f.fullPathForFilename("fonts/DejaVuSans.ttf"));
    ASSERT_NE(face, nullptr);
    const FontFace::Glyph* g = face->glyph('A', 24);
    ASSERT_NE(g, nullptr);
    EXPECT_GT(g->width, 0);
    EXPECT_GT(face->metrics(24).lineHeight, 0);
    // Bytes that are no font give no face.
    reader.files["hd/fonts/broken.ttf"] = {'n', 'o', 'p', 'e'};
    EXPECT_EQ(FontFace::get(f.fullPathForFilename("fonts/broken.ttf")), nullptr);
}

}  // namespace
