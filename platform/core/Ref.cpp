#include "platform/core/Ref.h"

#include <stdexcept>

namespace platform {

Ref::~Ref() = default;

void Ref::retain() { ++refs_; }

void Ref::release() {
    if (refs_ == 0) throw std::logic_error("Ref::release: object has no reference left");
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::instance().add(this);
    return this;
}

ReleasePool& ReleasePool::instance() {
    static ReleasePool& pool = *new ReleasePool;  // never destroyed: a frame may still run while the process ends
    return pool;
}

void ReleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void ReleasePool::drain() {
    // Releasing may destroy objects whose destructors hand more objects over: those wait
    // for the next drain.
    std::vector<Ref*> batch;
    batch.swap(objects_);
    for (Ref* object : batch) object->release();
}

}  // namespace platform
