/*
 * Passes each read and write of the two switches straight to the profile, which must outlive this
 * object.
 */
#include "app/cProfileSwitches.h"

#include "profile/cProfile.h"

bool cProfileSwitches::isMusicPlayEnable() { return profile_->isMusicPlayEnable(); }
bool cProfileSwitches::isSoundPlayEnable() { return profile_->isSoundPlayEnable(); }
void cProfileSwitches::setMusicPlay(bool enable) { profile_->setMusicPlay(enable); }
void cProfileSwitches::setSoundPlay(bool enable) { profile_->setSoundPlay(enable); }
