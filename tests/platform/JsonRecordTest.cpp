/*
 * Takes records that list their fields with ENGINE_JSON_FIELDS to JSON text and back, and pins
 * both the exact text and the path and class of each fault. JsonRecord handles single records,
 * while JsonMapping also takes bare arrays and lists of polymorphic pointers. The pointer test has
 * to register its type tags before it writes or reads. The last test compares the direct text with
 * a dump of the document built from the same record.
 */
#include <gtest/gtest.h>

#include "platform/JsonMapping.h"
#include "platform/JsonRecord.h"

namespace {

enum class Shade { Light = 0, Dark = 3 };

struct Inner {
  int X = 0;
  int Y = 0;
  ENGINE_JSON_FIELDS(X, Y)
};

// One field of each supported kind. Count starts at 7 rather than 0, so a test can tell a field
// left alone from one reset to zero.
struct Sample {
  std::string Name;
  std::vector<Inner> Cells;
  std::vector<std::string> Tags;
  // Written as its number, so Light appears as 0 in the text.
  Shade shade = Shade::Light;
  bool Flag = false;
  int Count = 7;
  std::int64_t Big = 0;
  float Ratio = 0.f;
  double Stamp = 0.0;
  Inner Anchor;
  ENGINE_JSON_FIELDS(Name, Cells, Tags, shade, Flag, Count, Big, Ratio, Stamp, Anchor)
};

struct WithMap {
  std::map<std::string, std::vector<int>> Groups;
  ENGINE_JSON_FIELDS(Groups)
};

TEST(JsonRecordTest, WritesFieldsInDeclaredOrderWithoutNulls) {
  Sample sample;
  EXPECT_EQ(engine::JsonRecord::ToJson(sample),
            R"({"Name":"","Cells":[],"Tags":[],"shade":0,"Flag":false,"Count":7,"Big":0,"Ratio":0.0,)"
            R"("Stamp":0.0,"Anchor":{"X":0,"Y":0}})");
}

TEST(JsonRecordTest, RoundTripsEveryKindOfField) {
  Sample sample;
  sample.Name = "caf\u00e9 \"quoted\"";
  sample.Cells = {{1, 2}, {8, 6}};
  sample.Tags = {"a", ""};
  sample.shade = Shade::Dark;
  sample.Flag = true;
  sample.Count = -5;
  // Too large for 32 bits, so a detour through int would show.
  sample.Big = 9'000'000'000'000LL;
  // 0.1f has no exact binary form. Widened to double it would print as 0.10000000149011612, so the
  // writer must use the shortest text that reads back as the same float.
  sample.Ratio = 0.1f;
  sample.Stamp = 851'234'567.125;
  sample.Anchor = {4, 3};

  const auto text = engine::JsonRecord::ToJson(sample);
  // The comma belongs to the search: it rules out further digits after 0.1.
  EXPECT_NE(text.find("\"Ratio\":0.1,"), std::string::npos) << text;
  const auto back = engine::JsonRecord::FromJson<Sample>(text);
  EXPECT_EQ(back.Name, sample.Name);
  // Stops the test here if the size is wrong, because the next lines index into the vector.
  ASSERT_EQ(back.Cells.size(), 2u);
  EXPECT_EQ(back.Cells[1].X, 8);
  EXPECT_EQ(back.Cells[1].Y, 6);
  EXPECT_EQ(back.Tags, sample.Tags);
  EXPECT_EQ(back.shade, Shade::Dark);
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Count, -5);
  EXPECT_EQ(back.Big, sample.Big);
  EXPECT_EQ(back.Ratio, 0.1f);
  EXPECT_EQ(back.Stamp, sample.Stamp);
  EXPECT_EQ(back.Anchor.X, 4);
  // Writing the result again also covers what is not compared one by one, such as Anchor.Y and the
  // first cell.
  EXPECT_EQ(engine::JsonRecord::ToJson(back), text);
}

TEST(JsonRecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  // A null counts as a missing key: Count stays 7 instead of becoming 0 or raising an error. The
  // nested value under Extra has to be skipped whole.
  const auto back = engine::JsonRecord::FromJson<Sample>(
      R"({"Flag":true,"Extra":{"deep":[1,2]},"Name":null,"Count":null})");
  EXPECT_TRUE(back.Flag);
  EXPECT_EQ(back.Count, 7);
  EXPECT_EQ(back.Name, "");
  EXPECT_TRUE(back.Cells.empty());
}

