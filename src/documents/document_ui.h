// The document's user interface as the document routines see it: status bar, window
// caption, recent files, check marks and the drawing lock. The main window fills the
// hooks; without a hook the call does nothing (or answers the safe default).
#pragma once

#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;
class TFileObjects;

struct DocumentUiHooks {
    // Status labels ("zmodyfikowany"/"bez zmian"/"brak", "12 x 5", "wstawianie").
    std::function<void(const AnsiString& text)> setModifiedLabel, setPositionLabel, setModeLabel;
    std::function<void(bool enabled)> setSaveEnabled, setMiniPreviewEnabled, setPreviewSettingsChecked;
    // Window caption; the application title follows it.
    std::function<void(const AnsiString& caption)> setCaption;
    // The recent-files list: its items, and its own add (which moves an entry to the top).
    std::function<std::vector<AnsiString>()> recentFiles;
    std::function<void(const std::vector<AnsiString>& items)> setRecentFiles;
    std::function<void(const AnsiString& path)> addRecentFile;
    std::function<void(int index)> updateDocumentTab;
    // The outside-change check runs only while the main window is the active form (true
    // without a hook) and never while project synchronisation runs (false without one).
    std::function<bool()> isMainWindowActive, isSynchronizing;
    // Editor state: overwrite mode, the active editor's caret (0-based); false without one.
    std::function<bool()> isOverwriteMode;
    std::function<bool(int& line, int& column)> caretPosition;
};
void SetDocumentUiHooks(DocumentUiHooks hooks);
DocumentUiHooks UiHooks();

void RefreshDocumentUi(TFileObjects& list);
void UpdateStatusBar(TFileObjects& list);
void UpdateCaretPositionLabel(TFileObjects& list);
// "Vorlan V6 (<version>)", then " - <name>" for an untitled document or " - [<name>]".
AnsiString MainWindowCaption(const AnsiString& docName);
void SetMainWindowCaption(const AnsiString& docName);
void AddToRecentFiles(const AnsiString& path);
void UpdatePreviewSettingsCheck(TFileObjects& list);
// 1-based line and column of a 0-based offset in a text with CR LF or CR line breaks.
void OffsetToLineColumn(std::string_view text, int offset, int& line, int& column);

} // namespace documents
