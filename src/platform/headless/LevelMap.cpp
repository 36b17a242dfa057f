/*
 * Renders a whole level into one frame and marks up what its objects are. draw fixes the picture
 * size, makes the board's pictures visible, then queues the background, the object layer and the
 * overlays in world pixels; one transform set at the start maps them onto the frame, and a single
 * render at the end fills it. Entities are sorted into kinds by their class and game type, and the
 * kind decides the outline colour and which objects count as switches for the link lines. Outlines
 * and links are placed from the physics fixtures, not from the sprites.
 */
#include "platform/headless/LevelMap.h"

#include <algorithm>
#include <cmath>

#include "platform/headless/OverlayPen.h"
#include "platform/headless/ShapeOverlay.h"
#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "entities/loot/cEnAxe.h"
#include "entities/bosses/cEnB_Baran.h"
#include "entities/bosses/cEnB_Bear.h"
#include "entities/bosses/cEnB_Borov.h"
#include "entities/bosses/cEnB_Crazy.h"
#include "entities/bosses/cEnB_Dreconchik.h"
#include "entities/bosses/cEnB_Eagle.h"
#include "entities/bosses/cEnB_Green_bogomol.h"
#include "entities/bosses/cEnB_Man.h"
#include "entities/bosses/cEnB_Nechest.h"
#include "entities/bosses/cEnB_Ogr.h"
#include "entities/bosses/cEnB_Skelet.h"
#include "entities/bosses/cEnB_Vedma.h"
#include "entities/bosses/cEnBabaYaga.h"
#include "entities/bosses/cEnBik.h"
#include "entities/bosses/cEnBoss.h"
#include "entities/bosses/cEnBossTwo.h"
#include "entities/enemies/cEnBullet.h"
#include "entities/traps/cEnButton.h"
#include "entities/loot/cEnCrash.h"
#include "entities/traps/cEnGravity.h"
#include "entities/loot/cEnLut.h"
#include "entities/player/cEnPlayer.h"
#include "entities/traps/cEnPress.h"
#include "entities/traps/cEnSaw.h"
#include "entities/traps/cEnSpikes.h"
#include "entities/traps/cEnTeleport.h"
#include "entities/traps/cEnTrigger.h"
#include "entities/cEntity.h"
#include "widgets/cPicture.h"

namespace {

// The one depth given to the pen for the overlays. Nothing but the order of calls separates them,
// so a dark backing is drawn before the bright shape it sits under.
constexpr float kOverlayZ = 1.0e6f;
const engine::Color4B kPathUnder(0, 0, 0, 200);
const engine::Color4B kPath(255, 255, 255, 255);
const engine::Color4B kLink(255, 255, 255, 230);
const engine::Color4B kStart(60, 255, 120, 255);
const engine::Color4B kDeath(255, 40, 40, 255);
const engine::Color4B kWin(255, 215, 0, 255);

// True if the entity is one of the listed classes or derives from one; the fold stops at the first
// match.
template <class... T>
bool isAny(const cEntity& e) {
    return (... || (dynamic_cast<const T*>(&e) != nullptr));
}

// A boss class that derives from none of these has to be added here, or kindOf will judge it by
// its game type alone.
bool isBoss(const cEntity& e) {
    return isAny<cEnBoss, cEnBossTwo, cEnBabaYaga, cEnBik, cEnB_Skelet, cEnB_Baran, cEnB_Green_bogomol, cEnB_Bear,
                 cEnB_Borov, cEnB_Crazy, cEnB_Dreconchik, cEnB_Eagle, cEnB_Man, cEnB_Nechest, cEnB_Ogr, cEnB_Vedma>(e);
}

// Works in Box2D metres. `any` says whether `box` holds a value yet: a b2AABB starts
// uninitialised, so the first box is copied and only later ones are combined.
void addBounds(const cIdol& idol, bool& any, b2AABB& box) {
    if (const b2Body* body = idol.getBody()) {
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            // A chain shape has one child per edge, and ComputeAABB covers a single child, so all
            // of them are visited.
            for (int c = 0; c < f->GetShape()->GetChildCount(); ++c) {
                b2AABB a;
                f->GetShape()->ComputeAABB(&a, body->GetTransform(), c);
                if (!any) box = a;
                else box.Combine(a);
                any = true;
            }
        }
    }
    // The same box is passed down, so attached parts widen it, and a parent without a body still
    // gets the bounds of its children.
    for (const cIdol* child : idol.children)
        if (child) addBounds(*child, any, box);
}

