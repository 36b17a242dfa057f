/*
 * Schedules updates for every provider and passes clicks and rewards to optional callbacks.
 */
#include "services/cKivads.h"

cKivads::cKivads() { scheduleUpdate(); }

cKivads::~cKivads() = default;

void cKivads::clickOnBanner() {
    if (bannerClickCallback) bannerClickCallback();
}

void cKivads::giveRewards() {
    if (rewardCallback) rewardCallback();
}
