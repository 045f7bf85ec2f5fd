#pragma once
#include <memory>
#include <string>
#include <vector>

namespace glowwood {

// Opens a web page in the system browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or the browser could not be started.
    virtual bool Open(const std::string& url) = 0;

    // Only plain web addresses are opened: http or https, no spaces or
    // control characters.
    static bool IsWebAddress(const std::string& url);

    static UrlOpener& Current();
    static void SetCurrent(std::shared_ptr<UrlOpener> opener);
};

// Starts `xdg-open URL` directly (never through a shell), without waiting.
class SystemUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

// Keeps the addresses instead of opening them (headless runs, tests).
class RecordingUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        if (!IsWebAddress(url)) return false;
        opened.push_back(url);
        return true;
    }
};

}  // namespace glowwood
