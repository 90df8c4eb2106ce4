#pragma once

// The JSON library with object mapping: any value the records are made of
// (records, lists, dictionaries keyed by text, numbers, texts, flags, enums)
// to JSON and back, a bare array at the top level included. Polymorphic
// records travel with a type tag that must name a class registered for their
// base; no other class can be created from a document.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/JsonRecord.h"
#include "platform/JsonTextReader.h"

namespace engine {

class JsonMapping {
 public:
  template <class T>
  static std::string Serialize(const T& value, bool indented = false) {
    json_detail::Out out;
    json_detail::Write<json_detail::Dialect::Mapping>(out, value);
    return json_detail::Dump(out, indented);
  }

  template <class T>
  static T Deserialize(std::string_view text) {
    // Most texts take the one-pass reader; any other goes through the
    // document, which reports its faults.
    {
      T value{};
      if (json_detail::ReadTextFast<json_detail::Dialect::Mapping>(text, value)) return value;
    }
    T value{};
    Populate(text, value);
    return value;
  }

  // Reads into an existing value; for records, missing keys keep their values.
  template <class T>
  static void Populate(std::string_view text, T& value) {
    const auto document = json_detail::Parse(text);
    std::string path = "$";
    json_detail::Read<json_detail::Dialect::Mapping>(document, value, path);
  }
};

// The fixed list of classes that may stand behind a pointer to `Base` in a
// document. A tagged object carries its tag under "$type" first, then the
// fields of its class.
template <class Base>
class JsonTypeTags {
 public:
  static constexpr const char* kTagKey = "$type";

  template <class Derived>
  static void Register(std::string tag) {
    static_assert(std::is_base_of_v<Base, Derived> && json_detail::FieldRecord<Derived>);
    Entry entry;
    entry.tag = std::move(tag);
    entry.type = std::type_index(typeid(Derived));
    entry.write = [](json_detail::Out& out, const Base& value) {
      static_cast<const Derived&>(value).VisitFields([&out](const char* name, const auto& field) {
        json_detail::Write<json_detail::Dialect::Mapping>(out[name], field);
      });
    };
    entry.read = [](const json_detail::In& in, std::string& path) -> std::unique_ptr<Base> {
      auto value = std::make_unique<Derived>();
      json_detail::Read<json_detail::Dialect::Mapping>(in, *value, path);
      return value;
    };
    for (auto& existing : Entries()) {
      if (existing.tag == entry.tag || existing.type == entry.type) {
        existing = std::move(entry);
        return;
      }
    }
    Entries().push_back(std::move(entry));
  }

  static void WriteTagged(json_detail::Out& out, const Base& value) {
    const Entry* entry = Find(std::type_index(typeid(value)));
    if (!entry) throw JsonError("$", std::string("no type tag registered for ") + typeid(value).name());
    out = json_detail::Out::object();
    out[kTagKey] = entry->tag;
    entry->write(out, value);
  }

  static std::unique_ptr<Base> ReadTagged(const json_detail::In& in, std::string& path) {
    if (!in.is_object()) json_detail::Fail(path, "an object", in);
    auto tag = in.find(kTagKey);
    if (tag == in.end() || !tag->is_string()) throw JsonError(path, "missing type tag");
    for (const auto& entry : Entries()) {
      if (entry.tag == tag->get_ref<const std::string&>()) return entry.read(in, path);
    }
    throw JsonError(path, "unknown type tag \"" + tag->get<std::string>() + "\"");
  }

 private:
  struct Entry {
    std::string tag;
    std::type_index type = std::type_index(typeid(void));
    std::function<void(json_detail::Out&, const Base&)> write;
    std::function<std::unique_ptr<Base>(const json_detail::In&, std::string&)> read;
  };

  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }

  static const Entry* Find(std::type_index type) {
    for (const auto& entry : Entries()) {
      if (entry.type == type) return &entry;
    }
    return nullptr;
  }
};

}  // namespace engine
