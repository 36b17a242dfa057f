#include "cMenuLayers.h"

#include "cGameRoot.h"
#include "cProfile.h"

namespace cMenuLayers {

engine::Node* topLayer(engine::Node* fallback) {
    cGameRoot* root = cGameRoot::m_this;
    return root && root->getTopLayer() ? root->getTopLayer() : fallback;
}

engine::Node* popupLayer(engine::Node* fallback) {
    cGameRoot* root = cGameRoot::m_this;
    return root && root->getPopupLayer() ? root->getPopupLayer() : fallback;
}

void visibleSize(int& width, int& height) {
    width = 1334;
    height = 750;
    if (cProfile* p = cProfile::m_this) {
        width = p->visibleWidth;
        height = p->visibleHeight;
    }
}

}  // namespace cMenuLayers
