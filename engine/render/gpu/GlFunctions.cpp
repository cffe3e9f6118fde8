/*
 * Fills the function pointers by name, stopping at the first one the loader cannot find.
 */
#include "engine/render/gpu/GlFunctions.h"

namespace engine::gpu {

namespace {

template <class Function>
bool find(const GlLoader& loader, const char* name, Function& slot, std::string& missing) {
    slot = reinterpret_cast<Function>(loader(name));
    if (slot == nullptr) {
        missing = name;
        return false;
    }
    return true;
}

}  // namespace

bool GlFunctions::load(const GlLoader& loader, std::string& missing) {
// For BindTexture this looks up "glBindTexture" and stores it in the member BindTexture; the
// return leaves load itself.
#define JELLYRUN_GL_LOAD(name, type)                \
    if (!find(loader, "gl" #name, name, missing)) { \
        return false;                               \
    }
    JELLYRUN_GL_FUNCTIONS(JELLYRUN_GL_LOAD)
#undef JELLYRUN_GL_LOAD
    return true;
}

}  // namespace engine::gpu
