/*
 * Translates link events into commands for the movement controller according to kindType.
 * pre_work() sets the starting state, runAction() releases a switched bridge or sends a door
 * forwards, and cancellAction() undoes that. The always moving kind ignores links beyond the base
 * class handling.
 */
#include "entities/traps/cEnBridge.h"

#include "entities/cEntityBoard.h"
#include "entities/movement/cIdolMove.h"
#include "entities/traps/cTrapKit.h"

cEnBridge::cEnBridge() = default;

void cEnBridge::pre_work() {
    cEntity::pre_work();
    if (!move) return;
    switch (kindType) {
        case KindMoving:
            move->freeze(false);
            break;
        case KindSwitched:
            // Stays frozen until runAction() lifts it.
            move->freeze(true);
            break;
        case KindDoor:
            // Forwards, then back: a closed door heads for (or stays at) its first point.
            move->setTypeDirectionMove(MoveDirForward);
            move->setTypeDirectionMove(MoveDirBackward);
            break;
        default:
            break;
    }
}

void cEnBridge::runAction(int param) {
    cEntity::runAction(param);
    if (kindType == KindSwitched) {
        if (move) move->freeze(false);
    } else if (kindType == KindDoor) {
        if (move) move->setTypeDirectionMove(MoveDirForward);
        // The board is told on every run of the link, even if the door has no movement controller.
        if (cEntityBoard* b = cEntityBoard::current()) b->door_open(linkId);
    }
}

void cEnBridge::cancellAction() {
    cEntity::cancellAction();
    if (!move) return;
    if (kindType == KindSwitched) move->freeze(true);
    else if (kindType == KindDoor) move->setTypeDirectionMove(MoveDirBackward);
}
