/*
 * Keeps drawn sprites in one file between runs so that a later run copies pixels instead of
 * drawing. Open reads the file, Index checks it and records where each sprite's pixels lie, Take
 * serves a sprite from there or draws and remembers it, and Save writes the old and new entries
 * together. All of it works on one State without a lock. A file is used only when its key, a hash
 * over the art code's hash string and the registered content files, equals the current one;
 * otherwise the entries start empty.
 */
#include "platform/art/KeptArt.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ContentFolder.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"

#ifndef MK_ART_CODE_HASH
// With this fallback the key changes only with the registered content files, so a file kept before
// a change to the drawing code still matches.
#define MK_ART_CODE_HASH "unversioned"
#endif

namespace engine::art {
namespace {

// The file: a header (magic, key, checksum of the body, body size), then per
// sprite its name length, width and height (32 bits each), the name padded to
// four bytes and the pixels. Every field is four-byte aligned.
constexpr char kMagic[8] = {'M', 'K', 'A', 'R', 'T', '\x01', '\0', '\0'};
constexpr std::size_t kHeaderSize = 32;
// Take applies these limits before it keeps a drawing, because Index refuses the whole file for a
// single entry beyond them.
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::uint32_t kMaxName = 256;

const ReplacedFile kListed{KeptArt::kFileName};

std::uint64_t Fnv(std::string_view bytes, std::uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Eight bytes a step: the body runs to megabytes and is summed at every start.
std::uint64_t Checksum(const char* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 1099511628211ull;
    // Multiplying carries changes only towards the high bits; this shift brings them back down.
    h ^= h >> 29;
  }
  return Fnv(std::string_view(data + i, size - i), h);
}

std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

template <class T>
T ReadAt(const std::string& bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

template <class T>
void Append(std::string& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The pixels are in one of two places: in drawn when this run made them, otherwise in State::bytes
// at offset, so entries and bytes must be replaced together.
struct Entry {
  std::size_t offset = 0;  // of the pixels in the file's bytes, when read from it
  int width = 0;
  int height = 0;
  std::optional<render::PixelImage> drawn;  // drawn by this run
};

struct State {
  bool open = false;
  std::filesystem::path path;
  std::uint64_t key = 0;
  std::string bytes;
  std::map<std::string, Entry, std::less<>> entries;
  int kept = 0;
  int drawn = 0;
};

State& TheState() {
  static State state;
  return state;
}

std::string EntryName(std::string_view atlas, std::string_view name) {
  std::string s(atlas);
  s += '/';
  s += name;
  return s;
}

// The sprites of a file of this key; nothing when it is of another key or damaged.
bool Index(const std::string& bytes, std::uint64_t key, std::map<std::string, Entry, std::less<>>& out,
           std::string& why) {
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    why = "not a file of drawings";
    return false;
  }
  if (ReadAt<std::uint64_t>(bytes, 8) != key) {
    why = "drawn by other art code or for another item table";
    return false;
  }
  const auto bodySize = ReadAt<std::uint64_t>(bytes, 24);
  // Must come before the checksum, which reads bodySize bytes: a false size could take it past the
  // end of the string.
  if (bodySize != bytes.size() - kHeaderSize) {
    why = "cut short";
    return false;
  }
  if (Checksum(bytes.data() + kHeaderSize, bodySize) != ReadAt<std::uint64_t>(bytes, 16)) {
    why = "damaged";
    return false;
  }
  std::size_t at = kHeaderSize;
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) {
      why = "damaged";
      return false;
    }
    const auto nameLength = ReadAt<std::uint32_t>(bytes, at);
    const auto width = ReadAt<std::uint32_t>(bytes, at + 4);
    const auto height = ReadAt<std::uint32_t>(bytes, at + 8);
    at += 12;
    // May wrap for huge sides, but the condition below tests both sides against kMaxSide before it
    // uses the product; within the limit it is at most 64 MiB.
    const std::size_t pixelBytes = std::size_t{width} * height * 4;
    if (nameLength == 0 || nameLength > kMaxName || width == 0 || height == 0 || width > kMaxSide ||
        height > kMaxSide || bytes.size() - at < Padded(nameLength) + pixelBytes) {
      why = "damaged";
      return false;
    }
    Entry& e = out[bytes.substr(at, nameLength)];
    at += Padded(nameLength);
    e.offset = at;
    e.width = static_cast<int>(width);
    e.height = static_cast<int>(height);
    at += pixelBytes;
  }
  return true;
}

}  // namespace

namespace {

std::vector<std::string>& ContentKeys() {
  static std::vector<std::string> files;
  return files;
}

}  // namespace

