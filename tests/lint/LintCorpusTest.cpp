// egg lint run as a designer runs it: over the shipped content, over a small clean content
// root, and over copies of that root with one fault each (tests/lint/corpus/<fault>/hd/ holds
// the one file that differs from corpus/base/hd/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs egg lint as a command over content on disk and checks its exit status and printed lines.
// Most tests copy the clean root under corpus/base into a temporary folder, lay one fault over it
// with buildRoot, and look for the expected message with hasLine. Two tables drive this: kFaults
// for errors, which exit 1, and kWarnings for findings that keep exit 0. The corpus itself is only
// read, so tests do not affect one another. The remaining tests cover single files, bad usage with
// exit 2, deep joint trees and truncated files.
const fs::path kCorpus = fs::path(EGG_SOURCE_DIR) / "tests/lint/corpus";

// Returns whole lines in the order they were printed, with the needle anywhere in them. The order
// matters to the sorting test; callers that need a match at the start of a line use hasLine.
std::vector<std::string> linesWith(const std::string& output, const std::string& needle) {
    std::vector<std::string> out;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.find(needle) != std::string::npos) out.push_back(line);
    return out;
}

// A copy of the clean root with the fault's files laid over it (and one file removed).
void buildRoot(const fs::path& root, const std::string& fault, const std::string& removed) {
    // The copy of base comes first and creates root, so the folder must not hold files of the same
    // names yet.
    fs::copy(kCorpus / "base", root, fs::copy_options::recursive);
    if (!fault.empty())
        fs::copy(kCorpus / fault, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Removal comes last, so a removed file stays gone even if the fault's folder supplies it.
    if (!removed.empty()) fs::remove(root / removed);
}

bool hasLine(const std::string& output, const std::string& prefix, const std::string& words) {
    // linesWith also returns lines that mention the path further in, for instance inside a
    // message, so the start of the line is tested again.
    for (const std::string& l : linesWith(output, prefix))
        if (l.rfind(prefix, 0) == 0 && l.find(words) != std::string::npos) return true;
    return false;
}

// One row is one lint run with one expected line. The strings must be empty and not null when
// unused, because they are turned into std::string.
struct sFault {
    const char* fault;    // folder under corpus/ (empty: none)
    const char* removed;  // file removed from the copy (empty: none)
    const char* where;    // "path:line: error: " expected at the start of a line
    const char* words;    // part of that line's message
};

const sFault kFaults[] = {
    {"unknown_type", "", "hd/levels/w1_l01_line.xml:5: error: ", "unknown object type 55"},
    {"no_template", "", "hd/levels/w1_l01_line.xml:6: error: ", "template 'lammp'"},
    {"no_template", "", "hd/levels/w1_l01_line.xml:6: error: ", "did you mean 'lamp'?"},
    {"bad_move_type", "", "hd/levels/w1_l01_line.xml:5: error: ", "TypeMove 4"},
    {"tile_no_picture", "", "hd/levels/w1_l01_line.xml:14: error: ", "background tile names 'stone'"},
    {"line_parse_error", "", "hd/levels/w1_l01_line.xml:12: error: ", "XML does not parse"},
    {"template_no_pic", "", "hd/levels/w1_l01_lib.xml:51: error: ", "'box' has no <Entity_pic>"},
    {"template_no_setting", "", "hd/levels/w1_l01_lib.xml:9: error: ", "'ground' has no <EntitySetting>"},
    {"library_no_setting", "", "hd/levels/w1_l01_lib.xml:3: error: ", "no <Setting>"},
    {"bad_int", "", "hd/levels/w1_l01_lib.xml:53: error: ", "'two' is not an integer"},
    {"nan_float", "", "hd/levels/w1_l01_lib.xml:11: error: ", "'nan' is not a finite number"},
    {"short_vector", "", "hd/levels/w1_l01_lib.xml:15: error: ", "'512' is not a vector"},
    {"bad_bool", "", "hd/levels/w1_l01_lib.xml:22: error: ", "'maybe' is not a boolean"},
    {"bad_rect", "", "hd/levels/w1_l01_lib.xml:58: error: ", "number 3 is empty"},
    {"degenerate_polygon", "", "hd/levels/w1_l01_lib.xml:13: error: ", "body quad of points 1..4 cannot be built"},
    {"sensor_two_points", "", "hd/levels/w1_l01_lib.xml:28: error: ", "sensor polygon cannot be built: 2 points"},
    {"fixture_step", "", "hd/levels/w1_l01_lib.xml:39: error: ", "vertex_step 9"},
    {"zero_radius", "", "hd/levels/w1_l01_lib.xml:27: error: ", "radius 0"},
    {"negative_density", "", "hd/levels/w1_l01_lib.xml:11: error: ", "negative Density -1"},
    {"unknown_joint_type", "", "hd/levels/w1_l01_lib.xml:46: error: ", "JointType 5, which builds no joint"},
    {"joint_no_target", "", "hd/levels/w1_l01_lib.xml:47: error: ", "connects to body 7"},
    {"joint_to_itself", "", "hd/levels/w1_l01_lib.xml:47: error: ", "joined to itself"},
    {"missing_sound", "", "hd/levels/w1_l01_lib.xml:6: error: ", "sound 'sounds/clack.wav' not found"},
    {"missing_font", "", "hd/levels/w1_l01_lib.xml:23: error: ", "bitmap font 'fonts/g.fnt' not found"},
    {"missing_particles", "", "hd/levels/w1_l01_lib.xml:24: error: ", "particle file 'particles/sparks.xml' not found"},
    {"missing_texture", "", "hd/xml/board.xml:37: error: ", "texture 'textures/eggs.png' not found"},
    {"broken_texture", "", "hd/xml/board.xml:37: error: ", "does not decode as a PNG image"},
    {"bad_sound", "", "hd/xml/board.xml:4: error: ", "8-bit samples"},
    {"bad_sound", "", "hd/xml/menuseason.xml:13: error: ", "8-bit samples"},
    {"broken_fnt", "", "hd/levels/w1_l01_lib.xml:23: error: ", "page 'f_page.png', which is not found"},
    {"no_egg", "", "hd/xml/board.xml:35: error: ", "no egg"},
    {"level_files_missing", "", "hd/xml/datag.xml:7: error: ", "'levels/w1_l1_line.xml' not found"},
    {"world_without_levels", "", "hd/xml/datag.xml:9: error: ", "<world_2> has no levels"},
    {"no_world", "", "hd/xml/datag.xml:5: error: ", "no <world_1>"},
    {"level_out_of_order", "", "hd/xml/datag.xml:7: error: ", "looks up as <level_1>"},
    {"menu_parse_error", "", "hd/xml/settingmenu.xml:10: error: ", "XML does not parse"},
    {"menu_root", "", "hd/xml/menulevel.xml:2: error: ", "root element is <menu>"},
    {"", "hd/xml/adsmenu.xml", "hd/xml/adsmenu.xml:1: error: ", "menu file not found"},
    {"", "hd/levels/w1_l01_lib.xml", "hd/xml/datag.xml:7: error: ", "'levels/w1_l01_lib.xml' not found"},
    {"particle_colour", "", "hd/particles/spark.xml:5: error: ", "'255 220' needs 3 numbers"},
    {"particle_root", "", "hd/particles/spark.xml:2: error: ", "root element is <Particle>"},
    {"particle_float", "", "hd/particles/spark.xml:3: error: ", "'half' is not a number"},
};

// Faults that a designer should hear about but that do not stop the game.
const sFault kWarnings[] = {
    {"warn_unknown_attribute", "", "hd/xml/board.xml:11: warning: ", "unknown attribute 'Rectt' on <Picture> (did you mean 'Rect'?)"},
    {"warn_unknown_element", "", "hd/levels/w1_l01_lib.xml:28: warning: ", "<IdolIndexSenser> in <Coin> (did you mean 'IdolIndexSensor'?)"},
    {"warn_colour_range", "", "hd/levels/w1_l01_lib.xml:23: warning: ", "colour component 300 is outside 0..255 (the game reads 44)"},
    {"warn_not_convex", "", "hd/levels/w1_l01_lib.xml:54: warning: ", "is not convex"},
    {"warn_music_name", "", "hd/levels/w1_l01_line.xml:3: warning: ", "LevelMusic 'forrest'"},
    {"warn_blend_factor", "", "hd/levels/w1_l01_lib.xml:22: warning: ", "BlendSrc 'GL_SRC_ALPHA'"},
    {"warn_twice", "", "hd/levels/w1_l01_line.xml:14: warning: ", "'Name' given twice"},
    {"warn_unused_level", "", "hd/levels/w1_l02_line.xml:1: warning: ", "not named by any level record"},
    {"warn_egg_outside", "", "hd/levels/w1_l01_line.xml:3: warning: ", "EggPos lies outside the world"},
    {"warn_locked", "", "hd/xml/datag.xml:6: warning: ", "no level of <world_1> is open"},
    {"warn_clip_name", "", "hd/xml/levelcomplete.xml:10: warning: ", "timeline 'popp'"},
};

}  // namespace

