#include "host/given_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace ombrivel {

Json givenFileEvent(const std::string& path, std::size_t limit) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  Json event{{"type", "action"}, {"action", "openGivenFile"}, {"args", Json{{"name", name}}}};
  Json& args = event["args"];
  // Non-blocking, so that a pipe or a device named on the command line cannot hold the
  // window; it is turned away below as not a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    args["failure"] = "unreadable";
    return event;
  }
  auto tooLarge = [&](std::size_t size) {
    ::close(fd);
    args["size"] = size;
    args["failure"] = "tooLarge";
    return event;
  };
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return tooLarge(static_cast<std::size_t>(st.st_size));
  // The file may grow while it is read: reading stops once it has passed the limit.
  std::string text;
  text.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      args["failure"] = "unreadable";
      return event;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > limit) return tooLarge(text.size());
  }
  ::close(fd);
  args["size"] = text.size();
  args["text"] = std::move(text);
  return event;
}

}  // namespace ombrivel
