/*
 * Replaces the hour tag in a single left-to-right pass over the text.
 */
#include "pn/translate/TagProcessor.h"

namespace PN::Translate {

std::string TagProcessor::Process(std::string_view text) const {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(cHourTag, from)) != std::string_view::npos;) {
    out.append(text, from, at - from).append(Hour);
    // Continues behind the tag, so inserted text is never searched: in "in #{hour}h" the tag is at
    // 3 and from becomes 10.
    from = at + cHourTag.size();
  }
  if (from == 0) return std::string(text);
  return out.append(text.substr(from));
}

}  // namespace PN::Translate