// The content the game ships with must lint without errors; its warnings are printed.
TEST(LintShippedContent, HasNoErrors) {
    const EggResult r = runEgg("lint --content " + shellQuote(std::string(EGG_SOURCE_DIR) + "/content"));
    // Printed on success too, so that warnings in the shipped content stay visible in the test
    // log.
    std::cout << r.output;
    EXPECT_EQ(r.status, 0) << "errors in the shipped content:\n" << ::testing::PrintToString(linesWith(r.output, ": error: "));
    // Checked apart from the status, so an error that is printed but not counted in the exit code
    // still fails the test.
    EXPECT_TRUE(linesWith(r.output, ": error: ").empty());
}

TEST(LintCorpus, BaseIsClean) {
    const EggResult r = runEgg("lint --content " + shellQuote((kCorpus / "base").string()));
    EXPECT_EQ(r.status, 0) << r.output;
    // The program name in front of the number keeps a total such as 10 errors from matching. The
    // other corpus tests rest on this result: with a silent base, what a faulty copy reports comes
    // from its fault.
    EXPECT_NE(r.output.find("egg lint: 0 errors, 0 warnings"), std::string::npos) << r.output;
}

TEST(LintCorpus, EveryFaultIsAnErrorAtItsLine) {
    for (const sFault& f : kFaults) {
        // One of the two names is empty in each row, so joining them gives the name of the fault
        // or of the removed file.
        SCOPED_TRACE(std::string(f.fault) + f.removed);
        // A new folder for each row keeps one fault's files out of the next run; the folder root
        // inside it is created by the copy.
        TempDir dir("lint_fault");
        buildRoot(dir.path() / "root", f.fault, f.removed);
        const EggResult r = runEgg("lint --content " + shellQuote((dir.path() / "root").string()));
        // The status alone would not tell one fault from another, so the next check also asks for
        // the file, the line and the wording.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(hasLine(r.output, f.where, f.words)) << "expected " << f.where << "..." << f.words << "\n" << r.output;
    }
}

