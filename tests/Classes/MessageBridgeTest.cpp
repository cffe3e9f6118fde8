/*
 * Checks the traffic between the C++ game and its Java side in both directions. Outgoing calls go
 * through MessageBridge::sendMessage into a RecordingJavaBridge, whose stored text is compared
 * with the expected JSON character by character. Incoming JSON goes into receiveMessage, which
 * must only queue work: the registered callback runs once the Director steps frames. The incoming
 * tests therefore keep one order: scene, callback, message, frames.
 */
#include "MessageBridge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "AdHelper.h"
#include "RecordingJavaBridge.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

struct EncodingCase {
    const char* name;
    std::string message;
    // Kept apart from params so that a call without the argument and a call with an empty map can
    // both be tested; the two must give the same kind of JSON.
    bool hasParams;
    MessageBridge::Params params;
    std::string expected;  // "" when nothing is sent
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EncodingCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(MessageEncoding, IsCompactAsciiJsonWithParamsOnlyWhenGiven) {
    const EncodingCase& c = GetParam();
    // The constructor installs this bridge as the Java side, so it has to exist before sendMessage
    // runs.
    RecordingJavaBridge bridge;
    if (c.hasParams) {
        MessageBridge::sendMessage(c.message, c.params);
    } else {
        MessageBridge::sendMessage(c.message);
    }
    if (c.expected.empty()) {
        EXPECT_TRUE(bridge.messages.empty());
    } else {
        EXPECT_EQ(bridge.messages, std::vector<std::string>{c.expected});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageEncoding,
    ::testing::Values(
        EncodingCase{"NoParameters",
                     "canncelAllAlarm",
                     false,
                     {},
                     R"({"calling_method_name":"canncelAllAlarm"})"},
        EncodingCase{
            "OneParameter",
            "startAlarm",
            true,
            {{"delaySeconds", "4500"}},
            R"({"calling_method_name":"startAlarm","calling_method_params":{"delaySeconds":"4500"}})"},
        EncodingCase{
            "KeyNamedFalse",
            "startAd",
            true,
            {{"false", "show"}},
            R"({"calling_method_name":"startAd","calling_method_params":{"false":"show"}})"},
        EncodingCase{"EmptyDictionaryIsNoParameters",
                     "startRate",
                     true,
                     {},
                     R"({"calling_method_name":"startRate"})"},
        EncodingCase{
            "NonAsciiIsEscaped",
            "startShare",
            true,
            {{"content", "我在玩🍬"}, {"imagePath", ""}, {"to_be_called", "onShared"}},
            R"({"calling_method_name":"startShare","calling_method_params":{"content":"\u6211\u5728\u73A9\uD83C\uDF6C","imagePath":"","to_be_called":"onShared"}})"},
        EncodingCase{
            "QuotesAndControlsAreEscaped",
            "startShare",
            true,
            {{"content", "say \"hi\"\\\n"}},
            R"({"calling_method_name":"startShare","calling_method_params":{"content":"say \"hi\"\\\n"}})"},
        EncodingCase{"EmptyNameSendsNothing", "", true, {{"a", "b"}}, ""},
        EncodingCase{"BrokenUtf8SendsNothing", "startShare", true, {{"content", "\xff\xfe"}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBridgeSending, WithoutAJavaSideNothingHappens) {
    JavaBridge::install(nullptr);
    MessageBridge::sendMessage("startFeedback");
    EXPECT_FALSE(AdHelper::isInterstitialReady());
}

TEST(MessageBridgeSending, AdvertisementQueryAsksTheJavaSide) {
    RecordingJavaBridge bridge;
    EXPECT_FALSE(AdHelper::isInterstitialReady());
    bridge.adReady = true;
    EXPECT_TRUE(AdHelper::isInterstitialReady());
}

// Incoming messages run their callback as an action of its target, on a later frame.
class MessageBridgeIncoming : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance().reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        target = engine::Node::create();
        scene->addChild(target);
    }
    // The callback captures this fixture, so it must be unregistered before the fixture dies;
    // otherwise a later message could write into a dead object.
    void TearDown() override {
        MessageBridge::unregisterCallback("onShared");
        engine::Director::getInstance().reset();
        engine::AutoreleasePool::getInstance().drain();
    }

    void listen() {
        MessageBridge::registerCallback("onShared", target,
                                        [this](engine::Node* node, const engine::Value& params) {
                                            calls.push_back(node);
                                            received = params;
                                        });
    }

    engine::Scene* scene = nullptr;
    engine::Node* target = nullptr;
    std::vector<engine::Node*> calls;
    engine::Value received;
};

TEST_F(MessageBridgeIncoming, ParametersArriveAsTextOnTheNextFrame) {
    listen();
    MessageBridge::receiveMessage(
        R"({"calling_method_name":"onShared","calling_method_params":{"code":200,"ratio":1.5,)"
        R"("ok":true,"no":false,"none":null,"list":[1,"two",{"x":"\u4e09"}],"name":"wx"}})");
    EXPECT_TRUE(calls.empty()) << "nothing runs before the main thread's next frame";
    engine::Director::getInstance().stepFrames(2);
    ASSERT_EQ(calls, std::vector<engine::Node*>{target});
    const engine::ValueMap& params = received.asValueMap();
    EXPECT_EQ(params.at("code").asString(), "200");
    EXPECT_EQ(params.at("ratio").asString(), "1.5");
    // Booleans arrive as "1" and "0" and null as an empty text, so asString alone does not tell
    // null from an empty string.
    EXPECT_EQ(params.at("ok").asString(), "1");
    EXPECT_EQ(params.at("no").asString(), "0");
    EXPECT_EQ(params.at("none").asString(), "");
    EXPECT_EQ(params.at("name").asString(), "wx");
    const engine::ValueVector& list = params.at("list").asValueVector();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].asString(), "1");
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_EQ(list[2].asValueMap().at("x").asString(), "三");
}

