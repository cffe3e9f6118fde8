/*
 * Plays classic stages headless with the bot while the game saves into the store file that the
 * caller names, answering 0 once at least one stage has ended and 1 otherwise.
 */
#include "SavingRun.h"

#include <filesystem>
#include <system_error>

#include "ClassicBot.h"
#include "engine/store/UserDefault.h"
#include "harness/ClassicRun.h"
#include "harness/HeadlessGame.h"
#include "harness/SceneDriver.h"

int playSavingRun(const std::string& storePath, int stages, std::uint32_t seed) {
    harness::HeadlessGame game({JELLYRUN_RESOURCE_DIR, seed});
    if (!game.isReady()) {
        return 1;
    }
    // Switched before the launch, so the game starts from this file and saves to it.
    engine::UserDefault::getInstance().openFile(storePath);
    // The harness's own store is not used; a killed run would leave its folder behind.
    std::error_code ignored;
    std::filesystem::remove_all(game.getFolder(), ignored);
    if (!game.launch()) {
        return 1;
    }
    harness::SceneDriver driver;
    harness::startClassic(driver, true);
    ClassicBot bot(driver);
    bool played = !bot.play(stages).empty();
    engine::UserDefault::getInstance().shutdown();
    return played ? 0 : 1;
}