TEST(LintCorpus, WarningsKeepExitZero) {
    for (const sFault& f : kWarnings) {
        SCOPED_TRACE(f.fault);
        TempDir dir("lint_warn");
        buildRoot(dir.path() / "root", f.fault, f.removed);
        const EggResult r = runEgg("lint --content " + shellQuote((dir.path() / "root").string()));
        // A warning must be printed without raising the exit status, and the last check of the
        // loop makes sure no error came with it.
        EXPECT_EQ(r.status, 0) << r.output;
        // The wording includes values worked out by the linter: in the colour row 300 does not fit
        // in 8 bits, so the game reads 300 - 256 = 44.
        EXPECT_TRUE(hasLine(r.output, f.where, f.words)) << "expected " << f.where << "..." << f.words << "\n" << r.output;
        EXPECT_TRUE(linesWith(r.output, ": error: ").empty()) << r.output;
    }
}

TEST(LintCorpus, MessagesAreSortedByFileAndLine) {
    TempDir dir("lint_sorted");
    // Starts with an unknown type in the line file and a removed menu file. The line file is then
    // replaced by the next copy, so the unknown type is no longer there when lint runs.
    buildRoot(dir.path() / "root", "unknown_type", "hd/xml/adsmenu.xml");
    fs::copy(kCorpus / "no_template/hd/levels/w1_l01_line.xml", dir.path() / "root/hd/levels/w1_l01_line.xml",
             fs::copy_options::overwrite_existing);
    // The root now has three faults in three files: a bad integer in the library, an unknown
    // template in the line file and the absent menu.
    fs::copy(kCorpus / "bad_int/hd/levels/w1_l01_lib.xml", dir.path() / "root/hd/levels/w1_l01_lib.xml",
             fs::copy_options::overwrite_existing);
    const EggResult r = runEgg("lint --content " + shellQuote((dir.path() / "root").string()));
    const std::vector<std::string> errors = linesWith(r.output, ": error: ");
    // An assertion that stops the test, because the lines below index the vector.
    ASSERT_EQ(errors.size(), 3u) << r.output;
    EXPECT_EQ(errors[0].rfind("hd/levels/w1_l01_lib.xml:53:", 0), 0u);
    EXPECT_EQ(errors[1].rfind("hd/levels/w1_l01_line.xml:6:", 0), 0u);
    EXPECT_EQ(errors[2].rfind("hd/xml/adsmenu.xml:1:", 0), 0u);
    EXPECT_NE(r.output.find("egg lint: 3 errors, 0 warnings"), std::string::npos);
}

