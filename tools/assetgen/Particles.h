#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/OutputTree.h"

namespace assetgen {

// Particle systems in the common particle-designer property-list layout. Sizes, speeds and
// positions are in design points, colours 0 … 1, blend factors as GL enums. Each file names its
// texture beside it ("spark.png", resolved in the file's folder) and also carries the same
// picture inline (textureImageData: base64 of a gzip of the PNG) for readers that prefer it.
struct ParticleRecipe {
    std::string path;
    bool (*write)(OutputTree& out, const std::string& path, const std::vector<std::uint8_t>& png);
};

const std::vector<ParticleRecipe>& particleRecipes();
// Writes every particle file and the spark texture beside each.
bool writeParticles(OutputTree& out);

// Base64 of a gzip stream of `bytes`; empty on failure.
std::string gzipBase64(const std::vector<std::uint8_t>& bytes);

}  // namespace assetgen
