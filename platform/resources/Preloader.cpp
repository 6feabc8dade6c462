#include "platform/resources/Preloader.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#if defined(__linux__) && !defined(__ANDROID__)
#include <csignal>
#include <cerrno>
#include <ctime>
#include <mutex>
#define LANTAG_WORKERS_STEP_ASIDE 1
#endif

namespace platform {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

#if !defined(__EMSCRIPTEN__)
// The cores this process may run on (a process held to one core gets one worker, which
// leaves the game's thread its share of it).
unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return static_cast<unsigned>(CPU_COUNT(&allowed));
#endif
    return std::thread::hardware_concurrency();
}
#endif

// A scene's pictures decode side by side on a few cores, leaving one to the game.
unsigned workerCount() {
#if defined(__EMSCRIPTEN__)
    return 1;
#else
    const unsigned cores = usableCores();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
#endif
}

#if defined(LANTAG_WORKERS_STEP_ASIDE)
// On a core it shares with the game's thread, a worker would keep the core for a whole
// scheduler tick (4 ms on many kernels: a frame's whole budget) each time it gets it. So while
// a job runs, a timer looks in on the worker every quarter of a millisecond, and once the worker has
// had a quarter of a millisecond of the processor since it last stepped aside, it lets whoever waits
// for the core go first. On a core of its own nobody waits and the yield returns at once.
class StepAside {
public:
    StepAside() {
        static std::once_flag installed;
        std::call_once(installed, [] {
            struct sigaction action {};
            action.sa_sigaction = &StepAside::onTimer;
            action.sa_flags = SA_SIGINFO | SA_RESTART;  // reads and waits carry on where they were
            sigemptyset(&action.sa_mask);
            sigaction(signalNumber(), &action, nullptr);
        });
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = signalNumber();
        event.sigev_value.sival_ptr = this;
        event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
        made_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
    }
    ~StepAside() {
        if (made_) timer_delete(timer_);
    }
    StepAside(const StepAside&) = delete;
    StepAside& operator=(const StepAside&) = delete;

    /// From now until `stop`, the worker steps aside every quarter of a millisecond it runs.
    void start() {
        if (!made_) return;
        lastStep_ = ownProcessorTime();
        itimerspec every{{0, kLookNs}, {0, kLookNs}};
        timer_settime(timer_, 0, &every, nullptr);
    }
    void stop() {
        if (!made_) return;
        itimerspec never{};
        timer_settime(timer_, 0, &never, nullptr);
    }

private:
    static constexpr long kLookNs = 250'000;

    static int signalNumber() { return SIGRTMIN + 4; }
    static long long ownProcessorTime() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
    }
    // Runs on the worker itself (the timer signals only its thread); clock_gettime and
    // sched_yield are plain system calls, safe in a signal handler.
    static void onTimer(int, siginfo_t* info, void*) {
        const int savedErrno = errno;
        auto* self = static_cast<StepAside*>(info->si_value.sival_ptr);
        if (self && ownProcessorTime() - self->lastStep_ >= kLookNs) {
            sched_yield();
            self->lastStep_ = ownProcessorTime();
        }
        errno = savedErrno;
    }

    timer_t timer_{};
    bool made_ = false;
    volatile long long lastStep_ = 0;
};
#else
class StepAside {
public:
    void start() {}
    void stop() {}
};
#endif
}  // namespace

Preloader::Preloader() {
    if (!kThreads) return;
    try {
        for (unsigned i = 0; i < workerCount(); ++i) workers_.emplace_back([this] { workLoop(); });
    } catch (const std::system_error&) {
        // Fewer threads, or none: every job not taken by a worker runs when it is taken.
    }
}

Preloader::~Preloader() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& worker : workers_) worker.join();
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

void Preloader::hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

void Preloader::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
    }
    wake_.notify_all();
}

bool Preloader::runQueuedJob() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.empty()) return false;
    runOldest(lock);
    return true;
}

void Preloader::runOldest(std::unique_lock<std::mutex>& lock) {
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

void Preloader::workLoop() {
#if defined(__linux__)
    // A little below the game's thread: on a shared core a frame is not pushed aside by work
    // done ahead (the game waiting for a job leaves the core to the worker anyway).
    constexpr int kWorkerNice = 5;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
#endif
    StepAside stepAside;
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        stepAside.start();
        runOldest(lock);
        stepAside.stop();
    }
}

}  // namespace platform
