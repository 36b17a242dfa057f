// The boss life bar on the host node, hidden until a boss fight starts.
#include "board/cBoard.h"
#include "board/cBoardXml.h"
#include "audio/cMusic.h"
#include "widgets/cProgressBar.h"

void cBoard::createBossBar(cXmlNode* board) {
    bossBar = cProgressBar::create();
    if (cBoardXml::Elem element{board ? board->getElem("ProgressBar") : nullptr})
        bossBar->loadXML(element.get(), false);
    bossBar->hidePicture();
    bossBar->SetStartZorder(3000000);
    bossBar->setDirection(-1);
    hudParent()->addChild(bossBar, 2000000);
    bossBar->retain();  // the host owns the node; the board keeps its pointer valid
}

void cBoard::removeBossBar() {
    if (bossBar) {
        bossBar->removeFromParent();
        bossBar->release();
    }
    bossBar = nullptr;
}

void cBoard::hideBossBar() {
    if (bossBar) bossBar->hidePicture();
    bossBarActive = false;
    bossBarOffset = 0.f;
}

void cBoard::setBossMusic(int soundLibIndex) {
    const cMusic* source = getSoundLib(soundLibIndex);
    if (!source || source->file.empty()) return;
    if (!levelMusic) levelMusic = new cMusic();
    if (levelMusic->file != source->file) levelMusic->channel = -1;  // the level's track fades out
    levelMusic->file = source->file;
    levelMusic->music = true;
    levelMusic->loop = true;
    levelMusic->Play();
}
