// Reading the level's files again while it is played: the desktop build's restart key and its
// watch of the level files (a designer edits a file, the level comes back as the file now says).
#include "board/cBoard.h"
#include "engine/TextureCache.h"

void cBoard::reloadLevel(bool atPitStop) {
    const bool hadPitStop = atPitStop && pitStopReached;
    const int number = pitStopNumber;
    hideBossBar();
    clearContactList();
    detachPendingNodes();
    ClearIdolPhisicList();
    removeEggParts();
    destroyLevelEntities();
    clearContactList();
    clearBackgroundLevel();
    removeAllParticles();
    clearAllSndEffect();
    if (!hadPitStop) openDoors.clear();
    // Pictures already on screen keep their textures; the level's are read from disk again.
    engine::TextureCache::getInstance().removeAll();
    freshWorld();
    loadNewLevel();  // clears the pit stop
    CreateBackgroundLevel();
    AddLineObjToLevel();
    // The pit stop of the new files with the same number: its position may have moved.
    if (hadPitStop) pitstop_run(number);
    addEgg();
    updateGoldLife();
    levelStatus = BoardStatusPlay;
    statusTime = 0.f;
    cameraShow = false;
    setMenuButtonActive(true);
}
