// The one runner of every request: it runs the request's work on a fresh
// answer and turns what the work throws into the answer's outcome and
// message, written for the options' audience, as are the notes.
#pragma once

#include <exception>
#include <string_view>

#include "errors.h"
#include "orbisk/request.h"
#include "texts.h"

namespace orbisk::detail {

/// What an unanswered answer keeps of what its request wrote before it
/// stopped: nothing, or (the window's outputs) every text written so far.
enum class Written : bool { Cleared, Kept };

template <class AnswerType, class Work>
[[nodiscard]] AnswerType Run(const Options& options, Work work, Written written = Written::Cleared) {
  AnswerType answer;
  const auto stop = [&](Outcome outcome, std::string_view message, Input about = Input::None) {
    if (written == Written::Cleared) answer = AnswerType();
    answer.outcome = outcome;
    answer.message = Shown(message, options.audience);
    answer.notes.clear();
    answer.about = about;
  };
  try {
    work(answer);
  } catch (const RequestError& error) {
    stop(error.outcome(), error.what(), error.about());
  } catch (const WheelError& error) {
    stop(Outcome::Refused, error.what(), error.about());
  } catch (const CalcError& error) {
    stop(Outcome::Fault, error.what());
  } catch (const std::exception& error) {  // out of memory, say
    stop(Outcome::Fault, error.what());
  }
  for (std::string& note : answer.notes) note = Shown(note, options.audience);
  return answer;
}

}  // namespace orbisk::detail
