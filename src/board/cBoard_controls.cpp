// The head-up controls: joystick, jump and action buttons, the add-on (pause) menu, the two
// mirrored layouts and the zoom.
#include "widgets/SpriteUV.h"
#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "audio/cMusicControl.h"
#include "widgets/cPicture.h"
#include "profile/cProfile.h"
#include "widgets/cProgressBar.h"
#include "widgets/cText.h"
#include "engine/Touch.h"

namespace {

// A player bullet: the thrown bone.
const char* const kBoneBullet = "bullet_bone";
constexpr int kBoneKind = 2;
constexpr int kBoneSpeed = 2300;

cBoard* theBoard() { return cBoard::m_this; }

// Counts as zero without a profile, so the action button then shows the same frame as with an
// empty stock.
int levelBones() { return cProfile::m_this ? cProfile::m_this->levelBones : 0; }
int levelWings() { return cProfile::m_this ? cProfile::m_this->levelWings : 0; }

void place(cPicture* pic, const engine::Vec2& p) {
    if (!pic) return;
    pic->pos = p;
    if (pic->sprite) pic->sprite->setPosition(p);
}

// Changes x and keeps the sprite's present y. The y is read from the sprite, so a picture without
// one is left untouched, pos included.
void placeX(cPicture* pic, float x) {
    if (!pic || !pic->sprite) return;
    engine::Vec2 p = pic->sprite->getPosition();
    p.x = x;
    place(pic, p);
}

// A counter picture: its position, its text's position and anchor, its mirror.
void placeCounter(cPicture* pic, const engine::Vec2& p, const engine::Vec2& textAt, bool right) {
    if (!pic) return;
    place(pic, p);
    // An anchor x of 1 puts the text's right edge at its position and 0 puts the left edge there,
    // so a longer number grows leftwards in the right layout and rightwards in the left one.
    if (pic->text) {
        pic->text->setTxtPos(textAt);
        pic->text->setAnchorPoint(right ? engine::Vec2(1.f, 0.f) : engine::Vec2(0.f, 0.f));
    }
    pic->setFlipX(right);
}

void touchArea(cPicture* pic, const engine::Rect& r) {
    if (!pic) return;
    pic->touchRect = r;
    pic->clickAnyWhere = true;
}

void showFrame(cPicture* pic, int frame) {
    if (pic) pic->setPictureFrame(frame);
}

void setActive(cPicture* pic, bool on) {
    if (pic) pic->activate_action(on);
}

}  // namespace

// --- connecting the handlers ---

void cBoard::connectControls() {
    // Down and Move share a handler so that dragging keeps updating the direction. Up and Cancel
    // both end the hold; without Cancel an interrupted touch would leave joystickHeld set.
    if (picJostik) {
        picJostik->setClickUpDownMoveCancell(clickButton_jostick, PictureClickDown);
        picJostik->setClickUpDownMoveCancell(clickButton_jostick, PictureClickMove);
        picJostik->setClickUpDownMoveCancell(clickButton_jostick_cancell, PictureClickUp);
        picJostik->setClickUpDownMoveCancell(clickButton_jostick_cancell, PictureClickCancel);
    }
    if (picJump) {
        // Jump answers to Move as well as Down, so a finger sliding on the button also triggers
        // it.
        picJump->setClickUpDownMoveCancell(clickButton_up, PictureClickDown);
        picJump->setClickUpDownMoveCancell(clickButton_up, PictureClickMove);
    }
    if (picFire) picFire->setClickUpDownMoveCancell(clickButton_fire, PictureClickDown);
    if (picGhost) picGhost->setClickUpDownMoveCancell(clickButton_ghost, PictureClickDown);
    if (picFly) picFly->setClickUpDownMoveCancell(clickButton_fly, PictureClickDown);
    if (picChange) picChange->setClickUpDownMoveCancell(clickButton_change, PictureClickDown);
    if (picMenuButton) picMenuButton->setClickUpDownMoveCancell(clickAddMenu, PictureClickDown);
    if (picMenuButtonRotate)
        picMenuButtonRotate->setClickUpDownMoveCancell(clickChangeRotate, PictureClickDown);
    if (picButtonLR) picButtonLR->setClickUpDownMoveCancell(clickButton_left_right, PictureClickUp);
    if (picButtonSound) picButtonSound->setClickUpDownMoveCancell(clickAddMenuSound, PictureClickUp);
    if (picButtonMusic) picButtonMusic->setClickUpDownMoveCancell(clickAddMenuMusic, PictureClickDown);
    if (picButtonExit) picButtonExit->setClickUpDownMoveCancell(clickAddMenuExit, PictureClickUp);
}

