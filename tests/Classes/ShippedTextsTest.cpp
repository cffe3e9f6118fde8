/*
 * Checks the shipped English and Chinese text files against the keys the game needs. requiredKeys
 * gathers these from the fixed lists and from the titles found in the scene files, and the lookup
 * tests ask LocalizedString for each one. The language comes from a platform hook and looked-up
 * texts are cached, so the cache has to be purged after each change of language.
 */
#include <gtest/gtest.h>
#include <jansson.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LocalizedString.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/Platform.h"

namespace {

const std::string kResources = std::string(JELLYRUN_TEST_FIXTURES) + "/../../Resources";

// Keys the game's code formats with one decimal number.
const std::set<std::string> kNumberKeys = {
    "checkin_success", "code_success",   "game_splash_stage", "game_splash_target",
    "game_fail_level", "game_win_level", "level_number",      "game_win_best",
};

// Keys the game's code asks for as they stand. Add a key here when code starts using it.
const std::vector<std::string> kPlainKeys = {
    "game_continue",    "game_label_high_score", "game_label_stage",      "game_label_target",
    "game_prop_info",   "game_prop_brush_hint",  "new_game_content",      "no_coins",
    "puase_sound",      "puase_music",           "level_not_open",        "heart_info",
    "shop_buy_success", "shop_no_candy_bowl",    "guide_continue",        "help_title",
    "help_content",     "main_heart_notify_on",  "main_heart_notify_off", "checkin_network_fail",
    "checkin_had",      "checkin_share",         "checkin_rate",          "task_rate_info",
    "share_content",    "code_length_invalid",   "code_not_use_self",     "code_network_err",
    "code_invalid",     "code_get_fail",         "code_promote",          "code_input_hint",
    "code_get_loading", "buy_play_classic",      "game_label_left",       "game_label_bonus",
    "desktop_rate",     "desktop_feedback",      "desktop_more_games",    "desktop_share",
    "game_label_score", "pause_title_settings",  "pause_title_paused",
};

// Tip numbers of the tutorial's steps; each needs a "guide_%d" text.
const std::vector<int> kGuideTips = {1,  2,  3,  4,  5,  6,  7,    8,    9,    10,  11,
                                     12, 13, 14, 15, 16, 17, 18,   19,   20,   21,  22,
                                     23, 24, 25, 26, 27, 28, 1001, 1002, 1003, 1004};

// Walks the tree depth first. A title can sit at any depth, so the value of each member is
// searched too, and values that are neither object nor array end the recursion. Empty titles are
// skipped, as they cannot be looked up as keys.
void collectTitles(const json_t* node, std::set<std::string>& titles) {
    if (json_is_object(node)) {
        const char* name;
        json_t* value;
        // The object iteration of jansson takes a non-const pointer, which is the reason for the
        // cast; the loop itself only reads.
        json_object_foreach(const_cast<json_t*>(node), name, value) {
            if (std::string(name) == "title" && json_is_string(value) &&
                json_string_length(value) > 0) {
                titles.insert(json_string_value(value));
            }
            collectTitles(value, titles);
        }
    } else if (json_is_array(node)) {
        std::size_t index;
        json_t* value;
        json_array_foreach(const_cast<json_t*>(node), index, value) {
            collectTitles(value, titles);
        }
    }
}

// Button titles of the scene files are keys too.
std::set<std::string> sceneFileTitles() {
    std::set<std::string> titles;
    std::filesystem::path folder = kResources + "/ccb";
    // Without the folder no scene titles are required, and the listed keys are still checked.
    if (!std::filesystem::is_directory(folder)) {
        return titles;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        json_error_t error;
        json_t* root = json_load_file(entry.path().c_str(), 0, &error);
        // A file that does not parse fails the test without ending the walk, so one run reports
        // all broken files.
        EXPECT_NE(root, nullptr) << entry.path() << ": " << error.text;
        if (root != nullptr) {
            collectTitles(root, titles);
            // json_load_file hands over a reference that must be given back. The titles are copies
            // in the set, so they outlive the tree.
            json_decref(root);
        }
    }
    return titles;
}

// The lists are constant and the titles come from a sorted set, so repeated calls give the same
// order; ChineseDiffersFromEnglish relies on that to match texts by index. A title that equals a
// listed key appears twice, which only repeats its check.
std::vector<std::string> requiredKeys() {
    std::vector<std::string> keys(kPlainKeys);
    keys.insert(keys.end(), kNumberKeys.begin(), kNumberKeys.end());
    for (int tip : kGuideTips) {
        keys.push_back("guide_" + std::to_string(tip));
    }
    for (const std::string& title : sceneFileTitles()) {
        keys.push_back(title);
    }
    return keys;
}

// The search resumes one character after each hit, so neighbouring hits all count: "%%" holds "%"
// twice.
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ShippedTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::string language = GetParam();
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language] { return language; };
        engine::platform::setHooks(hooks);
        engine::FileUtils::getInstance().setResourceRoot(kResources);
        engine::FileUtils::getInstance().setSearchPaths({""});
        PurgeLocalizedStringCached();
    }
    void TearDown() override {
        PurgeLocalizedStringCached();
        engine::platform::resetHooks();
    }
};

