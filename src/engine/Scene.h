#pragma once
#include "engine/Node.h"

namespace engine {

// The root of a scene graph run by the director.
class Scene : public Node {
public:
    static Scene* create();  // autoreleased
    Scene();
};

}  // namespace engine
