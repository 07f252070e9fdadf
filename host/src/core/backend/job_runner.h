#pragma once
// Background jobs of a back end: work runs on a few worker threads of the
// runner's own, and its completion is handed to the main thread through the
// function the back end gives. Stopping the runner (its destructor does)
// drops the jobs not yet started and waits for the running ones, and no
// completion is handed on after that: a job still running when the program
// ends never reaches a shell that is being torn down.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zel {

class JobRunner {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // `post` runs a function on the main thread; it is called from the workers.
  explicit JobRunner(Post post, size_t threads = defaultThreads());
  ~JobRunner();
  JobRunner(const JobRunner&) = delete;
  JobRunner& operator=(const JobRunner&) = delete;

  // Runs work on a worker, then done through `post`. After stop() the job is
  // dropped: neither runs, and both are destroyed on the calling thread.
  void run(std::function<void()> work, std::function<void()> done);

  // Drops queued jobs, waits for running ones, posts nothing more. Idempotent.
  void stop();
  // Whether stop() has begun.
  bool stopping();

  static size_t defaultThreads();

 private:
  struct Job {
    std::function<void()> work, done;
  };
  void workerLoop();

  Post post_;
  size_t threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;  // started on the first job
  size_t idle_ = 0;                   // workers waiting for a job
  bool stopping_ = false;
};

}  // namespace zel
