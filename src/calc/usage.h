// orbisk-calc's help: every form and option, with examples.
#pragma once

#include <string_view>

namespace orbisk::calc {

/// What --help prints.
extern const std::string_view kUsage;

}  // namespace orbisk::calc
