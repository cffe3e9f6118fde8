#include "passmode/LevelLayer.h"

#include "passmode/PassGameData.h"

namespace passmode {

void LevelLayer::initLevels() {
    LevelTable& table = PassGameData::getInstance()->getLevelTable();
    if (table.empty()) {
        table.readFile(LevelTable::kFileName);
    }
}

}  // namespace passmode