TEST(JsonRecordTest, OverwriteKeepsFieldsMissingFromTheText) {
  Sample sample;
  sample.Name = "kept";
  // Reads into an existing object, so a field absent from the text keeps its current value, not
  // the default of its type.
  engine::JsonRecord::FromJsonOverwrite(R"({"Count":3})", sample);
  EXPECT_EQ(sample.Name, "kept");
  EXPECT_EQ(sample.Count, 3);
}

TEST(JsonRecordTest, NonFiniteNumbersAreNeverWrittenAsNull) {
  Sample sample;
  sample.Stamp = std::numeric_limits<double>::infinity();
  sample.Ratio = std::numeric_limits<float>::quiet_NaN();
  const auto text = engine::JsonRecord::ToJson(sample);
  // Reading treats null as a missing key, so a null written here would silently bring back the
  // default. The test leaves open which text is written instead.
  EXPECT_EQ(text.find("null"), std::string::npos) << text;
}

struct BadCase {
  const char* text;
  const char* path;  // expected start of the error's path
};

TEST(JsonRecordTest, RejectsBrokenTextsAndWrongKindsWithTheirPath) {
  // The path leads to the innermost value that failed: in the Cells case the first element is
  // fine, so the fault is at $.Cells[1].Y. A text that is broken or has the wrong outer kind
  // reports the root, $. The value 3000000000 is a whole number but exceeds the int maximum of
  // 2147483647.
  const BadCase cases[] = {
      {"", "$"},
      {"{\"Count\":", "$"},
      {"[1,2]", "$"},  // a bare array cannot be read as a record
      {"\"text\"", "$"},
      {R"({"Count":"7"})", "$.Count"},
      {R"({"Count":1.5})", "$.Count"},
      {R"({"Count":3000000000})", "$.Count"},
      {R"({"Flag":1})", "$.Flag"},
      {R"({"Name":5})", "$.Name"},
      {R"({"Cells":{}})", "$.Cells"},
      {R"({"Cells":[{"X":1},{"Y":"2"}]})", "$.Cells[1].Y"},
      {R"({"Anchor":[]})", "$.Anchor"},
  };
  for (const auto& c : cases) {
    try {
      engine::JsonRecord::FromJson<Sample>(c.text);
      // Reached only when nothing was thrown; without it an accepted text would pass unnoticed.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::JsonError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.text << " -> " << e.what();
    }
  }
}

