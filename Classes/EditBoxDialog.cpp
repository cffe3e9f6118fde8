/*
 * Runs the coupon dialog, which shows the player's own code and redeems codes typed into an edit
 * box. Once the scene file is loaded, the edit box is built, the code label is found and the
 * player's code is taken from the store or requested from the service. A press on redeem checks
 * the typed text locally before a request goes out. Both kinds of reply arrive in
 * onHttpRequestCompleted, which uses the request's tag to pass the body to onCodeReply or
 * onRedeemReply.
 */
#include "EditBoxDialog.h"

#include "DialogButtons.h"
#include "GameData.h"
#include "LocalizedString.h"
#include "OnlineService.h"
#include "SceneFile.h"
#include "SceneMember.h"
#include "SceneSelector.h"
#include "TextFormat.h"
#include "Toast.h"
#include "engine/labels/Label.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/PercentEncode.h"
#include "engine/store/UserDefault.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/Scale9Sprite.h"
#include "service/ReplyFormat.h"

namespace {

constexpr float kToastSeconds = 1;
// Request tags, read back from the reply to tell a newly made code from the result of redeeming
// one.
constexpr const char* kTagCreate = "create_coupon";
constexpr const char* kTagUse = "use_coupon";
constexpr float kFontSize = 12;
constexpr float kPlaceholderFontSize = 10;
constexpr engine::Color3B kPlaceholderColor{128, 128, 128};

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

// Folds ASCII letters only, so "abC1" equals "ABc1". The size check comes first because the loop
// indexes both strings by the length of `a`.
bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (reward::upperAscii(a[i]) != reward::upperAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

EditBoxDialog* EditBoxDialog::getLayer() {
    return SceneFile::loadLayer<EditBoxDialog, EditBoxDialogLoader>("EditBoxDialog.ccbi",
                                                                    "EditBoxDialog");
}

EditBoxDialog* EditBoxDialog::create() {
    return createGameLayer<EditBoxDialog>();
}

std::function<void(engine::Ref*, engine::ControlEvent)> EditBoxDialog::onResolveControlSelector(
    engine::Ref* target, const std::string& name) {
    return resolveSceneSelector(this, target, name,
                                sceneSelector("onButtonClicked", &EditBoxDialog::onButtonClicked));
}

bool EditBoxDialog::onAssignMember(engine::Ref* target, const std::string& memberName,
                                   engine::Node* node) {
    return target == this &&
           bindSceneMembers(node, memberName, sceneMember("rootSprite", rootSprite));
}

void EditBoxDialog::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    DialogButtons::styleAndLocalizeTitles(rootSprite.get());
    createEditBox();
    // The label has to be found before getCoupon runs, since a stored code is written to it at
    // once.
    if (rootSprite) {
        codeLabel = dynamic_cast<engine::Label*>(rootSprite->getChildByTag(kTagCodeLabel));
    }
    if (codeLabel) {
        codeLabel->setString("");
    }
    // Stands in the label until a code or a failure text replaces it; with a stored code that
    // happens in the very next call.
    updateLabel(LocalizedString("code_get_loading", nullptr));
    getCoupon();
}

void EditBoxDialog::createEditBox() {
    // The scene file marks the spot with a placeholder node whose size, anchor and position the
    // edit box takes over. Finding it also proves that rootSprite is set, so the addChild at the
    // end needs no check.
    engine::Node* place = rootSprite ? rootSprite->getChildByTag(kTagEditBoxPlace) : nullptr;
    if (place == nullptr) {
        return;
    }
    auto* background = engine::Scale9Sprite::createWithSpriteFrameName("images/white.png");
    editBox = engine::EditBox::create(place->getContentSize(), background);
    if (!editBox) {
        return;
    }
    editBox->setAnchorPoint(place->getAnchorPoint());
    editBox->setPosition(place->getPosition());
    editBox->setFontSize(kFontSize);
    editBox->setFontColor(engine::Color3B::black());
    editBox->setPlaceHolder(LocalizedString("code_input_hint", nullptr));
    editBox->setPlaceholderFontSize(kPlaceholderFontSize);
    editBox->setPlaceholderFontColor(kPlaceholderColor);
    // The box limits text that is too long; text that is too short is caught when redeem is
    // pressed.
    editBox->setMaxLength(static_cast<int>(reward::kCodeLength));
    editBox->setDelegate(this);
    rootSprite->addChild(editBox.get());
}

void EditBoxDialog::onButtonClicked(engine::Ref* sender, engine::ControlEvent) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    switch (node != nullptr ? node->getTag() : -1) {
        case kTagClose:
            removeFromParent();
            break;
        case kTagRedeem: {
            std::string text = editBox ? editBox->getText() : "";
            if (text.size() == reward::kCodeLength) {
                useCoupon(text.c_str());
            } else {
                showToast(LocalizedString("code_length_invalid", nullptr), kToastSeconds);
            }
            break;
        }
        default:
            break;
    }
}

