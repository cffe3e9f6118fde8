/*
 * Passes typed text, deletions and the return key from the one back end to whichever client is
 * attached, through a single shared state. Attaching and detaching update that state before
 * calling out, so a callback finds the old client already gone.
 */
#include "engine/widgets/TextInput.h"

namespace engine {

namespace {

struct State {
    TextInput::Backend backend;
    TextInputClient* client = nullptr;
};

State& state() {
    static State instance;
    return instance;
}

}  // namespace

void TextInput::setBackend(Backend backend) {
    state().backend = std::move(backend);
}

void TextInput::attach(TextInputClient* client, const Rect& worldRect) {
    State& s = state();
    if (s.client == client) {
        return;
    }
    if (TextInputClient* previous = s.client) {
        // Cleared before the call, so a client that answers `inputDetached` with `detach` matches
        // nothing and cannot stop the back end halfway through the handover.
        s.client = nullptr;
        previous->inputDetached();
    }
    s.client = client;
    if (client && s.backend.start) {
        s.backend.start(worldRect);
    }
}

void TextInput::detach(TextInputClient* client) {
    State& s = state();
    if (!client || s.client != client) {
        return;
    }
    s.client = nullptr;
    if (s.backend.stop) {
        s.backend.stop();
    }
}

TextInputClient* TextInput::getClient() {
    return state().client;
}

void TextInput::insertText(const std::string& utf8) {
    if (TextInputClient* client = state().client) {
        client->insertText(utf8);
    }
}

void TextInput::deleteBackward() {
    if (TextInputClient* client = state().client) {
        client->deleteBackward();
    }
}

void TextInput::submit() {
    if (TextInputClient* client = state().client) {
        client->submit();
    }
}

void TextInput::close() {
    if (TextInputClient* client = state().client) {
        // `detach` empties the state without telling the client, so the local pointer is what
        // carries the notice.
        detach(client);
        client->inputDetached();
    }
}

}  // namespace engine
