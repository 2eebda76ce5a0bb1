// The ranking client's reading of backend answers. The first byte picks the HTTP status (or
// no answer at all), the rest is the body. Besides not crashing: a success is always a JSON
// object of a 2xx answer within the depth limit, an error always has a code and a message,
// a find yields one record per result, and ids and tokens it yields are never empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "ranking/ParseAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static constexpr long cStatuses[] = {200, 201, 400, 404, 500, 502, 0};
  HttpResponse response;
  response.status = cStatuses[data[0] % (sizeof cStatuses / sizeof cStatuses[0])];
  response.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  if (response.status == 0) {
    response.transportCode = 7;
    response.transportError = "Could not connect";
  }

  auto answer = ParseAnswer::Read(response);
  if (auto* error = std::get_if<BackendError>(&answer)) {
    FUZZ_CHECK(!error->code.empty());
    FUZZ_CHECK(!error->message.empty());
    return 0;
  }
  const nlohmann::json& json = std::get<nlohmann::json>(answer);
  FUZZ_CHECK(json.is_object());
  FUZZ_CHECK(response.status >= 200 && response.status < 300);
  FUZZ_CHECK(ParseAnswer::DepthAtMost(response.body, ParseAnswer::cMaxDepth));

  auto records = ParseAnswer::FindResults(json, "WeeklyHighScore");
  if (auto* list = std::get_if<std::vector<ParseObject>>(&records)) {
    FUZZ_CHECK(list->size() == json["results"].size());
    for (const ParseObject& r : *list) {
      // Numbers of any size or kind read as a 32-bit value without undefined behaviour.
      (void)r.GetInt("Score", 0);
      (void)r.GetString("Name");
    }
  }
  auto id = ParseAnswer::SavedObjectId(json, "");
  if (auto* text = std::get_if<std::string>(&id)) FUZZ_CHECK(!text->empty());
  auto token = ParseAnswer::SessionToken(json);
  if (auto* text = std::get_if<std::string>(&token)) FUZZ_CHECK(!text->empty());
  return 0;
}
