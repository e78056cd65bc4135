// orbisk-calc's help: every form and option, with examples.
#pragma once

#include <string>

namespace orbisk::calc {

/// What --help prints.
[[nodiscard]] std::string Usage();

}  // namespace orbisk::calc
