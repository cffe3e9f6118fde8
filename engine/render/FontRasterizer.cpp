/*
 * Keeps one shared rasterizer pointer, null until setInstance stores one; a later call replaces
 * it.
 */
#include "engine/render/FontRasterizer.h"

namespace engine {

namespace {

FontRasterizer* installed = nullptr;

}  // namespace

FontRasterizer* FontRasterizer::getInstance() {
    return installed;
}

void FontRasterizer::setInstance(FontRasterizer* rasterizer) {
    installed = rasterizer;
}

}  // namespace engine
