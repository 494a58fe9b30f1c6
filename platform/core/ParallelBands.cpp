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
        job_ = &job;
        work_.notify_all();
        lock.unlock();
        for (; workers_ < job.helpers && !exhausted_; ++workers_) {
            try {
                std::thread([this] { Serve(); }).detach();
            } catch (const std::system_error&) {
                exhausted_ = true;  // no more threads to be had: fewer helpers take the bands
            }
        }
        lock.lock();
        while (job.next < job.bands) {
            const int band = job.next++;
            lock.unlock();
            job.Run(band);
            lock.lock();
            ++job.finished;
        }
        done_.wait(lock, [&] { return job.finished == job.bands; });
        job_ = nullptr;
    }

private:
    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return job_ != nullptr && job_->next < job_->bands; });
            Job& job = *job_;
            const int band = job.next++;
            lock.unlock();
            job.Run(band);
            lock.lock();
            // The caller may return as soon as it sees the count: job is not touched again.
            if (++job.finished == job.bands) done_.notify_all();
        }
    }

    const unsigned long owner_;
    int workers_ = 0;  // only the caller that holds the pool changes these two
    bool exhausted_ = false;
    std::mutex mutex_;
    std::condition_variable work_, done_;
    Job* job_ = nullptr;
};

// One call at a time uses the pool; a call made while it is busy (from inside
// a band, or from another thread) works through its bands where it is.
std::atomic<bool> poolBusy{false};
thread_local bool workersForThisThread = true;
// The pool of this process last; pools of earlier processes stay reachable
// after a fork, since their lock may be held by a thread the child lacks.
// Never destroyed, so that a call during the program's exit finds them.
std::vector<Pool*>& Pools() {
    static auto* pools = new std::vector<Pool*>;
    return *pools;
}

}  // namespace

void ForEachBand(int count, int minRowsPerBand, const std::function<void(int begin, int end)>& work) {
    if (count <= 0) return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Four bands a core: a thread held up (by fresh pages, or by its core
    // serving something else) leaves its later bands to the others.
    const int bands = std::clamp(count / std::max(1, minRowsPerBand), 1, 4 * cores);
    Job job(work, count, bands, std::min(bands, cores) - 1);
    if (bands == 1 || !workersForThisThread || poolBusy.exchange(true)) {
        for (int band = 0; band < bands; ++band) job.Run(band);
    } else {
        std::vector<Pool*>& pools = Pools();
        try {
            if (pools.empty() || !pools.back()->Owned()) {
                pools.reserve(pools.size() + 1);
                pools.push_back(new Pool);
            }
            pools.back()->Run(job);  // raises only before the job is posted
        } catch (...) {
            poolBusy = false;
            throw;
        }
        poolBusy = false;
    }
    for (const std::exception_ptr& error : job.errors)
        if (error) std::rethrow_exception(error);
}

void UseWorkersOnThisThread(bool use) { workersForThisThread = use; }
