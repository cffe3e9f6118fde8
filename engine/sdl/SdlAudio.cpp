/*
 * Loads WAV files into 16-bit samples and hands them to a mixer that SDL's audio thread drains.
 * Preloading and playing share one path: cache lookup, bounded file check, SDL_LoadWAV,
 * conversion, cache. The mixer is the state both threads touch, so main-thread calls into it hold
 * DeviceLock, while loading happens before the lock is taken, or a slow disk would stall the
 * sound. The device starts paused and is let go only once the mixer knows its rate.
 */
#include "engine/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/BoundedFile.h"
#include "engine/files/FileUtils.h"

namespace engine::sdl {

namespace {

constexpr int kRate = 44100;
constexpr Uint16 kFramesPerBuffer = 1024;

// The full path of a sound that may be loaded, or "" with `why`: a sound is read whole.
std::string loadablePath(const std::string& file, std::string& why) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        why = "not found";
    } else if (!checkBoundedFile(path, filelimit::kSound, why)) {
        path.clear();
    }
    return path;
}

// A WAV file's samples as 16-bit at the file's own rate (the mixer takes any), mono kept mono
// and more channels mixed down to two; 16-bit files, the usual kind, are only copied.
std::shared_ptr<SoundSamples> samplesOf(const SDL_AudioSpec& wave, const Uint8* data,
                                        Uint32 length) {
    auto sound = std::make_shared<SoundSamples>();
    sound->channels = wave.channels == 1 ? 1 : 2;
    sound->rate = wave.freq;
    if (wave.format == AUDIO_S16SYS && wave.channels == sound->channels) {
        // Two bytes a sample: 11 bytes of data make 5 samples and copy 10 bytes, so an odd last
        // byte is dropped.
        sound->samples.resize(length / 2);
        std::memcpy(sound->samples.data(), data, sound->samples.size() * 2);
        return sound;
    }
    // The rate is the same on both sides, so only the sample format and the channel count change.
    SDL_AudioStream* stream = SDL_NewAudioStream(wave.format, wave.channels, wave.freq,
                                                 AUDIO_S16SYS, sound->channels, wave.freq);
    if (stream == nullptr) {
        return nullptr;
    }
    // Stays -1 when the put or the flush fails, so these and a failed get share one null return.
    // The flush releases what the stream still holds back, without which the sound could lose its
    // end.
    int got = -1;
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(length)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        sound->samples.resize(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream)) / 2);
        got = SDL_AudioStreamGet(stream, sound->samples.data(),
                                 static_cast<int>(sound->samples.size() * 2));
    }
    SDL_FreeAudioStream(stream);
    if (got < 0) {
        return nullptr;
    }
    // The get may give fewer bytes than were announced; cut the silence that the first resize left
    // behind.
    sound->samples.resize(static_cast<std::size_t>(got) / 2);
    return sound;
}

}  // namespace