// --- joystick and buttons ---

void cBoard::clickButton_jostick(ePictureClickStatus status, void*, engine::Touch* touch, engine::EventTouch*) {
    cBoard* b = theBoard();
    if (!b) return;
    if (touch) {
        // A finger lifted outside the joystick's picture is not reported to it; a new
        // finger starts the hold again all the same.
        if (status == PictureClickDown) b->joystickHoldTime = 0.f;
        b->joystickHeld = true;
        // The touch is converted into the space of the node that holds the head-up pictures,
        // because their positions are given in that space.
        const engine::Vec2 at = b->hudParent()->convertToNodeSpace(touch->getLocation());
        const engine::Vec2 centre =
            b->picJostik && b->picJostik->sprite ? b->picJostik->sprite->getPosition() : engine::Vec2();
        // The direction is the finger's offset from the joystick's centre: a centre of (200, 150)
        // and a finger at (260, 190) give (60, 40). It is not normalised, so its length grows with
        // the distance.
        b->joystickVector = engine::Vec2(at.x - centre.x, at.y - centre.y);
    }
    // This runs without a touch too; the player is then moved by the vector stored last.
    if (cEnPlayer* player = b->currentPlayer()) player->egg_move_jostik(b->joystickVector);
}

void cBoard::clickButton_jostick_cancell(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    if (!b) return;
    // joystickVector is kept on purpose of the throw: clickButton_fire still reads its x after the
    // finger has lifted.
    b->joystickHeld = false;
    b->joystickHoldTime = 0.f;
}

void cBoard::clickButton_up(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cEnPlayer* player = b ? b->currentPlayer() : nullptr;
    if (!player) return;
    if (b->picJump) b->picJump->showPicture();
    player->egg_jump_jostik();
}

void cBoard::clickButton_fire(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cEnPlayer* player = b ? b->currentPlayer() : nullptr;
    cProfile* profile = cProfile::m_this;
    // All the conditions are tested before the bone is taken, so a refused throw costs nothing. A
    // ghost cannot throw.
    if (!player || !profile || profile->levelBones < 1 || player->kindType == PlayerGhost) return;
    profile->plusBone(-1);
    b->updateGoldLife();
    player->fire();
    // Zero counts as left. From a player at (500, 300), a throw to the right starts at (510, 305)
    // and one to the left at (475, 305).
    const bool right = b->joystickVector.x > 0.f;
    const engine::Vec2 from = b->getLastPlayerPos();
    const engine::Vec2 at = right ? engine::Vec2(from.x + 10.f, from.y + 5.f) : engine::Vec2(from.x - 25.f, from.y + 5.f);
    b->create_player_fire(at, kBoneBullet, kBoneKind, kBoneSpeed, true, !right);
}

void cBoard::clickButton_ghost(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    // Unlike throwing and flying, this takes nothing from the profile's stock.
    if (cEnPlayer* player = b ? b->currentPlayer() : nullptr) player->setTypePlayer(PlayerGhost);
}

void cBoard::clickButton_fly(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cEnPlayer* player = b ? b->currentPlayer() : nullptr;
    cProfile* profile = cProfile::m_this;
    // With no wing left the tap changes neither the stock nor the player's type.
    if (!player || !profile || profile->levelWings < 1) return;
    profile->plusWings(-1);
    b->updateGoldLife();
    player->setTypePlayer(PlayerFly);
}

