// The request a window manager's close button sends: WM_DELETE_WINDOW
// through WM_PROTOCOLS. With no window manager, this is how a script closes
// a window the way a user would.
#pragma once

#include <X11/Xlib.h>

inline Status SendCloseRequest(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  return XSendEvent(display, window, False, NoEventMask, &event);
}
