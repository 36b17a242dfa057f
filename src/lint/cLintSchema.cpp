/*
 * Holds the table of element kinds that content is checked against, and finds a close known name
 * for an unknown one. The constructor fills a map from kind name to the attributes and children
 * allowed there. A child entry names the kind of the element below it, so a document can be
 * followed from one find to the next. Kinds refer to each other by name, which lets them form
 * cycles and be defined in any order. The table is built once, on the first call of get, and is
 * read-only afterwards.
 */
#include "lint/cLintSchema.h"

#include <algorithm>
#include <cctype>

#include "widgets/sPictureField.h"

namespace {

using A = sLintAttribute;
using C = sLintChild;

sLintElement element(std::vector<sLintAttribute> attributes, std::vector<sLintChild> children = {}) {
    sLintElement e;
    e.attributes = std::move(attributes);
    e.children = std::move(children);
    return e;
}

// A list whose children, whatever their names, are all of one kind.
sLintElement listOf(const char* kind, std::vector<sLintAttribute> attributes = {}) {
    // The single child entry has a null name, which stands for any name. The children's own
    // content is still described, through the kind given here.
    return element(std::move(attributes), {C{nullptr, kind}});
}

// The value syntax of a picture field, from its type.
eLintValue valueOf(const sPictureField& f) {
    // index() is the position of the alternative held by the variant, so these cases depend on the
    // order in which sPictureField declares its alternatives. An alternative added there without a
    // case here would be checked as a vector.
    switch (f.member.index()) {
        case 0: return LintBool;
        case 1: return LintInt;
        case 2: return LintFloat;
        default: return LintVec2;
    }
}

// The attributes of the picture's table that are read at `where`.
std::vector<sLintAttribute> pictureFields(sPictureField::eWhere where) {
    std::vector<sLintAttribute> a;
    // The table mixes rows for several elements, and where tells which element a row belongs to.
    // pictureAttributes takes two of these groups; PostShow and AnimateUV take one each for kinds
    // of their own.
    for (const sPictureField* f = sPictureField::begin(); f != sPictureField::end(); ++f)
        if (f->where == where) a.push_back({f->name, valueOf(*f)});
    return a;
}

std::vector<sLintAttribute> pictureAttributes() {
    // These names are listed by hand, with their syntax and file kind; the rest of a picture's
    // attributes come from the table below.
    std::vector<sLintAttribute> a = {
        {"Texture", LintText, LintTextureFile}, {"Scale", LintVec2}, {"Pos", LintVec2}, {"ZSort", LintInt},
        {"Rect", LintRect}, {"Rotate", LintFloat}, {"Anchor", LintVec2}, {"RRect", LintRect}, {"RPos", LintVec2},
        {"Animation_count", LintInt}, {"Blend", LintBool}, {"BlendSrc", LintText}, {"BlendDst", LintText},
    };
    // Both groups end up on the Picture element itself, so an InAnimation row is accepted there
    // and not on a child element.
    for (sPictureField::eWhere where : {sPictureField::InPicture, sPictureField::InAnimation}) {
        const std::vector<sLintAttribute> more = pictureFields(where);
        a.insert(a.end(), more.begin(), more.end());
    }
    return a;
}

std::vector<sLintAttribute> moveAttributes(bool wandering) {
    // The two rotation attributes are shared by the three movement kinds. Wandering adds the
    // position and speed attributes, which GravityMove does not take, so a SpeedFast on
    // GravityMove is unknown.
    std::vector<sLintAttribute> a = {{"RotateMode", LintBool}, {"RotateSpeed", LintFloat}};
    if (wandering)
        a.insert(a.end(), {{"PositionChangeMode", LintBool}, {"SpeedNormal", LintFloat}, {"SpeedFast", LintFloat},
                           {"TimeOutMove", LintFloat}});
    return a;
}

}  // namespace

const cLintSchema& cLintSchema::get() {
    // A local static is built on the first call, and the language makes that safe when several
    // threads call at once. The private constructor leaves this as the way to get a schema.
    static const cLintSchema schema;
    return schema;
}

