// A level: a library file and a line file, separated by a line "<!--line-->", loaded by a
// board that then runs two seconds of frames.
#include <string>

#include "FuzzStage.h"
#include "board/cBoard.h"
#include "profile/cProfile.h"
#include "data/cXml.h"
#include "engine/AutoreleasePool.h"
#include "engine/Layer.h"
#include "engine/TextureCache.h"

// Only the first separator splits the input, and without one the whole input is the library and
// the line file is written empty. For `ab<!--line-->cd` the separator is found at 2, so the line
// text starts at 2 + 11 = 13.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStage& stage = FuzzStage::get();
    static cXml* loader = new cXml();
    static cProfile* profile = nullptr;
    static engine::Layer* hud = nullptr;
    (void)loader;
    // Built on the first input and kept for all later ones, so changes a run makes to the profile
    // carry over unless they are set again below.
    if (!profile) {
        profile = new cProfile();
        profile->ChkVersion("xml/datag.xml");
        profile->Life = 3;
        profile->curWorld = 1;
        profile->curLevel = 1;
        profile->visibleWidth = 1334;
        profile->visibleHeight = 750;
        stage.scene->addChild(profile);
        hud = engine::Layer::create();
        stage.scene->addChild(hud);
        cBoard::host() = sBoardHost();
        cBoard::host().hudParent = hud;
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string sep = "<!--line-->";
    const size_t at = text.find(sep);
    const std::string lib = at == std::string::npos ? text : text.substr(0, at);
    const std::string line = at == std::string::npos ? std::string() : text.substr(at + sep.size());
    stage.writeSaved("fuzz_lib.xml", reinterpret_cast<const uint8_t*>(lib.data()), lib.size());
    stage.writeSaved("fuzz_line.xml", reinterpret_cast<const uint8_t*>(line.data()), line.size());
    profile->libPath = "levels/fuzz_lib.xml";
    profile->levelPath = "levels/fuzz_line.xml";
    profile->Life = 3;

    cBoard* board = new cBoard();
    board->loadXML();
    board->initScene();
    stage.scene->addChild(board);
    // The scene holds the board from here on, so the reference from `new` is given up; the pointer
    // is good until removeFromParent.
    board->release();
    board->loadNewLevel();
    board->setLevelStatus(BoardStatusPlay);
    board->StartGame();
    for (int i = 0; i < 120; ++i) board->update(1.f / 60.f);
    board->removeFromParent();
    // No frame loop runs here, so the pool is emptied by hand.
    engine::AutoreleasePool::current().clear();
    return 0;
}
