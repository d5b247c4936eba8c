// Starts a program and prints, in milliseconds, how long it took from its
// start until a top-level window with exactly the given title was mapped on
// the X display, then the program's process id, then how long it took until
// its first top-level window of any title was mapped (a splash window, say),
// then the processor time the program had spent (all its threads) when its
// window was mapped, then the wall-clock time of its start in seconds since
// the epoch (to set beside what other tools record meanwhile).
// A box with another title (an error at start-up) does not count. The
// program is left running for the caller to measure and end.
// Usage: map_timer <title> <timeout ms> <program> [arguments...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool TitleIs(Display* display, Window window, const char* title) {
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool same = std::strcmp(name, title) == 0;
  XFree(name);
  return same;
}

// The processor time of every thread of the process so far, in milliseconds.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (!dir) return -1;
  double ns = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream stat(tasks + "/" + entry->d_name + "/schedstat");
    double runNs = 0;
    if (stat >> runNs) ns += runNs;
  }
  closedir(dir);
  return ns / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <title text> <timeout ms> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "map_timer: no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  // Top-level windows are children of the root, so their mapping is seen there.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  const auto start = std::chrono::steady_clock::now();
  const double startedAt = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[3], argv + 3);
    std::perror("map_timer: exec");
    _exit(127);
  }
  const long timeoutMs = std::strtol(argv[2], nullptr, 10);
  pollfd watch{ConnectionNumber(display), POLLIN, 0};
  double firstMs = -1;
  for (;;) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (firstMs < 0) firstMs = ms;
      if (!TitleIs(display, event.xmap.window, argv[1])) continue;
      std::printf("%.1f %d %.1f %.1f %.3f\n", ms, int(child), firstMs, CpuMs(child), startedAt);
      return 0;
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent > std::chrono::milliseconds(timeoutMs) || waitpid(child, nullptr, WNOHANG) == child) break;
    poll(&watch, 1, 50);
  }
  std::fprintf(stderr, "map_timer: no window titled \"%s\" was mapped\n", argv[1]);
  kill(child, SIGTERM);
  return 1;
}
