/*
 * Collects the running scene, the shape outlines and the message panel in one renderer, then
 * rasterises them together into the frame. Both layers go through a pen placed at a very high z,
 * in design space. Line widths and text height are given in frame pixels and scaled by the size of
 * one such pixel, which keeps them the same at any view scale.
 */
#include "platform/headless/PlayOverlay.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/headless/OverlayPen.h"
#include "platform/headless/ShapeOverlay.h"
#include "board/cBoard.h"
#include "app/cGameRoot.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace {
constexpr float kOverlayZ = 1.0e6f;
constexpr float kTextPx = 18.f;
constexpr size_t kMaxLines = 12;
}  // namespace

void PlayOverlay::render(engine::Frame& frame) {
    engine::Director& director = engine::Director::getInstance();
    const engine::Size size = director.getFrameSize();
    frame.resize(int(size.width + 0.5f), int(size.height + 0.5f));
    renderer_.begin(director.designToFrameTransform());
    if (engine::Scene* scene = director.getRunningScene()) scene->visit(renderer_, engine::AffineTransform::identity());

    // At a view scale of 2 a frame pixel is 0.5 design units; a scale of zero or less falls back
    // to 1 rather than dividing by it.
    const float unit = director.getViewScale() > 0.f ? 1.f / director.getViewScale() : 1.f;
    OverlayPen pen(renderer_, kOverlayZ, unit);
    cBoard* board = cGameRoot::m_this ? cGameRoot::m_this->getBoard() : nullptr;
    if (shapes_ && board && board->getWorld() && board->getObjectLayer())
        ShapeOverlay::draw(*board->getWorld(), board->getObjectLayer()->getNodeToWorldTransform(), pen);

    if (!message_.empty()) {
        std::vector<std::string> lines;
        std::istringstream in(message_);
        for (std::string line; std::getline(in, line) && lines.size() < kMaxLines;) lines.push_back(line);
        const engine::Size visible = director.getVisibleSize();
        const float lineH = (kTextPx + 6.f) * unit;
        // Three lines take 3 * 24 + 12 = 84 frame pixels; y grows upwards, so the panel hangs from
        // the top edge.
        const float h = lineH * float(lines.size()) + 12.f * unit;
        const float top = visible.height;
        pen.fillRect(engine::Rect(0.f, top - h, visible.width, h), engine::Color4B(90, 0, 0, 215));
        float y = top - 6.f * unit - lineH;
        for (const std::string& line : lines) {
            pen.text(engine::Vec2(10.f * unit, y + 3.f * unit), line, engine::Color4B(255, 255, 255, 255), kTextPx);
            y -= lineH;
        }
    }
    // Has to stay in the scope of the pen, which holds the text labels queued above.
    renderer_.render(frame);
}
