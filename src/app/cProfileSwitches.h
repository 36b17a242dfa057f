#pragma once
// The music controller's two sound switches, kept in the player's profile.
#include "audio/cSoundSwitches.h"

class cProfile;

class cProfileSwitches : public cSoundSwitches {
public:
    explicit cProfileSwitches(cProfile* profile) : profile_(profile) {}
    bool isMusicPlayEnable() override;
    bool isSoundPlayEnable() override;
    void setMusicPlay(bool enable) override;
    void setSoundPlay(bool enable) override;

private:
    cProfile* profile_;
};
