#pragma once
// Decodes downloaded pictures on a worker thread of its own, so that no frame waits for one. The
// frame loop hands bytes over with submit() and takes what is done with takeFinished() at a frame
// boundary; neither waits for a decoding, since the worker holds its lock only to take a job or
// to leave a result. A job cancelled before it is done is dropped: its result is never handed
// back. The worker starts at the first submit and is stopped and joined by the destructor, after
// the decoding it is in (if any) ends.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/Picture.hpp"

namespace rt {

class PictureDecoder {
 public:
  using JobId = std::uint64_t;

  struct Finished {
    JobId id = 0;
    std::optional<Picture> picture;
    std::string why;  // when there is no picture
  };

  // What a job runs; decodePicture unless a test gives another.
  using Decode =
      std::function<std::optional<Picture>(std::string_view bytes, PictureCap cap, std::string* why)>;

  explicit PictureDecoder(Decode decode = decodePicture) : decode_(std::move(decode)) {}
  ~PictureDecoder();
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues `bytes` for decoding within `cap`; `id` names the job (one at a time per id).
  void submit(JobId id, std::string bytes, PictureCap cap);
  // Drops the job: it is taken off the queue, or its result is thrown away when it ends.
  void cancel(JobId id);
  // The jobs done since the last call, cancelled ones left out.
  std::vector<Finished> takeFinished();
  // Jobs queued or being decoded, for tests.
  std::size_t busyCount();

 private:
  struct Job {
    JobId id;
    std::string bytes;
    PictureCap cap;
  };
  void work();

  Decode decode_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Finished> finished_;
  std::optional<JobId> decoding_;
  std::set<JobId> cancelled_;  // of the job being decoded
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace rt
