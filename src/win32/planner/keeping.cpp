/*
 * Finds the folder under the user's roaming data and reads, replaces, renames and names files
 * there or at a path the user picked. Failures come back as values, with Windows error codes that
 * SystemWords turns into a phrase for the window. A read is bounded by the caller's limit, and a
 * write reaches its target only after a complete, flushed temporary copy. The functions share no
 * state, so a caller may use them in any order.
 */
#include "keeping.h"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <cwctype>
#include <string>
#include <limits>

#include "orbisk/wide.h"

namespace orbisk::planner {
namespace {

// Closes a file handle when it goes out of scope.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (Valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  [[nodiscard]] bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  [[nodiscard]] HANDLE Get() const { return handle_; }
  // Closes it now; false where closing fails (a write not carried out).
  bool Close() {
    // The handle must be valid here. Marking it invalid afterwards keeps the destructor from
    // closing it a second time.
    const bool closed = CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

// True for a folder as well as a file, and false whenever the attributes cannot be read, whatever
// the reason.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The UTC time as "20270102-215500", for a file's name.
std::wstring TimeForName() {
  SYSTEMTIME now{};
  GetSystemTime(&now);
  std::array<wchar_t, 32> text{};
  std::swprintf(text.data(), text.size(), L"%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  return text.data();
}

}  // namespace

std::optional<std::wstring> KeepingFolder() {
  PWSTR roaming = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &roaming))) {
    CoTaskMemFree(roaming);
    return std::nullopt;
  }
  std::wstring folder = std::wstring(roaming) + L"\\Orbisk";
  CoTaskMemFree(roaming);
  if (CreateDirectoryW(folder.c_str(), nullptr) == 0 && GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
  // ERROR_ALREADY_EXISTS also comes when a plain file has this name, so the attributes decide
  // whether it is really a folder.
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    // The attributes were read without error, so the code is set by hand for the planner window,
    // which words the reason from GetLastError.
    SetLastError(ERROR_DIRECTORY);  // a file where the folder would be
    return std::nullopt;
  }
  return folder;
}

FileText ReadWholeFile(const std::wstring& path, std::size_t limit) {
  // Sharing write and delete access lets another process replace the file while it is being read.
  FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const DWORD error = GetLastError();
    return {error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND, std::nullopt, error};
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.Get(), &size) == 0) return {false, std::nullopt, GetLastError()};
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > limit)
    return {false, std::nullopt, ERROR_FILE_TOO_LARGE};
  std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    // ReadFile counts in a DWORD, so the text is read in pieces of at most 16 MiB: a 40 MiB file
    // takes 16, 16 and 8.
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1U << 24U));
    DWORD read = 0;
    if (ReadFile(file.Get(), text.data() + done, wanted, &read, nullptr) == 0) return {false, std::nullopt, GetLastError()};
    if (read == 0) break;
    done += read;
  }
  // If the file shrank after its size was taken, the loop ended early, and this drops the unfilled
  // zero bytes.
  text.resize(done);
  return {false, std::move(text)};
}

bool WriteWholeFile(const std::wstring& path, std::string_view text, unsigned long* error) {
  // The process id keeps two running planners from writing to the same temporary file.
  const std::wstring temporary = path + L".new-" + std::to_wstring(GetCurrentProcessId());
  const auto failed = [&](DWORD code) {
    if (error != nullptr) *error = code;
    return false;
  };
  {
    FileHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
    if (!file.Valid()) return failed(GetLastError());
    std::size_t done = 0;
    bool written = true;
    while (written && done < text.size()) {
      const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1U << 24U));
      DWORD wrote = 0;
      written = WriteFile(file.Get(), text.data() + done, wanted, &wrote, nullptr) != 0 && wrote == wanted;
      done += wrote;
    }
    written = written && FlushFileBuffers(file.Get()) != 0;
    // Taken before Close and DeleteFileW, either of which may change the last error.
    DWORD code = written ? ERROR_SUCCESS : GetLastError();
    if (!file.Close() && code == ERROR_SUCCESS) code = GetLastError();
    if (code != ERROR_SUCCESS || !written) {
      DeleteFileW(temporary.c_str());
      // A short write can fail the check without Windows setting an error, hence the substitute
      // code.
      return failed(code != ERROR_SUCCESS ? code : ERROR_WRITE_FAULT);
    }
  }
  // ReplaceFileW keeps the old file's attributes and security; it needs an
  // old file, so the first one is moved into place.
  const bool moved =
      Exists(path) ? ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                  nullptr) != 0
                   : MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!moved) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    return failed(code);
  }
  return true;
}

std::string SystemWords(unsigned long error) {
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
      reinterpret_cast<LPWSTR>(&words), 0, nullptr);
  std::wstring text = length > 0 && words != nullptr ? std::wstring(words, length) : std::wstring();
  if (words != nullptr) LocalFree(words);
  while (!text.empty() && (std::iswspace(text.back()) != 0 || text.back() == L'.')) text.pop_back();
  if (text.empty()) text = L"error " + std::to_wstring(error);
  return ToUtf8(text);
}

std::optional<std::wstring> SetAside(const std::wstring& path) {
  std::wstring aside = path + L".damaged-" + TimeForName();
  // A name already taken gets -2, then -3, up to -99. If that is taken too, the move below fails,
  // since it may not replace a file.
  for (int second = 2; Exists(aside) && second < 100; ++second)
    aside = path + L".damaged-" + TimeForName() + L"-" + std::to_wstring(second);
  if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) == 0) return std::nullopt;
  return aside;
}

std::wstring FileName(const std::wstring& path) {
  // Both separators count: D:\shop/wheels.json gives wheels.json, and a path ending in one gives
  // an empty name.
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace orbisk::planner
