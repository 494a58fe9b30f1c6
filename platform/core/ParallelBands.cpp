#include "ParallelBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Process.h"

namespace {

// The thread works on a band of the pool's: a call made from there works
// through its bands where it is.
thread_local bool inBand = false;
thread_local bool workersForThisThread = true;

// One call's bands, shared by the caller and the workers under the pool's lock.
struct Job {
    Job(const std::function<void(int, int)>& w, int c, int b, int h)
        : work(&w), count(c), bands(b), helpers(h), errors(b) {}
    const std::function<void(int, int)>* work;
    int count;
    int bands;
    int helpers;  // workers the job can keep busy beside the caller
    int next = 0;      // the first band nobody has taken
    int finished = 0;  // bands done
    std::vector<std::exception_ptr> errors;

    // Band `band` on a thread of the pool's, its caller's or a worker.
    void RunOnPool(int band) {
        inBand = true;
        Run(band);
        inBand = false;
    }

    void Run(int band) {
        try {
            (*work)(static_cast<int>(static_cast<long long>(count) * band / bands),
                    static_cast<int>(static_cast<long long>(count) * (band + 1) / bands));
        } catch (...) {
            errors[static_cast<std::size_t>(band)] = std::current_exception();
        }
    }
};

// Workers started once and kept: every stage of a run splits its rows again,
// and starting a dozen threads each time costs more than some stages' work.
// The pool is never destroyed, so its waiting workers need nothing at exit.
// Callers on several threads share it: each works through its own job's
// bands, and the workers take bands from the oldest job that has some left,
// so a job posted while another has the workers gets them as soon as the
// other's last bands are taken.
class Pool {
public:
    Pool() : owner_(CurrentProcessId()) {}

    // True in the process that made the pool: a forked child has none of its threads.
    bool Owned() const { return owner_ == CurrentProcessId(); }

    // Works through the job's bands here and on the workers, started as the
    // first job that needs them comes: a small job starts only a few. The job
    // is posted first, so that each worker takes bands as soon as it starts.
    void Run(Job& job) {
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_.push_back(&job);
        work_.notify_all();
        if (const int missing = exhausted_ ? 0 : job.helpers - workers_; missing > 0) {
            workers_ += missing;
            lock.unlock();
            StartWorkers(missing);
            lock.lock();
        }
        while (job.next < job.bands) {
            const int band = job.next++;
            lock.unlock();
            job.RunOnPool(band);
            lock.lock();
            ++job.finished;
        }
        done_.wait(lock, [&] { return job.finished == job.bands; });
        jobs_.erase(std::find(jobs_.begin(), jobs_.end(), &job));
    }

    // The pool this one replaced in a forked child, kept reachable: its lock
    // may be held by a thread the child lacks.
    Pool* earlier = nullptr;

private:
    // Starts count workers, each by the one before it, so that the caller
    // turns to its bands at once and the first workers to start take theirs.
    void StartWorkers(int count) {
        try {
            std::thread([this, count] {
                if (count > 1) StartWorkers(count - 1);
                Serve();
            }).detach();
        } catch (const std::system_error&) {
            const std::lock_guard<std::mutex> hold(mutex_);
            workers_ -= count;  // no more threads to be had: fewer helpers take the bands
            exhausted_ = true;
        }
    }

    // The oldest job with a band nobody has taken, or none.
    Job* Open() const {
        for (Job* job : jobs_)
            if (job->next < job->bands) return job;
        return nullptr;
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return Open() != nullptr; });
            Job& job = *Open();
            const int band = job.next++;
            lock.unlock();
            job.RunOnPool(band);
            lock.lock();
            // The caller may return as soon as it sees the count: job is not touched again.
            if (++job.finished == job.bands) done_.notify_all();
        }
    }

    const unsigned long owner_;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::vector<Job*> jobs_;  // posted, oldest first, until their callers return
    int workers_ = 0;
    bool exhausted_ = false;
};

// The pool of this process, made by its first call that needs one: a forked
// child makes its own. Never destroyed, so that a call during the program's
// exit finds it.
std::atomic<Pool*> processPool{nullptr};

Pool& ProcessPool() {
    Pool* pool = processPool.load();
    while (pool == nullptr || !pool->Owned()) {
        auto* made = new Pool;
        made->earlier = pool;
        if (processPool.compare_exchange_strong(pool, made)) return *made;
        delete made;  // another thread's came first: pool is now that one
    }
    return *pool;
}

// The machine's cores, counted once: the system reads them from a file.
int Cores() {
    static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return cores;
}

}  // namespace

void ForEachBand(int count, int minRowsPerBand, const std::function<void(int begin, int end)>& work) {
    if (count <= 0) return;
    const int cores = Cores();
    // Four bands a core: a thread held up (by fresh pages, or by its core
    // serving something else) leaves its later bands to the others.
    const int bands = std::clamp(count / std::max(1, minRowsPerBand), 1, 4 * cores);
    Job job(work, count, bands, std::min(bands, cores) - 1);
    if (bands == 1 || inBand || !workersForThisThread) {
        for (int band = 0; band < bands; ++band) job.Run(band);
    } else {
        ProcessPool().Run(job);  // raises only before the job is posted
    }
    for (const std::exception_ptr& error : job.errors)
        if (error) std::rethrow_exception(error);
}

void UseWorkersOnThisThread(bool use) { workersForThisThread = use; }
