// The boss life bar on the host node, hidden until a boss fight starts.
#include "board/cBoard.h"
#include "board/cBoardXml.h"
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
