#pragma once
// A bridge or door driven by its movement controller. kindType: 0 always moving, 1 frozen
// until its link fires, 2 door (runs forwards when its link fires, back when withdrawn).
// Bridges keep moving off screen.
#include "entities/cEntity.h"

class cEnBridge : public cEntity {
public:
    enum eBridgeKind { KindMoving = 0, KindSwitched = 1, KindDoor = 2 };

    cEnBridge();

    void always_math_move(float& dt) override { math_move(dt); }
    void runAction(int param) override;
    void cancellAction() override;
    void pre_work() override;
};
