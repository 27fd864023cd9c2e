/*
 * Runs downloads through one curl multi handle and reports their ends by callback. start() files a
 * Request in requests_ under a new id, refused ones included; poll() first hands out finished
 * decodings, then moves the transfers on and passes each one that ended to deliver(). A text goes
 * straight to its callback, while a picture goes to decoder_ and its request waits in requests_
 * until deliverDecoded() meets the result. requests_ records what is still wanted: cancel() erases
 * the entry, and a later result for that id is passed over. HttpRequest keeps one such id on top
 * of this.
 */
#include "platform/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace rt {

// One download from start() to its callback. curl keeps its address as private pointer and write
// target, so the object stays put on the heap and only the unique_ptr moves. `easy` is null for a
// refused request and once the transfer is over.
struct HttpClient::Request {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::string url;
  std::string body;
  bool tooLarge = false;
  const char* refused = nullptr;  // why it fails at the next poll without a transfer
  bool picture = false;
  PictureCap cap{0, 0};
  bool decoding = false;  // its bytes are with the decoder
  TextDone textDone;
  PictureDone pictureDone;
  Failed failed;
  CallbackOwner owner;
  std::size_t maxBytes = 0;
};

// The static runs curl's global set-up once, however many clients are made. If it fails, multi_
// stays null and start() refuses each request instead of using it.
HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (initialised) multi_ = curl_multi_init();
  if (!multi_) std::fprintf(stderr, "net: cannot start curl; downloads will fail\n");
}

// Easy handles have to leave the multi handle before that is cleaned up, so cancelAll() comes
// first.
HttpClient::~HttpClient() {
  cancelAll();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

bool HttpClient::isWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool http = lower.rfind("http://", 0) == 0 && url.size() > 7;
  const bool https = lower.rfind("https://", 0) == 0 && url.size() > 8;
  if (!http && !https) return false;
  return std::none_of(url.begin(), url.end(),
                      [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
}

RequestId HttpClient::getText(const std::string& url, TextDone done, Failed failed, CallbackOwner owner) {
  auto r = std::make_unique<Request>();
  r->textDone = std::move(done);
  r->failed = std::move(failed);
  r->owner = std::move(owner);
  return start(url, std::move(r));
}

RequestId HttpClient::getPicture(const std::string& url, PictureDone done, Failed failed,
                                 CallbackOwner owner) {
  return getPicture(url, PictureCap{limits_.maxPictureSide, limits_.maxPictureSide}, std::move(done),
                    std::move(failed), std::move(owner));
}

RequestId HttpClient::getPicture(const std::string& url, PictureCap cap, PictureDone done, Failed failed,
                                 CallbackOwner owner) {
  auto r = std::make_unique<Request>();
  r->picture = true;
  // Each side is clamped on its own: with a limit of 4096, a cap of 8000 x 300 becomes 4096 x 300.
  r->cap =
      PictureCap{std::min(cap.width, limits_.maxPictureSide), std::min(cap.height, limits_.maxPictureSide)};
  r->pictureDone = std::move(done);
  r->failed = std::move(failed);
  r->owner = std::move(owner);
  return start(url, std::move(r));
}

// The dot in the suffix matters: "Shop.Invalid." is lowered, loses its final dot and matches,
// while "notinvalid" does not. An address curl cannot parse gives false and is left for the
// transfer to fail on.
bool HttpClient::neverResolves(const std::string& url) {
  CURLU* parts = curl_url();
  if (!parts) return false;
  std::string host;
  char* h = nullptr;
  if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl_url_get(parts, CURLUPART_HOST, &h, 0) == CURLUE_OK) {
    host = h;
    curl_free(h);
  }
  curl_url_cleanup(parts);
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!host.empty() && host.back() == '.') host.pop_back();
  const std::string tld = ".invalid";
  return host == "invalid" ||
         (host.size() > tld.size() && host.compare(host.size() - tld.size(), tld.size(), tld) == 0);
}

RequestId HttpClient::start(const std::string& url, std::unique_ptr<Request> r) {
  // Ids start at 1 and are not reused, which leaves 0 free to mean "no download" in HttpRequest
  // and makes a stale id harmless to cancel.
  const RequestId id = ++nextId_;
  r->id = id;
  r->url = url;
  r->maxBytes = limits_.maxBytes;
  CURL* easy = nullptr;
  if (!isWebAddress(url))
    r->refused = "refused: not an http or https address";
  else if (neverResolves(url))
    r->refused = "refused: a host under .invalid, which never resolves";
  else if (!multi_ || !(easy = curl_easy_init()))
    r->refused = "refused: downloads cannot start";
  // A refusal is filed like any other request, so `failed` runs from a later poll() and not before
  // the caller has its id.
  if (r->refused) {
    requests_[id] = std::move(r);
    return id;
  }
  r->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "frostpop");
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  // curl's own size limit goes by the length the server declares; this counts the bytes that
  // really arrive, so a body without a declared length is capped too. Returning less than n makes
  // curl fail with a write error, and tooLarge lets deliver() name the real cause. The + turns the
  // lambda into a plain function pointer, which the variadic curl_easy_setopt needs.
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION,
      +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
        auto* req = static_cast<Request*>(user);
        const std::size_t n = size * count;
        if (req->body.size() + n > req->maxBytes) {
          req->tooLarge = true;
          return 0;  // aborts the transfer
        }
        req->body.append(data, n);
        return n;
      });
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  requests_[id] = std::move(r);
  return id;
}

