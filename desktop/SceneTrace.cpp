/*
 * Boils a scene tree down to one 64-bit number and writes it as a line per frame. digest walks the
 * tree depth first, feeding each node's values into a running hash, and write puts the frame
 * number before the result. The order of the values is part of the digest, so traces compare only
 * between builds that hash the same values in the same order.
 */
#include "SceneTrace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// FNV-1a over the bytes of each value.
class Hash {
public:
    template <typename T>
    void add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            state = (state ^ b) * 0x100000001b3ull;
        }
    }
    void add(const std::string& text) {
        for (unsigned char b : text) {
            state = (state ^ b) * 0x100000001b3ull;
        }
        // The length closes the text, so "ab" then "c" differs from "a" then "bc".
        add(text.size());
    }
    std::uint64_t value() const { return state; }

private:
    std::uint64_t state = 0xcbf29ce484222325ull;
};

void addNode(Hash& hash, const engine::Node* node) {
    hash.add(node->getName());
    hash.add(node->getTag());
    hash.add(node->getLocalZOrder());
    hash.add(node->getPosition().x);
    hash.add(node->getPosition().y);
    hash.add(node->getScaleX());
    hash.add(node->getScaleY());
    hash.add(node->getRotation());
    hash.add(node->getContentSize().width);
    hash.add(node->getContentSize().height);
    hash.add(node->isVisible());
    hash.add(node->getOpacity());
    hash.add(node->getColor().r);
    hash.add(node->getColor().g);
    hash.add(node->getColor().b);
    hash.add(node->getNumberOfRunningActions());
    // The count ahead of the children keeps trees of different shape apart.
    hash.add(node->getChildrenCount());
    for (const engine::Node* child : node->getChildren()) {
        addNode(hash, child);
    }
}

}  // namespace

std::uint64_t SceneTrace::digest(const engine::Node* root) {
    Hash hash;
    // Without a root the digest is the hash's start value.
    if (root) {
        addNode(hash, root);
    }
    return hash.value();
}

bool SceneTrace::open(const std::string& path) {
    file.open(path, std::ios::trunc);
    if (!file) {
        engine::logError("SceneTrace: cannot write '%s'", path.c_str());
        return false;
    }
    return true;
}

void SceneTrace::write(std::uint64_t frame, const engine::Node* root) {
    if (!file) {
        return;
    }
    // At most 20 digits, a space, 16 hex digits and the newline, so 64 bytes suffice.
    char line[64];
    std::snprintf(line, sizeof line, "%" PRIu64 " %016" PRIx64 "\n", frame, digest(root));
    file << line;
}
