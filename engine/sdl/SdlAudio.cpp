#include "engine/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"

namespace engine::sdl {

namespace {

constexpr int kChannels = 16;

// The full path of a sound that may be loaded, or "" with `why`: the mixer reads a file whole.
std::string loadablePath(const std::string& file, std::string& why) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        why = "not found";
    } else if (!checkBoundedFile(path, filelimit::kSound, why)) {
        path.clear();
    }
    return path;
}

int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("SdlAudio: no audio subsystem (%s); sound stays silent", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError("SdlAudio: no audio device (%s); sound stays silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& track : tracks) {
        Mix_FreeMusic(track.second);
    }
    for (auto& entry : chunks) {
        Mix_FreeChunk(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Music* SdlAudio::music(const std::string& file) {
    auto found = tracks.find(file);
    if (found != tracks.end()) {
        return found->second;
    }
    std::string why;
    std::string path = loadablePath(file, why);
    Mix_Music* loaded = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
    if (loaded == nullptr) {
        logError("SdlAudio: cannot load music '%s': %s", file.c_str(),
                 path.empty() ? why.c_str() : Mix_GetError());
        return nullptr;
    }
    tracks[file] = loaded;
    return loaded;
}

Mix_Chunk* SdlAudio::chunk(const std::string& file) {
    auto found = chunks.find(file);
    if (found != chunks.end()) {
        return found->second;
    }
    std::string why;
    std::string path = loadablePath(file, why);
    Mix_Chunk* loaded = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (loaded == nullptr) {
        logError("SdlAudio: cannot load effect '%s': %s", file.c_str(),
                 path.empty() ? why.c_str() : Mix_GetError());
        return nullptr;
    }
    chunks[file] = loaded;
    return loaded;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) {
    music(file);
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (track == nullptr) {
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume));
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        logError("SdlAudio: cannot play music '%s': %s", file.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume));
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                              float gain) {
    unsigned id = ++lastEffectId;
    Mix_Chunk* sound = chunk(file);
    if (sound == nullptr) {
        return id;
    }
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: the effect is dropped, as a phone's mixer would.
        return id;
    }
    Mix_Volume(channel, mixerVolume(gain * effectsVolume));
    float right = (std::clamp(pan, -1.0f, 1.0f) + 1) / 2;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1 - right) * 254)),
                   static_cast<Uint8>(std::lround(right * 254)));
    effects[id] = {channel, sound};
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    auto found = effects.find(id);
    if (found == effects.end()) {
        return;
    }
    // The channel may have finished and been reused by a later effect.
    if (Mix_Playing(found->second.channel) &&
        Mix_GetChunk(found->second.channel) == found->second.chunk) {
        Mix_HaltChannel(found->second.channel);
    }
    effects.erase(found);
}

void SdlAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudio::stopAllEffects() {
    Mix_HaltChannel(-1);
    effects.clear();
}

void SdlAudio::preloadEffect(const std::string& file) {
    chunk(file);
}

void SdlAudio::unloadEffect(const std::string& file) {
    auto found = chunks.find(file);
    if (found == chunks.end()) {
        return;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_GetChunk(channel) == found->second) {
            Mix_HaltChannel(channel);
        }
    }
    for (auto it = effects.begin(); it != effects.end();) {
        it = it->second.chunk == found->second ? effects.erase(it) : std::next(it);
    }
    Mix_FreeChunk(found->second);
    chunks.erase(found);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine::sdl
