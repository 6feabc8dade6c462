#pragma once
// Work done ahead of need on a few worker threads (engine internal): decoding pictures and
// reading atlases before a scene asks for them, several side by side, oldest first. Workers
// run at idle priority (they never keep the game's thread from its core), raised to the
// game's own only while the game waits for what one of them is doing. The main thread hands in jobs and later
// takes their results; taking one that has not started yet runs it there and then, taking
// one that is under way waits for it. Jobs never touch the engine's state or its log, so
// what the game sees (and the headless trace) does not depend on the worker's timing.
// Where threads are not available the jobs simply run when they are taken.
//
// A loop that steps frames without ever sleeping (the headless driver) leaves an idle worker
// on its own core no time at all; it lends the workers the core between frames (`lendTime`).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class Preloader {
public:
    class Job;
    using JobPtr = std::shared_ptr<Job>;

    Preloader();
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    /// Queues `work` for the worker.
    JobPtr submit(std::function<void()> work);
    /// Returns once `job` has run: at once when it is done, after running it here when it
    /// has not started, after waiting for the worker when it is under way.
    void finish(const JobPtr& job);
    /// Returns once `job` will never run again: a queued one is dropped unrun, one under way
    /// is waited for.
    void discard(const JobPtr& job);
    /// While held, the workers start no job (one taken by the main thread still runs there):
    /// a host holds them while it makes its first frame, which needs only what it takes.
    void hold();
    void release();
    /// Runs the oldest queued job here and now; false when none was waiting. Where there are no
    /// threads the host calls it between frames, so that work ahead is still done ahead.
    bool runQueuedJob();
    /// For a loop whose thread never sleeps, between its frames: when there is work queued or
    /// under way and no worker has had a processor since the last call (a worker at idle
    /// priority on the caller's own core gets none while the caller runs), waits until the
    /// work is done or `slice` has passed, so that the workers have the core meanwhile. A
    /// worker that did get time (on another core) is not waited for. True when it waited.
    bool lendTime(std::chrono::microseconds slice);

private:
    void workLoop();
    /// Keeps `worker`'s processor-time clock for `lendTime`.
    void watchProcessorTime(std::thread& worker);
    /// Runs the oldest queued job; the lock is held on entry and again on return.
    void runOldest(std::unique_lock<std::mutex>& lock);
    /// Takes the job for the caller to run; false when someone else has it already.
    bool claim(Job& job);
    /// Waits for a job a worker has under way, that worker raised to the game's priority
    /// meanwhile (workers run at idle priority otherwise).
    void waitUnderWay(std::unique_lock<std::mutex>& lock, Job& job);
    /// Work a worker could be doing now: a job under way on one, or one queued and not held.
    bool workPending() const { return busyWorkers_ > 0 || (!held_ && !queue_.empty()); }
    /// The processor time all workers have had so far, in nanoseconds (0 where it cannot be read).
    int64_t workersCpuNanos() const;

    std::mutex mutex_;
    std::condition_variable wake_;      // the worker: a job arrived, or stop
    std::condition_variable finished_;  // the main thread: a job finished
    std::deque<JobPtr> queue_;
    bool stopping_ = false;
    bool held_ = false;
    int busyWorkers_ = 0;  // workers running a job now
    std::vector<std::thread> workers_;
    std::vector<clockid_t> workerClocks_;  // each worker's processor-time clock, where there is one
    struct ProcessorTimes {
        int64_t workers = -1;  // all workers together, nanoseconds (-1: not looked yet)
        int64_t caller = -1;   // the thread calling lendTime
    };
    ProcessorTimes lastLend_;  // at the end of the last lendTime
};

class Preloader::Job {
public:
    explicit Job(std::function<void()> work) : work_(std::move(work)) {}

private:
    friend class Preloader;
    enum class State { Queued, Running, Done };
    std::function<void()> work_;
    State state_ = State::Queued;
    long runner_ = 0;       // the worker thread running it (0: none, or the caller's own)
    bool boosted_ = false;  // its worker was raised while someone waited for it
};

}  // namespace platform
