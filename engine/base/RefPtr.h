#pragma once

#include <utility>

namespace engine {

// Holds one counted reference to an engine object for as long as it lives: the owning
// counterpart of the plain pointers game code keeps to nodes it does not own.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : object(object) {  // NOLINT: implicit on purpose, like a pointer
        if (object) {
            object->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object) {}
    RefPtr(RefPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object, other.object);
        return *this;
    }

    void reset() {
        if (object) {
            std::exchange(object, nullptr)->release();
        }
    }

    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    bool operator==(const RefPtr& other) const { return object == other.object; }
    bool operator!=(const RefPtr& other) const { return object != other.object; }

private:
    T* object = nullptr;
};

}  // namespace engine
