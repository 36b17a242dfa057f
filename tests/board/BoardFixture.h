#pragma once
// A board in a running scene, on the test content of tests/board/data: the shared board
// stage with a host that counts its calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/cBoard.h"
#include "entities/cEntity.h"
#include "profile/cProfile.h"
#include "support/BoardStage.h"
#include "support/Frames.h"

namespace boardtest {

// Counts the host calls of the board.
struct HostCalls {
    int levelComplete = 0, lifeEnded = 0, leave = 0, interstitial = 0;
    bool adShown = false;
};
inline HostCalls& hostCalls() {
    static HostCalls calls;
    return calls;
}

class BoardFixture : public BoardStage {
protected:
    void SetUp() override {
        BoardStageSettings settings;
        settings.contentRoot = std::string(EGG_SOURCE_DIR) + "/tests/board/data";
        settings.saveTag = "egg_board";
        settings.lives = 2;
        settings.level = 3;
        buildScene(settings);

        hostCalls() = HostCalls();
        sBoardHost& host = cBoard::host();
        host.showLevelComplete = [](void*) { ++hostCalls().levelComplete; };
        host.showLifeEnded = [](void*) { ++hostCalls().lifeEnded; };
        host.leaveBoard = [](void*) { ++hostCalls().leave; };
        host.showInterstitial = [](void*) {
            ++hostCalls().interstitial;
            return hostCalls().adShown;
        };
        if (makeBoard) createBoard();
    }

    void loadLevel(const char* lib, const char* line) { loadLevelFiles(lib, line); }
    // One frame of the engine: scheduled updates (the board among them), then the pool.
    static void frame(float dt = kFrameDt) { stepFrame(dt); }

    bool makeBoard = true;
};

}  // namespace boardtest