// Every picture of the board is shown where it is: the camera only shows what is near it.
void liftCulling(cBoard& board) {
    // Reaches ten million pixels from the origin in each direction, so the visibility test is made
    // against an area far beyond a level's size.
    const engine::Rect all(-1.0e7f, -1.0e7f, 2.0e7f, 2.0e7f);
    for (cEntity* e : board.levelEntities)
        if (e) e->updatePicturePos(all);
    if (cEntity* p = board.getPlayers().player) p->updatePicturePos(all);
    for (cPicture* tile : board.backgroundTiles)
        if (tile && tile->sprite) tile->sprite->setVisible(true);
}

engine::Vec2 centreOf(const engine::Rect& r) { return engine::Vec2(r.getMidX(), r.getMidY()); }

}  // namespace

engine::Color4B LevelMap::colourOf(Kind k) {
    switch (k) {
        case KindTrap: return engine::Color4B(255, 60, 60, 255);
        case KindLoot: return engine::Color4B(255, 215, 0, 255);
        case KindEnemy: return engine::Color4B(255, 140, 0, 255);
        case KindBoss: return engine::Color4B(200, 60, 255, 255);
        case KindPitStop: return engine::Color4B(0, 230, 255, 255);
        case KindExit: return engine::Color4B(60, 255, 120, 255);
        case KindSwitch: return engine::Color4B(90, 140, 255, 255);
        default: return engine::Color4B(0, 0, 0, 0);
    }
}

const char* LevelMap::nameOf(Kind k) {
    switch (k) {
        case KindTrap: return "trap";
        case KindLoot: return "loot";
        case KindEnemy: return "enemy";
        case KindBoss: return "boss";
        case KindPitStop: return "pit stop";
        case KindExit: return "exit";
        case KindSwitch: return "switch";
        default: return "";
    }
}

// The order of the tests decides. Bosses come before the general enemy test so that one with the
// enemy game type is still a boss, and bullets come before it so that those of another type become
// loot.
LevelMap::Kind LevelMap::kindOf(const cEntity& e) {
    if (const auto* b = dynamic_cast<const cEnButton*>(&e)) {
        if (b->kindType == cEnButton::KindExit) return KindExit;
        if (b->kindType == cEnButton::KindPitStop) return KindPitStop;
        if (b->kindType == cEnButton::KindLift) return KindNone;  // a platform that moves itself
        return KindSwitch;
    }
    if (isAny<cEnTrigger, cEnTeleport>(e)) return KindSwitch;
    if (isAny<cEnSpikes, cEnSaw, cEnPress, cEnGravity, cEnAxe>(e)) return KindTrap;
    if (isAny<cEnLut, cEnCrash>(e)) return KindLoot;
    if (isBoss(e)) return KindBoss;
    if (dynamic_cast<const cEnBullet*>(&e)) return e.gameType == GameObjEnemy ? KindEnemy : KindLoot;
    if (e.gameType == GameObjEnemy) return KindEnemy;
    return KindNone;
}

float LevelMap::defaultScale(const engine::Vec2& world) {
    const float longSide = std::max(world.x, world.y);
    // Written as a negated comparison so that a NaN side is turned away along with zero and
    // negative ones.
    if (!(longSide > 0.f)) return 1.f;
    // A level 8192 px long gets 4096 / 8192 = 0.5; one 2000 px long stays at 1 and is not
    // enlarged.
    return std::min(1.f, float(kDefaultLongSide) / longSide);
}

