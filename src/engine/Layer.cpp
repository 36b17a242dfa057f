/*
 * Creates autoreleased layers, sized once from the Director when constructed.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    Layer* l = new Layer();
    l->autorelease();
    return l;
}

Layer::Layer() { setContentSize(Director::getInstance().getVisibleSize()); }

}  // namespace engine
