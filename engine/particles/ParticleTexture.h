#pragma once

#include <string>

namespace engine {

class Texture2D;

// The picture of a particle effect: the file the effect names, looked up beside the effect's
// own file first and then by its own path, or else the picture embedded in the effect (base64
// text of a PNG, gzip'd or zlib'd or raw). An embedded picture is cached in the TextureCache
// under the effect's path and the name it gives, so every use of one effect decodes it once.
// Null (one error line naming the effect) when neither gives a picture. Main thread only.
Texture2D* loadParticleTexture(const std::string& textureFileName, const std::string& imageData,
                               const std::string& effectPath);

}  // namespace engine
