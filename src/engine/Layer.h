#pragma once
#include "engine/Node.h"

namespace engine {

// A full-screen container node: anchor (0, 0), content size = the visible design size.
class Layer : public Node {
public:
    static Layer* create();  // autoreleased
    Layer();
};

}  // namespace engine
