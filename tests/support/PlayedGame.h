#pragma once
// The whole game run as `egg run` runs it (the same session, options and desktop bridge), on the
// shipped content and a fresh save folder, driven frame by frame from a test: taps, keys,
// level solutions replayed relative to the level's start, frames rendered for pixel probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/GameSession.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/RunOptions.h"
#include "board/cBoard.h"
#include "entities/player/cEnPlayer.h"
#include "app/cGameRoot.h"
#include "profile/cProfile.h"
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "support/EggRun.h"
#include "support/TempDir.h"

// A level solution of tests/solutions: frames count from the start of a run in which the level
// begins at frame 121 (a fresh save folder), unless a "# level-start N" line says otherwise
// (recordings of egg play write it). Its quit line ends a solo run and is dropped here.
struct SolutionScript {
    static constexpr long kDefaultLevelStart = 121;
    std::vector<InputEvent> events;
    long levelStart = kDefaultLevelStart;
    long lastFrame = 0;
    long firstFrame = 0;  // of its first event, from the level's start
    std::vector<std::string> heldAtEnd;  // keys the script leaves held (a solo run just quits)

    static SolutionScript load(const std::string& path) {
        SolutionScript s;
        std::string error;
        std::vector<InputEvent> all;
        EXPECT_TRUE(InputScript::load(path, all, error)) << error;
        const std::string text = readFile(path);
        const std::string tag = "# level-start ";
        const size_t at = text.find(tag);
        if (at != std::string::npos) s.levelStart = std::stol(text.substr(at + tag.size()));
        s.firstFrame = -1;
        for (const InputEvent& e : all) {
            if (e.kind == InputEvent::Quit) continue;
            if (s.firstFrame < 0) s.firstFrame = e.frame - s.levelStart;
            s.events.push_back(e);
            s.lastFrame = std::max(s.lastFrame, e.frame - s.levelStart);
            if (e.kind != InputEvent::Key) continue;
            auto held = std::find(s.heldAtEnd.begin(), s.heldAtEnd.end(), e.key);
            if (e.keyDown && held == s.heldAtEnd.end()) s.heldAtEnd.push_back(e.key);
            if (!e.keyDown && held != s.heldAtEnd.end()) s.heldAtEnd.erase(held);
        }
        return s;
    }
};

