/*
 * Makes autoreleased scenes whose content size starts as the director's visible size.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene* Scene::create() {
    Scene* s = new Scene();
    s->autorelease();
    return s;
}

Scene::Scene() { setContentSize(Director::getInstance().getVisibleSize()); }

}  // namespace engine
