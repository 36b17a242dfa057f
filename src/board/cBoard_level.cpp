// The level's two files: the library file (sounds, entity templates, background pictures,
// cube template) and the line file (placed objects, background tiles, level settings).
#include <cmath>
#include <memory>

#include "board/cBoard.h"
#include "engine/Random.h"
#include "board/cBoardXml.h"
#include "entities/movement/cGravityMove.h"
#include "audio/cMusic.h"
#include "entities/movement/cPathMove.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "entities/movement/cRandomeMove.h"
#include "widgets/SpriteUV.h"

namespace {

// The caller receives a new object and has to keep or delete it.
cIdolMove* createMove(int typeMove) {
    switch (typeMove) {
    case 1: return new cRandomeMove();
    case 2: return new cPathMove();
    default:
        // 0, and any unsupported number: the body is left to gravity and collisions.
        return new cGravityMove();
    }
}

// A position that does not parse into a finite number (nan, 1e40) reads as 0.
void keepFinite(engine::Vec2& v) {
    if (!std::isfinite(v.x)) v.x = 0.f;
    if (!std::isfinite(v.y)) v.y = 0.f;
}

}  // namespace

// Everything of the old level is cleared before the two files are read, because the loaders append
// to their lists. The seed set below is world * 1000 + level, so world 2, level 5 draws from seed
// 2005. Nothing is placed yet: CreateBackgroundLevel and AddLineObjToLevel build the scene from
// these records afterwards.
void cBoard::loadNewLevel() {
    game_interface_change_position(cProfile::m_this && cProfile::m_this->isLeftRightEnable());
    hideBossBar();
    clearGameLevelLines();
    clearGameLib();
    clearBackgroundLevel();
    // With this flag down, addEgg puts the egg at the level's EggPos and forgets the opened doors.
    // reloadLevel therefore saves the flag before it calls this method.
    pitStopReached = false;
    // Forget where the last level's egg was: enemies that wake near the skull or aim at it
    // would otherwise act on it before this level's egg first moves, so a level reached
    // through "next" would play unlike the same level started afresh.
    lastPlayerPos = engine::Vec2();
    takeStockSnapshot();
    cameraShow = false;
    cProfile* profile = cProfile::m_this;
    // Each level draws its own random numbers, so it plays the same whether it is started from
    // the level menu or reached through "next" after other levels.
    if (profile) engine::Random::reseedFor(uint32_t(profile->curWorld * 1000 + profile->curLevel));
    if (profile) {
        loadStartFromXML(profile->libPath);
        loadLineFromXML(profile->levelPath);
    }
    // The name is kept in levelMusicName because RestartLevel starts the same track again from it.
    if (!musicLib.empty()) {
        levelMusicName = levelLine.levelMusic;
        setLevelMusic(levelMusicName);
    }
    setParallaxBackground(levelLine.levelParallax);
}

// Example of the carrying over: after an object with TypeMove 2, one whose setting gives no
// TypeMove gets a cPathMove too. Positions, name and move start empty for each object.
void cBoard::readLineObject(cXmlNode* element, const char* moveName, sObjectInLine& record) {
    // `record` comes in holding the previous object's values: the numbers that an object
    // does not give carry over from it.
    record.startPos = engine::Vec2();
    record.reservePos = engine::Vec2();
    // Dropped without a delete: the record already pushed into levelLine.objects was copied from
    // this one and may still use that move.
    record.move = nullptr;
    record.name.clear();
    cBoardXml::Elem setting(element->getElem("setting"));
    if (setting) {
        // The type is not carried over: a setting without TypeObj gives type 0.
        int type = 0;
        setting->getAtribute(type, "TypeObj");
        record.type = static_cast<eTypeObjectInLine>(type);
        setting->getAtribute(record.name, "Name");
        setting->getAtribute(record.typeMove, "TypeMove");
        setting->getAtribute(record.linkId, "ID_Obj_Uniq");
        setting->getAtribute(record.kindType, "TypeModelObj");
        setting->getAtribute(record.reservePos, "ReservePos");
        setting->getAtribute(record.startPos, "StartPos");
        keepFinite(record.reservePos);
        keepFinite(record.startPos);
    }
    // The class depends on TypeMove, so the move can only be made after the setting is read. It
    // gets the start position first and then its own XML element, whose name is "Move" for the
    // cube and "move" for line objects.
    record.move = createMove(record.typeMove);
    record.move->updatePos(b2Vec2(record.startPos.x, record.startPos.y), 0.f);
    cBoardXml::Elem move(element->getElem(moveName));
    record.move->loadXML(move.get());
}

// Returns false only when the file has no Board node; each section inside it is optional. `board`
// is declared after `doc`, so it is destroyed first, while the document still exists.
bool cBoard::loadStartFromXML(const std::string& path) {
    std::unique_ptr<cXml> doc(cBoardXml::open(path));
    cBoardXml::Elem board(doc->getNode("Board"));
    if (!board) return false;

    // Reset first, so that a file without WinType does not keep the previous level's value.
    winType = 0;
    if (cBoardXml::Elem setting{board->getElem("Setting")}) setting->getAtribute(winType, "WinType");

    // File order matters here: effects refer to a sound by its index, and the first one also
    // serves for unknown names.
    if (cBoardXml::Elem sounds{board->getElem("SoundLib")}) {
        cBoardXml::forEachChild(sounds.get(), [this](cXmlNode* child) {
            sSoundLib entry;
            entry.music = new cMusic();
            entry.music->loadXML(child);
            child->getAtribute(entry.name, "Name");
            levelSoundLib.push_back(entry);
        });
    }
    if (cBoardXml::Elem lib{board->getElem("Lib")})
        cBoardXml::forEachChild(lib.get(), [this](cXmlNode* child) { readLibTemplate(child); });

    if (cBoardXml::Elem backgrounds{board->getElem("LibBackground")}) {
        cBoardXml::forEachChild(backgrounds.get(), [this](cXmlNode* child) {
            sBackgroundLib entry;
            entry.picture = cPicture::create();
            entry.picture->loadXML(child, true);
            child->getAtribute(entry.name, "Name");
            // The board becomes the parent of the library picture, which is why
            // clearBackgroundLevel takes it out with removeFromParent.
            addChild(entry.picture);
            backgroundLib.push_back(entry);
        });
    }
    if (cBoardXml::Elem cube{board->getElem("Cube")}) {
        // The old move is deleted before the template is overwritten, or its last pointer would be
        // lost. Reading into a fresh record keeps the former cube's numbers out. Without a Cube
        // section the previous template stays.
        delete cubeTemplate.move;
        sObjectInLine fresh;
        readLineObject(cube.get(), "Move", fresh);
        cubeTemplate = fresh;
    }
    return true;
}

