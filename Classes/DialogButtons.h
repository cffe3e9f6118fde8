#pragma once

namespace engine {
class ControlButton;
class Node;
class Ref;
}  // namespace engine

// What the buttons of every screen and dialog share: the click of a press and the titles
// that scene files give as localization keys. Main thread only.
class DialogButtons {
public:
    static constexpr const char* kClickSound = "sounds/button_click.wav";
    static constexpr const char* kTitleFont = "passmode_font/font_button.fnt";

    // The start of every button handler: the sender's tag (-1 for a sender that is not a
    // node), after the click sound when sound effects are on.
    static int pressedTag(engine::Ref* sender);
    // The click alone, once, when sound effects are on.
    static void playClickSound();

    // The button takes as its normal-state title the localized text of the key it holds there
    // (a key without text stays as it is). A null button is left alone.
    static void localizeTitle(engine::ControlButton* button);
    // The same for every button among the children of `container` (null: nothing).
    static void localizeTitles(engine::Node* container);
    // The same, after giving the titles the styled look first: white with the button font in
    // the normal and the highlighted state.
    static void styleAndLocalizeTitles(engine::Node* container);
};
