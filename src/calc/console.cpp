/*
 * Gathers text up to kCapacity before handing it to the console, and drops whatever comes after a
 * failed write.
 */
#include "console.h"

namespace orbisk::calc {

BufferedOutput::BufferedOutput(Console& console) : console_(console) { buffer_.reserve(kCapacity); }

void BufferedOutput::Append(std::string_view text) {
  if (failed()) return;
  // Flushing first keeps the order when a larger text bypasses the buffer.
  if (text.size() > kCapacity - buffer_.size()) Flush();
  if (text.size() > kCapacity) {
    Write(text);
    return;
  }
  buffer_ += text;
}

void BufferedOutput::Flush() {
  if (!buffer_.empty()) Write(buffer_);
  buffer_.clear();
}

void BufferedOutput::Write(std::string_view text) {
  if (failed()) return;
  outcome_ = console_.WriteOutput(text);
}

}  // namespace orbisk::calc
