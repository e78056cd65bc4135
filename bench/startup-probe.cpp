// startup-probe [--text X Y W H] -- COMMAND...: starts COMMAND and prints
// the milliseconds from launch until its first top-level window is mapped and
// drawn, then its peak memory (maxrss, KiB), after closing the window as a
// window manager would. "Drawn" means the probed rectangle of the window
// (default: the whole window) shows light pixels and, with --text, dark ones
// among them too: text painted on a light box. Needs DISPLAY with no window
// manager.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "close-request.h"
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool Drawn(Display* display, Window window, int x, int y, int w, int h, bool text) {
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(w),
                            static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool light = false, dark = false;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const unsigned long pixel = XGetPixel(image, i, j);
      const unsigned long green = (pixel >> 8) & 0xFF;
      light = light || green > 0xC0;
      dark = dark || green < 0x60;
    }
  }
  XDestroyImage(image);
  return light && (!text || dark);
}

void Close(Display* display, Window window) {
  SendCloseRequest(display, window);
  XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
  int x = 0, y = 0, w = 0, h = 0, first = 1;
  bool text = false;
  if (argc > 5 && std::strcmp(argv[1], "--text") == 0) {
    text = true;
    x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    first = 6;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
  if (first >= argc) {
    std::fputs("usage: startup-probe [--text X Y W H] -- COMMAND...\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return std::fputs("startup-probe: no display\n", stderr), 1;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[first], argv + first);
    _exit(127);
  }
  const auto deadline = start + std::chrono::seconds(20);
  Window window = 0;
  while (window == 0 && Clock::now() < deadline) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) window = event.xmap.window;
    }
    if (window == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  bool drawn = false;
  if (window != 0) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    if (!text) w = attributes.width, h = attributes.height;
    while (!(drawn = Drawn(display, window, x, y, w, h, text)) && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  if (drawn) Close(display, window);
  else kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  XCloseDisplay(display);
  if (!drawn) return std::fputs("startup-probe: no window drawn within 20 s\n", stderr), 1;
  std::printf("%.1f %ld\n", ms, usage.ru_maxrss);
  return 0;
}
