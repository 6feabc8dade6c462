#pragma once
// Reference counting for engine objects (nodes, actions, frames, textures).
// An object starts with one reference held by whoever created it. `autorelease` hands that
// reference to the release pool, which gives it up when the director drains the pool after
// each frame. Holders (a parent, the action manager, a RefPtr) retain what they keep.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    /// Gives up one reference; the object is destroyed when the last one goes.
    void release();
    /// Hands the caller's reference to the release pool; returns this.
    Ref* autorelease();
    unsigned referenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned refs_ = 1;
};

/// The deferred-release pool: objects handed to it lose one reference when it is drained.
class ReleasePool {
public:
    static ReleasePool& instance();
    void add(Ref* object);
    /// Releases everything handed over so far (objects handed over while draining wait for
    /// the next drain).
    void drain();
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// A retaining pointer to a Ref-counted object, for lists a scene keeps alive.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT: implicit by design
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

/// The `create` factory of every engine and game class: constructs T, runs its `init()`,
/// and on success hands it to the release pool; on failure destroys it and returns null.
/// A class whose constructor is not public befriends it, as Node does.
template <class T, class... Args>
T* make(Args&&... args) {
    T* object = new T(std::forward<Args>(args)...);
    if (!object->init()) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace platform
