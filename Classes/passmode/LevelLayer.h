#pragma once

namespace passmode {

// The level map.
class LevelLayer {
public:
    // Reads the level table ("share/stage.xml") into the level-mode record unless it already
    // holds rows. A missing or malformed file logs one error line and leaves the table empty.
    static void initLevels();
};

}  // namespace passmode
