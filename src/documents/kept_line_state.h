// The kept line states of the editor's models, as the documents' walks use them.
#pragma once

#include "editor/model/kept_line_state.h"

namespace documents {

using editor::ForgetFreedState;
using editor::KeptStateOf;
using editor::TKeptByModel;
using editor::TKeptLineState;

} // namespace documents
