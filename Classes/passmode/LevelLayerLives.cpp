#include <cstdio>

#include "engine/labels/Label.h"
#include "passmode/LevelLayer.h"
#include "passmode/PassGameData.h"

namespace passmode {

void LevelLayer::onTimeTick(float) {
    PassGameData* record = PassGameData::getInstance();
    if (record->getLifeCount() > PassGameData::kMaxLives - 1) {
        if (lbLeftTime) {
            lbLeftTime->setString("00:00");
        }
    } else {
        int elapsed = record->getLifeElapsedSeconds();
        if (elapsed < 0) {
            // The clock was set back past the period's start: the record starts the period
            // again from now, so the countdown shows a full period and runs down.
            record->updateLifeCount();
            elapsed = record->getLifeElapsedSeconds();
        }
        int remaining =
            PassGameData::kLifePeriodSeconds - elapsed % PassGameData::kLifePeriodSeconds;
        char text[16];
        std::snprintf(text, sizeof text, "%d:%02d", remaining / 60, remaining % 60);
        if (lbLeftTime) {
            lbLeftTime->setString(text);
        }
        if (elapsed >= PassGameData::kLifePeriodSeconds) {
            record->updateLifeCount();
            if (record->getLifeCount() == PassGameData::kMaxLives && lbLeftTime) {
                lbLeftTime->setString("00:00");
            }
        }
    }
    if (lbLeftLife) {
        lbLeftLife->setString(std::to_string(record->getLifeCount()));
    }
}

}  // namespace passmode
