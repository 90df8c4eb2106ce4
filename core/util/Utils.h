#pragma once

#include <string>
#include <string_view>

#include "core/util/ToolHelper.h"

namespace mk {

// Number splitting, the save scrambler and the sign-in nonce.
class Utils {
 public:
  // Same time base as ToolHelper; a value outside the calendar gives the epoch
  // without being reported.
  static double ConvertToUnixTime(DateTime time) { return ToolHelper::ConvertToUnixTime(time); }
  static DateTime ConvertFromUnixTime(double timeStamp);

  // Parts of a number of seconds, truncated toward zero. A non-finite or
  // out-of-range argument gives the smallest 32-bit integer.
  static int GetDays(float totalSeconds);
  static int GetHours(float totalSeconds);  // whole hours, not reduced modulo 24
  static int GetMinutes(float totalSeconds);
  static int GetSeconds(float totalSeconds);

  // XORs each UTF-16 code unit of `input` with the unit of `key` at the same
  // position modulo the key's length; applying it twice gives the input back.
  // Throws std::invalid_argument for an empty key.
  static std::u16string XOROperator(std::u16string_view input, std::u16string_view key);
  // The same on UTF-8 texts (lone surrogates, which a scrambled text may hold,
  // survive the trip through UTF-8).
  static std::string XOROperator(std::string_view input, std::string_view key);
  // The same, replacing `text` (an ASCII text with an ASCII key keeps its
  // bytes' places, so no second buffer is needed).
  static void XOROperatorInPlace(std::string& text, std::string_view key);

  // UTF-8 to UTF-16 and back. Ill-formed bytes read as U+FFFD; encoded lone
  // surrogates are kept both ways.
  static std::u16string Utf8ToUtf16(std::string_view text);
  static std::string Utf16ToUtf8(std::u16string_view text);

  // `length` characters from the nonce alphabet, drawn from the secure random
  // source. Throws std::invalid_argument for a length of 0 or less.
  static std::string GenerateRandomString(int length);
  // SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);

  static constexpr std::string_view kNonceCharset =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
};

}  // namespace mk
