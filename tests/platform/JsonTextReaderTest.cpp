// The one-pass reader against the reader through the document: on every text
// both give the same values or the same fault, and the one-pass reader takes
// the plain texts itself.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/JsonMapping.h"

namespace {

enum class Tint : int { Red = 1, Blue = 2 };

struct Leaf {
  std::string Name;
  std::vector<int> Counts;
  ENGINE_JSON_FIELDS(Name, Counts)
};

// Id and Text start with values that differ from zero and empty, so a key that is missing or null
// leaves a visible mark in the result.
struct Row {
  int Id = 7;
  std::uint8_t Small = 0;
  float Rate = 0;
  double Big = 0;
  bool On = false;
  Tint Color = Tint::Red;
  std::string Text = "keep";
  Leaf Child;
  std::vector<Leaf> Leaves;
  std::map<std::string, int> Bag;
  ENGINE_JSON_FIELDS(Id, Small, Rate, Big, On, Color, Text, Child, Leaves, Bag)
};

using Rows = std::vector<Row>;

// The values written back, or the fault's class and place.
std::string Outcome(const std::function<Rows()>& read) {
  // Row has no equality operator, so results are compared as text. Faults become text too, which
  // lets one comparison show that both readers fail with the same class at the same path.
  try {
    return engine::JsonMapping::Serialize(read());
  } catch (const engine::JsonError& e) {
    return "fault: " + std::string(e.Class()) + " at " + e.Path();
  }
}

TEST(JsonTextReaderTest, ReadsWhatTheDocumentReadsAndLeavesEveryOtherTextToIt) {
  // The nest sits under a key that Row does not list, so depth must count even in a value that is
  // only skipped.
  const std::string deep = "[{\"Other\":" + std::string(70, '[') + std::string(70, ']') + "}]";
  struct Case {
    std::string text;
    bool taken;  // by the one-pass reader itself
  };
  const std::vector<Case> cases = {
      {"[]", true},
      {"null", true},
      {R"([{"Id":3,"Small":255,"Rate":0.5,"Big":1e300,"On":true,"Color":2,"Text":"a\"b\\n\t\/",)"
       R"("Child":{"Name":"x","Counts":[1,-2,3.0,-0]},"Leaves":[{"Name":"é中😀"},{}],"Bag":{"b":2,"a":1,"a":3}}])",
       true},
      {" \n[ "
       "{\"Other\":{\"deep\":[1,{\"x\":null},true,\"s\"],\"n\":-0.5e-3,\"m\":1E+2},\"Id\":null,\"Text\":null}"
       " ]\t",
       true},
      {R"([{"Big":-9223372036854775808,"Rate":18446744073709551615}])", true},
      // Valid, but left to the document.
      {R"([{"Text":"\u00e9\ud83d\ude00"}])", false},
      {R"([{"Id":1,"Id":2}])", false},
      {"\xEF\xBB\xBF[]", false},
      {R"([{"Other":123456789012345678901234}])", false},
      {R"([{"Big":1e-400}])", false},
      // Faults.
      {"", false},
      {"[", false},
      {"[1]", false},
      {R"([{"Id":"x"}])", false},
      {R"([{"Small":256}])", false},
      {R"([{"Small":-1}])", false},
      {R"([{"Id":1.5}])", false},
      {R"([{"Rate":1e39}])", false},
      {R"([{"Big":1e400}])", false},
      {"[{\"Text\":\"a\x01\"}]", false},
      {"[{\"Text\":\"\xC3\"}]", false},
      {"[{\"Text\":\"\xED\xA0\x80\"}]", false},
      {R"([{"Text":"\x"}])", false},
      {R"([{"Id":01}])", false},
      {R"([{"Id":-}])", false},
      {R"([{"Id":1.}])", false},
      {R"([{"Id":1e}])", false},
      {R"([{"Id":1,}])", false},
      {R"([{"Id" 1}])", false},
      {R"([{"Id":1}{}])", false},
      {R"([{"Id":1}] x)", false},
      {R"([{"On":1}])", false},
      {R"([{"Id":nul}])", false},
      {R"([{"Other":tru}])", false},
      {R"([{"Bag":{"a":"b"}}])", false},
      {R"([{"Leaves":[{},]}])", false},
      {R"([{"Child":[]}])", false},
      {R"([{"Child":{"Counts":[null]}}])", false},
      {deep, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Checked only when the one-pass reader reports success; after a refusal its contents are not
    // looked at.
    Rows fast;
    EXPECT_EQ(engine::json_detail::ReadTextFast<engine::json_detail::Dialect::Mapping>(c.text, fast),
              c.taken);
    // The reference result, read by Populate into an empty list. Every case is compared with it,
    // so a refusal by the one-pass reader must not change what the caller gets.
    const std::string viaDocument = Outcome([&] {
      Rows rows;
      engine::JsonMapping::Populate(c.text, rows);
      return rows;
    });
    // Deserialize must match on refused texts as well, including the class and path of a fault.
    EXPECT_EQ(Outcome([&] { return engine::JsonMapping::Deserialize<Rows>(c.text); }), viaDocument);
    if (c.taken) {
      // Checks the values the one-pass reader produced itself, since success alone would not show
      // that they are right.
      EXPECT_EQ(engine::JsonMapping::Serialize(fast), viaDocument);
    }
  }
}

}  // namespace
