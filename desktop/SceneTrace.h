#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace engine {
class Node;
}

// A digest of everything on stage that a frame can change (tree shape, names and tags, geometry,
// visibility, opacity, colour, running actions), written once a frame, so two runs can be
// compared frame by frame.
class SceneTrace {
public:
    static std::uint64_t digest(const engine::Node* root);

    // False (one error line) when the file cannot be written.
    bool open(const std::string& path);
    void write(std::uint64_t frame, const engine::Node* root);

private:
    std::ofstream file;
};
