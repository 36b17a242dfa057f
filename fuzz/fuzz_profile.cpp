// The player's saved profile: loaded as at start-up, then a level is played, won and saved.
#include "FuzzStage.h"
#include "profile/cProfile.h"
#include "data/cXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStage& stage = FuzzStage::get();
    static cXml* loader = new cXml();  // the document loads go through
    (void)loader;
    std::remove((stage.save + "/datag.xml.bad").c_str());
    stage.writeSaved("datag.xml", data, size);
    cProfile* profile = new cProfile();
    profile->ChkVersion("xml/datag.xml");
    profile->fistrun();
    profile->updateLifeFromeTime();
    profile->curWorld = 1;
    profile->curLevel = 1;
    profile->StartLevel();
    profile->plusGold(1000);
    profile->minusLife();
    profile->WinLevel();
    profile->NextLevel();
    profile->setMusicPlay(false);
    profile->release();
    return 0;
}
