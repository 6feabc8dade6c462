#include "platform/resources/Preloader.h"

#include <algorithm>

namespace platform {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

Preloader::Preloader() {
    if (!kThreads) return;
    try {
        worker_ = std::thread([this] { workLoop(); });
    } catch (const std::system_error&) {
        // No thread: every job runs when it is taken.
    }
}

Preloader::~Preloader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

Preloader::JobPtr Preloader::submit(std::function<void()> work) {
    auto job = std::make_shared<Job>(std::move(work));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

bool Preloader::claim(Job& job) {
    if (job.state_ != Job::State::Queued) return false;
    job.state_ = Job::State::Running;
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&job](const JobPtr& j) { return j.get() == &job; }),
                 queue_.end());
    return true;
}

void Preloader::finish(const JobPtr& job) {
    if (!job) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (claim(*job)) {
        std::function<void()> work = std::move(job->work_);
        lock.unlock();
        work();
        lock.lock();
        job->state_ = Job::State::Done;
        return;
    }
    finished_.wait(lock, [&job] { return job->state_ == Job::State::Done; });
}

void Preloader::discard(const JobPtr& job) {
    if (!job) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (claim(*job)) {
        std::function<void()> work = std::move(job->work_);  // it goes unrun, outside the lock
        job->state_ = Job::State::Done;
        lock.unlock();
        return;
    }
    finished_.wait(lock, [&job] { return job->state_ == Job::State::Done; });
}

void Preloader::workLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        JobPtr job = queue_.front();
        claim(*job);
        // The work goes once it has run: what it holds must not wait for the job's holders.
        std::function<void()> work = std::move(job->work_);
        lock.unlock();
        work();
        work = nullptr;
        lock.lock();
        job->state_ = Job::State::Done;
        finished_.notify_all();
    }
}

}  // namespace platform
