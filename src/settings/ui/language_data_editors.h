// The language data editors in one include: TFRM_CssDefEditor, TFRM_PHP_Editor, TFRM_ScriptDefEditor and their item dialogs.
#pragma once

#include "settings/ui/css_data_editor.h"
#include "settings/ui/language_data_dialogs.h"
#include "settings/ui/php_data_editor.h"
#include "settings/ui/script_data_editor.h"