// Maps actionSet to its picture: 1 is Ghost, 2 is Fly, and 0 or any other value is Fire. The
// result is null when that picture does not exist, so callers check it.
cPicture* cBoard::actionButton() const {
    switch (actionSet) {
    case 1: return picGhost;
    case 2: return picFly;
    default: return picFire;
    }
}

void cBoard::clickButton_change(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    if (!b) return;
    // Steps 0, 1, 2 and back to 0, that is Fire, Ghost, Fly and Fire again.
    b->actionSet = (b->actionSet + 1) % 3;
    if (b->picChange) b->picChange->showPicture();
    // All three are hidden before one is shown, because they overlap on the same spot.
    for (cPicture* pic : {b->picFire, b->picFly, b->picGhost})
        if (pic) pic->hideNowPicture();
    cPicture* shown = b->actionButton();
    if (!shown) return;
    // Frame 1 marks an empty stock and frame 0 one with something left, the same rule
    // updateGoldLife applies when the stock changes. Ghost has no stock, so its frame is left
    // alone.
    if (shown == b->picFire) showFrame(shown, levelBones() < 1 ? 1 : 0);
    if (shown == b->picFly) showFrame(shown, levelWings() < 1 ? 1 : 0);
    shown->showPicture();
}

// --- add-on menu ---

void cBoard::showAddMenu() {
    // Handles the pictures alone. Pausing the level and switching off the controls is done by
    // clickAddMenu, whereas closeAddMenu undoes all of it in one call.
    if (!picMenuAdd) return;
    picMenuAdd->showPicture();
    if (picButtonLR) picButtonLR->showPictureAfterAnotherPicture(picMenuAdd, 0.1f);
    if (picButtonSound) picButtonSound->showPictureAfterAnotherPicture(picMenuAdd, 0.09f);
    if (picButtonMusic) picButtonMusic->showPictureAfterAnotherPicture(picMenuAdd, 0.08f);
    if (picButtonExit) picButtonExit->showPictureAfterAnotherPicture(picMenuAdd, 0.03f);
}

void cBoard::closeAddMenu() {
    for (cPicture* pic : {picMenuAdd, picButtonSound, picButtonMusic, picButtonExit})
        if (pic) pic->hidePicture();
    if (picButtonLR) picButtonLR->hideNowPicture();
    setLevelStatus(BoardStatusResume);
    game_interface_active(true);
}

void cBoard::clickAddMenu(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    if (!b || !b->picMenuAdd) return;
    // The menu's visibility serves as the toggle's state, so no separate flag has to be kept in
    // step.
    if (b->picMenuAdd->isVisible()) {
        b->closeAddMenu();
        return;
    }
    b->setLevelStatus(BoardStatusPause);
    b->showAddMenu();
    b->game_interface_active(false);
}

void cBoard::clickButton_left_right(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cProfile* profile = cProfile::m_this;
    if (!b || !profile) return;
    // The profile is changed first because the later steps read the side from it. updateGoldLife
    // must follow the move, since the counters' wording depends on the side: "3x" on the right,
    // "x3" on the left.
    profile->setLeftRight(!profile->isLeftRightEnable());
    b->game_interface_change_position(profile->isLeftRightEnable());
    b->updateGoldLife();
    // Closing also resumes the level, so it is done only if the level is paused.
    if (b->levelStatus == BoardStatusPause) b->closeAddMenu();
}

void cBoard::clickAddMenuSound(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cMusicControl* music = cMusicControl::m_this;
    if (!b || !music) return;
    music->setSoundMute();
    // The frame is read back from the music control after the change, so it shows the new state: 0
    // when sound is enabled, 1 when it is not.
    showFrame(b->picButtonSound, music->isSoundPlayEnable() ? 0 : 1);
}

