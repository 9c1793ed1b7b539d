#pragma once
// Plays the tutorial scene as a player would, by touch or by keyboard and
// mouse, one step at a time.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HighlightOverlay.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerManager.h"
#include "game/tutorial/TutorialSystem.h"
#include "tests/support/Harness.h"

namespace Brickvale::Testing {

class TutorialPlay {
public:
    explicit TutorialPlay(Harness& game, bool touch) : _game(game), _touch(touch) {}

    TutorialSystem& Tutorial() {
        auto* tutorial = _game.Scene().FindObjectOfType<TutorialSystem>();
        if (!tutorial) throw std::runtime_error("no tutorial in " + _game.Scene().Name());
        return *tutorial;
    }
    PlayerManager& Player() { return *PlayerManager::Instance(); }

    // Where the player sees a widget, in window pixels.
    glm::vec2 WindowCentreOf(const std::string& name) {
        Engine::GameObject* object = _game.Scene().Find(name);
        if (!object) throw std::runtime_error("no widget " + name);
        auto* canvas = object->GetComponentInParent<Engine::Canvas>();
        return object->GetComponent<Engine::RectTransform>()->WindowBounds(*canvas).Center();
    }
    // Where the world marker of the block to place shows, in window pixels.
    glm::vec2 PlaceMarkerOnScreen() {
        Engine::Camera* camera = Engine::Camera::Main(_game.Scene());
        const glm::vec3 p = camera->WorldToScreenPoint(Tutorial()._highlightRangePlaceBlock->GetTransform().Position());
        return {p.x, p.y};
    }

    bool WaitFor(const std::function<bool()>& condition, int frames = 600) { return _game.RunUntil(condition, frames); }

    // Step 1: drag the joystick, or walk with W.
    void Move() {
        if (_touch) {
            _game.Drag(0, 150.0f, 600.0f, 230.0f, 560.0f, 6);
        } else {
            _game.PressKey(Engine::Key::W, 10);
        }
    }
    // Step 2: a look drag on the play area, or a mouse move.
    void Look() {
        if (_touch) {
            _game.Drag(0, 700.0f, 360.0f, 820.0f, 360.0f, 4);
        } else {
            _game.MouseDelta(30.0f, 0.0f);
            _game.Frames(1);
        }
    }
    // Steps 3 and 5: tap or click the marked ground (the placed block stands on it).
    void TapMarker() {
        const glm::vec2 at = PlaceMarkerOnScreen();
        if (_touch) {
            _game.Tap(at.x, at.y);
        } else {
            _game.Click(at.x, at.y);
            _game.Frames(1);
        }
    }
    // Step 4: the hit button, or Q.
    void SwitchToHit() {
        if (_touch) {
            const glm::vec2 at = WindowCentreOf("ButtonHit");
            _game.Tap(at.x, at.y);
        } else {
            _game.PressKey(Engine::Key::Q, 2);
        }
    }

    // The whole script, each action as soon as its step listens for it.
    void PlayToTheEnd() {
        TutorialSystem& tutorial = Tutorial();
        ASSERT_TRUE(WaitFor([&] { return tutorial.OnInitialized(); }));
        Move();
        ASSERT_TRUE(WaitFor([&] { return tutorial.CurrentTutorial() == 2 && tutorial.FrameListenerCount() == 1; }));
        Look();
        ASSERT_TRUE(WaitFor([&] { return tutorial.CurrentTutorial() == 3 && !Player().EventOnPlaceBlock.Empty(); }));
        TapMarker();
        ASSERT_TRUE(WaitFor([&] {
            auto* marker = tutorial._changeModeHit->GetComponent<Engine::HighlightMarker>();
            return tutorial.CurrentTutorial() == 8 && marker->Enabled();
        }));
        SwitchToHit();
        ASSERT_TRUE(WaitFor([&] { return !Player().EventOnHitBlock.Empty(); }));
        EXPECT_EQ(Player().CurrentAction(), CurrentAction::Hit);
        TapMarker();
        ASSERT_TRUE(WaitFor([&] { return tutorial.CurrentTutorial() == 11; }));
    }

private:
    Harness& _game;
    bool _touch;
};

}  // namespace Brickvale::Testing