void EditBoxDialog::getCoupon() {
    // Once a code has been stored, later openings show it from here and send no request.
    std::string code = store().getStringForKey(kCodeKey, "");
    if (!code.empty()) {
        updateLabel(code.c_str());
        return;
    }
    OnlineService::get(std::string("coupon.php?action=create&app=") + engine::percentEncode(kAppId),
                       kTagCreate, this);
}

void EditBoxDialog::useCoupon(const char* code) {
    // The player's own code is tested before the shape check and the request, so it gets its own
    // message and never reaches the service from here. Case is ignored, so retyping it in other
    // letters does not get past.
    if (equalsIgnoringCase(code, store().getStringForKey(kCodeKey, ""))) {
        showToast(LocalizedString("code_not_use_self", nullptr), kToastSeconds);
        return;
    }
    // No code is ever made of other characters, so asking the service would only earn a 400.
    if (!reward::isCodeShape(code)) {
        showToast(LocalizedString("code_invalid", nullptr), kToastSeconds);
        return;
    }
    // Disabled before the request leaves, so the same code cannot be sent twice while a reply is
    // pending.
    setRedeemEnabled(false);
    OnlineService::get(std::string("coupon.php?action=use_coupon&code=") +
                           engine::percentEncode(code) + "&app=" + engine::percentEncode(kAppId),
                       kTagUse, this);
}

void EditBoxDialog::updateLabel(const char* text) {
    if (codeLabel) {
        codeLabel->setString(std::string(LocalizedString("code_promote", nullptr)) + text);
    }
}

void EditBoxDialog::onHttpRequestCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    // The null test must come first, as the tag is read through the response.
    bool redeeming = response != nullptr && response->getRequest()->getTag() == kTagUse;
    // Done before the success check, so a failed redeem request also gives the button back and the
    // player can try again.
    if (redeeming) {
        setRedeemEnabled(true);
    }
    if (response == nullptr || !response->isSucceeded()) {
        showToast(LocalizedString("code_network_err", nullptr), kToastSeconds);
        return;
    }
    if (redeeming) {
        onRedeemReply(response->getResponseDataString());
    } else if (response->getRequest()->getTag() == kTagCreate) {
        onCodeReply(response->getResponseDataString());
    }
}

void EditBoxDialog::onCodeReply(const std::string& body) {
    // Only a code is kept: an error page stored here would be shown as the code forever.
    if (!reward::isCodeShape(body)) {
        updateLabel(LocalizedString("code_get_fail", nullptr));
        return;
    }
    // Stored only after the shape check above, because getCoupon trusts any stored text and would
    // not ask again.
    store().setStringForKey(kCodeKey, body);
    updateLabel(body.c_str());
}

void EditBoxDialog::onRedeemReply(const std::string& body) {
    // The body is a bare decimal number of coins. No number, a negative one or one above the limit
    // is reported as a network error, 0 means the code was not accepted, and anything from 1 up to
    // the limit is paid.
    auto coins = reward::parsePlainDecimal(body);
    // Anything but a payment the service can make is a fault, never a success of 0 coins.
    if (!coins || *coins < 0 || *coins > reward::kMaxPayment) {
        showToast(LocalizedString("code_network_err", nullptr), kToastSeconds);
        return;
    }
    if (*coins == 0) {
        showToast(LocalizedString("code_invalid", nullptr), kToastSeconds);
        return;
    }
    // Narrowed to int only after the range check has bounded the value.
    int amount = static_cast<int>(*coins);
    GameData::getInstance()->addPropCount(amount);
    showToast(formatted(LocalizedString("code_success", nullptr), amount), kToastSeconds);
    // Leaving comes last, after the coins are added and the toast is requested, because removal
    // may drop the reference that keeps this dialog alive. The other outcomes return earlier and
    // leave the dialog open for another try.
    removeFromParent();
}

void EditBoxDialog::setRedeemEnabled(bool enabled) {
    if (!rootSprite) {
        return;
    }
    // The button is looked up by tag on each call; if it is absent or not a control button,
    // nothing happens.
    if (auto* button =
            dynamic_cast<engine::ControlButton*>(rootSprite->getChildByTag(kTagRedeem))) {
        button->setEnabled(enabled);
    }
}

void EditBoxDialog::showToast(const std::string& text, float seconds) {
    Toast::show(this, text, seconds, engine::Color3B::black());
}

void EditBoxDialog::onToastDismiss(engine::Node* node) {
    Toast::dismiss(node);
}
