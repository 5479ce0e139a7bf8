// Copying the settings of the previous major version into this version's tree on the
// first start: the keys that carry over, the keys rebuilt afterwards, the question.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// The previous version's root; it is only ever read.
inline constexpr std::string_view kPreviousSettingsRoot = "\\Software\\Orbel Software\\Vorlan\\Trelix\\5.x";

// The direct subkeys copied from the previous root, in copy order.
const std::vector<std::string_view>& MigratedSettingsKeys();
// Keys of the current root removed after a copy, so that their owners rebuild them.
const std::vector<std::string_view>& SettingsKeysRebuiltAfterMigration();

// The user's answer to the import question: true for yes. Texts are program text.
using MigrationQuestion = std::function<bool(const AnsiString& caption, const AnsiString& text)>;
// The closing information box.
using MigrationNotice = std::function<void(const AnsiString& caption, const AnsiString& text)>;

// With a previous root present, asks whether to import it; on yes replaces each copied
// key of the current root by the previous one (a key the previous root lacks stays
// deleted), removes the rebuilt keys and tells the user. True when the copy was done.
// A key that cannot be copied is skipped; nothing is rolled back.
bool MigrateOldSettings(const MigrationQuestion& ask, const MigrationNotice& tell);

// The trigger of the settings load: only while the current root has no "Editor" key,
// drops its "Parsers" key and runs MigrateOldSettings (after an import, the four
// shortcuts above are rewritten). Afterwards "Editor" exists, so
// the question is asked once whatever the answer. True when settings were copied.
bool MigrateSettingsOnFirstStart(const MigrationQuestion& ask, const MigrationNotice& tell);

// After an import the shortcuts of four commands are reset: the hint on Shift+Space, the
// indent commands back to their built-in keys, closing a document on Ctrl+W and Ctrl+F4.
void WriteShortcutsAfterMigration();

// Copies a key with its values and subkeys (recursively) to another full path, adding
// to what is there; the source is left as it is.
void CopySettingsKey(std::string_view fromKey, std::string_view toKey);

} // namespace foundation
