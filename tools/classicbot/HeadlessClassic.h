#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "AppDelegate.h"
#include "engine/math/Geometry.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/sdl/SdlFontRasterizer.h"

class GameScene;
namespace engine {
class Node;
}

// The game running headless for the tools and benchmarks of the classic mode: the application
// object starts it as on a phone (design resolution, search paths, content scale), on the given
// resource tree, with a store of its own in a fresh temporary folder, random numbers from a
// seed and a wall clock that follows engine time, so a run is the same every time. Input goes
// in as touches at design points, the way a finger would give it. Pictures are drawn by the
// software renderer only when asked for. One at a time, main thread only; the destructor ends
// the director, puts the platform hooks back and removes the folder.
class HeadlessClassic {
public:
    struct Options {
        std::string resources;  // the build's resource tree
        std::uint32_t seed = 1;
        int frameWidth = 640;  // pixels
        int frameHeight = 960;
    };

    explicit HeadlessClassic(const Options& options);
    ~HeadlessClassic();
    HeadlessClassic(const HeadlessClassic&) = delete;
    HeadlessClassic& operator=(const HeadlessClassic&) = delete;

    // False (after one error line) when the game could not start.
    bool isReady() const { return ready; }

    // Replaces the running scene by a classic scene, as the main menu's classic entry does, and
    // runs the frame that brings it on.
    void startClassic(bool resume);
    // A saved run in the store, as the pause dialog's exit leaves one: `board` in the record's
    // format (rows bottom up, "%d," per cell).
    void storeRun(const std::string& board, int score, int stage);
    // The classic layer on screen, or null.
    GameScene* classic() const;
    // The first node of that name in the running scene, or null.
    engine::Node* find(const std::string& name) const;

    void step(unsigned frames = 1);
    void tap(const engine::Vec2& point);
    void tapCell(int x, int y);
    // A tap in the middle of a node, where a player would put the finger. Nothing for null.
    void tapNode(const engine::Node* node);

    // Draws the running scene now and writes it as a PNG; false when it cannot be written.
    bool savePicture(const std::string& path);
    // Every frame from now on draws into the software renderer (as the window does).
    void drawEveryFrame(bool on);
    engine::SoftwareRenderer& getRenderer() { return renderer; }

private:
    bool ready = false;
    std::string folder;
    double startClock = 1700000000.0;
    std::mt19937 random;
    engine::sdl::SdlFontRasterizer fonts;
    engine::SoftwareRenderer renderer;
    std::unique_ptr<AppDelegate> app;
};
