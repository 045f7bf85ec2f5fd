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

// Starts `xdg-open URL` directly (never through a shell), without waiting for
// it. The child is reaped by a thread of its own that waits for it alone:
// nothing of the process's signal handling changes, so no other child's exit
// is lost, and no zombie is left behind. In the browser: a new tab.
class SystemUrlOpener : public UrlOpener {
public:
    // `program` opens the address (tests give a program of their own).
    explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;
    // The process of the last Open (0 before the first): tests check that it
    // is reaped.
    int lastChild() const { return lastChild_; }

private:
    std::string program_;
    int lastChild_ = 0;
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
