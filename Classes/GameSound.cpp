/*
 * Looks up the sound setting at each call, so switching it affects the next effect.
 */
#include "GameSound.h"

#include "GameData.h"
#include "engine/audio/Audio.h"

void GameSound::playEffect(const std::string& file) {
    if (GameData::getInstance()->isSoundOn()) {
        engine::Audio::getInstance().playEffect(file);
    }
}