TEST_F(MessageBridgeIncoming, UnknownNameOrNoNameChangesNothing) {
    listen();
    // Three ways to name no callback: a name nobody registered, an object without a name, and a
    // document that is not an object.
    MessageBridge::receiveMessage(R"({"calling_method_name":"onRated"})");
    MessageBridge::receiveMessage(R"({"calling_method_params":{}})");
    MessageBridge::receiveMessage(R"([1,2])");
    engine::Director::getInstance().stepFrames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageBridgeIncoming, InvalidJsonIsReportedWithItsLine) {
    listen();
    testsupport::LogCapture capture;
    MessageBridge::receiveMessage("{\n\"calling_method_name\": onShared}");
    std::string output = capture.takeErrors();
    // With position 0, rfind can match only at the start, so this tests the prefix and leaves the
    // rest of the wording open.
    EXPECT_EQ(output.rfind("error: on line 2: ", 0), 0u) << output;
    EXPECT_EQ(output.back(), '\n');
    engine::Director::getInstance().stepFrames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageBridgeIncoming, RemovedTargetNeverHearsTheMessage) {
    listen();
    MessageBridge::receiveMessage(R"({"calling_method_name":"onShared"})");
    // The removal falls between receiving and the next frame: the message has already been handed
    // over, yet it must be dropped with its target.
    target->removeFromParent();
    engine::Director::getInstance().stepFrames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessageBridgeIncoming, MessagesFromAnotherThreadArriveOnTheMainThread) {
    listen();
    std::thread sender(
        [] { MessageBridge::receiveMessage(R"({"calling_method_name":"onShared"})"); });
    // Joining first makes sure the message has been handed over before frames are stepped, so the
    // result does not depend on thread timing.
    sender.join();
    engine::Director::getInstance().stepFrames(2);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(received.asValueMap().empty());
}

}  // namespace
