#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

bool GlFunctions::load(const GlLoader& loader, std::string& missing) {
#define JELLYRUN_GL_LOAD(name, type)                   \
    name = reinterpret_cast<type>(loader("gl" #name)); \
    if (name == nullptr) {                             \
        missing = "gl" #name;                          \
        return false;                                  \
    }
    JELLYRUN_GL_FUNCTIONS(JELLYRUN_GL_LOAD)
#undef JELLYRUN_GL_LOAD
    return true;
}

}  // namespace engine::gpu
