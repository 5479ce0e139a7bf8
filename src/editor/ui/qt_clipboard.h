// The platform clipboard interface on the system clipboard (QClipboard); the application
// installs it with platform::SetClipboard.
#pragma once

#include <QString>

#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace editor {

class TQtClipboard final : public platform::Clipboard {
public:
    std::string Text() const override;
    void SetText(const std::string& text) override;
    bool HasText() const override;
    void Clear() override;
    // The clipboard still holds exactly what this program put there.
    bool IsOwnText() const override;
    // References that are text go out written as references and come back as text; the
    // break kinds come back while the clipboard holds what this program put there.
    void SetMarkedText(const std::string& text, const platform::ClipboardMarks& marks) override;
    std::string MarkedText(platform::ClipboardMarks& marks) const override;

private:
    void Remember(const QString& text, const std::string& source, const std::string& breakKinds);

    // What this program put there last: as set, and in the ANSI form with its marks, made
    // once so that reading the program's own text back (a paste, the clipboard ring) does
    // not convert a whole page again each time.
    QString lastSetText_;
    std::string lastSet_;
    std::vector<size_t> lastLiterals_;
    bool hasLast_ = false;
    std::string lastBreakKinds_;
};

} // namespace editor
