#pragma once

#include <map>
#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "engine/analytics/AnalyticsPlugin.h"

using Parameters = std::map<std::string, std::string>;

// The banner's trip: 0.5 s wait, 0.5 s in, 1.5 s held, 0.5 s out.
constexpr double kBannerSeconds = 3.0;

// Levels played to their end: one-move levels that a single tap decides, and what the test needs
// to watch the end (the analytics events, the finish banner).
class LevelSceneFinishTest : public LevelSceneTest {
protected:
    // A one-move level whose four candies of type 1 (bottom left) meet its target in one tap
    // worth 480 points, three stars.
    static LevelRow oneMoveRow(const char* target = "1,4") {
        LevelRow row;
        row.move = 1;
        row.onestar = 100;
        row.twostar = 200;
        row.threestar = 300;
        row.target = target;
        return row;
    }
    // Two pairs at the bottom, left and right, for a level of two or three moves.
    static LevelMapDrawing twoPairs() {
        return boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}, {6, 0, '2'}, {7, 0, '2'}}));
    }
    static LevelMapDrawing fourOnes() {
        return boardOf(quietBoard({{0, 0, '1'}, {1, 0, '1'}, {2, 0, '1'}, {3, 0, '1'}}));
    }

    // The parameters of the last event of that name; none when it was not sent.
    Parameters eventParameters(const std::string& name) const {
        Parameters found;
        for (const engine::AnalyticsRecord& event : analytics.recordedEvents()) {
            if (event.kind == engine::AnalyticsRecord::Kind::Event && event.name == name) {
                found = event.parameters;
                found["<sent>"] = "yes";
            }
        }
        return found;
    }

    int sent(const std::string& name) const {
        int count = 0;
        for (const std::string& event : eventNames()) {
            count += event == name ? 1 : 0;
        }
        return count;
    }

    // Steps frames until a dialog of that kind opens over the level; null after `seconds`.
    template <typename Dialog>
    Dialog* waitForDialog(double seconds = kBannerSeconds + 1) {
        for (double waited = 0; waited < seconds; waited += 0.1) {
            if (Dialog* dialog = dialogOver<Dialog>(level_())) {
                return dialog;
            }
            driver.stepSeconds(0.1);
        }
        return dialogOver<Dialog>(level_());
    }
};
