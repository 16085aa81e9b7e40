#pragma once
// The game's two outside links: its own store page (rate, like, the share text) and the maker's
// developer page (more apps). The package identifier and the maker's name are settings with
// built-in defaults that the environment can override (QUILLORY_PACKAGE_ID, QUILLORY_DEVELOPER_NAME),
// so a differently branded build needs no code change.
#include <string>
#include <string_view>

namespace effects {

struct LinkSettings {
  static constexpr const char* kDefaultPackageId = "com.quillory.wordpuzzle";
  static constexpr const char* kDefaultDeveloperName = "Quillory Studio";
  static constexpr const char* kStoreHost = "play.google.com";

  std::string packageId = kDefaultPackageId;
  std::string developerName = kDefaultDeveloperName;

  // The settings in effect: the defaults, overridden by the environment where it sets a usable value.
  // A package identifier that is not a dotted name of letters, digits and underscores is refused
  // with one log line and the default kept.
  static const LinkSettings& Get();
  // Reads the environment again (tests that change it).
  static void Reload();

  // "https://<host>/store/apps/details?id=<package>"
  std::string StorePageLink() const;
  // "https://<host>/store/apps/developer?id=<name>", the name percent-encoded.
  std::string DeveloperPageLink() const;
};

// True for names such as "com.example.game": dot-separated parts of letters, digits and underscores,
// each starting with a letter.
bool IsValidPackageId(std::string_view id);
// Percent-encodes everything but unreserved characters, so a name cannot change the link's shape.
std::string EncodeQueryValue(std::string_view value);

}  // namespace effects
