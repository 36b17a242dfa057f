// The boss life bar on the host node.
#include "cBoard.h"
#if __has_include("cProgressBar.h")
#include "cProgressBar.h"
#endif

void cBoard::createBossBar(cXmlNode* board) {
#if __has_include("cProgressBar.h")
#endif
}

void cBoard::removeBossBar() {
#if __has_include("cProgressBar.h")
#endif
}

void cBoard::hideBossBar() {
    bossBarActive = false;
    bossBarOffset = 0.f;
}
