// The board's and the stock's save texts: any text reads without crashing, a reading keeps
// only numbers a block can hold, and what is read writes back to a text that reads the same.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "board/rules/SaveText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int fields = data[0] % 32;
  const bool emptyAllowed = data[0] & 0x80;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const SaveText::Parsed parsed = SaveText::Read(text, fields, emptyAllowed);
  FUZZ_CHECK(parsed.numbers.size() == static_cast<std::size_t>(fields));
  FUZZ_CHECK(parsed.report.foundFields <= fields);
  for (const auto& n : parsed.numbers) FUZZ_CHECK(!n || *n >= SaveText::cMinBlockNumber);
  (void)parsed.report.Describe("board save text");

  const std::string written = SaveText::Write(parsed.numbers);
  const SaveText::Parsed again = SaveText::Read(written, fields, true);
  FUZZ_CHECK(again.numbers == parsed.numbers);
  FUZZ_CHECK(again.report.rejectedFields.empty());
  return 0;
}
