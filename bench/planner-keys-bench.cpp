// The Win32 planning window at a keystroke, a key at a time: the window
// made as OrbiskPlanner.exe makes it, with the saved wheels of
// %APPDATA%\Orbisk\wheels.json (bench/windows-keys.sh writes 10,000 there),
// then the work diameter typed into its box, each key posted as WM_CHAR and
// timed from then until the answer is laid out, the saved wheels ranked
// and laid out and every control painted: until the message queue is empty
// with nothing left to paint (the ranking is a message the window posts
// itself once the answer is painted, so it is inside the time). The
// ranking's page is the one shown, as Ctrl+Tab shows it, so that each key
// paints the ranking too.
//   planner-keys-bench [ROUNDS]   prints the median, the quartiles and the
//                                 slowest key in ms
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keeping.h"
#include "orbisk/planner_model.h"
#include "planner_ids.h"
#include "planner_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// The control with the id anywhere in the window, on its pages too.
HWND ControlOf(HWND window, int id) {
  struct Sought {
    int id;
    HWND found;
  } sought{id, nullptr};
  EnumChildWindows(
      window,
      [](HWND control, LPARAM lParam) -> BOOL {
        auto* wanted = reinterpret_cast<Sought*>(lParam);
        if (GetDlgCtrlID(control) != wanted->id) return TRUE;
        wanted->found = control;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&sought));
  return sought.found;
}

// Runs the window's messages, and paints what is left to paint, until
// nothing more comes for a while (a timer the window set meanwhile
// included); returns when the last was done, or nothing once the window is
// gone.
std::optional<Clock::time_point> Settle(orbisk::planner::PlannerWindow& window) {
  constexpr DWORD kQuiet = 100;  // ms with nothing to do: done
  Clock::time_point last = Clock::now();
  MSG message{};
  for (;;) {
    bool worked = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
      if (message.message == WM_QUIT) return std::nullopt;
      worked = true;
      if (window.Take(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Whatever is still invalid painted now.
    RedrawWindow(window.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (worked) last = Clock::now();
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuiet, QS_ALLINPUT) == WAIT_TIMEOUT) return last;
  }
}

// Runs the window's messages but the paints: the time of its answer and
// ranking without the repaint that follows (though with what the window
// paints at once itself).
void RunUnpainted(orbisk::planner::PlannerWindow& window) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_INPUT) != 0) {
    if (window.Take(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

double Quantile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const double at = p * static_cast<double>(values.size() - 1);
  const auto low = static_cast<std::size_t>(at);
  const std::size_t high = std::min(low + 1, values.size() - 1);
  return values[low] + (at - static_cast<double>(low)) * (values[high] - values[low]);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int /*show*/) {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  int rounds = 25;
  if (__argc > 1) rounds = std::max(1, std::atoi(__argv[1]));
  try {
    // For reference: the planner's model alone at the same keys, over the
    // same wheels, its answer and its ranking.
    std::vector<double> model;
    if (const auto folder = orbisk::planner::KeepingFolder()) {
      const auto file = orbisk::planner::ReadWholeFile(*folder + L"\\wheels.json", 64U << 20U);
      orbisk::PlannerModel alone(orbisk::PlannerStart{"."});
      if (file.text) static_cast<void>(alone.Apply({orbisk::PlannerAction::WheelsKept, orbisk::PlannerBox::Name, *file.text}));
      std::string typed;
      for (int round = 0; round < rounds; ++round) {
        for (const char key : std::string_view("12.7\b\b\b\b")) {
          const auto start = Clock::now();
          if (key == '\b') typed.pop_back(); else typed += key;
          static_cast<void>(alone.Apply({orbisk::PlannerAction::Set, orbisk::PlannerBox::Nominal, typed}));
          static_cast<void>(alone.Rank());
          model.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
      }
    }
    orbisk::planner::PlannerWindow window(instance);
    if (!Settle(window)) return 1;  // the wheels read and ranked
    SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(ORBISK_KEY_NEXT_PAGE, 1), 0);
    HWND work = GetDlgItem(window.Handle(), ORBISK_BOX_NOMINAL);
    SetFocus(work);
    Settle(window);
    std::vector<double> keys;
    std::vector<double> unpainted;
    constexpr std::wstring_view kTyped = L"12.7\b\b\b\b";  // typed, then taken back a key at a time
    for (int round = 0; round < rounds; ++round) {
      for (const wchar_t key : kTyped) {
        const auto start = Clock::now();
        PostMessageW(work, WM_CHAR, key, 1);
        RunUnpainted(window);
        unpainted.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const auto done = Settle(window);
        if (!done) return 1;
        keys.push_back(std::chrono::duration<double, std::milli>(*done - start).count());
      }
    }
    // For reference: the queue run with nothing in it, and the whole
    // window painted again.
    std::vector<double> idle;
    std::vector<double> whole;
    for (int round = 0; round < rounds; ++round) {
      auto start = Clock::now();
      RunUnpainted(window);
      idle.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      start = Clock::now();
      RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
      whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      Settle(window);
    }
    std::printf("for reference, medians: the model alone %.2f ms a key, nothing to do %.2f ms, the whole window "
                "painted again %.2f ms; a key until the paints that follow %.2f ms\n",
                model.empty() ? 0.0 : Quantile(model, 0.5), Quantile(idle, 0.5), Quantile(whole, 0.5),
                Quantile(unpainted, 0.5));
    const int wheels = ListView_GetItemCount(ControlOf(window.Handle(), ORBISK_RANKING_LIST));
    std::printf("%zu keys, %d ranked wheels on the page shown: median %.2f ms, quartiles %.2f-%.2f ms, 90th %.2f ms, "
                "slowest %.2f ms\n",
                keys.size(), wheels, Quantile(keys, 0.5), Quantile(keys, 0.25), Quantile(keys, 0.75),
                Quantile(keys, 0.9), Quantile(keys, 1.0));
    std::fflush(stdout);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
