/*
 * Picks the layer for a screen's outside parts and balances the extra reference taken on them.
 */
#include "menus/cMenuLayers.h"

#include "profile/cProfile.h"

namespace cMenuLayers {

sMenuHost& host() {
    static sMenuHost h;
    return h;
}

engine::Node* topLayer(engine::Node* fallback) { return host().topLayer ? host().topLayer : fallback; }

engine::Node* popupLayer(engine::Node* fallback) { return host().popupLayer ? host().popupLayer : fallback; }

void visibleSize(int& width, int& height) {
    width = 1334;
    height = 750;
    if (cProfile* p = cProfile::m_this) {
        width = p->visibleWidth;
        height = p->visibleHeight;
    }
}

}  // namespace cMenuLayers

void cMenuLayers::keep(engine::Node* screen, engine::Node* layer, engine::Node* node) {
    if (!node || !layer) return;
    // The layer holds its own reference; this one is the screen's, given back in dropNode.
    if (layer != screen) node->retain();
    layer->addChild(node);
}

void cMenuLayers::dropNode(engine::Node* screen, engine::Node* node) {
    // Under the screen itself, keep took no extra reference, so none is released.
    if (!node || node->getParent() == screen) return;
    node->removeFromParent();
    node->release();
}
