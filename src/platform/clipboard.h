// The plain-text clipboard behind a small interface: the widgets install the system
// clipboard, tests and the logic libraries use the in-memory one by default.
#pragma once

#include <memory>
#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Text in the program's ANSI form; empty when the clipboard holds no text.
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual bool HasText() const = 0;
    virtual void Clear() = 0;
    // True when the text on the clipboard was put there by this program.
    virtual bool IsOwnText() const = 0;
};

// Keeps the text in memory; SetForeignText stands for a text copied in another program.
class MemoryClipboard : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;
    bool HasText() const override { return hasText_; }
    void Clear() override;
    bool IsOwnText() const override { return own_; }
    void SetForeignText(const std::string& text);

private:
    std::string text_;
    bool hasText_ = false;
    bool own_ = false;
};

// The process-wide clipboard (an in-memory one until another is installed).
Clipboard& CurrentClipboard();
// Installs a clipboard; nullptr goes back to a fresh in-memory one.
void SetClipboard(std::unique_ptr<Clipboard> clipboard);

} // namespace platform