const sLintElement* cLintSchema::find(const std::string& kind) const {
    // The pointer leads into the map and stays valid for the life of the schema, since nothing
    // changes the map after construction. An unknown kind gives null, which callers must test for.
    auto it = kinds_.find(kind);
    return it == kinds_.end() ? nullptr : &it->second;
}

cLintSchema::cLintSchema() {
    // Kinds are linked by plain strings that nothing checks here. If a child entry names a kind
    // that has no definition below, the mistake shows only later, when find returns null for it.
    // Defining a kind twice replaces the first definition silently.
    auto& k = kinds_;
    // Widgets.
    k["PictureHolder"] = element({{"Name", LintText}}, {{"Picture", "Picture"}});
    // Like PictureHolder, with four extra rectangles. The strings are compared with the names in
    // content files, so respelling one here makes the files that use it look wrong.
    k["Button"] = element({{"Name", LintText}, {"NormalRect", LintRect}, {"HightRect", LintRect},
                           {"SelectedRect", LintRect}, {"DisableRect", LintRect}},
                          {{"Picture", "Picture"}});
    // Pictures nest: Pictures leads to PictureList, then PictureHolder, then Picture again. The
    // table therefore sets no limit on depth; the content does.
    k["Picture"] = element(pictureAttributes(), {{"Music", "Music"}, {"PostShow", "PostShow"},
                                                 {"AnimateUV", "AnimateUV"}, {"TimeLine", "TimeLine"},
                                                 {"Text", "Text"}, {"Pictures", "PictureList"},
                                                 {"Particles", "ParticleList"}});
    k["PictureList"] = listOf("PictureHolder");
    k["ParticleList"] = listOf("ParticleRef");
    // A reference to a particle file, with its placement. The attributes that describe the
    // particles themselves belong to the kind Particles further down.
    k["ParticleRef"] = element({{"Name", LintText}, {"File", LintText, LintParticleFile}, {"ZSort", LintInt},
                                {"Pos", LintVec2}, {"Angle", LintFloat}});
    k["PostShow"] = element(pictureFields(sPictureField::InPostShow));
    k["AnimateUV"] = element(pictureFields(sPictureField::InAnimateUV));
    // The file is one level down: Music carries only a Name, and its Sound child holds the file
    // and the two flags.
    k["Music"] = element({{"Name", LintText}}, {{"Sound", "Sound"}});
    k["Sound"] = element({{"file", LintText, LintSoundFile}, {"music", LintBool}, {"loop", LintBool}});
    // A text can name a font through either Ttf or Fnt, and the table does not demand one of them.
    // ZSort is a float here but an integer on Picture, so 1.5 is accepted on a text and is an
    // error on a picture.
    k["Text"] = element({{"Ttf", LintText, LintTtfFile}, {"Fnt", LintText, LintFntFile}, {"Text", LintText},
                         {"Size", LintInt}, {"Pos", LintVec2}, {"Color", LintColor}, {"ZSort", LintFloat},
                         {"Rotate", LintFloat}, {"Anchor", LintVec2}, {"Id_localize", LintInt}});
    k["ProgressBar"] = element({{"Animate", LintBool}, {"Speed", LintFloat}, {"SpeedTmp", LintFloat},
                                {"ShowPercent", LintBool}, {"Max", LintFloat}},
                               {{"dwn", "PictureHolder"}, {"up", "PictureHolder"}, {"tmp", "PictureHolder"}});

    // Timelines.
    k["TimeLine"] = element({{"AutoPlay", LintBool}, {"Loop", LintBool}, {"TimeLoop", LintFloat},
                             {"Speed", LintFloat}, {"Delay", LintFloat}},
                            {{"Pos", "KeyPosList"}, {"Scale", "KeyScaleList"}, {"Rotate", "KeyRotateList"},
                             {"Transporent", "KeyAlphaList"}, {"Sound", "KeySoundList"},
                             {"Particles", "KeyParticleList"}});
    // Each track of a TimeLine is a list of keys, and each key pairs a Frame with the value of its
    // track. A new track needs three entries: the child in TimeLine, the list kind and the key
    // kind.
    k["KeyPosList"] = listOf("KeyPos");
    k["KeyPos"] = element({{"Pos", LintVec2}, {"Frame", LintFloat}});
    k["KeyScaleList"] = listOf("KeyScale");
    k["KeyScale"] = element({{"Scale", LintVec2}, {"Frame", LintFloat}});
    k["KeyRotateList"] = listOf("KeyRotate");
    k["KeyRotate"] = element({{"Angle", LintFloat}, {"Frame", LintFloat}});
    // The key kinds are named apart from the content: the alpha track is reached through the child
    // Transporent of TimeLine, and only that string has to match the files.
    k["KeyAlphaList"] = listOf("KeyAlpha");
    k["KeyAlpha"] = element({{"Alpha", LintFloat}, {"Frame", LintFloat}});
    k["KeySoundList"] = listOf("KeySound");
    k["KeySound"] = element({{"Name", LintText}, {"Frame", LintFloat}});
    k["KeyParticleList"] = listOf("KeyParticle");
    k["KeyParticle"] = element({{"Name", LintText}, {"Frame", LintFloat}, {"Show", LintBool}});

    // Animate clips.
    k["Clip"] = element({{"Name", LintText}, {"Loop", LintBool}},
                        {{"Steps", "ClipSteps"}, {"Pictures", "PictureList"}, {"Timeline", "ClipTimelines"},
                         {"Sounds", "MusicList"}});
    // A list may have attributes of its own besides its children; here Loop belongs to the Steps
    // element and is separate from the Loop of the clip.
    k["ClipSteps"] = listOf("ClipStep", {{"Loop", LintBool}});
    k["ClipStep"] = element({{"Name", LintText}, {"ManualStep", LintBool}},
                            {{"Hide", "ClipEntries"}, {"Show", "ClipShowEntries"}, {"Control", "ClipEntries"}});
    // Hide and Control share this plain entry, which only names something. Show has its own entry
    // kind because it can also name a Timeline, so a Timeline attribute under Hide is unknown.
    k["ClipEntries"] = listOf("ClipEntry");
    k["ClipEntry"] = element({{"Name", LintText}});
    k["ClipShowEntries"] = listOf("ClipShowEntry");
    k["ClipShowEntry"] = element({{"Name", LintText}, {"Timeline", LintText}});
    // Wraps the ordinary TimeLine in a named element, so a clip's timelines follow the same rules
    // as a picture's.
    k["ClipTimelines"] = listOf("ClipTimeline");
    k["ClipTimeline"] = element({{"Name", LintText}}, {{"TimeLine", "TimeLine"}});
    k["ClipFile"] = element({}, {{"Clip", "Clip"}});

    // Entities and their movement.
    k["Entity"] = element({{"Name", LintText}},
                          {{"Entity_pic", "PictureHolder"}, {"Picture_List", "PictureList"},
                           {"AnimateLib", "PictureList"}, {"Animate_clip", "Clip"}, {"Fixtures", "FixtureList"},
                           {"EntitySetting", "EntitySetting"}, {"Move", "Move"}, {"EntityIndex", "PointList"},
                           {"IdolIndexSensor", "PointList"}, {"JointSetting", "JointSetting"},
                           {"Joints", "EntityList"}, {"SndLib", "SndLib"}});
    // Entities nest as well: the Joints child of an Entity is again an EntityList, so a joined
    // part may have pictures, fixtures and joints of its own.
    k["EntityList"] = listOf("Entity");
    // A list of lists, used for LibEggsParts: the outer children are groups of any name, and the
    // elements inside each group are entities.
    k["EntityGroups"] = listOf("EntityList");
    k["SndLib"] = listOf("SndEntry");
    k["SndEntry"] = element({{"Name", LintText}, {"Lib", LintText}, {"Volume", LintFloat}});
    // The table gives only the syntax of these settings. A TypeBody of 99 is a valid integer here;
    // whether a number has a meaning is not decided by the schema.
    k["EntitySetting"] = element({{"TypeMove", LintInt}, {"Pos", LintVec2}, {"Angle", LintFloat},
                                  {"TypeBody", LintInt}, {"JointType", LintInt}, {"IdBody", LintInt},
                                  {"DrawRope", LintBool}, {"TypeEntinity", LintInt}, {"Density", LintFloat},
                                  {"Friction", LintFloat}, {"Restitution", LintFloat},
                                  {"LinearDamping", LintFloat}, {"AngleDamping", LintFloat},
                                  {"GravityScale", LintFloat}, {"FixRotation", LintBool},
                                  {"FilterIndexGroup", LintInt}, {"CategoryBits", LintInt}, {"MaskBits", LintInt},
                                  {"Radius", LintFloat}, {"IndexScale", LintFloat}, {"TypeFixture", LintInt}});
    k["JointSetting"] = element({{"LocalAnchorA", LintVec2}, {"LocalAnchorB", LintVec2}, {"Axis", LintVec2},
                                 {"ConnectIdBody", LintInt}, {"CollideConnected", LintBool},
                                 {"EnableLimit", LintBool}, {"EnableMotor", LintBool}, {"LowerAngle", LintFloat},
                                 {"UpperAngle", LintFloat}, {"MaxMotorTorque", LintFloat},
                                 {"MotorSpeed", LintFloat}, {"ReferenceAngle", LintFloat},
                                 {"DampingRatio", LintFloat}, {"FrequencyHz", LintFloat}, {"Length", LintFloat}});
    k["FixtureList"] = listOf("Fixture");
    k["Fixture"] = element({}, {{"Setting", "FixtureSetting"}, {"Index", "PointList"}});
    // Several names also occur in EntitySetting, but the two lists are independent. A change to
    // the type of Density, for example, has to be made in both if it concerns both.
    k["FixtureSetting"] = element({{"id_fixture", LintInt}, {"Sensor", LintBool}, {"Density", LintFloat},
                                   {"Friction", LintFloat}, {"Restitution", LintFloat},
                                   {"FilterIndexGroup", LintInt}, {"CategoryBits", LintInt},
                                   {"MaskBits", LintInt}, {"Radius", LintFloat}, {"CenterPos", LintVec2},
                                   {"ConnectPoint", LintVec2}, {"vertex_step", LintInt},
                                   {"IndexScale", LintFloat}, {"TypeFixture", LintInt}});
    // Shared by outlines, sensors and paths: a Fixture's Index, an Entity's EntityIndex and
    // IdolIndexSensor, and the Path of PathMove. A change to Point affects them all.
    k["PointList"] = listOf("Point");
    k["Point"] = element({{"Pos", LintVec2}});
    // The modes are separate child elements, and the table does not stop an element from carrying
    // more than one of them.
    k["Move"] = element({}, {{"GravityMove", "GravityMove"}, {"RandomeMove", "RandomeMove"},
                             {"PathMove", "PathMove"}});
    k["GravityMove"] = element(moveAttributes(false));
    k["RandomeMove"] = element(moveAttributes(true));
    k["PathMove"] = element(moveAttributes(true), {{"Path", "PointList"}});

    // The play screen's configuration.
    std::vector<sLintChild> board = {{"MusicLib", "MusicList"}, {"ParallaxLib", "ParallaxList"},
                                     {"ProgressBar", "ProgressBar"}, {"LibEggs", "EntityList"},
                                     {"LibEggsParts", "EntityGroups"}};
    for (const char* hud : {"MenuButton", "MenuButtonRotate", "menu_add", "button_lr", "button_sound",
                            "button_music", "button_exit", "Life", "StarToLife", "Bone", "Wings", "Jostik",
                            "Jump", "Fire", "Ghost", "Change", "Fly", "Expl", "cloud"})
        board.push_back({hud, "PictureHolder"});
    // The named pictures of the loop above sit beside the libraries as direct children of the same
    // element, each as a PictureHolder.
    k["BoardConfig"] = element({}, board);
    k["MusicList"] = listOf("Music");
    k["ParallaxList"] = listOf("ParallaxSet");
    // Each set is a list of layers with a Name on the set itself; the names of the layer elements
    // are free.
    k["ParallaxSet"] = listOf("ParallaxLayer", {{"Name", LintText}});
    k["ParallaxLayer"] = element({{"Dir", LintVec2}, {"Speed", LintVec2}}, {{"Picture", "Picture"}});

    // Level files.
    k["LevelLibrary"] = element({}, {{"Setting", "LibrarySetting"}, {"SoundLib", "MusicList"},
                                     {"Lib", "EntityList"}, {"LibBackground", "PictureList"},
                                     {"Cube", "CubeObject"}});
    k["LibrarySetting"] = element({{"WinType", LintInt}});
    // The child is Move here but move in LineObject below, though both lead to the same kind. The
    // two spellings are distinct names and cannot be swapped.
    k["CubeObject"] = element({}, {{"setting", "LineSetting"}, {"Move", "Move"}});
    k["LevelLine"] = element({}, {{"Line", "Line"}, {"BackGround", "TileList"}});
    k["Line"] = listOf("LineObject", {{"WorldSize", LintVec2}, {"EggPos", LintVec2}, {"LevelMusic", LintText},
                                      {"LevelParallax", LintText}});
    k["LineObject"] = element({}, {{"setting", "LineSetting"}, {"move", "Move"}});
    k["LineSetting"] = element({{"TypeObj", LintInt}, {"Name", LintText}, {"TypeMove", LintInt},
                                {"ID_Obj_Uniq", LintInt}, {"TypeModelObj", LintInt}, {"ReservePos", LintVec2},
                                {"StartPos", LintVec2}});
    k["TileList"] = listOf("Tile");
    k["Tile"] = element({{"Name", LintText}, {"StartPos", LintVec2}});

    // The profile template.
    k["Profile"] = element({}, {{"PlayerBonus", "PlayerBonus"}, {"Setting", "ProfileSetting"},
                                {"Progress", "Progress"}});
    std::vector<sLintAttribute> bonus;
    for (const char* n : {"Gold", "CountPlay", "ShowRate", "LevelGold", "Life", "Bones", "Wings", "TimePlay",
                          "TimeWait", "TimeWaitDayBonus", "FacebookConnect", "TotalPoints"})
        bonus.push_back({n, LintInt});
    // These switches are written on the same element as the counters, but they take boolean words
    // as well as 0 and 1, so true is accepted for PlayMusic and is an error for Gold.
    for (const char* n : {"PlayMusic", "PlaySound", "Vibration", "LeftRight"}) bonus.push_back({n, LintBool});
    k["PlayerBonus"] = element(bonus);
    k["ProfileSetting"] = element({{"ver", LintInt}, {"FistRun", LintInt}, {"UniqueId", LintText}, {"Lang", LintInt}});
    // As lists, worlds and levels may have any element name as far as the schema goes. Their
    // numbering is checked in cLintProfile::checkFile.
    k["Progress"] = listOf("World");
    k["World"] = listOf("LevelRecord", {{"status", LintInt}});
    // levelpath and libpath are plain text with no file kind, because cLintProfile::checkFile
    // looks for these two files itself; giving them a kind here could report a lost file twice.
    k["LevelRecord"] = element({{"status", LintInt}, {"count_dead", LintInt}, {"count_play", LintInt},
                                {"best_points", LintInt}, {"levelpath", LintText}, {"libpath", LintText}});

    // Particle descriptions.
    std::vector<sLintAttribute> particles = {{"Texture", LintText, LintTextureFile}, {"Gravity", LintLooseVec2},
                                             {"PosVar", LintLooseVec2}, {"StartColor", LintLooseColor},
                                             {"EndColor", LintLooseColor}, {"Blend", LintText}};
    // All of these are floats, even MaxParticles, so a fraction there is not reported. The vectors
    // and colours above use the loose kinds, which split at any white space and allow a fourth
    // colour component.
    for (const char* n : {"MaxParticles", "Duration", "EmissionRate", "Life", "LifeVar", "Speed", "SpeedVar", "Angle",
                          "AngleVar", "StartSize", "StartSizeVar", "EndSize", "StartSpin", "EndSpin"})
        particles.push_back({n, LintFloat});
    k["Particles"] = element(particles);

    // Menus: the screen's own picture and its named widgets.
    auto menu = [&](const char* name, std::vector<sLintChild> children) {
        // Added to each menu in one place, so the lists below name only what is particular to a
        // screen. The list is taken by value, so the caller's copy is not touched.
        children.push_back({"Picture", "Picture"});
        k[name] = element({}, std::move(children));
    };
    menu("MenuSeason", {{"Easy", "Button"}, {"Setting", "Button"}, {"More", "Button"}, {"Hard", "Button"},
                        {"HardWarning", "PictureHolder"}, {"RateUs", "PictureHolder"}, {"Later", "Button"},
                        {"Rate", "Button"}, {"Home", "Button"}, {"GameName", "PictureHolder"}, {"Music", "Music"},
                        {"SeasonOneButton", "Button"}, {"SeasonTwoButton", "Button"},
                        {"SeasonThreeButton", "Button"}, {"SeasonFourButton", "Button"}, {"Distance", "Any"},
                        {"TimeMove", "Any"}});
    menu("MenuLevel", {{"LevelIcon", "Button"}, {"LevelIconHard", "Button"}, {"Music", "Music"},
                       {"SeasonLight", "PictureHolder"}, {"ButtonLeft", "Button"}, {"ButtonRight", "Button"}});
    menu("MenuLevelComplete", {{"Music", "Music"}, {"bNextLevel", "PictureHolder"}, {"Win", "PictureHolder"},
                               {"StayWithUs", "PictureHolder"}, {"share", "PictureHolder"},
                               {"share_ios", "PictureHolder"}, {"Animate_clip", "Clip"}, {"Home", "Button"},
                               {"LevelNum", "PictureHolder"}, {"LevelTime", "PictureHolder"},
                               {"LevelCount", "PictureHolder"}, {"LevelDead", "PictureHolder"}});
    menu("MenuLifeEnded", {{"Music", "Music"}, {"bGotoMenu", "Button"}, {"bWatchAds", "Button"},
                           {"bRestartLevel", "Button"}, {"tTime", "Text"}, {"tGold", "Text"}});
    // Music and Sound are PictureHolder here, while Music is a sound element in the menus above. A
    // child name has a meaning only within its parent, so a kind cannot be chosen from the name
    // alone.
    menu("MenuSetting", {{"Music", "PictureHolder"}, {"Sound", "PictureHolder"}, {"Vibration", "PictureHolder"},
                         {"LeftRight", "PictureHolder"}, {"Home", "Button"}, {"Caption", "Text"}});
    menu("MenuAds", {{"Home", "Button"}, {"Circle", "PictureHolder"}, {"Play", "Button"},
                     {"MissionsPic", "MissionList"}, {"M_snd_icon", "Music"}});
    k["MissionList"] = listOf("MissionPage");
    k["MissionPage"] = element({{"Name", LintText}, {"Id", LintInt}, {"url_android", LintText}, {"url_ios", LintText}},
                               {{"Picture", "Picture"}});
    sLintElement any;
    // With the flag set, the empty attribute list means that no attribute is judged; without it,
    // the same empty list would mean that none is known.
    any.anyAttributes = true;
    k["Any"] = any;
}

