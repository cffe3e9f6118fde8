#pragma once

#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/dialogs/DialogTest.h"
#include "GameData.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/LaunchSettings.h"
#include "engine/store/UserDefault.h"
#include "support/ServiceProcess.h"

// The online dialogs against a real jellyrun-service on 127.0.0.1 (SQLite in a temporary
// folder), or against a loopback server of the test's own for the replies the real one never
// gives. The game is pointed at whichever through its launch setting, as `jellyrun --service`
// does.
class OnlineDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // Requests an earlier test of this process left unanswered would never end here.
        engine::HttpClient::getInstance().shutdown();
        std::string pattern = (std::filesystem::temp_directory_path() / "jellyrun-online-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        serviceFolder = pattern;
    }

    void TearDown() override {
        driver.finish();
        engine::HttpClient::getInstance().shutdown();
        engine::HttpClient::getInstance().setTotalTimeout(engine::HttpClient::kDefaultTotalTimeout);
        engine::LaunchSettings::getInstance().setServiceBaseUrl("");
        service.reset();
        std::filesystem::remove_all(serviceFolder);
        DialogTest::TearDown();
    }

    // Starts the real service with `options` and points the game at it.
    void startService(const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments = {"--data", serviceFolder};
        arguments.insert(arguments.end(), options.begin(), options.end());
        service = std::make_unique<testsupport::ServiceProcess>(arguments);
        ASSERT_TRUE(service->isListening());
        useService(service->baseUrl());
    }

    static void useService(const std::string& baseUrl) {
        engine::LaunchSettings::getInstance().setServiceBaseUrl(baseUrl);
    }

    // What the service answers a request made beside the game, as a friend's phone would.
    std::string askService(const std::string& pathAndQuery) {
        httplib::Client client("127.0.0.1", service->getPort());
        auto reply = client.Get(pathAndQuery.c_str());
        return reply && reply->status == 200 ? reply->body : "(no answer)";
    }

    // Steps frames until every request the game sent has had its reply handled.
    bool waitForReplies() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (engine::HttpClient::getInstance().getPendingCount() > 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver.stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        driver.stepFrames(1);
        return true;
    }

    // A dialog of `Dialog`'s kind over a plain screen (`scene`), on stage for one frame.
    template <typename Dialog>
    Dialog* openOverPlainScene() {
        scene = runPlainScene();
        Dialog* dialog = Dialog::getLayer();
        EXPECT_NE(dialog, nullptr);
        scene->addChild(dialog, 50);
        driver.stepFrames(1);
        return dialog;
    }

    static int coins() { return GameData::getInstance()->getPropCount(); }
    static engine::UserDefault& store() { return engine::UserDefault::getInstance(); }

    engine::Scene* scene = nullptr;
    std::unique_ptr<testsupport::ServiceProcess> service;
    std::string serviceFolder;
};