// An unknown or finished id does nothing. The easy handle is taken off the multi handle before its
// cleanup, as curl requires.
void HttpClient::cancel(RequestId id) {
  auto it = requests_.find(id);
  if (it == requests_.end()) return;
  if (it->second->decoding) decoder_.cancel(id);
  if (it->second->easy) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    curl_easy_cleanup(it->second->easy);
  }
  requests_.erase(it);
}

std::size_t HttpClient::decodingCount() const {
  return static_cast<std::size_t>(
      std::count_if(requests_.begin(), requests_.end(), [](const auto& r) { return r.second->decoding; }));
}

// cancel() erases the entry, so the first one is looked up afresh each time round.
void HttpClient::cancelAll() {
  while (!requests_.empty()) cancel(requests_.begin()->first);
}

// The causes are tried from the most specific to the general: a refused request has no curl
// result, and a tooLarge one carries only curl's write error. A completed transfer still needs a
// 2xx status, so 404 gives "HTTP 404" while 204 counts as success.
bool HttpClient::deliver(Request& r, int code) {
  std::string reason;
  long status = 0;
  if (r.refused) {
    reason = r.refused;
  } else if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    reason = "too large";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    reason = "timeout";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    reason = "refused: redirected to another scheme";
  } else if (code != CURLE_OK) {
    reason = curl_easy_strerror(static_cast<CURLcode>(code));
  } else {
    curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) reason = "HTTP " + std::to_string(status);
  }
  // Asked before any callback or decoding, so an owner that has gone gets neither a result nor a
  // failure.
  if (!r.owner.allows()) return false;
  if (reason.empty() && r.picture) {
    std::string why;
    if (!admitPicture(r.body, r.cap, &why)) {
      reason = "picture refused: " + why;
    } else {
      // The body moves to the decoder; from here the request holds only its callbacks and owner.
      decoder_.submit(r.id, std::move(r.body), r.cap);
      r.decoding = true;
      return true;
    }
  }
  if (!reason.empty()) {
    if (r.failed) r.failed(reason);
    return false;
  }
  if (r.textDone) r.textDone(r.body);
  return false;
}

// Each request leaves requests_ before its callback runs, so a callback may cancel or start
// downloads freely. The picture is passed by reference and dies with this loop; a callback that
// wants to keep it must copy it.
void HttpClient::deliverDecoded() {
  for (PictureDecoder::Finished& f : decoder_.takeFinished()) {
    auto it = requests_.find(f.id);
    if (it == requests_.end()) continue;  // cancelled by an earlier callback
    std::unique_ptr<Request> r = std::move(it->second);
    requests_.erase(it);
    if (!r->owner.allows()) continue;
    if (f.picture) {
      if (r->pictureDone) r->pictureDone(*f.picture);
    } else if (r->failed) {
      r->failed("picture refused: " + f.why);
    }
  }
}

void HttpClient::poll() {
  if (requests_.empty()) return;
  // Runs ahead of the transfers, so a picture submitted further down is handed back at the next
  // poll() at the earliest.
  deliverDecoded();
  // The ended ids are gathered before any callback runs, because callbacks may change requests_
  // and the multi handle while these loops walk them. The code given to refused requests is never
  // read: deliver() looks at `refused` first.
  std::vector<std::pair<RequestId, int>> finished;
  for (auto& [id, r] : requests_)
    if (r->refused) finished.emplace_back(id, CURLE_UNSUPPORTED_PROTOCOL);
  if (multi_) {
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Request* r = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
      if (r) finished.emplace_back(r->id, msg->data.result);
    }
  }
  for (const auto& [id, code] : finished) {
    auto it = requests_.find(id);
    if (it == requests_.end()) continue;  // cancelled by an earlier callback
    std::unique_ptr<Request> r = std::move(it->second);
    requests_.erase(it);
    // Off the multi handle first, but cleaned up only after deliver(), which still reads the
    // response status from it.
    if (r->easy) curl_multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
    const bool decoding = deliver(*r, code);
    if (r->easy) curl_easy_cleanup(r->easy);
    r->easy = nullptr;
    if (decoding) requests_[id] = std::move(r);
  }
}

// Starting a download drops the one before it, so an HttpRequest has at most one callback
// outstanding.
void HttpRequest::getText(const std::string& url, HttpClient::TextDone done, HttpClient::Failed failed) {
  cancel();
  id_ = client().getText(url, std::move(done), std::move(failed));
}

void HttpRequest::getPicture(const std::string& url, HttpClient::PictureDone done,
                             HttpClient::Failed failed) {
  cancel();
  id_ = client().getPicture(url, std::move(done), std::move(failed));
}

void HttpRequest::getPicture(const std::string& url, PictureCap cap, HttpClient::PictureDone done,
                             HttpClient::Failed failed) {
  cancel();
  id_ = client().getPicture(url, cap, std::move(done), std::move(failed));
}

// id_ stays set after a download has ended; cancelling it then finds no entry and only resets it.
void HttpRequest::cancel() {
  if (id_) client().cancel(id_);
  id_ = 0;
}

bool HttpRequest::pending() const { return id_ != 0 && client().isPending(id_); }

}  // namespace rt
