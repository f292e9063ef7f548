#pragma once
// Sets the messages' locale for as long as it lives (LC_ALL over LC_MESSAGES and LANG),
// and puts the three variables back as they were. The player's own texts in boxes follow
// that locale.
#include <cstdlib>
#include <optional>
#include <string>

class cLocaleScope {
 public:
  explicit cLocaleScope(const char* locale) {
    for (int i = 0; i < 3; ++i)
      if (const char* value = std::getenv(kNames[i])) m_Saved[i] = value;
    setenv("LC_ALL", locale, 1);
  }
  ~cLocaleScope() {
    for (int i = 0; i < 3; ++i)
      if (m_Saved[i])
        setenv(kNames[i], m_Saved[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
  }
  cLocaleScope(const cLocaleScope&) = delete;
  cLocaleScope& operator=(const cLocaleScope&) = delete;

  static constexpr const char* kJapanese = "ja_JP.UTF-8";
  static constexpr const char* kEnglish = "en_US.UTF-8";

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> m_Saved[3];
};
