/*
 * Turns contacts of the skull or its flying machine into a link call or a fireball. The one-shot
 * kinds are held by fired, the rearming kind by a count of open contacts, and pre_work clears
 * both.
 */
#include "entities/traps/cEnTrigger.h"

#include "entities/cEntityBoard.h"
#include "entities/traps/cTrapKit.h"

cEnTrigger::cEnTrigger() = default;

bool cEnTrigger::counts(const cGamePhisicObj* other) {
    return cTrapKit::isSkull(other) || cTrapKit::isFly(other);
}

void cEnTrigger::pre_work() {
    cEntity::pre_work();
    fired = false;
    kindCounter = 0;
}

void cEnTrigger::beginContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::beginContact(other, mine, contact);
    if (!counts(other)) return;
    cEntityBoard* b = cEntityBoard::current();
    switch (kindType) {
        case KindOnce:
            if (fired) return;
            fired = true;
            ++kindCounter;
            if (b) b->button_run(linkId, 0);
            break;
        case KindRearming:
            ++kindCounter;
            // Only the contact that raises the count to 1 fires. If a second fixture enters
            // meanwhile the count is 2 and nothing happens; both must leave before the link can
            // fire again.
            if (kindCounter <= 1 && b) b->button_run(linkId, 0);
            break;
        case KindFireball:
            if (fired) return;
            fired = true;
            cTrapKit::shootFireball(kindParam);
            break;
        default:
            break;
    }
}

void cEnTrigger::endContact(cGamePhisicObj* other, cGamePhisicObj* mine, sPhisicsContact contact) {
    cEntity::endContact(other, mine, contact);
    if (kindType != KindRearming || !counts(other)) return;
    if (kindCounter >= 0) --kindCounter;
}
