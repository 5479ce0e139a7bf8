// TReplaceFileQuestion: asks before a copy replaces a file that is there already (replace,
// keep, replace all, keep all); keeping is the default and what Escape answers.
#pragma once

#include <optional>

#include "foundation/ansi_string.h"

class QWidget;

namespace foundation {

class TReplaceFileQuestion {
public:
    explicit TReplaceFileQuestion(QWidget* owner) : owner_(owner) {}
    // True when the file at `target` is to be replaced. After an answer "for all" the
    // question is not asked again by this object.
    bool operator()(const AnsiString& target);

private:
    QWidget* owner_;
    std::optional<bool> all_;
};

} // namespace foundation