// Holds off the device's thread while the main thread changes what it mixes.
class SdlAudio::DeviceLock {
public:
    // Waits for a callback already running, so hold it for the mixer call alone.
    explicit DeviceLock(const SdlAudio& audio) : device(audio.device) {
        SDL_LockAudioDevice(device);
    }
    ~DeviceLock() { SDL_UnlockAudioDevice(device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device;
};

std::unique_ptr<SdlAudio> SdlAudio::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("SdlAudio: no audio subsystem (%s); sound stays silent", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kFramesPerBuffer;
    wanted.callback = fill;
    // The device keeps this raw pointer: the object must stay at its address until the device is
    // closed. Moving the unique_ptr leaves it in place.
    wanted.userdata = audio.get();
    SDL_AudioSpec obtained{};
    // Only the rate may differ from the request; SDL converts the rest, so `fill` can count on
    // 16-bit stereo.
    audio->device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (audio->device == 0) {
        logError("SdlAudio: no audio device (%s); sound stays silent", SDL_GetError());
        // `device` is still 0 here, so the destructor does not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No callback runs while the device is paused, so the mixer can be replaced without the lock.
    // It takes the rate obtained, which may be 48000 where 44100 was asked.
    audio->mixer = SoundMixer(obtained.freq);
    SDL_PauseAudioDevice(audio->device, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    if (device != 0) {
        // Closing ends the callbacks before the mixer they read is destroyed.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::fill(void* self, std::uint8_t* stream, int bytes) {
    // Runs on SDL's audio thread. A frame is two 16-bit channels, 4 bytes: a buffer of 4096 bytes
    // is 1024 frames.
    static_cast<SdlAudio*>(self)->mixer.mix(reinterpret_cast<std::int16_t*>(stream),
                                            static_cast<std::size_t>(bytes) / 4);
}

std::shared_ptr<const SoundSamples> SdlAudio::sound(Sounds& cache, const std::string& file,
                                                    const char* kind) {
    auto found = cache.find(file);
    if (found != cache.end()) {
        return found->second;
    }
    std::string why;
    std::string path = loadablePath(file, why);
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (path.empty() || SDL_LoadWAV(path.c_str(), &wave, &data, &length) == nullptr) {
        logError("SdlAudio: cannot load %s '%s': %s", kind, file.c_str(),
                 path.empty() ? why.c_str() : SDL_GetError());
        // A failure is not cached, so the next call for this file tries again and logs again.
        return nullptr;
    }
    std::shared_ptr<const SoundSamples> loaded = samplesOf(wave, data, length);
    // The samples are a copy, so SDL's buffer goes whether or not the conversion worked.
    SDL_FreeWAV(data);
    if (!loaded) {
        logError("SdlAudio: cannot convert %s '%s': %s", kind, file.c_str(), SDL_GetError());
        return nullptr;
    }
    cache[file] = loaded;
    return loaded;
}

void SdlAudio::preloadBackgroundMusic(const std::string& file) {
    sound(tracks, file, "music");
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    std::shared_ptr<const SoundSamples> track = sound(tracks, file, "music");
    // A track that cannot be loaded leaves the one now playing untouched.
    if (!track) {
        return;
    }
    DeviceLock lock(*this);
    mixer.playMusic(std::move(track), loop);
}

void SdlAudio::stopBackgroundMusic() {
    DeviceLock lock(*this);
    mixer.stopMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    DeviceLock lock(*this);
    mixer.setMusicPaused(true);
}

void SdlAudio::resumeBackgroundMusic() {
    DeviceLock lock(*this);
    mixer.setMusicPaused(false);
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    DeviceLock lock(*this);
    return mixer.isMusicPlaying();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    DeviceLock lock(*this);
    mixer.setMusicVolume(musicVolume);
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                              float gain) {
    // Taken before loading, so a failed load still returns a fresh id, the first being 1, with no
    // sound behind it.
    unsigned id = ++lastEffectId;
    std::shared_ptr<const SoundSamples> effect = sound(effectSounds, file, "effect");
    if (effect) {
        DeviceLock lock(*this);
        // Every voice busy: the effect is dropped, as a phone's mixer would.
        mixer.playEffect(id, std::move(effect), loop, gain * effectsVolume, pan);
    }
    return id;
}

void SdlAudio::stopEffect(unsigned id) {
    DeviceLock lock(*this);
    mixer.stopEffect(id);
}

void SdlAudio::pauseAllEffects() {
    DeviceLock lock(*this);
    mixer.setEffectsPaused(true);
}

void SdlAudio::resumeAllEffects() {
    DeviceLock lock(*this);
    mixer.setEffectsPaused(false);
}

void SdlAudio::stopAllEffects() {
    DeviceLock lock(*this);
    mixer.stopAllEffects();
}

void SdlAudio::preloadEffect(const std::string& file) {
    sound(effectSounds, file, "effect");
}

void SdlAudio::unloadEffect(const std::string& file) {
    auto found = effectSounds.find(file);
    if (found == effectSounds.end()) {
        return;
    }
    {
        // Voices are found by the address of their samples, so this comes before the erase. The
        // lock ends first, as the erase may free a large block.
        DeviceLock lock(*this);
        mixer.stopEffectsOf(found->second.get());
    }
    effectSounds.erase(found);
}

void SdlAudio::setEffectsVolume(float volume) {
    // Applied when an effect starts: a gain of 0.5 at volume 0.4 is played at 0.2. Effects already
    // playing keep the level they started with.
    effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine::sdl