// Single files: their kind from name and root element, paths printed as given, the files
// they name looked up in the content root.
TEST(LintFiles, FilesGivenOnTheCommandLine) {
    // Paths are built as absolute text under the source folder, and since lint prints a path as it
    // was given, the expected lines can be built from the same strings.
    const std::string base = (kCorpus / "base").string();
    // The rows cover a line file, two files in one run, a library, a texture, a sound, a bitmap
    // font and a file that does not exist. Rows for a faulty line file or library add --content
    // with the clean root, because a fault's folder holds just the differing file and the rest has
    // to come from elsewhere.
    struct sCase {
        std::string args;
        int status;
        std::string expected;  // start of a line of the output
    } cases[] = {
        {shellQuote(base + "/hd/levels/w1_l01_line.xml"), 0, "egg lint: 0 errors, 0 warnings"},
        {shellQuote(base + "/hd/xml/board.xml") + " " + shellQuote(base + "/hd/particles/spark.xml"), 0,
         "egg lint: 0 errors, 0 warnings"},
        {"--content " + shellQuote(base) + " " + shellQuote((kCorpus / "unknown_type/hd/levels/w1_l01_line.xml").string()),
         1, (kCorpus / "unknown_type/hd/levels/w1_l01_line.xml").string() + ":5: error: unknown object type 55"},
        {"--content " + shellQuote(base) + " " + shellQuote((kCorpus / "joint_to_itself/hd/levels/w1_l01_lib.xml").string()), 1,
         (kCorpus / "joint_to_itself/hd/levels/w1_l01_lib.xml").string() + ":47: error: joint child <Bulb> is joined to itself"},
        {shellQuote((kCorpus / "broken_texture/hd/textures/egg.png").string()), 1,
         (kCorpus / "broken_texture/hd/textures/egg.png").string() + ":1: error: texture does not decode"},
        {shellQuote((kCorpus / "bad_sound/hd/sounds/music.wav").string()), 1,
         (kCorpus / "bad_sound/hd/sounds/music.wav").string() + ":1: error: sound has 8-bit samples"},
        {shellQuote(base + "/hd/fonts/f.fnt"), 0, "egg lint: 0 errors"},
        {shellQuote(base + "/hd/xml/nothing.xml"), 1, base + "/hd/xml/nothing.xml:1: error: file not found"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.args);
        const EggResult r = runEgg("lint " + c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        // The expected text of a failing row starts with the full path, which ties the message to
        // the file given. The font row leaves the number of warnings open.
        EXPECT_FALSE(linesWith(r.output, c.expected).empty()) << r.output;
    }
}

TEST(LintFiles, LineFileFindsItsLibraryThroughTheProfileTemplate) {
    // The line file names templates of its level's library; the library is found by the
    // record of the profile template, so a wrong name is still found in a single-file run.
    TempDir dir("lint_single");
    // A full copy is needed here although one file is linted: the profile and the library must lie
    // beside it for the template name to be checked.
    buildRoot(dir.path() / "root", "no_template", "");
    const std::string line = (dir.path() / "root/hd/levels/w1_l01_line.xml").string();
    const EggResult r = runEgg("lint " + shellQuote(line));
    EXPECT_EQ(r.status, 1) << r.output;
    // The prefix is the full path as passed on the command line, not the path relative to the
    // content root that a --content run prints.
    EXPECT_TRUE(hasLine(r.output, line + ":6: error: ", "template 'lammp'")) << r.output;
}

TEST(LintFiles, BrokenTrueTypeFont) {
    TempDir dir("lint_ttf");
    const std::string font = (dir.path() / "bad.ttf").string();
    {
        std::ofstream out(font);
        out << "not a font";
    }
    const EggResult bad = runEgg("lint " + shellQuote(font));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_FALSE(linesWith(bad.output, font + ":1: error: font cannot be opened").empty()) << bad.output;
    // A real font from the shipped content must pass; without it, a linter that refused all
    // TrueType files would satisfy the first half.
    const EggResult good = runEgg("lint " + shellQuote(std::string(EGG_SOURCE_DIR) + "/content/hd/fonts/DejaVuSans.ttf"));
    EXPECT_EQ(good.status, 0) << good.output;
}

TEST(LintUsage, BadUsageExitsTwo) {
    // args is the whole command line, with the word lint in it. Mistakes in the options give 2,
    // while a content folder that is not usable is a finding and gives 1, and asking for help is a
    // success.
    struct sCase {
        const char* args;
        int status;
        const char* expected;
    } cases[] = {
        {"lint --bogus", 2, "unknown option '--bogus'"},
        {"lint --content", 2, "--content needs a folder"},
        {"lint -x file.xml", 2, "unknown option '-x'"},
        {"lint --help", 0, "usage: egg lint [--content DIR] [FILE...]"},
        {"lint --content /nonexistent/egg/content", 1, "content root has no folder hd/"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.args);
        const EggResult r = runEgg(c.args);
        EXPECT_EQ(r.status, c.status) << r.output;
        // The text is searched for in the whole output and not line by line, so its position does
        // not matter.
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

TEST(LintFiles, JointTreesDeeperThanTheLoaderBuilds) {
    // The loader stops building joint children 32 levels down; deeper ones are named.
    for (int levels : {31, 33}) {
        SCOPED_TRACE(levels);
        TempDir dir("lint_deep");
        const std::string lib = (dir.path() / "deep_lib.xml").string();
        // The innermost body has no JointType and no children. The loop then wraps it once per
        // level, so 31 gives 32 nested elements with 31 joint levels, and 33 gives 34 elements
        // with 33 joint levels.
        std::string entity = "<E><Entity_pic/><EntitySetting TypeFixture=\"1\" Radius=\"1\"/></E>";
        for (int i = 0; i < levels; ++i)
            entity = "<E><Entity_pic/><EntitySetting TypeFixture=\"1\" Radius=\"1\" JointType=\"1\"/><Joints>" +
                     entity + "</Joints></E>";
        {
            // The stream is closed at the end of the block, before lint reads the file.
            std::ofstream out(lib);
            out << "<Board><Setting/><Lib>" << entity << "</Lib></Board>\n";
        }
        const EggResult r = runEgg("lint --content " + shellQuote(dir.str()) + " " + shellQuote(lib));
        // Just the depth message is judged; the exit status is not, so other findings about this
        // bare library do not matter.
        const bool named = r.output.find("nested deeper than 32 levels are not built") != std::string::npos;
        // Compares in both directions: 31 levels must not bring the message and 33 must.
        EXPECT_EQ(named, levels > 32) << r.output;
    }
}

TEST(LintCorpus, TruncatedFilesAreNamedNotFatal) {
    // A file cut off anywhere (a failed copy, a half-saved edit) gives a parse error at the
    // line where it ends, and the rest of the content is still checked.
    const char* files[] = {"hd/xml/datag.xml", "hd/xml/board.xml", "hd/levels/w1_l01_lib.xml",
                           "hd/levels/w1_l01_line.xml", "hd/xml/levelcomplete.xml", "hd/particles/spark.xml"};
    for (const char* file : files) {
        // The text is read from the clean root, so the cut is the one fault in the copy.
        const std::string text = readFile((kCorpus / "base" / file).string());
        // The last cut takes away just 3 bytes: a file ending in </Board> and a newline would end
        // in </Boar, so its root element stays open. The files must be longer than 3 bytes, since
        // the subtraction is unsigned.
        for (size_t cut : {text.size() / 3, text.size() / 2, text.size() - 3}) {
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(cut));
            TempDir dir("lint_cut");
            buildRoot(dir.path() / "root", "", "");
            {
                // Binary mode writes the bytes unchanged, so the cut falls where it was computed.
                // The file in the copy is replaced and the corpus keeps its own.
                std::ofstream out(dir.path() / "root" / file, std::ios::binary | std::ios::trunc);
                out << text.substr(0, cut);
            }
            const EggResult r = runEgg("lint --content " + shellQuote((dir.path() / "root").string()));
            EXPECT_EQ(r.status, 1) << r.output;
            // The prefix stops after the file name, because the reported line depends on where the
            // cut fell.
            EXPECT_TRUE(hasLine(r.output, std::string(file) + ":", "XML does not parse")) << r.output;
        }
    }
}
