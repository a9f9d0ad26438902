/*
 * Drives a WindowHost end to end on SDL's dummy video driver. Synthetic SDL events are pushed into
 * SDL's own queue, and pump then reads them and hands them to the window's views. Each test then
 * checks the views, the host's composition text, its frame count or its saved picture. Members are
 * built in declaration order: the driver variable comes first, then the UI scope, the picture
 * folder, the window and the renderer. SetUp creates and opens the host last. pump returns false
 * once it reads SDL_QUIT, so every other call to it is asserted true.
 */
#include "kit/render/WindowHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kit/foundation/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/render/SdlLibrary.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"
#include "tests/foundation/TemporaryFolder.h"
#include "tests/ui/UiTestScope.h"

namespace {

using kit::make;
using kit::Rect;

// The host on SDL's display-less video driver: events are pushed as the desktop would send them.
class WindowHostTest : public ::testing::Test {
protected:
    // Declared first because members are built in declaration order, so the driver choice is in
    // place before SetUp opens the host; it is destroyed last for the same reason.
    testing_support::EnvironmentScope driver{"SDL_VIDEODRIVER", std::string("dummy")};
    kit::testing::UiTestScope scope;
    // Saved pictures go here: its path is the second option passed to the host in SetUp.
    testing_support::TemporaryFolder shots;
    std::shared_ptr<kit::Window> window = make<kit::Window>(Rect{0, 0, 320, 480});
    kit::Renderer renderer{2};
    // Made in SetUp, after the window has its background and is key and visible; one test resets
    // it early to see what happens when the host goes away.
    std::unique_ptr<kit::WindowHost> host;

    void SetUp() override {
        window->setBackgroundColor(kit::Color::whiteColor());
        window->makeKeyAndVisible();
        host = std::make_unique<kit::WindowHost>(window, renderer, kit::WindowHost::Options{"test", shots.path(), 1});
        std::string error;
        // Without SDL video the test is skipped rather than failed, and the message carries the
        // reason open wrote into error.
        if (!host->open(&error)) GTEST_SKIP() << "no SDL video: " << error;
    }

    // Events go into SDL's queue, so they reach the host only on its next pump; the library
    // loader's report in missing is not checked.
    static void push(SDL_Event event) {
        std::string missing;
        kit::SdlLibrary::shared(missing)->SDL_PushEvent(&event);
    }
    // Motion events report the left button held in their state mask; press and release events name
    // the left button; x and y are window points.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        push(event);
    }
    static void key(SDL_Keycode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = code;
        push(event);
    }
    // The event is zero-initialised and at most one byte less than the buffer is copied, so the
    // last byte stays a terminator and a long value is cut short.
    static void text(Uint32 type, const char* value) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_TEXTINPUT) std::strncpy(event.text.text, value, sizeof event.text.text - 1);
        else std::strncpy(event.edit.text, value, sizeof event.edit.text - 1);
        push(event);
    }
};

// The tap at (50,30) lies in the button's frame, x 10 to 110 and y 10 to 50. The tap at (50,80)
// lies in the field, y 60 to 100, which makes the field first responder for the text events that
// follow.
TEST_F(WindowHostTest, MouseTapsAndTypedTextReachTheViews) {
    int taps = 0;
    auto button = make<kit::Button>(Rect{10, 10, 100, 40});
    button->setTitle("按钮");
    button->addAction([&](kit::Control&) { ++taps; }, kit::ControlEvent::TouchUpInside);
    window->addSubview(button);
    auto field = make<kit::TextField>(Rect{10, 60, 200, 40});
    window->addSubview(field);

    mouse(SDL_MOUSEBUTTONDOWN, 50, 30);
    mouse(SDL_MOUSEBUTTONUP, 50, 30);
    // A press and its release are both handled within one pump.
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(taps, 1);

    mouse(SDL_MOUSEBUTTONDOWN, 50, 80);
    mouse(SDL_MOUSEBUTTONUP, 50, 80);
    text(SDL_TEXTEDITING, "quan");  // an input method composes; nothing reaches the field yet
    ASSERT_TRUE(host->pump());
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(host->composition(), "quan");
    EXPECT_EQ(field->text(), "");
    // While a composition is pending, this backspace must leave the field's text alone; the
    // committed text then ends the composition.
    key(SDLK_BACKSPACE);  // the input method's key while it composes
    text(SDL_TEXTINPUT, "全球");
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(field->text(), "全球");
    EXPECT_EQ(host->composition(), "");
    // With no composition, backspace deletes the last character: "全球" is two characters, so one
    // backspace leaves "全". Deletion therefore goes by character, not by byte.
    key(SDLK_BACKSPACE);
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(field->text(), "全");
}

// The move to (100,150) puts the pointer inside the list, whose frame spans y 100 to 300, and the
// wheel goes to the view under it. Three notches towards the person move the offset to 120. Later
// the pointer moves to y 20, above the list, and the same wheel leaves the offset as it was.
TEST_F(WindowHostTest, WheelScrollsTheListUnderThePointer) {
    auto list = make<kit::ScrollView>(Rect{0, 100, 320, 200});
    list->setContentSize({320, 1000});
    window->addSubview(list);
    mouse(SDL_MOUSEMOTION, 100, 150);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -3;  // towards the person: the content moves up
    push(wheel);
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(list->contentOffset().y, 120);
    mouse(SDL_MOUSEMOTION, 100, 20);  // outside the list: nothing scrolls
    push(wheel);
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(list->contentOffset().y, 120);
}

// A frame is drawn only when the run loop did work since the last pump, and an empty post is
// enough for one more. F12 writes a picture into the temporary folder and lastShot names the file.
// SDL_QUIT makes pump return false.
TEST_F(WindowHostTest, RedrawsWhenTheLoopRanAndSavesPicturesOnF12) {
    ASSERT_TRUE(host->pump());
    int frames = host->framesDrawn();
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(host->framesDrawn(), frames);  // nothing changed: no new frame
    kit::RunLoop::main().post([] {});
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(host->framesDrawn(), frames + 1);

    key(SDLK_F12);
    ASSERT_TRUE(host->pump());
    ASSERT_FALSE(host->lastShot().empty());
    EXPECT_TRUE(std::filesystem::exists(host->lastShot()));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(host->pump());
}

// What waits for the window's content to be seen runs once the host has put a frame on the
// display; a window no host shows runs it at once.
TEST_F(WindowHostTest, WhatWaitsForAFrameRunsWhenTheHostShowsOne) {
    // This first pump draws the opening frame, so a callback registered after it waits for a later
    // frame.
    ASSERT_TRUE(host->pump());
    int ran = 0;
    window->afterNextFrame([&] { ++ran; });
    ASSERT_TRUE(host->pump());  // nothing changed: no frame, so nothing runs
    EXPECT_EQ(ran, 0);
    kit::RunLoop::main().post([] {});
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(ran, 1);
    ASSERT_TRUE(host->pump());
    EXPECT_EQ(ran, 1);  // once

    window->afterNextFrame([&] { ++ran; });
    // Destroying the host runs any callback still waiting for a frame. Once no host shows the
    // window, a callback registered afterwards runs immediately.
    host.reset();  // its frames will not come: nothing is left waiting
    EXPECT_EQ(ran, 2);
    window->afterNextFrame([&] { ++ran; });
    EXPECT_EQ(ran, 3);
}

}  // namespace