void cBoard::clickAddMenuMusic(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    cMusicControl* music = cMusicControl::m_this;
    if (!b || !music) return;
    music->setMusicMute();
    showFrame(b->picButtonMusic, music->isMusicPlayEnable() ? 0 : 1);
}

void cBoard::clickAddMenuExit(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    cBoard* b = theBoard();
    if (!b) return;
    b->levelStatus = BoardStatusIdle;
    b->statusTime = 0.f;
    if (host_.leaveBoard) host_.leaveBoard(b);
}

// --- interface visibility ---

void cBoard::show_game_interface() { show_game_interface_jostik_up(true); }

void cBoard::show_game_interface_jostik_up(bool show) {
    if (show) {
        // Clears any rotation left on the object layer before the interface comes back.
        if (objectLayer) {
            objectLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
            objectLayer->setRotation(0.f);
        }
        // Just the selected action button is shown here, while the hiding list below names all
        // three, so none remains whichever was selected.
        for (cPicture* pic : {picMenuButton, picMenuButtonRotate, picLife, picStarToLife, picBone, picWings,
                              picJostik, picJump, picChange, actionButton()})
            if (pic) pic->showPicture();
        return;
    }
    for (cPicture* pic : {picMenuButton, picMenuButtonRotate, picLife, picStarToLife, picBone, picWings,
                          picJostik, picJump, picChange, picFire, picGhost, picFly})
        if (pic) pic->hideNowPicture();
}

// picMenuButton is not in the list: it stays active while the menu is open, and a second tap on it
// closes the menu.
void cBoard::game_interface_active(bool active) {
    for (cPicture* pic : {picMenuButtonRotate, picJostik, picJump, picFire, picGhost, picChange, picFly})
        setActive(pic, active);
}

