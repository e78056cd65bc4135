// x11-close-window WINDOW_ID: asks an X11 window to close, as a window
// manager's close button does (a WM_DELETE_WINDOW message), so that scripts
// can close a window on a bare X server with no window manager.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "close-request.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: x11-close-window WINDOW_ID\n", stderr);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fputs("x11-close-window: cannot open the display\n", stderr);
    return 1;
  }
  const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const Status sent = SendCloseRequest(display, window);
  XSync(display, False);
  XCloseDisplay(display);
  return sent != 0 ? 0 : 1;
}
