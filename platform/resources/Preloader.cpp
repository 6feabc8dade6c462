#include "platform/resources/Preloader.h"

#include <algorithm>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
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

// Workers run at idle priority: on a core it shares with the game's thread, a worker gives the
// core back the moment the game's thread wakes (a normal thread always preempts an idle one),
// so work ahead never lengthens a frame. While the game's thread waits for a job under way, the
// worker running it is raised to the game's own priority for the wait, so that other programs
// on the machine do not keep it (and the game) waiting.
#if defined(__linux__)
long currentThreadId() { return static_cast<long>(syscall(SYS_gettid)); }

// The game's priority, taken before any worker lowers its own.
int normalNice() {
    static const int nice = getpriority(PRIO_PROCESS, 0);
    return nice;
}

void lowerToIdle(long thread) {
    sched_param none{};
    if (sched_setscheduler(static_cast<pid_t>(thread), SCHED_IDLE, &none) != 0) {
        setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);  // the lowest a nice value goes
    }
}

bool raiseToNormal(long thread) {
    // Refused where the system lets no program raise a thread's priority (RLIMIT_NICE below
    // what the game runs at, no CAP_SYS_NICE): the worker then keeps the core the game's
    // thread leaves while it waits, and any core nobody else uses.
    sched_param none{};
    if (sched_setscheduler(static_cast<pid_t>(thread), SCHED_OTHER, &none) != 0) return false;
    setpriority(PRIO_PROCESS, static_cast<id_t>(thread), normalNice());
    return true;
}
#else
long currentThreadId() { return 0; }
int normalNice() { return 0; }
void lowerToIdle(long) {}
bool raiseToNormal(long) { return false; }
#endif
thread_local long t_workerThread = 0;  // this thread's id on a worker, 0 elsewhere
thread_local bool t_onWorker = false;

int64_t cpuNanos(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
}  // namespace

void Preloader::watchProcessorTime(std::thread& worker) {
#if defined(__linux__)
    clockid_t clock{};
    if (pthread_getcpuclockid(worker.native_handle(), &clock) == 0) workerClocks_.push_back(clock);
#else
    (void)worker;
#endif
}

int64_t Preloader::workersCpuNanos() const {
    int64_t sum = 0;
    for (clockid_t clock : workerClocks_) sum += cpuNanos(clock);
    return sum;
}

Preloader::Preloader() {
    if (!kThreads) return;
    normalNice();
    try {
        for (unsigned i = 0; i < workerCount(); ++i) {
            workers_.emplace_back([this] { workLoop(); });
            watchProcessorTime(workers_.back());
        }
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
    waitUnderWay(lock, *job);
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
    waitUnderWay(lock, *job);
}

void Preloader::waitUnderWay(std::unique_lock<std::mutex>& lock, Job& job) {
    if (job.state_ == Job::State::Running && job.runner_ != 0 && !job.boosted_) job.boosted_ = raiseToNormal(job.runner_);
    finished_.wait(lock, [&job] { return job.state_ == Job::State::Done; });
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

bool Preloader::lendTime(std::chrono::microseconds slice) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (workerClocks_.empty() || !workPending()) {
        lastLend_ = {};  // the next work starts a fresh look
        return false;
    }
    // Starved: since the last look the workers together had less than half the processor time
    // the caller had (on the caller's core an idle worker gets a sliver at most; on a core of
    // its own a worker with work runs as long as the caller does).
    const ProcessorTimes now{workersCpuNanos(), cpuNanos(CLOCK_THREAD_CPUTIME_ID)};
    const bool starved = lastLend_.caller >= 0 && 2 * (now.workers - lastLend_.workers) < now.caller - lastLend_.caller;
    if (starved) {
        finished_.wait_for(lock, slice, [this] { return !workPending(); });
        lastLend_ = {workersCpuNanos(), cpuNanos(CLOCK_THREAD_CPUTIME_ID)};
    } else {
        lastLend_ = now;
    }
    return starved;
}

void Preloader::runOldest(std::unique_lock<std::mutex>& lock) {
    JobPtr job = queue_.front();
    claim(*job);
    job->runner_ = t_workerThread;
    const bool onWorker = t_onWorker;
    if (onWorker) ++busyWorkers_;
    // The work goes once it has run: what it holds must not wait for the job's holders.
    std::function<void()> work = std::move(job->work_);
    lock.unlock();
    work();
    work = nullptr;
    lock.lock();
    if (onWorker) --busyWorkers_;
    job->state_ = Job::State::Done;
    if (job->boosted_) lowerToIdle(job->runner_);  // here, on the worker: back to idle for the next job
    finished_.notify_all();
}

void Preloader::workLoop() {
    t_workerThread = currentThreadId();
    t_onWorker = true;
    lowerToIdle(t_workerThread);
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (!held_ && !queue_.empty()); });
        if (stopping_) return;
        runOldest(lock);
    }
}

}  // namespace platform
