/*
 * Runs decode_ over queued jobs one at a time on a single thread. submit() queues a job; work()
 * takes it, notes its id in decoding_, decodes without the lock and leaves the result in finished_
 * for takeFinished(). mutex_ guards all of these and the flags, but not worker_, so submit() must
 * not be called from several threads at once.
 */
#include "platform/net/PictureDecoder.hpp"

#include <algorithm>

namespace rt {

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  // Without a submit there is no thread to join.
  if (worker_.joinable()) worker_.join();
}

void PictureDecoder::submit(JobId id, std::string bytes, PictureCap cap) {
  if (!worker_.joinable()) {
    prepareDecoders();
    worker_ = std::thread(&PictureDecoder::work, this);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.erase(id);
    queue_.push_back(Job{id, std::move(bytes), cap});
  }
  wake_.notify_one();
}

void PictureDecoder::cancel(JobId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Job& j) { return j.id == id; }),
               queue_.end());
  finished_.erase(
      std::remove_if(finished_.begin(), finished_.end(), [id](const Finished& f) { return f.id == id; }),
      finished_.end());
  // A job in the worker's hands is in neither list, so it is marked for work() to drop.
  if (decoding_ == id) cancelled_.insert(id);
}

std::vector<PictureDecoder::Finished> PictureDecoder::takeFinished() {
  std::vector<Finished> done;
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (lock.owns_lock()) done.swap(finished_);  // else at the next frame
  return done;
}

std::size_t PictureDecoder::busyCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return queue_.size() + (decoding_ ? 1 : 0);
}

void PictureDecoder::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The condition is tested before sleeping, so a job queued during a decoding is not missed.
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    decoding_ = job.id;
    lock.unlock();
    Finished result{job.id, std::nullopt, {}};
    result.picture = decode_(job.bytes, job.cap, &result.why);
    job.bytes = std::string();  // the download's bytes go before the result is handed back
    lock.lock();
    decoding_.reset();
    // Done under the same lock as the reset, so cancel() finds the job either in decoding_ or in
    // finished_.
    if (cancelled_.erase(job.id) == 0 && !stopping_) {
      finished_.push_back(std::move(result));
    } else {  // the pixels of a dropped result are freed without the lock
      lock.unlock();
      result = Finished{};
      lock.lock();
    }
  }
}

}  // namespace rt
