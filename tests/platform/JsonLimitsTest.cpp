/*
 * Runs tables of texts through the nesting scan, the non-throwing parser and the problem finder,
 * which must agree on what is refused. The scan gets an explicit limit, the parser adds the kind
 * of fault, and the finder adds its path.
 */
#include <gtest/gtest.h>

#include "platform/JsonLimits.h"

namespace {

// Nested(3) gives [[[1]]], three levels, since the number inside adds none. A negative count would
// become a huge length in the cast.
std::string Nested(int levels, std::string_view inner = "1") {
  return std::string(static_cast<std::size_t>(levels), '[') + std::string(inner) +
         std::string(static_cast<std::size_t>(levels), ']');
}

TEST(JsonLimitsTest, CountsNestingOutsideTextsOnly) {
  const struct {
    std::string text;
    int limit;
    // True when the depth equals the limit. Objects count like arrays, so {"a":{"b":[{}]}} is four
    // levels deep.
    bool within;
  } cases[] = {
      {Nested(64), 64, true},
      {Nested(65), 64, false},
      {R"({"a":{"b":[{}]}})", 4, true},
      {R"({"a":{"b":[{}]}})", 3, false},
      {R"(["[[[[[[[[", "{{{{{{"])", 1, true},  // brackets inside texts
      {R"(["\"[[[[[[[[", 1])", 1, true},       // an escaped quote does not end the text
      {R"(["\\", [[[1]]]])", 3, false},        // an escaped backslash does
      {"]]]]" + Nested(3), 3, true},           // stray closers never go below zero
      {std::string(1000000, '['), 64, false},  // not even JSON
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(engine::JsonNestsWithin(c.text, c.limit), c.within);
  }
}

TEST(JsonLimitsTest, RefusesWithoutThrowingAndSaysWhy) {
  using Kind = engine::JsonProblem::Kind;
  const struct {
    std::string text;
    std::optional<Kind> problem;
  } cases[] = {
      {R"({"x":1})", std::nullopt},
      {R"({"x":1e308})", std::nullopt},
      {R"({"x":1e400})", Kind::NumberOutOfRange},
      {R"({"x":-1e400})", Kind::NumberOutOfRange},
      {R"({"x":)" + Nested(100000) + "}", Kind::TooDeep},
      {R"({"x":)", Kind::Syntax},
      {"", Kind::Syntax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // Stays empty for an accepted text, so one comparison covers both outcomes.
    std::optional<Kind> problem;
    const auto json = engine::ParseUntrustedJson(c.text, &problem);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(json.is_discarded(), c.problem.has_value());
    const auto ordered = engine::ParseUntrustedJson<nlohmann::ordered_json>(c.text);
    EXPECT_EQ(ordered.is_discarded(), c.problem.has_value());
  }
}

TEST(JsonLimitsTest, FindsTheProblemsPlace) {
  using Kind = engine::JsonProblem::Kind;
  const struct {
    std::string text;
    Kind kind;
    std::string path;
  } cases[] = {
      {R"([{"ID":1},{"ID":2,"Reward":[3,1e400]}])", Kind::NumberOutOfRange, "$[1].Reward[1]"},
      {R"({"a":{"b":[[[1]]]}})", Kind::TooDeep, "$.a.b[0][0]"},
      {R"({"a":[1,2,)", Kind::Syntax, "$.a[2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // With a limit of 4, two objects and the arrays at $.a.b and $.a.b[0] use up the levels, so
    // the array at $.a.b[0][0] is the one refused. In the cut text, $.a[2] is the element still
    // expected after the second comma.
    const auto problem = engine::FindJsonProblem(c.text, 4);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, c.kind);
    EXPECT_EQ(problem->path, c.path);
  }
  EXPECT_FALSE(engine::FindJsonProblem(R"({"a":[1,{"b":null}]})"));
}

}  // namespace
