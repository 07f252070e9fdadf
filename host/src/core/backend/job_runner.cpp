#include "core/backend/job_runner.h"

#include <algorithm>
#include <utility>

namespace zel {

size_t JobRunner::defaultThreads() {
  // Jobs mostly wait on the disk; a few more than the cores keep it busy
  // without a thread per request when a page asks for hundreds at once.
  return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
}

JobRunner::JobRunner(Post post, size_t threads) : post_(std::move(post)), threads_(std::max<size_t>(threads, 1)) {}

JobRunner::~JobRunner() { stop(); }

void JobRunner::run(std::function<void()> work, std::function<void()> done) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!stopping_) {
      queue_.push_back(Job{std::move(work), std::move(done)});
      if (idle_ < queue_.size() && workers_.size() < threads_) workers_.emplace_back([this] { workerLoop(); });
      wake_.notify_one();
      return;
    }
  }
  // Stopped: the job is dropped here, outside the lock (its captures may
  // answer a request as they go).
}

void JobRunner::stop() {
  std::deque<Job> dropped;
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    workers.swap(workers_);
  }
  wake_.notify_all();
  for (std::thread& worker : workers) worker.join();
  dropped.clear();
}

bool JobRunner::stopping() {
  std::lock_guard<std::mutex> lock(mutex_);
  return stopping_;
}

void JobRunner::workerLoop() {
  while (true) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ++idle_;
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.work();
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_) {
      lock.unlock();
      continue;  // the loop ends at the top; job.done is dropped with job
    }
    // Posted under the lock, so stop() cannot finish between the check and
    // the hand-over.
    post_(std::move(job.done));
  }
}

}  // namespace zel
