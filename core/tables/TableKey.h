#pragma once

#include <string>
#include <string_view>

namespace mk {

// How the configuration reader turns a table's text into its record.
enum class TableReader {
  Mapped,  // the mapping library (engine::JsonMapping)
  Record,  // the plain-record reader (engine::JsonRecord)
  Text,    // the text itself, which the table's owner parses
};

// The key of a game table together with the record it is read into and the
// reader that fills it, so a read names the key alone and reading a table into
// another record does not compile. The key stands for its name wherever a
// name is wanted: the remote key and the built-in file "<name>.json".
template <class Record, TableReader Reader>
struct TableKey {
  const char* name;

  constexpr operator const char*() const { return name; }
  constexpr operator std::string_view() const { return name; }
  operator std::string() const { return name; }
};

template <class Record>
using MappedTableKey = TableKey<Record, TableReader::Mapped>;
template <class Record>
using RecordTableKey = TableKey<Record, TableReader::Record>;
// A table its owner reads as text (the live events' holders).
using TextTableKey = TableKey<std::string, TableReader::Text>;

}  // namespace mk
