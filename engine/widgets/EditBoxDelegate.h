#pragma once

#include <string>

namespace engine {

class EditBox;

// Told about an edit box's editing, on the main thread. Not owned by the box: whoever sets it
// must clear it (or remove the box) before it dies. Every operation does nothing unless
// overridden.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The return key; editing has ended just before.
    virtual void editBoxReturn(EditBox*) {}
};

}  // namespace engine
