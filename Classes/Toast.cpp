/*
 * Builds a toast from a picture and a label, adds it to the parent and runs one action sequence on
 * it. Both public ways in meet in present and differ in the callback that ends the sequence.
 * Nothing else takes the toast down, so that callback has to remove it, as dismiss does.
 */
#include "Toast.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Sequence.h"
#include "engine/labels/Label.h"
#include "engine/sprites/Sprite.h"

namespace {

const char* const kBackgroundFrame = "images/bg_toast.png";
const char* const kFontName = "Helvetica";
constexpr float kFontSize = 14;
const engine::Vec2 kPosition(160, 100);

}  // namespace

void Toast::showIn(engine::Node* parent, const std::string& text, float seconds) {
    present(parent, text, seconds, engine::Color3B::white(), &Toast::dismiss);
}

void Toast::dismiss(engine::Node* toast) {
    toast->removeFromParent();
}

void Toast::present(engine::Node* parent, const std::string& text, float seconds,
                    const engine::Color3B& textColor,
                    std::function<void(engine::Node*)> onFinished) {
    engine::Node* toast = engine::Node::create();
    toast->setPosition(kPosition);
    // A missing picture is logged by the sprite; the text still goes up, readable on its own.
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(kBackgroundFrame)) {
        // Added before the label, so the text is drawn over the picture.
        toast->addChild(background);
    }
    engine::Label* label = engine::Label::createWithSystemFont(
        text, kFontName, kFontSize, engine::Size(), engine::TextHAlignment::Center,
        engine::TextVAlignment::Center);
    label->setColor(textColor);
    toast->addChild(label);
    // The fade-in starts from nothing, so the message appears instead of popping up.
    toast->setOpacity(0);
    parent->addChild(toast, kZOrder);
    // With `seconds` at 2 the toast lasts 0.25 + 2 + 0.25 = 2.5 s. The sequence holds the
    // callback, and with it the owner that show captured, until the end.
    toast->runAction(engine::Sequence::create(
        engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(seconds),
        engine::FadeOut::create(kFadeSeconds), engine::CallFuncN::create(std::move(onFinished))));
}