bool cBoard::loadLineFromXML(const std::string& path) {
    std::unique_ptr<cXml> doc(cBoardXml::open(path));
    cBoardXml::Elem board(doc->getNode("Board"));
    if (!board) return false;

    if (cBoardXml::Elem line{board->getElem("Line")}) {
        line->getAtribute(levelLine.worldSize, "WorldSize");
        line->getAtribute(levelLine.eggPos, "EggPos");
        line->getAtribute(levelLine.levelMusic, "LevelMusic");
        line->getAtribute(levelLine.levelParallax, "LevelParallax");
        keepFinite(levelLine.worldSize);
        keepFinite(levelLine.eggPos);
        // Lives across the whole loop, so each object starts from the numbers of the one before
        // it; the first starts from the defaults.
        sObjectInLine carried;
        cBoardXml::forEachChild(line.get(), [this, &carried](cXmlNode* child) {
            readLineObject(child, "move", carried);
            levelLine.objects.push_back(carried);
        });
    }
    if (cBoardXml::Elem tiles{board->getElem("BackGround")}) {
        cBoardXml::forEachChild(tiles.get(), [this](cXmlNode* child) {
            sBckLineList tile;
            child->getAtribute(tile.name, "Name");
            child->getAtribute(tile.cell, "StartPos");
            keepFinite(tile.cell);
            backgroundLine.push_back(tile);
        });
    }
    return true;
}

// Gives -1 only when the library is empty. An unknown name gives 0, the first sound, and of two
// equal names the earlier wins.
int cBoard::findSoundLibIndex(const std::string& name) const {
    if (levelSoundLib.empty()) return -1;
    for (size_t i = 0; i < levelSoundLib.size(); ++i)
        if (levelSoundLib[i].name == name) return static_cast<int>(i);
    return 0;
}

// Accepts the -1 of findSoundLibIndex and answers null. The music still belongs to the board, so
// callers must not delete it.
cMusic* cBoard::getSoundLib(int index) const {
    if (index < 0 || index >= static_cast<int>(levelSoundLib.size())) return nullptr;
    return levelSoundLib[index].music;
}

// Needs both files loaded. Rows are flipped, so a larger row lies at a smaller y: with a world
// height of 1100, rows is 4 (the fraction is cut off), and cell (2, 1) lands at x = 512, y = (4 -
// 1) * 256 = 768.
void cBoard::CreateBackgroundLevel() {
    const int rows = static_cast<int>(levelLine.worldSize.y / 256.f);
    for (const sBckLineList& tile : backgroundLine) {
        cPicture* source = nullptr;
        for (const sBackgroundLib& lib : backgroundLib)
            if (lib.name == tile.name) {
                source = lib.picture;
                break;
            }
        // A tile with an unknown name is left out; there is no fallback to the first entry as with
        // sounds.
        if (!source) continue;
        cPicture* pic = cPicture::create();
        pic->setPicture(source);
        const engine::Vec2 at(tile.cell.x * 256.f, (rows - tile.cell.y) * 256.f);
        pic->pos = at;
        if (pic->sprite) pic->sprite->setPosition(at);
        pic->showPicture();
        pic->cullEnabled = true;
        // The tile holds a pointer to the board's own viewRect, so it follows later changes of the
        // view without being told.
        pic->cullRect = &viewRect;
        objectLayer->addChild(pic);
        backgroundTiles.push_back(pic);
    }
}

// Drops the placements and the library as well as the tiles, so CreateBackgroundLevel has nothing
// to draw until the files are read again. RestartLevel does not call this and keeps its
// background.
void cBoard::clearBackgroundLevel() {
    for (cPicture* tile : backgroundTiles) tile->removeFromParent();
    backgroundTiles.clear();
    backgroundLine.clear();
    for (sBackgroundLib& lib : backgroundLib)
        if (lib.picture) lib.picture->removeFromParent();
    backgroundLib.clear();
}

// Leaves levelLine untouched, so a restart can build the same objects again. The respawn lists are
// emptied first, or each restart would add their points once more. Respawn types are sorted out
// before the number test; of the rest, types of 100 and above create nothing.
void cBoard::AddLineObjToLevel() {
    playerRespawns.clear();
    bonusRespawns.clear();
    for (size_t i = 0; i < levelLine.objects.size(); ++i) {
        const sObjectInLine& object = levelLine.objects[i];
        const int type = static_cast<int>(object.type);
        if (type == LinePlayerRespawn)
            playerRespawns.push_back(sPlayerRespawn{object.startPos});
        else if (type == LineBonusRespawn)
            bonusRespawns.push_back(sBonusRespawn{object.startPos});
        else if (type < 100)
            addLineObjectToGame(object, false, 0.f);
    }
}
