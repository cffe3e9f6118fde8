#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EditBoxDelegate.h"

namespace engine {
class ControlButton;
class EditBox;
class HttpClient;
class HttpResponse;
class Label;
}  // namespace engine

// Invitation codes: shows this installation's own code (fetched from the web service once and
// kept in "mycode"), and redeems a friend's code typed into the edit box for the coins the
// service grants. Made from "EditBoxDialog.ccbi"; modal, no click sound, black toasts. A request
// keeps the dialog alive until its reply. Main thread only.
class EditBoxDialog : public BaseLayer, public engine::EditBoxDelegate {
public:
    enum ButtonTag { kTagClose = 0, kTagRedeem = 1 };
    // Children of "rootSprite": the edit box's placeholder and the code label.
    enum ChildTag { kTagEditBoxPlace = 2, kTagCodeLabel = 3 };
    static constexpr const char* kCodeKey = "mycode";
    static constexpr const char* kAppId = "org.quillfen.jellyrun";

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static EditBoxDialog* getLayer();
    // For the loader: the bare object, before its file is read.
    static EditBoxDialog* create();

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Shows the stored own code, or asks the service for one.
    void getCoupon();
    void useCoupon(const char* code);
    // The code label: the text of "code_promote" followed by `text`.
    void updateLabel(const char* text);
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    void showToast(const std::string& text, float seconds);
    void onToastDismiss(engine::Node* node);

    engine::EditBox* getEditBox() const { return editBox.get(); }

private:
    void createEditBox();
    void onCodeReply(const std::string& body);
    void onRedeemReply(const std::string& body);
    void setRedeemEnabled(bool enabled);

    engine::RefPtr<engine::Layer> rootSprite;
    engine::RefPtr<engine::EditBox> editBox;
    engine::RefPtr<engine::Label> codeLabel;
};

class EditBoxDialogLoader : public GameLayerLoader<EditBoxDialog> {};
