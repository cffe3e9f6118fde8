#pragma once

#include <functional>
#include <string>

#include "BaseLayer.h"
#include "GameLayerLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/widgets/Control.h"

namespace engine {
class Label;
}

// The pause (and settings) dialog: switches for sound effects and music, resume, and an exit
// whose meaning depends on the screen it was opened on, its parent: over the classic scene it
// saves the run and leaves for the main menu, over the main menu it ends the app. Made from
// "PauseLayer.ccbi"; modal. Main thread only.
class PauseLayer : public BaseLayer {
public:
    // Tags of the children of "layerButtons".
    enum ButtonTag {
        kTagExit = 1,
        kTagSound = 2,
        kTagMusic = 3,
        kTagResume = 7,
        kTagSoundOff = 12,
        kTagMusicOff = 13,
        kTagExitCaption = 101,
    };

    // A new dialog, not yet added anywhere; null when its scene file fails to load.
    static PauseLayer* getLayer();
    // For the loader: the bare object, before its file is read.
    static PauseLayer* create();

    void onEnter() override;

    std::function<void(engine::Ref*, engine::ControlEvent)> onResolveControlSelector(
        engine::Ref* target, const std::string& name) override;
    bool onAssignMember(engine::Ref* target, const std::string& memberName,
                        engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onButtonClicked(engine::Ref* sender, engine::ControlEvent event);
    // Shows the "off" picture of each switch exactly while its setting is off.
    void updateToggleButtons();

private:
    bool isOverClassicScene() const;
    // Over a screen where a game is played (the classic or the level scene): its music is bg2.
    bool isOverPlay() const;
    void exitScreen();

    engine::RefPtr<engine::Node> layerButtons;
    engine::RefPtr<engine::Label> lbSound;
    engine::RefPtr<engine::Label> lbMusic;
};

class PauseLayerLoader : public GameLayerLoader<PauseLayer> {};
