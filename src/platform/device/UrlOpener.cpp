/*
 * Hands web addresses to an opener program through two forks. The parent waits only for the
 * short-lived middle process, so open() does not wait for the program. True means the second fork
 * worked, not that the program ran or a page appeared.
 */
#include "platform/device/UrlOpener.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/net/HttpClient.hpp"

namespace rt {

namespace {

std::unique_ptr<UrlOpener>& sharedSlot() {
  static std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
  return opener;
}

bool accepted(const std::string& url) {
  if (HttpClient::isWebAddress(url)) return true;
  std::fprintf(stderr, "url: refused to open \"%s\": only http and https addresses are opened\n",
               url.c_str());
  return false;
}

}  // namespace

UrlOpener& UrlOpener::shared() { return *sharedSlot(); }

void UrlOpener::replaceShared(std::unique_ptr<UrlOpener> opener) {
  // Null is ignored and the current opener stays, so the slot is not emptied.
  if (opener) sharedSlot() = std::move(opener);
}

bool SystemUrlOpener::open(const std::string& url) {
  if (!accepted(url)) return false;
  // Everything the child needs is made before fork; after it only exec and _exit run.
  std::vector<char> program(program_.begin(), program_.end());
  // execvp needs NUL-terminated, writable texts, and the copied characters come without the
  // terminator.
  program.push_back('\0');
  std::vector<char> address(url.begin(), url.end());
  address.push_back('\0');
  char* argv[] = {program.data(), address.data(), nullptr};

  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("url: fork");
    return false;
  }
  if (child == 0) {
    // A grandchild runs the opener, so nobody has to wait for it and no zombie is left.
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(argv[0], argv);
      static const char failed[] = "url: cannot run the opener program\n";
      // Plain write rather than stdio, whose locks another thread may have held at the fork.
      [[maybe_unused]] const auto n = ::write(2, failed, sizeof failed - 1);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; any other error counts as a failure.
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RecordingUrlOpener::open(const std::string& url) {
  if (!HttpClient::isWebAddress(url)) {
    refused.push_back(url);
    return false;
  }
  opened.push_back(url);
  return true;
}

}  // namespace rt