TEST_P(ShippedTexts, EveryKeyTheGameAsksForHasAText) {
    for (const std::string& key : requiredKeys()) {
        const char* text = LocalizedString(key.c_str(), nullptr);
        // Compares addresses, not letters: getting the key's own pointer back is taken as the sign
        // that no text was found. A text that is merely spelled like its key passes here.
        EXPECT_NE(text, key.c_str()) << "no text for \"" << key << "\"";
        EXPECT_GT(std::string(text).size(), 0u) << key;
    }
}

TEST_P(ShippedTexts, OnlyNumberKeysHoldAConversionAndThenExactlyOne) {
    for (const std::string& key : requiredKeys()) {
        std::string text = LocalizedString(key.c_str(), nullptr);
        if (kNumberKeys.count(key) != 0) {
            EXPECT_EQ(countOf(text, "%d"), 1) << key << ": " << text;
            // With one "%d" found, a total of one "%" rules out other conversions and "%%" as
            // well: "Level %d: 50%" gives 1 and 2 and fails.
            EXPECT_EQ(countOf(text, "%"), 1) << key << ": " << text;
        } else {
            EXPECT_EQ(countOf(text, "%"), 0) << key << ": " << text;
        }
    }
}

TEST_P(ShippedTexts, FileEndsWithALineFeedAndHasNoCarriageReturn) {
    std::string name = std::string("share/local/Localized_") + (GetParam()[0] == 'z' ? "zh" : "en");
    std::string content = engine::FileUtils::getInstance().getStringFromFile(name);
    // Stops here on an empty file, because back() below needs at least one character.
    ASSERT_FALSE(content.empty()) << name;
    EXPECT_EQ(content.back(), '\n');
    EXPECT_EQ(content.find('\r'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedTexts, ::testing::Values("en", "zh"),
                         [](const auto& info) { return std::string(info.param); });

// The two files must not answer the same text for a key, or one of them was left untranslated.
TEST(ShippedTextsTranslation, ChineseDiffersFromEnglish) {
    engine::FileUtils::getInstance().setResourceRoot(kResources);
    engine::FileUtils::getInstance().setSearchPaths({""});
    auto textsFor = [](const char* language) {
        engine::platform::Hooks hooks;
        hooks.deviceLanguage = [language] { return std::string(language); };
        engine::platform::setHooks(hooks);
        PurgeLocalizedStringCached();
        std::vector<std::string> texts;
        for (const std::string& key : requiredKeys()) {
            // Stored as std::string copies, so the English texts survive the purge that comes
            // before the Chinese round.
            texts.push_back(LocalizedString(key.c_str(), nullptr));
        }
        return texts;
    };
    std::vector<std::string> english = textsFor("en");
    std::vector<std::string> chinese = textsFor("zh");
    std::vector<std::string> keys = requiredKeys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_NE(english[i], chinese[i]) << keys[i];
    }
    // There is no fixture to clean up here, so the Chinese texts and the language hook must be
    // removed by hand before other tests run.
    PurgeLocalizedStringCached();
    engine::platform::resetHooks();
}

}  // namespace
