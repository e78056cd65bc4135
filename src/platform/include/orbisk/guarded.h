// How a window runs the handler of one of its events: nothing the handler
// throws may leave the event loop, which would end the program. Both
// windows, Qt's and Win32's, run every handler through here.
#pragma once

#include <exception>
#include <new>

namespace orbisk {

/// Runs `handler`; what it throws goes to `show` as the error box's text:
/// the exception's own message, or a plain one where it has none.
template <typename Handler, typename Show>
void RunGuarded(const Handler& handler, const Show& show) noexcept {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    show("Out of memory.");
  } catch (const std::exception& error) {
    show(error.what());
  } catch (...) {
    show("Unexpected error.");
  }
}

}  // namespace orbisk
