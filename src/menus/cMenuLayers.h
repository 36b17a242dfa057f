#pragma once
// Where a screen puts the parts that live outside it: the game root's top layer (home
// buttons) and its pop-up layer. Without a root (tools, tests) the screen itself holds them.
#include "menus/sMenuHost.h"

namespace engine {
class Node;
}

namespace cMenuLayers {
// The root's side of the screens (the root fills it; empty without a root).
sMenuHost& host();
// The root's top layer, or `fallback` when there is no root.
engine::Node* topLayer(engine::Node* fallback);
// The root's pop-up layer, or `fallback` when there is no root.
engine::Node* popupLayer(engine::Node* fallback);
// Adds `node` to `layer`. When the layer is not the screen itself, the screen keeps a
// reference of its own, so that its pointer stays valid whichever of the two goes first.
void keep(engine::Node* screen, engine::Node* layer, engine::Node* node);
// Takes a kept node out of another layer and drops the screen's reference (a node that is
// the screen's own child stays with it); nulls the pointer.
template <class T>
void drop(engine::Node* screen, T*& node);
void dropNode(engine::Node* screen, engine::Node* node);
// The visible design size from the profile (1334 x 750 without a profile).
void visibleSize(int& width, int& height);
template <class T>
void drop(engine::Node* screen, T*& node) {
    dropNode(screen, node);
    node = nullptr;
}
}  // namespace cMenuLayers
