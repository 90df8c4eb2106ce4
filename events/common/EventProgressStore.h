#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mk {

// The saved progress of a live event: each read and write goes straight to the
// preference store, nothing is cached. Int lists are kept as comma-joined
// decimal text; a missing list reads as `n` zeros and reading writes nothing.
class EventProgressStore {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetText(std::string_view key);
  static void SetText(std::string_view key, std::string_view value);
  // A time stamp kept as decimal text so it keeps whole seconds; an older
  // value stored as a float is still read.
  static double GetDouble(std::string_view key);
  static void SetDouble(std::string_view key, double value);

  static std::vector<int> GetIntList(std::string_view key, int n);
  static void SetIntList(std::string_view key, const std::vector<int>& list);
  // Replaces one entry (a stored list shorter than `index` is padded with
  // zeros up to it, so an entry is never written out of range).
  static void SetEntry(std::string_view key, int n, int index, int value);
  static void ResetList(std::string_view key, int n);

  // Flushes the preference store; false when the commit did not reach the disk.
  static bool Save();
};

}  // namespace mk
