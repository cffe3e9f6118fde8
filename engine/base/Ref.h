#pragma once

namespace engine {

// Intrusive reference count shared by every engine object.
// An object starts with one reference, owned by whoever created it. `autorelease()` hands that
// reference to the current frame's pool, which releases it after the frame; `retain()` takes a
// further reference that the taker must give back with exactly one `release()`.
// The count is a plain integer, not an atomic: engine objects are made, retained, released and
// autoreleased only on the engine's thread (EngineThread.h), which debug builds check. Other
// threads pass plain values and post their work to the MainThreadQueue.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Gives the creator's reference to the autorelease pool; answers `this` for chaining.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned referenceCount = 1;
};

// Builds an object with `new`, runs its `init(args...)` and hands it to the autorelease pool.
// Answers null (and deletes the object) when `init` answers false, so a `create()` is one line.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
