// The process-wide clipboard and its in-memory form.
#include "platform/clipboard.h"

namespace platform {

namespace {
// Owns the process's one clipboard, made in memory on first use, which callers reach by reference
// and can replace; the in-memory kind updates text, marks and ownership flag together.
std::unique_ptr<Clipboard>& Slot() {
    static std::unique_ptr<Clipboard> clipboard = std::make_unique<MemoryClipboard>();
    return clipboard;
}
} // namespace

void MemoryClipboard::SetText(const std::string& text) {
    text_ = text;
    marks_ = {};
    hasText_ = true;
    own_ = true;
}

void MemoryClipboard::SetMarkedText(std::string text, const ClipboardMarks& marks) {
    // SetText empties the marks, so they are stored after it.
    SetText(text);
    marks_ = marks;
}

std::string MemoryClipboard::MarkedText(ClipboardMarks& marks) const {
    marks = marks_;
    return text_;
}

void MemoryClipboard::Clear() {
    marks_ = {};
    text_.clear();
    hasText_ = false;
    own_ = false;
}

void MemoryClipboard::SetForeignText(const std::string& text) {
    marks_ = {};
    text_ = text;
    hasText_ = true;
    own_ = false;
}

Clipboard& CurrentClipboard() { return *Slot(); }

void SetClipboard(std::unique_ptr<Clipboard> clipboard) {
    // The old clipboard is destroyed here, so references from CurrentClipboard die with it.
    Slot() = clipboard ? std::move(clipboard) : std::make_unique<MemoryClipboard>();
}

} // namespace platform