class PlayedGame {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // `backend` draws every frame the session renders (null: the software renderer).
    explicit PlayedGame(const std::vector<std::string>& extraArgs = {}, engine::RenderBackend* backend = nullptr) {
        std::vector<std::string> args = {"--content", EGG_SOURCE_DIR "/content", "--save", save.str(), "--now",
                                         "1700000000", "--seed", "1", "--events", (save.path() / "events.jsonl").string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        RunOptions options = RunOptions::defaults(EGG_SOURCE_DIR "/content");
        std::string error;
        EXPECT_TRUE(options.parse(int(argv.size()), argv.data(), 0, true, error)) << error;
        session = std::make_unique<GameSession>(options);
        session->setRenderBackend(backend);
        EXPECT_EQ(session->start(error), 0) << error;
    }
    ~PlayedGame() { session.reset(); }

    // Runs n frames; false once the game asked to end.
    bool run(long n = 1) {
        for (long i = 0; i < n; ++i)
            if (!session->runFrame(frame++, kDt)) return false;
        return true;
    }
    // Runs until pred() holds, at most `limit` frames; true when it did.
    template <class Pred>
    bool runUntil(Pred pred, long limit) {
        for (long i = 0; i < limit; ++i) {
            if (pred()) return true;
            if (!run()) return false;
        }
        return pred();
    }

    // Input for the next frame to run, as a script line would give it.
    void tap(float x, float y) {
        queue(InputEvent::Down, frame, x, y);
        queue(InputEvent::Up, frame + 1, x, y);
    }
    void key(const std::string& name, bool down) {
        InputEvent e;
        e.kind = InputEvent::Key;
        e.frame = frame;
        e.key = name;
        e.keyDown = down;
        session->queueEvent(e);
    }
    // Queues a solution so that its level start falls on `levelStartFrame` of this run; returns
    // the frame of its last event.
    long playSolution(const SolutionScript& s, long levelStartFrame) {
        for (InputEvent e : s.events) {
            e.frame += levelStartFrame - s.levelStart;
            if (e.frame < frame) continue;
            session->queueEvent(e);
        }
        return levelStartFrame + s.lastFrame;
    }

    // The action button is fire when a solution begins, as in a solo run: the chosen button
    // stays across the levels of one board, so a player picks it again with the change key.
    void chooseFire(long levelStartFrame) {
        cBoard* b = board();
        const int presses = b ? (3 - b->actionSet) % 3 : 0;
        for (int i = 0; i < presses; ++i) {
            InputEvent e;
            e.kind = InputEvent::Key;
            e.key = "c";
            e.frame = levelStartFrame + 1 + 2 * i;
            e.keyDown = true;
            session->queueEvent(e);
            e.frame += 1;
            e.keyDown = false;
            session->queueEvent(e);
        }
    }

    // Lets go of the keys a solution left held, as a player does when the level is over.
    void releaseKeys(const SolutionScript& s) {
        for (const std::string& k : s.heldAtEnd) key(k, false);
    }

    static cGameRoot* root() { return cGameRoot::m_this; }
    static cProfile* profile() { return root() ? root()->getProfile() : nullptr; }
    static cBoard* board() { return root() ? root()->getBoard() : nullptr; }
    static bool hasEgg() { return board() && board()->getPlayers().player; }
    static engine::Vec2 eggPos() {
        cBoard* b = board();
        if (!b || !b->getPlayers().player) return engine::Vec2();
        if (b2Body* body = b->getPlayers().player->getBody()) {
            const b2Vec2 m = body->GetPosition();
            return engine::Vec2(m.x * cBoard::kPixelsPerMeter, m.y * cBoard::kPixelsPerMeter);
        }
        return b->getPlayers().position;
    }
    static int boardStatus() { return board() ? int(board()->getLevelStatus()) : -1; }

    std::string events() const { return readFile((save.path() / "events.jsonl").string()); }
    bool sent(const std::string& name) const { return events().find("\"name\":\"" + name + "\"") != std::string::npos; }

    const engine::Frame& render() {
        session->render(picture);
        return picture;
    }
    // Renders the current frame with `backend` (null: the software renderer) into `out`; the
    // session's own backend draws the next frames again.
    const engine::Frame& renderWith(engine::RenderBackend* backend, engine::Frame& out) {
        engine::Director& director = engine::Director::getInstance();
        engine::RenderBackend* own = director.getBackend();
        director.setBackend(backend);
        session->render(out);
        director.setBackend(own);
        return out;
    }
    // The rendered colour at a design point (origin bottom-left, 1334 x 750 frames).
    engine::Color4B at(float x, float y) {
        const int px = int(x), py = picture.height - 1 - int(y);
        return picture.pixel(std::clamp(px, 0, picture.width - 1), std::clamp(py, 0, picture.height - 1));
    }
    static bool near(const engine::Color4B& c, int r, int g, int b, int tolerance = 24) {
        return std::abs(int(c.r) - r) <= tolerance && std::abs(int(c.g) - g) <= tolerance &&
               std::abs(int(c.b) - b) <= tolerance;
    }
    // Saves the frame for a person to look at (kept in the build folder).
    void keepShot(const std::string& name) {
        render();
        const std::filesystem::path dir = std::filesystem::path(EGG_BINARY_DIR) / "shots";
        std::filesystem::create_directories(dir);
        picture.savePNG((dir / (name + ".png")).string());
    }

    TempDir save{"egg_played"};
    std::unique_ptr<GameSession> session;
    long frame = 0;
    engine::Frame picture;

private:
    void queue(InputEvent::Kind kind, long at, float x, float y) {
        InputEvent e;
        e.kind = kind;
        e.frame = at;
        e.id = 9;
        e.x = x;
        e.y = y;
        session->queueEvent(e);
    }
};
