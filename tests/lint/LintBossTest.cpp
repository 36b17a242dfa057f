// egg lint on boss levels: where a line file places a boss, its template is checked for what
// that boss needs (the fixture that takes its hits, its music and sounds, the joints its
// motor drives) and a boss placed with another variant is named inert. The boss arenas of
// tests/bosses/data are clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/EggRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Writes a small content root into a temporary folder, runs egg lint on it as a command and
// searches the printed lines. The library holds one complete boss template and two deficient ones,
// the line file places them, and the profile ties the two files together as a level. The expected
// line numbers are positions inside the kLine text, so the strings and the assertions must be
// changed together. A second test runs the same command over the boss arenas and expects no boss
// messages.
void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Both conditions must hold for the same line: it starts with prefix and has words anywhere in it.
// An error at one place and the wording at another do not add up to a match.
bool hasLine(const std::string& output, const std::string& prefix, const std::string& words) {
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0 && line.find(words) != std::string::npos) return true;
    return false;
}

// Counts lines and not occurrences, so a line with the words twice adds one.
int linesWith(const std::string& output, const std::string& words) {
    std::istringstream in(output);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(words) != std::string::npos;
    return n;
}

// The template bull has all that the charging bull is checked for: fixture 55 and the sensors 3, 4
// and 5, its sounds and its animations. bull_no_body keeps one sound and drops the rest, and
// witch_one_joint has a single joint and no sounds. A new requirement in the linter has to be met
// in bull too, or the complete case stops being silent.
const char* const kLibrary = R"(<?xml version="1.0"?>
<Board>
	<Setting WinType="0"/>
	<SoundLib><Snd Name="s"><Sound file="sounds/none.wav" music="false" loop="false"/></Snd></SoundLib>
	<Lib>
		<Bull Name="bull">
			<SndLib><S Name="boss_music" Lib="s"/><S Name="hit" Lib="s"/><S Name="horn" Lib="s"/><S Name="fall" Lib="s"/></SndLib>
			<Entity_pic><Picture Rect="0 0 64 64"><Pictures><a/><b/><c/><d/><e/></Pictures></Picture></Entity_pic>
			<AnimateLib><a Name="st_left"/><a Name="st_right"/><a Name="ustal_left"/><a Name="ustal_right"/></AnimateLib>
			<EntitySetting TypeBody="2" TypeFixture="1" Radius="20"/>
			<Fixtures>
				<A><Setting id_fixture="55" Sensor="true" TypeFixture="1" Radius="22"/></A>
				<B><Setting id_fixture="3" Sensor="true" TypeFixture="1" Radius="4" CenterPos="-20 0"/></B>
				<C><Setting id_fixture="4" Sensor="true" TypeFixture="1" Radius="4" CenterPos="20 0"/></C>
				<D><Setting id_fixture="5" Sensor="true" TypeFixture="1" Radius="4" CenterPos="0 -20"/></D>
			</Fixtures>
		</Bull>
		<Bull Name="bull_no_body">
			<SndLib><S Name="boss_music" Lib="s"/></SndLib>
			<Entity_pic><Picture Rect="0 0 64 64"/></Entity_pic>
			<EntitySetting TypeBody="2" TypeFixture="1" Radius="20"/>
		</Bull>
		<Witch Name="witch_one_joint">
			<Entity_pic><Picture Rect="0 0 64 64"/></Entity_pic>
			<EntitySetting TypeBody="2" TypeFixture="1" Radius="20" IdBody="1"/>
			<Fixtures><A><Setting id_fixture="55" Sensor="true" TypeFixture="1" Radius="22"/></A></Fixtures>
			<Joints>
				<J>
					<Entity_pic><Picture Rect="0 0 8 8"/></Entity_pic>
					<EntitySetting TypeBody="2" TypeFixture="1" Radius="4" IdBody="2" JointType="1"/>
					<JointSetting ConnectIdBody="1"/>
				</J>
			</Joints>
		</Witch>
	</Lib>
</Board>
)";

const char* const kLine = R"(<?xml version="1.0"?>
<Board>
	<Line WorldSize="2048 1024" EggPos="100 100">
		<O><setting TypeObj="25" Name="bull" TypeMove="0" ID_Obj_Uniq="0" TypeModelObj="0" StartPos="0 0"/></O>
		<O><setting TypeObj="25" Name="bull_no_body" StartPos="0 0"/></O>
		<O><setting TypeObj="37" Name="witch_one_joint" StartPos="0 0"/></O>
		<O><setting TypeObj="25" Name="bull" TypeModelObj="2" StartPos="0 0"/></O>
		<O><setting TypeObj="0" Name="bull" TypeModelObj="0" StartPos="0 0"/></O>
	</Line>
</Board>
)";

// The level record pairs the line file with its library, which is how template names in the one
// are found in the other. Its paths leave out the hd/ folder the files are written under.
const char* const kProfile = R"(<?xml version="1.0"?>
<main>
	<Progress>
		<world_1 status="1">
			<level_1 status="1" levelpath="levels/line.xml" libpath="levels/lib.xml" />
		</world_1>
	</Progress>
</main>
)";

TEST(LintBoss, APlacedBossIsCheckedForWhatItNeeds) {
    TempDir dir("egg_lint_boss");
    const fs::path root(dir.str());
    write(root / "hd/levels/lib.xml", kLibrary);
    write(root / "hd/levels/line.xml", kLine);
    write(root / "hd/xml/datag.xml", kProfile);
    const EggResult r = runEgg("lint --content " + shellQuote(dir.str()));
    // The missing fixture 55 is an error and makes the exit status 1; the other findings asserted
    // below are warnings.
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string at = "hd/levels/line.xml:";
    EXPECT_TRUE(hasLine(r.output, at + "5: error: ", "'bull_no_body' (charging bull, type 25) has no fixture 55"))
        << r.output;
    EXPECT_TRUE(hasLine(r.output, at + "5: warning: ", "no fixture 3")) << r.output;
    EXPECT_TRUE(hasLine(r.output, at + "5: warning: ", "no sound \"horn\"")) << r.output;
    EXPECT_TRUE(hasLine(r.output, at + "5: warning: ", "no animation \"st_left\"")) << r.output;
    EXPECT_TRUE(hasLine(r.output, at + "6: warning: ", "no sound \"boss_music\"")) << r.output;
    // The witch template has one joint where the motor needs two, so the message must give the
    // count it found.
    EXPECT_TRUE(hasLine(r.output, at + "6: warning: ", "has 1 joints; its motor drives the first joint only when there are exactly two"))
        << r.output;
    EXPECT_TRUE(hasLine(r.output, at + "7: warning: ", "variant 2 stays inert")) << r.output;
    EXPECT_EQ(linesWith(r.output, at + "4:"), 0) << "the complete bull\n" << r.output;
    // The same template placed with TypeObj 0 must stay silent, because the type of the placement
    // decides whether boss checks apply.
    EXPECT_EQ(linesWith(r.output, at + "8:"), 0) << "a template placed as a plain entity is no boss\n" << r.output;
}

TEST(LintBoss, TheBossArenasAreClean) {
    const EggResult r = runEgg("lint --content " + shellQuote(std::string(EGG_SOURCE_DIR) + "/tests/bosses/data"));
    // Exit status 0 still allows warnings, so the two counts below look for the boss messages by
    // their words.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(linesWith(r.output, "boss template"), 0) << r.output;
    EXPECT_EQ(linesWith(r.output, "inert"), 0) << r.output;
}

}  // namespace
