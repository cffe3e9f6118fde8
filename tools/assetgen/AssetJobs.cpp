/*
 * Turns the lists of pictures, languages, digit maps and sound effects, together with some single
 * sheets, music and fonts, into one flat list of named jobs. The writing happens later, when a
 * job's closure is called; until then it only holds references to the shared output tree, the text
 * renderer and its own list entry.
 */
#include "tools/assetgen/AssetJobs.h"

#include "tools/assetgen/ButtonFont.h"
#include "tools/assetgen/Candies.h"
#include "tools/assetgen/DigitMaps.h"
#include "tools/assetgen/Fonts.h"
#include "tools/assetgen/Gems.h"
#include "tools/assetgen/LevelMapPictures.h"
#include "tools/assetgen/Music.h"
#include "tools/assetgen/Particles.h"
#include "tools/assetgen/Picture.h"
#include "tools/assetgen/Sounds.h"

namespace assetgen {

std::vector<AssetJob> makeAssetJobs(OutputTree& out, TextRenderer& text) {
    std::vector<AssetJob> jobs;
    // The longest jobs first, so the pool ends together.
    jobs.push_back(
        {"sounds/bg1.wav", [&out] { return writeMusic(out, "sounds/bg1.wav", makeMenuMusic); }});
    jobs.push_back(
        {"sounds/bg2.wav", [&out] { return writeMusic(out, "sounds/bg2.wav", makePlayMusic); }});
    for (const auto* list : pictureLists()) {
        for (const Picture& picture : *list) {
            // The closure refers to the element inside the list, not to a copy, so the list must
            // stay alive and unmoved until the last job has run. The same holds for the languages,
            // digit maps and sound effects below.
            jobs.push_back({picture.treePath(),
                            [&out, &text, &picture] { return writePicture(out, text, picture); }});
        }
    }
    jobs.push_back({"syms.plist", [&out] { return writeGemSheet(out); }});
    jobs.push_back({"share/candy.plist", [&out] { return writeCandySheet(out); }});
    jobs.push_back({"ani/thunder.plist", [&out] { return writeThunderSheet(out); }});
    jobs.push_back({"level.plist", [&out, &text] { return writeLevelSheet(out, text); }});
    for (const Language& language : languages()) {
        jobs.push_back({uiSheetPath(language),
                        [&out, &text, &language] { return writeUiSheet(out, text, language); }});
    }
    jobs.push_back(
        {"passmode_font/font_button.fnt", [&out, &text] { return writeButtonFont(out, text); }});
    for (const DigitMap& map : digitMaps()) {
        jobs.push_back({map.path, [&out, &text, &map] { return writeDigitMap(out, text, map); }});
    }
    jobs.push_back({"particles", [&out] { return writeParticles(out); }});
    // One job makes three files, so its name is a label for the failure log, not a path. The
    // copies run in order and the first failure skips the rest.
    jobs.push_back({"fonts", [&out] {
                        return out.copyIn(kSansFontPath, "fonts/DejaVuSans.ttf") &&
                               out.copyIn(kBoldFontPath, "fonts/DejaVuSans-Bold.ttf") &&
                               out.copyIn(kCjkFontPath, "fonts/wqy-microhei.ttc");
                    }});
    for (const SoundEffect& effect : soundEffects()) {
        jobs.push_back({effect.path, [&out, &effect] { return writeSoundEffect(out, effect); }});
    }
    return jobs;
}

}  // namespace assetgen
