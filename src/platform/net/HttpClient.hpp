#pragma once
// HTTP downloads of texts and pictures for the promotion board, through libcurl's multi
// interface. poll() is called once per frame: it advances the transfers and delivers finished
// ones by callback on the main thread. Only http and https are fetched (redirects to any other
// scheme are refused); every transfer has a connect and a total timeout and a size cap. A picture
// must be a PNG, JPEG or GIF whose structure holds together and whose declared size lies within
// the request's cap (see admitPicture), both read on the main thread before anything is decoded;
// then it is decoded on the client's PictureDecoder thread and handed back at a later poll(), so
// no frame waits for a decoding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/anim/Owner.hpp"
#include "platform/net/Picture.hpp"
#include "platform/net/PictureDecoder.hpp"

namespace rt {

using RequestId = std::uint64_t;

struct HttpLimits {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 15000;
  std::size_t maxBytes = 4 * 1024 * 1024;
  int maxPictureSide = 4096;
  long maxRedirects = 5;
};

class HttpClient {
 public:
  using TextDone = std::function<void(const std::string& body)>;
  using PictureDone = std::function<void(const Picture& picture)>;
  // Why a download failed, for the log: "HTTP 404", "timeout", "too large", "refused" ...
  using Failed = std::function<void(const std::string& reason)>;

  explicit HttpClient(HttpLimits limits = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The game's one client.
  static HttpClient& shared();

  // Starts a download. Exactly one of the callbacks runs, from a later poll(), unless the
  // request is cancelled first or its owner (when given) has gone by then.
  RequestId getText(const std::string& url, TextDone done, Failed failed = {}, CallbackOwner owner = {});
  // A picture within `cap` (and always within the limits' maxPictureSide).
  RequestId getPicture(const std::string& url, PictureCap cap, PictureDone done, Failed failed = {},
                       CallbackOwner owner = {});
  // A picture within the limits' maxPictureSide.
  RequestId getPicture(const std::string& url, PictureDone done, Failed failed = {},
                       CallbackOwner owner = {});
  void cancel(RequestId id);
  void cancelAll();
  std::size_t activeCount() const { return requests_.size(); }
  bool isPending(RequestId id) const { return requests_.count(id) > 0; }
  // Active pictures whose bytes have arrived and are with the decoder.
  std::size_t decodingCount() const;

  // Advances the transfers, hands pictures to the decoder and delivers the finished downloads and
  // decodings. A request is active (and pending) until its callback has run.
  void poll();

  // True for an absolute http:// or https:// address.
  static bool isWebAddress(const std::string& url);
  // True for an address on a host under ".invalid": such a name never resolves, so it is
  // refused without asking a name server (the game's unconfigured promotion server is one).
  static bool neverResolves(const std::string& url);

  const HttpLimits& limits() const { return limits_; }

 private:
  struct Request;
  RequestId start(const std::string& url, std::unique_ptr<Request> request);
  // Delivers a finished transfer, or hands its picture to the decoder (true: the request stays).
  bool deliver(Request& request, int curlCode);
  void deliverDecoded();

  HttpLimits limits_;
  void* multi_ = nullptr;
  std::map<RequestId, std::unique_ptr<Request>> requests_;
  RequestId nextId_ = 0;
  PictureDecoder decoder_;  // last member: its thread is joined first
};

// A download held by an object: cancelled when the object goes, so a late reply is dropped.
class HttpRequest {
 public:
  HttpRequest() = default;
  explicit HttpRequest(HttpClient& client) : client_(&client) {}
  ~HttpRequest() { cancel(); }
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  void getText(const std::string& url, HttpClient::TextDone done, HttpClient::Failed failed = {});
  void getPicture(const std::string& url, HttpClient::PictureDone done, HttpClient::Failed failed = {});
  void getPicture(const std::string& url, PictureCap cap, HttpClient::PictureDone done,
                  HttpClient::Failed failed = {});
  void cancel();
  bool pending() const;

 private:
  HttpClient& client() const { return client_ ? *client_ : HttpClient::shared(); }
  HttpClient* client_ = nullptr;
  RequestId id_ = 0;
};

}  // namespace rt
