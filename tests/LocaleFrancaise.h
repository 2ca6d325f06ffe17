// The French numeric locale for the tests that check that nothing follows the
// C library's decimal separator, which is "," there.
#pragma once

#include <clocale>
#include <string>

namespace solmarin {

// Sets LC_NUMERIC to fr_FR.UTF-8 for its lifetime and puts back the setting it
// found, whatever the test did in between.
class LocaleFrancaise {
  public:
    LocaleFrancaise()
        : avant_(std::setlocale(LC_NUMERIC, nullptr)),
          active_(std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr) {}
    ~LocaleFrancaise() { std::setlocale(LC_NUMERIC, avant_.c_str()); }
    LocaleFrancaise(const LocaleFrancaise&) = delete;
    LocaleFrancaise& operator=(const LocaleFrancaise&) = delete;

    // False when the locale is not installed: ASSERT_TRUE(l.Active()) << LocaleFrancaise::Manque.
    bool Active() const { return active_; }
    static constexpr const char* Manque =
        "the fr_FR.UTF-8 locale is missing: run scripts/dev/deps.sh test";

  private:
    std::string avant_;
    bool active_;
};

}  // namespace solmarin