void KeptArt::KeyOnContent(const std::string& fileName) {
  auto& files = ContentKeys();
  // Key chains the hash through this list, so the order of the calls can change the key. Open
  // computes it once; files added afterwards do not count until the next Open.
  if (std::find(files.begin(), files.end(), fileName) == files.end()) files.push_back(fileName);
}

std::uint64_t KeptArt::Key() {
  std::uint64_t key = Fnv(MK_ART_CODE_HASH);
  for (const std::string& file : ContentKeys())
    key = Fnv(ReadFile(ContentFolder::File(file)).value_or(""), key);
  return key;
}

void KeptArt::Open(const std::filesystem::path& path) {
  Close();
  State& s = TheState();
  // Set even when the file is absent or refused, so that Take remembers the new drawings and Save
  // can write them.
  s.open = true;
  s.path = path;
  s.key = Key();
  auto bytes = ReadFile(path);
  if (!bytes) return;
  std::string why;
  if (Index(*bytes, s.key, s.entries, why)) {
    s.bytes = std::move(*bytes);
  } else {
    // Index may have added entries before it met the damage, and their offsets would point into
    // bytes that were not stored.
    s.entries.clear();
    Log::Info("The kept drawings in {} are {}: the art is drawn again", path.string(), why);
  }
}

void KeptArt::Close() { TheState() = State{}; }

bool KeptArt::IsOpen() { return TheState().open; }

std::optional<render::PixelImage> KeptArt::Take(std::string_view atlas, std::string_view name,
                                                const Drawer& draw) {
  State& s = TheState();
  if (!s.open) return draw();
  const std::string entryName = EntryName(atlas, name);
  if (auto it = s.entries.find(entryName); it != s.entries.end()) {
    const Entry& e = it->second;
    if (e.drawn) return e.drawn;
    render::PixelImage image(e.width, e.height);
    std::memcpy(image.pixels().data(), s.bytes.data() + e.offset, image.pixels().size() * 4);
    ++s.kept;
    return image;
  }
  auto image = draw();
  // A drawing the file cannot hold is returned but not remembered, so it is drawn again on each
  // Take.
  if (!image || image->empty() || image->width() > static_cast<int>(kMaxSide) ||
      image->height() > static_cast<int>(kMaxSide) || entryName.size() > kMaxName)
    return image;
  ++s.drawn;
  Entry& e = s.entries[entryName];
  e.width = image->width();
  e.height = image->height();
  e.drawn = image;
  return image;
}

bool KeptArt::Save() {
  State& s = TheState();
  if (!s.open || s.drawn == 0) return true;
  std::string out(kHeaderSize, '\0');
  for (const auto& [name, e] : s.entries) {
    Append(out, static_cast<std::uint32_t>(name.size()));
    Append(out, static_cast<std::uint32_t>(e.width));
    Append(out, static_cast<std::uint32_t>(e.height));
    out += name;
    out.append(Padded(name.size()) - name.size(), '\0');
    const std::size_t pixelBytes = static_cast<std::size_t>(e.width) * e.height * 4;
    if (e.drawn)
      out.append(reinterpret_cast<const char*>(e.drawn->pixels().data()), pixelBytes);
    else
      out.append(s.bytes, e.offset, pixelBytes);
  }
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  const std::uint64_t bodySize = out.size() - kHeaderSize;
  const std::uint64_t sum = Checksum(out.data() + kHeaderSize, bodySize);
  std::memcpy(out.data() + 8, &s.key, 8);
  std::memcpy(out.data() + 16, &sum, 8);
  std::memcpy(out.data() + 24, &bodySize, 8);
  // On failure nothing in the state has changed, so a later Save can try again.
  if (!WriteFileAtomically(s.path, out)) return false;
  // What was written is what the next Save starts from.
  std::map<std::string, Entry, std::less<>> written;
  std::string why;
  // Indexing the new bytes gives each entry its new offset and lets go of the separate images in
  // drawn.
  Index(out, s.key, written, why);
  s.entries = std::move(written);
  s.bytes = std::move(out);
  s.drawn = 0;
  return true;
}

int KeptArt::KeptCount() { return TheState().kept; }

// Counts drawings since the last Save that wrote the file, which resets it; KeptCount runs on
// until Close.
int KeptArt::DrawnCount() { return TheState().drawn; }

void AddKept(render::SpriteAtlas& atlas, const std::string& name,
             const std::function<render::PixelImage()>& draw, render::SpriteBorder border) {
  if (auto image = KeptArt::Take(atlas.name(), name, [&] { return std::optional(draw()); }))
    atlas.Add(name, *image, border);
}

}  // namespace engine::art
