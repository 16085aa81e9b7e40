/*
 * Builds the store link and the developer link from settings read from the environment. The first
 * call to Get or Reload creates one function-local static object; Get hands out a const reference
 * to it and Reload assigns over it in place, so a reference taken earlier sees the new values.
 * Both links pass their value through the percent-encoder.
 */
#include "effects/link_settings.h"

#include <cctype>
#include <cstdlib>

#include "platform/log.h"

namespace effects {

namespace {
LinkSettings FromEnvironment() {
  LinkSettings s;
  // A variable that is set but empty counts as not set, so it keeps the default without a warning.
  if (const char* id = std::getenv("QUILLORY_PACKAGE_ID"); id != nullptr && *id != '\0') {
    if (IsValidPackageId(id)) {
      s.packageId = id;
    } else {
      engine::Log::Warning(std::string("QUILLORY_PACKAGE_ID is not a package identifier; using ") +
                           LinkSettings::kDefaultPackageId);
    }
  }
  if (const char* name = std::getenv("QUILLORY_DEVELOPER_NAME"); name != nullptr && *name != '\0') {
    s.developerName = name;
  }
  return s;
}

LinkSettings& Current() {
  static LinkSettings settings = FromEnvironment();
  return settings;
}
}  // namespace

const LinkSettings& LinkSettings::Get() { return Current(); }

void LinkSettings::Reload() { Current() = FromEnvironment(); }

std::string LinkSettings::StorePageLink() const {
  return std::string("https://") + kStoreHost + "/store/apps/details?id=" + EncodeQueryValue(packageId);
}

std::string LinkSettings::DeveloperPageLink() const {
  return std::string("https://") + kStoreHost + "/store/apps/developer?id=" + EncodeQueryValue(developerName);
}

bool IsValidPackageId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  // True while the next character would open a part: "a..b" fails at its second dot, and "com."
  // gets through the loop but fails at the final return.
  bool partStart = true;
  for (char c : id) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '.') {
      if (partStart) return false;  // empty part
      partStart = true;
      continue;
    }
    if (partStart && !std::isalpha(u)) return false;
    if (!std::isalnum(u) && c != '_') return false;
    partStart = false;
  }
  return !partStart;
}

std::string EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : value) {
    // Without the cast a negative char would be an invalid argument for isalnum and a wrong index
    // into kHex. A space, 0x20, becomes "%20".
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0x0F];
    }
  }
  return out;
}

}  // namespace effects