// Outside texts that would crash or abort a reader: each is refused with its
// kind, by both readers, and the kind never quotes the text.
TEST(JsonRecordTest, RefusesTextsBeyondTheLimitsWithTheirKind) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The class depends on where a value fails. 1e400 fits no double and is out of range as a
  // number, while 1e300 is a valid double that only the float field cannot hold, so it is a wrong
  // shape.
  const struct {
    std::string text;
    std::string_view kind;
  } cases[] = {
      {R"({"Stamp":1e400})", "number out of range"},   {R"({"Stamp":-1e400})", "number out of range"},
      {R"({"Tags":)" + deep + "}", "nested too deep"}, {R"({"Name":"SECRET)", "not JSON"},
      {R"({"Ratio":1e300})", "wrong shape"},  // beyond a float
      {R"({"Count":"SECRET"})", "wrong shape"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    try {
      engine::JsonRecord::FromJson<Sample>(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const engine::JsonError& e) {
      EXPECT_EQ(e.Class(), c.kind);
      EXPECT_EQ(std::string(e.Class()).find("SECRET"), std::string::npos);
    }
    EXPECT_THROW(engine::JsonMapping::Deserialize<Sample>(c.text), engine::JsonError);
  }
  // The same nest as a bare array, without a record around it.
  EXPECT_THROW(engine::JsonMapping::Deserialize<std::vector<int>>(deep), engine::JsonError);
}

// 4.0 has no fractional part and fits an int, unlike the 1.5 refused above. The other way round, a
// whole 2 is accepted for a float.
TEST(JsonRecordTest, AcceptsWholeNumbersWrittenWithAFraction) {
  EXPECT_EQ(engine::JsonRecord::FromJson<Sample>(R"({"Count":4.0,"Ratio":2})").Count, 4);
}

TEST(JsonMappingTest, ReadsBareArraysAndDictionaries) {
  const auto cells = engine::JsonMapping::Deserialize<std::vector<Inner>>(R"([{"X":1,"Y":2},{"Y":5}])");
  ASSERT_EQ(cells.size(), 2u);
  // The second element has no X, so the default of Inner applies inside arrays too.
  EXPECT_EQ(cells[1].X, 0);
  EXPECT_EQ(cells[1].Y, 5);

  const auto ids = engine::JsonMapping::Deserialize<std::vector<std::string>>(R"(["101_1_1","204_4_3"])");
  EXPECT_EQ(ids, (std::vector<std::string>{"101_1_1", "204_4_3"}));

  WithMap map;
  // Inserted as b, then a. std::map iterates in key order, so the text has a first whatever the
  // order of insertion.
  map.Groups["b"] = {2};
  map.Groups["a"] = {1, 1};
  const auto text = engine::JsonMapping::Serialize(map);
  EXPECT_EQ(text, R"({"Groups":{"a":[1,1],"b":[2]}})");
  EXPECT_EQ(engine::JsonMapping::Deserialize<WithMap>(text).Groups, map.Groups);
}

TEST(JsonMappingTest, ReportsTheElementThatFailed) {
  try {
    // A bool is not taken as a number, so true is refused for an int. The path starts at the array
    // itself, hence $[1].X with no field name before the index.
    engine::JsonMapping::Deserialize<std::vector<Inner>>(R"([{"X":1},{"X":true}])");
    FAIL();
  } catch (const engine::JsonError& e) {
    EXPECT_EQ(e.Path(), "$[1].X");
  }
}

// The virtual destructor allows deletion through a Shape pointer and makes the type polymorphic,
// which the dynamic_cast checks below need. Shape lists no fields itself, so each derived type
// names the inherited Layer in its own list.
struct Shape {
  virtual ~Shape() = default;
  int Layer = 0;
};
struct Circle : Shape {
  double Radius = 0;
  ENGINE_JSON_FIELDS(Layer, Radius)
};
struct Square : Shape {
  int Side = 0;
  ENGINE_JSON_FIELDS(Layer, Side)
};
// Left unregistered on purpose, to be refused both when read and when written.
struct Triangle : Shape {
  ENGINE_JSON_FIELDS(Layer)
};

TEST(JsonMappingTest, TypeTagsComeOnlyFromTheRegisteredList) {
  // The tag is tied to the base type: reading a pointer to Shape looks up $type here to choose the
  // class to create.
  engine::JsonTypeTags<Shape>::Register<Circle>("Circle");
  engine::JsonTypeTags<Shape>::Register<Square>("Square");

  std::vector<std::shared_ptr<Shape>> shapes;
  auto circle = std::make_shared<Circle>();
  circle->Radius = 2.5;
  auto square = std::make_shared<Square>();
  square->Layer = 2;
  square->Side = 4;
  // An empty pointer is written as null and comes back as an empty pointer, keeping its place in
  // the list.
  shapes = {circle, square, nullptr};

  const auto text = engine::JsonMapping::Serialize(shapes);
  EXPECT_EQ(text,
            R"([{"$type":"Circle","Layer":0,"Radius":2.5},{"$type":"Square","Layer":2,"Side":4},null])");
  const auto back = engine::JsonMapping::Deserialize<std::vector<std::shared_ptr<Shape>>>(text);
  ASSERT_EQ(back.size(), 3u);
  ASSERT_NE(dynamic_cast<Circle*>(back[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<Circle*>(back[0].get())->Radius, 2.5);
  ASSERT_NE(dynamic_cast<Square*>(back[1].get()), nullptr);
  EXPECT_EQ(back[1]->Layer, 2);
  EXPECT_EQ(back[2], nullptr);

  // An unregistered type, an object without a tag, and a tag that spells a real C++ type name. The
  // last shows that the tag is only looked up and never resolved as a type.
  const char* refused[] = {R"([{"$type":"Triangle","Layer":1}])", R"([{"Layer":1}])",
                           R"([{"$type":"std::filesystem::path"}])"};
  for (const char* t : refused) {
    EXPECT_THROW(engine::JsonMapping::Deserialize<std::vector<std::shared_ptr<Shape>>>(t), engine::JsonError)
        << t;
  }
  std::vector<std::unique_ptr<Shape>> unregistered;
  unregistered.push_back(std::make_unique<Triangle>());
  EXPECT_THROW(engine::JsonMapping::Serialize(unregistered), engine::JsonError);
}

}  // namespace

namespace {

// Holds the kinds and extremes on which two writers could easily differ: control characters,
// broken UTF-8, 8-bit integers that might print as characters, and the ends of the 64-bit ranges.
struct Awkward {
  std::string Text;
  // The elements of vector<bool> are proxies, not real bool objects, so code taking a bool
  // reference to each one would not fit.
  std::vector<bool> Flags;
  std::vector<std::vector<int>> Rows;
  std::vector<float> Ratios;
  std::vector<double> Stamps;
  std::int8_t Small = 0;
  unsigned char Byte = 0;
  std::uint64_t Huge = 0;
  std::int64_t Least = 0;
  Shade shade = Shade::Dark;
  std::vector<Inner> Cells;
  ENGINE_JSON_FIELDS(Text, Flags, Rows, Ratios, Stamps, Small, Byte, Huge, Least, shade, Cells)
};

// What the record's document dumps to: the text ToJson must keep producing.
template <class T>
std::string DumpOfDocument(const T& record) {
  engine::json_detail::Out out;
  engine::json_detail::Write<engine::json_detail::Dialect::PlainRecord>(out, record);
  return engine::json_detail::Dump(out, false);
}

}  // namespace

TEST(JsonRecordTest, CompactTextIsByteForByteTheDocumentsDump) {
  // Besides escapes and valid multi-byte text, these hold invalid UTF-8: bytes that never occur, a
  // lead byte with nothing after it, an overlong slash and an encoded surrogate. The nul is
  // appended as a char because a literal converted to std::string would end there.
  const std::vector<std::string> texts = {
      "",
      "plain words 123",
      "quote \" backslash \\ slash /",
      std::string("controls \b\f\n\r\t \x01 \x1f \x7f and a nul ") + '\0' + "inside",
      "caf\xc3\xa9 \xf0\x9f\x8d\x95 \xe2\x82\xac",
      "broken \xff\xfe tail \xc3",
      "overlong \xc0\xaf and a lone surrogate \xed\xa0\x80",
  };
  const std::vector<float> ratios = {0.f,
                                     -0.f,
                                     0.1f,
                                     1.f / 3.f,
                                     1e-7f,
                                     3.4e38f,
                                     -2.5f,
                                     16777216.f,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     std::numeric_limits<float>::infinity()};
  // 5e-324 is the smallest positive double, and the larger powers of ten test where the output
  // switches to an exponent.
  const std::vector<double> stamps = {
      0.0, 1e12, 1e16, 1e-5, 123456789.125, -1e300, 5e-324, std::numeric_limits<double>::quiet_NaN()};
  for (const std::string& text : texts) {
    Awkward record;
    record.Text = text;
    record.Flags = {true, false, true};
    record.Rows = {{}, {1, -2, 3}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    record.Ratios = ratios;
    record.Stamps = stamps;
    record.Small = -128;
    record.Byte = 255;
    // Above the int64_t maximum, so it must be written as unsigned. Least, in turn, has no
    // positive counterpart in int64_t, so plain negation would overflow.
    record.Huge = std::numeric_limits<std::uint64_t>::max();
    record.Least = std::numeric_limits<std::int64_t>::min();
    record.Cells = {{1, 2}, {-3, 4}};
    EXPECT_EQ(engine::JsonRecord::ToJson(record), DumpOfDocument(record)) << text;
    // A default record covers the empty containers.
    EXPECT_EQ(engine::JsonRecord::ToJson(Awkward{}), DumpOfDocument(Awkward{}));
  }
}
