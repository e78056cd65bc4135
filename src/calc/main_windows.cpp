// orbisk-calc's entry on Windows: the wide command line as UTF-8 arguments,
// the decimal separator of the regional settings, and the two streams. A
// console is written in UTF-16 through WriteConsoleW, so that it shows every
// character whatever its code page; a pipe or a file gets the UTF-8 bytes,
// the same as on Linux, lines ending in "\n".
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calc.h"
#include "orbisk/catalog.h"
#include "orbisk/separator.h"
#include "orbisk/user_language.h"
#include "orbisk/wide.h"

namespace {

using orbisk::calc::WriteOutcome;

// The system's description of an error, without its line end.
std::string Describe(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring description = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  LocalFree(text);
  while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' ||
                                  description.back() == L' ' || description.back() == L'.'))
    description.pop_back();
  return orbisk::ToUtf8(description);
}

// One of the standard streams.
class Stream {
 public:
  explicit Stream(DWORD which) : handle_(GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode) != 0;
  }

  WriteOutcome Write(std::string_view text) {
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return {WriteOutcome::Kind::Failed, Describe(ERROR_INVALID_HANDLE)};
    return console_ ? WriteToConsole(text) : WriteBytes(text);
  }

 private:
  WriteOutcome WriteBytes(std::string_view text) {
    while (!text.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 20));
      DWORD written = 0;
      if (WriteFile(handle_, text.data(), chunk, &written, nullptr) == 0) {
        const DWORD error = GetLastError();
        const bool closed = error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
        const auto kind = closed ? WriteOutcome::Kind::ClosedPipe : WriteOutcome::Kind::Failed;
        return {kind, Describe(error)};
      }
      if (written == 0) return {WriteOutcome::Kind::Failed, Describe(ERROR_WRITE_FAULT)};
      text.remove_prefix(written);
    }
    return {};
  }

  // A UTF-8 character that a buffer boundary cut in two waits for the rest.
  WriteOutcome WriteToConsole(std::string_view text) {
    pending_ += text;
    std::size_t complete = pending_.size();
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
      if ((byte & 0xC0) != 0x80) {  // the last character's first byte
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (needed > back) complete = pending_.size() - back;
        break;
      }
    }
    std::wstring wide = orbisk::ToUtf16(std::string_view(pending_).substr(0, complete));
    pending_.erase(0, complete);
    std::wstring_view rest = wide;
    while (!rest.empty()) {
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
      DWORD written = 0;
      if (WriteConsoleW(handle_, rest.data(), chunk, &written, nullptr) == 0)
        return {WriteOutcome::Kind::Failed, Describe(GetLastError())};
      if (written == 0) return {WriteOutcome::Kind::Failed, Describe(ERROR_WRITE_FAULT)};
      rest.remove_prefix(written);
    }
    return {};
  }

  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
};

class WindowsConsole final : public orbisk::calc::Console {
 public:
  WriteOutcome WriteOutput(std::string_view text) override { return output_.Write(text); }
  void WriteError(std::string_view text) override { (void)error_.Write(text); }

 private:
  Stream output_{STD_OUTPUT_HANDLE};
  Stream error_{STD_ERROR_HANDLE};
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int k = 1; k < argc; ++k) arguments.push_back(orbisk::ToUtf8(argv[k]));
  // "/?", the way Windows programs are asked for their help.
  if (!arguments.empty() && arguments.front() == "/?") arguments.front() = "--help";
  const std::vector<std::string_view> args(arguments.begin(), arguments.end());
  WindowsConsole console;
  const std::string language = orbisk::LanguageToSpeak(orbisk::UserLanguages());
  return orbisk::calc::RunCalc(args, orbisk::DecimalSeparatorFromEnvironment(), language, console);
}