int cLintSchema::distance(const std::string& a, const std::string& b) {
    // Edit distance, letters compared without case.
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    // Turning an empty string into the first j letters of b takes j insertions. Only two rows are
    // kept, because each row depends on nothing but the one before it.
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = int(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = int(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three choices are dropping a letter of a, inserting a letter of b, and keeping
            // or replacing a letter. Two swapped letters count as two replacements, so Scael is 2
            // away from Scale.
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (same ? 0 : 1)});
        }
        // The finished row moves to prev, which is why the result is read from there. If a is
        // empty the loop does not run, and prev still holds the right answer, the length of b.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

std::string cLintSchema::suggest(const std::string& name, const std::vector<std::string>& known) {
    std::string best;
    int bestScore = 1 << 30;
    for (const std::string& k : known) {
        const int d = distance(name, k);
        // A case-only difference scores 0 here; any other difference must stay small
        // compared with the length of the name.
        const int limit = std::max(1, int(std::min(name.size(), k.size())) / 3);
        // For Scal and Scale the shorter length is 4, the limit is 1 and the distance is 1, so
        // Scale is offered. Pso and Pos are 2 apart with a limit of 1, so nothing is offered.
        // Among equal scores the first name in known wins, because a later one must be strictly
        // better.
        if (d <= limit && d < bestScore) {
            best = k;
            bestScore = d;
        }
    }
    return best;
}
