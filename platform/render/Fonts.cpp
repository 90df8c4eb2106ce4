/*
 * Finds the font files, opens them at whole pixel sizes and measures text with them. MeasureWidth
 * and LineHeight round the wanted size, get a face from OpenFace and scale the result back,
 * falling back to estimates when there is no face. OpenFace shares one cache of faces behind a
 * mutex, starting SDL_ttf on its first call.
 */
#include "platform/render/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/Log.h"
#include "platform/render/detail/FontFiles.h"

namespace engine::render {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Debian packages that carry CJK faces, in order of preference.
constexpr const char* kCjkCandidates[] = {
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
};
// Used only when no font file exists: an average advance per character.
constexpr float kEstimatedAdvance = 0.55f;

// The error_code overload makes an unreadable path count as absent instead of throwing.
bool Exists(const char* path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Owns the open faces, so callers of OpenFace must not close them. They are closed before
// TTF_Quit, which would leave them unusable.
struct FaceCache {
  ~FaceCache() {
    for (auto& [_, face] : faces) {
      if (face) TTF_CloseFont(face);
    }
    if (initOk) TTF_Quit();
  }
  std::mutex mutex;
  bool initTried = false;
  bool initOk = false;
  std::map<std::tuple<int, bool, bool>, TTF_Font*> faces;
};

FaceCache& Cache() {
  static FaceCache c;
  return c;
}

// Counts characters, not bytes, for the estimate.
int CodepointCount(std::string_view s) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
  for (unsigned char c : s) n += (c & 0xc0) != 0x80;
  return n;
}

}  // namespace

namespace detail {

TTF_Font* OpenFace(int pixelSize, bool bold, bool cjk) {
  FaceCache& c = Cache();
  std::lock_guard lock(c.mutex);
  if (!c.initTried) {
    // Set before the attempt, so a failed start is logged once and not repeated for each text.
    c.initTried = true;
    c.initOk = TTF_WasInit() || TTF_Init() == 0;
    if (!c.initOk) Log::Error("Fonts: {}", TTF_GetError());
  }
  if (!c.initOk || pixelSize <= 0) return nullptr;
  // CJK has no separate bold file, so bold and regular requests open the same path under two keys.
  const auto key = std::make_tuple(pixelSize, bold, cjk);
  if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
  const std::string path = cjk ? Fonts::CjkPath() : (bold ? Fonts::BoldPath() : Fonts::RegularPath());
  TTF_Font* face = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
  if (!face && !path.empty()) Log::Error("Fonts: cannot open {}: {}", path, TTF_GetError());
  // A null face is stored too, which keeps a missing or broken file from being opened and logged
  // again at that size.
  c.faces[key] = face;
  return face;
}

}  // namespace detail

std::string Fonts::RegularPath() { return Exists(kRegular) ? kRegular : ""; }

std::string Fonts::BoldPath() {
  if (Exists(kBold)) return kBold;
  return RegularPath();
}

std::string Fonts::CjkPath() {
  // Searched once per run: a font installed later is not noticed until a restart.
  static const std::string path = [] {
    for (const char* p : kCjkCandidates) {
      if (Exists(p)) return std::string(p);
    }
    return std::string();
  }();
  return path;
}

bool Fonts::HasTextFont() { return !RegularPath().empty(); }
bool Fonts::HasCjkFont() { return !CjkPath().empty(); }

// Scans bytes without decoding, which works because continuation bytes (80 to BF) cannot be
// mistaken for the lead bytes tested here. "…" is E2 80 A6 and stays Latin since 80 is below BA,
// while "中" (E4 B8 AD) counts. U+FFFD (EF BF BD) is left out by the check on its third byte.
bool Fonts::NeedsCjk(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = s[i];
    // 0 stands in at the end of the text, so a cut-off sequence is not read past.
    const unsigned char next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    // Lead bytes E2 to ED start U+2E80..U+DFFF (CJK symbols, kana, ideographs, Hangul).
    if (c >= 0xe2 && c <= 0xed && !(c == 0xe2 && next < 0xba)) return true;
    // EF BC 80 to EF BF AF: U+FF00..U+FFEF, the full-width punctuation of Chinese and
    // Japanese texts ("！", "："), which the Latin face lacks.
    if (c == 0xef && next >= 0xbc && next <= 0xbf &&
        !(next == 0xbf && i + 2 < s.size() && static_cast<unsigned char>(s[i + 2]) > 0xaf)) {
      return true;
    }
  }
  return false;
}

float Fonts::MeasureWidth(std::string_view utf8, float size, bool bold) {
  if (utf8.empty() || size <= 0.f) return 0.f;
  // One CJK character puts the whole text on the CJK face, Latin letters included. Without such a
  // font the Latin face measures it.
  const bool needsCjk = NeedsCjk(utf8);
  if (needsCjk && !HasCjkFont()) {
    static bool reported = false;
    if (!reported) {
      reported = true;
      Log::Warning(
          "Fonts: no CJK font is installed (Debian: fonts-noto-cjk or fonts-wqy-microhei); "
          "Chinese, Japanese and Korean texts cannot be shown");
    }
  }
  const bool cjk = needsCjk && HasCjkFont();
  // Measure at a whole pixel size and scale, so fractional sizes stay smooth.
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  // At size 13.4 the face is opened at 13 px, and a measured width of 100 becomes 100 * 13.4 / 13,
  // about 103.1.
  if (TTF_Font* face = detail::OpenFace(px, bold, cjk)) {
    int w = 0;
    int h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(face, text.c_str(), &w, &h) == 0)
      return static_cast<float>(w) * size / static_cast<float>(px);
  }
  // Reached without a face or when measuring fails: four characters at size 20 give 4 * 20 * 0.55
  // = 44.
  return CodepointCount(utf8) * size * kEstimatedAdvance;
}

// Uses the regular face for every text, so bold and CJK lines are spaced alike.
float Fonts::LineHeight(float size) {
  const int px = std::max(1, static_cast<int>(std::lround(size)));
  if (TTF_Font* face = detail::OpenFace(px, false, false)) {
    return static_cast<float>(TTF_FontLineSkip(face)) * size / static_cast<float>(px);
  }
  return size * 1.17f;
}

}  // namespace engine::render