void cBoard::game_interface_change_position(bool right) {
    // Handlers are connected whenever a layout is applied, so this has to run after the pictures
    // exist; connectControls skips the missing ones.
    connectControls();
    cProfile* profile = cProfile::m_this;
    // A profile whose size is still zero is treated like no profile, otherwise the controls would
    // be placed from a zero width or height.
    const float W = profile && profile->visibleWidth > 0 ? float(profile->visibleWidth) : float(halfWidth * 2);
    const float H = profile && profile->visibleHeight > 0 ? float(profile->visibleHeight) : float(halfHeight * 2);
    // Left layout: the controls that move the egg sit on the left, the buttons on the right;
    // the right layout mirrors them.
    auto x = [&](float fromLeft) { return right ? W - fromLeft : fromLeft; };

    // With W = 1280, x(W - 100) is 1180 in the left layout and 1280 - 1180 = 100 in the right one,
    // so each distance from one edge becomes the same distance from the other.
    place(picMenuButton, engine::Vec2(x(W - 100.f), H - 80.f));
    place(picMenuButtonRotate, engine::Vec2(x(W - 300.f), H - 80.f));
    if (picMenuAdd) {
        const float mx = x(W - 100.f);
        // The menu opens downwards by 250 and hides back at its starting point: with H = 720 it
        // goes from y = 590 to 340.
        picMenuAdd->showBeginPos = engine::Vec2(mx, H - 130.f);
        picMenuAdd->showEndPos = engine::Vec2(mx, H - 380.f);
        picMenuAdd->hideEndPos = engine::Vec2(mx, H - 130.f);
        // Called after the three points are set, so that the speeds fit the new path.
        picMenuAdd->computeShowSpeeds();
    }
    const engine::Vec2 textAt = right ? engine::Vec2(0.f, 6.f) : engine::Vec2(60.f, 6.f);
    placeCounter(picLife, engine::Vec2(x(100.f), H - 130.f), textAt, right);
    placeCounter(picStarToLife, engine::Vec2(x(100.f), H - 50.f), textAt, right);
    placeCounter(picBone, engine::Vec2(x(100.f), H - 210.f), textAt, right);
    // The wings text sits 21 further right than the other counters' in both layouts: 21 against 0,
    // and 81 against 60.
    placeCounter(picWings, engine::Vec2(x(100.f), H - 290.f),
                 right ? engine::Vec2(21.f, 6.f) : engine::Vec2(81.f, 6.f), right);
    if (bossBar) {
        const float bx = right ? 400.f : 200.f;
        // The bar starts above the screen and ends 50 below its top edge: with H = 720 it travels
        // from y = 980 to 670. A bar already on screen is shown again so that it takes up the new
        // place.
        bossBar->SetAllStartPos(engine::Vec2(bx, H + 260.f), engine::Vec2(bx, H - 50.f));
        if (bossBar->dwn && bossBar->dwn->isVisible()) bossBar->showPicture();
    }

    placeX(picJostik, x(200.f));
    // The area switches sides with the joystick: with W = 1280 it spans x from 780 to 1280 in the
    // right layout and 0 to 500 in the left.
    touchArea(picJostik, right ? engine::Rect(W - 500.f, 0.f, 500.f, 700.f) : engine::Rect(0.f, 0.f, 500.f, 700.f));
    place(picJump, engine::Vec2(x(W - 200.f), 130.f));
    if (picJump) picJump->repeatWhilePressed = true;
    touchArea(picJump, right ? engine::Rect(10.f, 10.f, 200.f, 200.f) : engine::Rect(W - 200.f, 10.f, 190.f, 200.f));
    place(picFire, engine::Vec2(x(W - 150.f), 370.f));
    touchArea(picFire, right ? engine::Rect(3.f, 300.f, 200.f, 200.f) : engine::Rect(W - 150.f, 300.f, 300.f, 200.f));
    place(picGhost, engine::Vec2(x(W - 150.f), 370.f));
    place(picChange, engine::Vec2(x(W - 400.f), 180.f));
    place(picFly, engine::Vec2(x(W - 150.f), 370.f));

    // Touches held on the old places are forgotten.
    if (picJostik) picJostik->pressed = false;
    if (picJump) picJump->pressed = false;
    showFrame(picButtonLR, right ? 1 : 0);
    // Brings both buttons in line with the present sound state, which may have been set before
    // these pictures existed.
    if (cMusicControl* music = cMusicControl::m_this) {
        showFrame(picButtonMusic, music->isMusicPlayEnable() ? 0 : 1);
        showFrame(picButtonSound, music->isSoundPlayEnable() ? 0 : 1);
    }
}

// --- zoom ---

const cBoard::sZoomMode& cBoard::zoomModeOf(int mode) {
    static const sZoomMode kModes[3] = {{1.0f, 1.0f, 1.0f, 2}, {0.7f, 1.3f, 0.8f, 1}, {0.5f, 1.5f, 0.7f, 0}};
    // A mode outside 0 to 2 falls back to mode 0, so the table is not read out of bounds.
    return kModes[(mode >= 0 && mode <= 2) ? mode : 0];
}

void cBoard::clickChangeRotate(ePictureClickStatus, void*, engine::Touch*, engine::EventTouch*) {
    if (cBoard* b = theBoard()) b->ChangeGlobalZoom(false);
}

void cBoard::ChangeGlobalZoom(bool far) {
    // The far request jumps straight to mode 2 and stays there if repeated; otherwise the mode
    // steps 0, 1, 2 and wraps to 0.
    if (far) {
        zoomMode = 2;
    } else {
        zoomMode = zoomMode + 1;
        if (zoomMode > 2) zoomMode = 0;
    }
    const sZoomMode& m = zoomModeOf(zoomMode);
    zoomScales[0] = m.world;
    zoomScales[1] = m.view;
    showFrame(picMenuButtonRotate, m.frame);
    // The parallax layer is a sibling of the world layer and does not inherit its scale, so it
    // gets its own value, which lets the background zoom by a different amount.
    if (parallaxLayer) parallaxLayer->setScale(m.parallax);
    if (worldLayer) worldLayer->setScale(m.world);
}