// Rounds up so that a partly covered last pixel is kept: 1001 x 500 at 0.5 gives 501 x 250. The
// limits are checked on doubles, before the conversion to int could overflow, and the outputs are
// left alone on failure.
bool LevelMap::pictureSize(const engine::Vec2& world, float scale, int& width, int& height) {
    if (!(scale > 0.f) || !std::isfinite(scale)) return false;
    const double w = std::ceil(double(world.x) * scale), h = std::ceil(double(world.y) * scale);
    if (!(w >= 1.0) || !(h >= 1.0) || w > kMaxSide || h > kMaxSide) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool LevelMap::boundsOf(const cEntity& e, engine::Rect& out) {
    bool any = false;
    b2AABB box;
    addBounds(e, any, box);
    if (!any) return false;
    // From metres to pixels: at 32 pixels per metre, say, a box from (1, 2) to (3, 5) becomes a
    // rectangle at (32, 64) of 64 x 96.
    const float k = cBoard::kPixelsPerMeter;
    out = engine::Rect(box.lowerBound.x * k, box.lowerBound.y * k, (box.upperBound.x - box.lowerBound.x) * k,
                       (box.upperBound.y - box.lowerBound.y) * k);
    return true;
}

bool LevelMap::draw(cBoard& board, float scale, const Overlays& overlays, const PathTrace* path, engine::Frame& out,
                    std::string& error) {
    const engine::Vec2 world = board.levelLine.worldSize;
    int width = 0, height = 0;
    // Comes before the resize and the lifted culling, so a refused scale changes neither `out` nor
    // the board.
    if (!pictureSize(world, scale, width, height)) {
        error = "the level (" + std::to_string(int(world.x)) + " x " + std::to_string(int(world.y)) +
                " px) at scale " + std::to_string(scale) + " makes no picture of at most " + std::to_string(kMaxSide) +
                " px a side";
        return false;
    }
    out.resize(width, height);
    // Not undone on return: the pictures stay as placed here until something updates them again.
    liftCulling(board);

    // World pixels (y up) onto the picture (rows down).
    engine::AffineTransform worldToFrame;
    // At scale 0.5 and height 500, the world point (100, 0) lands at (50, 500) on the bottom edge
    // and (100, 1000) at (50, 0) on the top.
    worldToFrame.a = scale;
    worldToFrame.d = -scale;
    worldToFrame.ty = float(height);
    renderer_.begin(worldToFrame);

    if (overlays.background && board.parallaxLayer) {
        // The parallax set covers one screen; here it is stretched over the whole level.
        const float screenW = std::max(1.f, 2.f * float(board.halfWidth));
        const float screenH = std::max(1.f, 2.f * float(board.halfHeight));
        engine::AffineTransform stretch;
        // A level 4800 px wide behind a 1600 px screen is stretched by 3. The two axes are
        // stretched separately, so proportions may change. The lower bound of 1 on the screen size
        // avoids a division by zero.
        stretch.a = world.x / screenW;
        stretch.d = world.y / screenH;
        board.parallaxLayer->visit(renderer_, stretch);
    }
    if (board.objectLayer) {
        // The camera's offset is taken back out: the object layer's children land in world pixels.
        const engine::AffineTransform camera = board.objectLayer->getNodeToParentTransform();
        board.objectLayer->visit(renderer_, camera.inverse());
    }

    // Positions are in world pixels but line widths and mark sizes in picture pixels, hence the
    // unit of 1 / scale: at 0.25 a 2 px line is 8 world pixels wide and comes out as 2 again.
    OverlayPen pen(renderer_, kOverlayZ, 1.f / scale);
    // This is 44 times the scale, held between 11 and 22: scale 0.25 gives 11, 0.4 gives 17.6, and
    // 0.5 or more gives 22.
    const float textPx = std::clamp(22.f * scale * 2.f, 11.f, 22.f);
    if (overlays.shapes && board.getWorld()) ShapeOverlay::draw(*board.getWorld(), engine::AffineTransform::identity(), pen);
    if (overlays.kinds) {
        for (const cEntity* e : board.levelEntities) {
            if (!e) continue;
            const Kind k = kindOf(*e);
            engine::Rect r;
            // r is filled only when boundsOf succeeds, so the test has to come before the outline.
            if (k == KindNone || !boundsOf(*e, r)) continue;
            pen.rectOutline(r, colourOf(k), 2.f);
        }
    }
    if (overlays.links) {
        // Pairs each switch with the non-switch entities that share its link number. Two switches
        // with the same number are not joined to each other.
        for (const cEntity* s : board.levelEntities) {
            engine::Rect from;
            if (!s || kindOf(*s) != KindSwitch || !boundsOf(*s, from)) continue;
            bool labelled = false;
            for (const cEntity* t : board.levelEntities) {
                engine::Rect to;
                if (!t || t == s || t->linkId != s->linkId || kindOf(*t) == KindSwitch || !boundsOf(*t, to)) continue;
                const engine::Vec2 a = centreOf(from), b = centreOf(to);
                // The 4 px dark line leaves a 1 px rim on each side of the 2 px bright one, to
                // keep it readable on light scenery.
                pen.line(a, b, engine::Color4B(0, 0, 0, 160), 4.f);
                pen.line(a, b, kLink, 2.f);
                pen.disc(b, 4.f, kLink);
                pen.label((a + b) * 0.5f, std::to_string(s->linkId), kLink, textPx);
                labelled = true;
            }
            // A switch that found no partner with bounds still shows its number, at its own centre
            // and in the switch colour.
            if (!labelled) pen.label(centreOf(from), std::to_string(s->linkId), colourOf(KindSwitch), textPx);
        }
    }
    if (overlays.path && path) {
        // All dark strokes go first, so that where pieces cross, the backing of a later one does
        // not cover the bright line of an earlier one.
        for (const auto& piece : path->pieces()) pen.polyline(piece, false, kPathUnder, 5.f);
        for (const auto& piece : path->pieces()) pen.polyline(piece, false, kPath, 2.5f);
        for (const PathTrace::Mark& m : path->marks()) {
            switch (m.kind) {
                case PathTrace::Death:
                    pen.cross(m.at, 9.f, engine::Color4B(0, 0, 0, 220), 6.f);
                    pen.cross(m.at, 9.f, kDeath, 3.f);
                    break;
                case PathTrace::PitStop:
                    pen.disc(m.at, 9.f, engine::Color4B(0, 0, 0, 220));
                    pen.disc(m.at, 7.f, colourOf(KindPitStop));
                    break;
                case PathTrace::Win:
                    pen.disc(m.at, 11.f, engine::Color4B(0, 0, 0, 220));
                    pen.disc(m.at, 9.f, kWin);
                    break;
            }
        }
    }
    if (overlays.start) {
        const sPlayers& players = board.getPlayers();
        // Without a player on the board, the level's own egg position is used.
        const engine::Vec2 at = players.player ? players.position : board.levelLine.eggPos;
        pen.disc(at, 10.f, engine::Color4B(0, 0, 0, 220));
        pen.disc(at, 8.f, kStart);
        // Divided by the scale to stay 24 picture pixels above the mark: 48 world pixels at scale
        // 0.5.
        pen.label(at + engine::Vec2(0.f, 24.f / scale), "start", kStart, textPx);
    }
    // The queued drawing reaches `out` here. The pen is still in scope, so the labels it holds are
    // alive while the queue is worked through.
    renderer_.render(out, engine::Color4B(40, 40, 48, 255));
    return true;
}
