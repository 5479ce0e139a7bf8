// The plain-text clipboard behind a small interface: the widgets install the system
// clipboard, tests and the logic libraries use the in-memory one by default.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// What the text alone does not say: the references that are text rather than stand-ins of
// their characters (the offsets of their '&', ascending), and the kind of each line break
// of the text in order (the model's break kinds; empty: the usual kind throughout).
struct ClipboardMarks {
    std::vector<size_t> literals;
    std::string breakKinds;
};

// A text with its marks, as the program put it on the clipboard; shared, never changed.
struct ClipboardText {
    std::string text;
    ClipboardMarks marks;
};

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
    // The same with the marks of the text. A clipboard that cannot keep them gives none.
    // The text is taken by value: a caller that moves it in makes no copy of a whole page.
    virtual void SetMarkedText(std::string text, const ClipboardMarks& marks) {
        (void)marks;
        SetText(text);
    }
    virtual std::string MarkedText(ClipboardMarks& marks) const {
        marks = {};
        return Text();
    }
    // The program's own text with its marks, as MarkedText gives it, without a copy; null
    // when the clipboard holds another text.
    virtual std::shared_ptr<const ClipboardText> OwnMarkedText() const {
        if (!IsOwnText()) return nullptr;
        auto own = std::make_shared<ClipboardText>();
        own->text = MarkedText(own->marks);
        return own;
    }
};

// Keeps the text in memory; SetForeignText stands for a text copied in another program.
class MemoryClipboard : public Clipboard {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override;
    bool HasText() const override { return hasText_; }
    void Clear() override;
    bool IsOwnText() const override { return own_; }
    void SetMarkedText(std::string text, const ClipboardMarks& marks) override;
    std::string MarkedText(ClipboardMarks& marks) const override;
    void SetForeignText(const std::string& text);

private:
    std::string text_;
    ClipboardMarks marks_;
    bool hasText_ = false;
    bool own_ = false;
};

// The process-wide clipboard (an in-memory one until another is installed).
Clipboard& CurrentClipboard();
// Installs a clipboard; nullptr goes back to a fresh in-memory one.
void SetClipboard(std::unique_ptr<Clipboard> clipboard);

} // namespace platform
