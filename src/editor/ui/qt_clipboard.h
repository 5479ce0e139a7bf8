// The platform clipboard interface on the system clipboard (QClipboard); the application
// installs it with platform::SetClipboard.
#pragma once

#include <string>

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

private:
    std::string lastSet_;
    bool hasLast_ = false;
};

} // namespace editor
