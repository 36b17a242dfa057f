#pragma once
// Where a screen puts the parts that live outside it: the game root's top layer (home
// buttons) and its pop-up layer. Without a root (tools, tests) the screen itself holds them.
namespace engine {
class Node;
}

namespace cMenuLayers {
// The root's top layer, or `fallback` when there is no root.
engine::Node* topLayer(engine::Node* fallback);
// The root's pop-up layer, or `fallback` when there is no root.
engine::Node* popupLayer(engine::Node* fallback);
// The visible design size from the profile (1334 x 750 without a profile).
void visibleSize(int& width, int& height);
}  // namespace cMenuLayers
