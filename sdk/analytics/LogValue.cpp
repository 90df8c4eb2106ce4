/*
 * Writes a log dictionary as compact JSON text. ToJsonText walks the entries in the dictionary's
 * order and sends keys and text values through AppendJsonString, which escapes them and repairs
 * bad UTF-8, so the output is valid UTF-8 whatever the input bytes.
 */
#include "sdk/analytics/LogValue.h"

namespace vantor {

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
          } else {
            out.push_back(static_cast<char>(c));
          }
      }
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence passes as it is; anything else becomes U+FFFD,
    // so one bad text can never make a whole batch unwritable.
    const std::size_t length = c >= 0xf0 && c <= 0xf4   ? 4
                               : c >= 0xe0 && c <= 0xef ? 3
                               : c >= 0xc2 && c <= 0xdf ? 2
                                                        : 0;
    // The length test comes first, so a sequence cut off at the end of the text is rejected before
    // its missing bytes are read.
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    }
    if (valid && length == 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // Rejects overlong forms after 0xe0 and the surrogates U+D800 to U+DFFF after 0xed.
      valid = !(c == 0xe0 && second < 0xa0) && !(c == 0xed && second >= 0xa0);
    }
    if (valid && length == 4) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // Rejects overlong forms after 0xf0 and code points above U+10FFFF after 0xf4.
      valid = !(c == 0xf0 && second < 0x90) && !(c == 0xf4 && second >= 0x90);
    }
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += "\xef\xbf\xbd";
      // Only one byte is skipped, so a valid character right after a bad byte survives. A trailing
      // 0xe2 0x82 therefore yields two replacement characters.
      ++i;
    }
  }
  out.push_back('"');
}

std::string QuoteJson(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
}

std::string ToJsonText(const LogDictionary& dictionary) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : dictionary) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, key);
    out += ':';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, std::nullptr_t>) {
            out += "null";
          } else if constexpr (std::is_same_v<V, bool>) {
            out += v ? "true" : "false";
          } else if constexpr (std::is_same_v<V, std::int64_t>) {
            out += std::to_string(v);
          } else if constexpr (std::is_same_v<V, std::string>) {
            AppendJsonString(out, v);
          } else if constexpr (std::is_same_v<V, Decimal>) {
            // Written unquoted as a JSON number, unlike the stored form, which keeps decimals as
            // text.
            out += v.ToString();
          } else if constexpr (std::is_same_v<V, double>) {
            out += FormatDouble(v);
          } else {
            out += FormatFloat(v);
          }
        },
        value);
  }
  out += '}';
  return out;
}

}  // namespace vantor
