/*
 * Checks how ParseAnswer turns HTTP responses into JSON, records, object ids or errors, and how
 * ParseObject reads numbers, without any network. Responses are built by hand and go through
 * Read() first; its JSON is then handed to FindResults(), while the object id tests parse their
 * JSON directly. Results are variants, so a test checks which alternative is held before it takes
 * the value.
 */
#include "ranking/ParseAnswer.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

HttpResponse Answer(long status, std::string body) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// Records a failure without stopping the test and then returns null JSON, so that std::get does
// not throw on an error result.
nlohmann::json Ok(const ParseAnswer::Result<nlohmann::json>& r) {
  EXPECT_TRUE(std::holds_alternative<nlohmann::json>(r));
  return std::holds_alternative<nlohmann::json>(r) ? std::get<nlohmann::json>(r) : nlohmann::json();
}

TEST(ParseAnswerTest, FindResultsKeepTheOrderAndReadMissingFieldsAsDefaults) {
  auto json = Ok(ParseAnswer::Read(Answer(200, R"({"results":[
      {"objectId":"b","Name":"Bo","Score":700,"Week":468},
      {"objectId":"a","Score":900},
      {"Name":7}]})")));
  auto records = ParseAnswer::FindResults(json, "WeeklyHighScore");
  ASSERT_TRUE(std::holds_alternative<std::vector<ParseObject>>(records));
  const auto& r = std::get<std::vector<ParseObject>>(records);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].ObjectId(), "b");
  EXPECT_EQ(r[0].GetString("Name"), "Bo");
  EXPECT_EQ(r[0].GetInt("Week"), 468);
  EXPECT_EQ(r[1].GetString("Name"), "");
  // A record without an objectId is kept with an empty one and does not spoil the whole answer.
  EXPECT_EQ(r[2].ObjectId(), "");
  EXPECT_EQ(r[2].GetString("Name"), "") << "a Name that is not a text reads as empty";
  EXPECT_EQ(r[2].GetInt("Score"), 0);
  EXPECT_EQ(r[2].ClassName(), "WeeklyHighScore");
}

TEST(ParseAnswerTest, FindAnswersOfTheWrongShapeAreBad) {
  // Each body is a JSON object with status 200, so Read() accepts it and the error comes from
  // FindResults(). In the last one a single bad element rejects the good record before it as well.
  for (const char* body :
       {R"({})", R"({"results":{}})", R"({"results":[1]})", R"({"results":[{"Score":1},"x"]})"}) {
    auto records = ParseAnswer::FindResults(Ok(ParseAnswer::Read(Answer(200, body))), "C");
    ASSERT_TRUE(std::holds_alternative<BackendError>(records)) << body;
    EXPECT_EQ(std::get<BackendError>(records).code, "bad-answer") << body;
  }
}

TEST(ParseAnswerTest, SavedObjectIdComesFromACreateOrIsTheKnownOne) {
  // Flattens the variant to one text, so that a case is a single comparison.
  auto id = [](const char* body, const char* known) {
    auto r = ParseAnswer::SavedObjectId(nlohmann::json::parse(body), known);
    return std::holds_alternative<std::string>(r) ? std::get<std::string>(r)
                                                  : "error " + std::get<BackendError>(r).code;
  };
  EXPECT_EQ(id(R"({"objectId":"n3w","createdAt":"x"})", ""), "n3w");
  EXPECT_EQ(id(R"({"updatedAt":"x"})", "old"), "old");
  EXPECT_EQ(id(R"({"updatedAt":"x"})", ""), "error bad-answer");
  EXPECT_EQ(id(R"({"objectId":12})", ""), "error bad-answer");
  // The known id stands in only for an absent objectId; one that is present but empty is an error
  // even when an id is known.
  EXPECT_EQ(id(R"({"objectId":""})", "old"), "error bad-answer");
}

TEST(ParseAnswerTest, ErrorsCarryTheServiceCodeAndMessage) {
  auto r = ParseAnswer::Read(Answer(400, R"({"code":142,"error":"Name must not be empty"})"));
  ASSERT_TRUE(std::holds_alternative<BackendError>(r));
  // The number 142 in the JSON becomes the text "142", as error codes are strings.
  EXPECT_EQ(std::get<BackendError>(r).code, "142");
  EXPECT_EQ(std::get<BackendError>(r).message, "Name must not be empty");
  // A missing, empty or non-text error must still leave a message that can be shown.
  for (const char* body :
       {R"({"code":1})", R"({"code":1,"error":""})", R"({"code":1,"error":7})"}) {
    auto noMessage = ParseAnswer::Read(Answer(400, body));
    ASSERT_TRUE(std::holds_alternative<BackendError>(noMessage)) << body;
    EXPECT_EQ(std::get<BackendError>(noMessage).code, "1") << body;
    EXPECT_FALSE(std::get<BackendError>(noMessage).message.empty()) << body;
  }
}

TEST(ParseAnswerTest, DepthCountsOnlyBracketsOutsideTexts) {
  EXPECT_TRUE(ParseAnswer::DepthAtMost(R"({"a":"[[[[[[[[["})", 2));
  // The escaped quote does not end the text, so the brackets after it are not counted and only the
  // outer brace is.
  EXPECT_TRUE(ParseAnswer::DepthAtMost(R"({"a":"\"[[[["})", 1));
  // The brace and two brackets make a depth of 3: one too many for 2, exactly enough for 3.
  EXPECT_FALSE(ParseAnswer::DepthAtMost(R"({"a":[[1]]})", 2));
  EXPECT_TRUE(ParseAnswer::DepthAtMost(R"({"a":[[1]]})", 3));
}

struct IntCase {
  const char* json;
  std::int32_t expected;
};

// Fractions are cut toward zero, so -2.9 gives -2, and 2147483648, one above the maximum, gives
// the maximum. 18446744073709551615 is the largest unsigned 64-bit value; read as signed it would
// turn into -1 instead of clamping.
TEST(ParseObjectTest, GetIntCutsAndClampsToThe32BitRange) {
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  for (const IntCase& c :
       {IntCase{"5", 5}, IntCase{"-5", -5}, IntCase{"2.9", 2}, IntCase{"-2.9", -2},
        IntCase{"2147483648", hi}, IntCase{"18446744073709551615", hi}, IntCase{"-1e300", lo},
        IntCase{"1e300", hi}, IntCase{"\"12\"", -1}, IntCase{"null", -1}, IntCase{"true", -1}}) {
    ParseObject o("C");
    o.SetFields(nlohmann::json{{"Score", nlohmann::json::parse(c.json)}});
    // The -1 is the fallback for values that are not numbers: the text "12" is not converted, and
    // true does not count as 1.
    EXPECT_EQ(o.GetInt("Score", -1), c.expected) << c.json;
  }
}

}  // namespace
