// Quick help from a folder: a project, an index and a contents file written from a
// folder of pages, then compiled.
#pragma once

#include <functional>
#include <vector>

#include "foundation/ansi_string.h"
#include "htmlhelp/help_compiler.h"

namespace htmlhelp {

using foundation::AnsiString;

struct TQuickHelpSettings {
    AnsiString SourceFolder;  // S
    AnsiString Title;
    AnsiString HomePage;      // relative to S
    AnsiString ChmName;
    bool Contents = true;
    bool Index = true;
    bool Favorites = true;
    bool Search = true;
    bool Toolbar = true;
    bool TitleAsContents = true;
    bool TitleAsIndex = true;
    bool NamesToContents = true;
    bool NamesToIndex = true;
    AnsiString Language = "0x415 Polish";
    AnsiString Charset = "001,  DEFAULT";
    AnsiString Font;
};

// The masks of the files a quick help project lists.
extern const char* const kQuickHelpFileMasks;

AnsiString QuickHelpPanelDef(const TQuickHelpSettings& s);
// Files of S matching the masks, with subfolders, full paths sorted without regard to case.
std::vector<AnsiString> QuickHelpFileList(const AnsiString& sourceFolder);
AnsiString BuildQuickHelpProjectText(const TQuickHelpSettings& s, const std::vector<AnsiString>& files);
AnsiString BuildQuickHelpIndexText(const TQuickHelpSettings& s, const std::vector<AnsiString>& files);
AnsiString BuildQuickHelpContentsText(const TQuickHelpSettings& s);

// A failed check: the message and the field that takes the focus.
struct TQuickHelpCheck {
    bool Ok = true;
    THelpCompileUi::MessageKind Kind = THelpCompileUi::MessageKind::Warning;
    AnsiString Caption;
    AnsiString Text;
    enum class Field { None, SourceFolder, HomePage, ChmName } Focus = Field::None;
};
// The checks before a run; may correct the settings (a final "/" of the folder, the
// extension of the CHM name).
TQuickHelpCheck CheckQuickHelpSettings(TQuickHelpSettings& s);

struct TQuickHelpProgress {
    std::function<void(const AnsiString& phase, int position, int maximum)> Report;
};

// The whole run: checks, file list, the three texts, the overwrite questions, writing,
// compiling and the preview offer. Answers true when the compile succeeded.
bool RunQuickHelp(TQuickHelpSettings& s, const THelpCompileUi& ui, const TQuickHelpProgress& progress = {});

} // namespace htmlhelp
