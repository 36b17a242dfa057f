#pragma once
// Where the player's two sound switches are kept between runs. The music controller reads
// them once when it is built and writes each toggle back (the store saves itself).
class cSoundSwitches {
public:
    virtual ~cSoundSwitches() = default;
    virtual bool isMusicPlayEnable() = 0;
    virtual bool isSoundPlayEnable() = 0;
    virtual void setMusicPlay(bool enable) = 0;
    virtual void setSoundPlay(bool enable) = 0;
};
