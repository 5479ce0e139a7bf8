// The gallery's list of input pictures: described files, the folder search, adding one
// file, removing, moving and sorting, and the guard against two inputs of one name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/ansi_string.h"

namespace images {

using foundation::AnsiString;

struct TFileDesc {
    AnsiString Path;
    AnsiString Name;
    std::uint8_t Kind = 0;  // 0 BMP, 1 GIF, 2 PNG, 3 JPEG
    std::int32_t Size = 0;
    double Date = 0;  // days since 1899-12-30, local time
};

// Kinds of the folder search, as bits.
enum : unsigned { kGalleryBmp = 1, kGalleryGif = 2, kGalleryPng = 4, kGalleryJpeg = 8 };

const char* GalleryKindText(std::uint8_t kind);

// Questions and messages of the list, filled by the wizard (and by tests).
struct TGalleryListUi {
    std::function<void(const AnsiString& caption, const AnsiString& text)> ShowError;
    std::function<void(const AnsiString& caption, const AnsiString& text)> ShowWarning;
    std::function<bool(const AnsiString& text)> AskYesNo;
    // Asks for a new file name starting from the old one; nullopt when cancelled.
    std::function<std::optional<AnsiString>(const AnsiString& caption, const AnsiString& prompt,
                                            const AnsiString& start)>
        AskText;
    std::function<void()> Pump;
    std::function<bool()> StopRequested;
};

class TGalleryFileList {
public:
    static std::unique_ptr<TFileDesc> DescribeFile(const AnsiString& path);
    // Pairs of path and description of every picture of the chosen kinds, depth first.
    // A failure of the walk tells the user and gives nothing.
    static std::vector<std::pair<AnsiString, std::unique_ptr<TFileDesc>>>
    ScanFolder(const AnsiString& folder, bool subfolders, unsigned kinds, const TGalleryListUi& ui);

    // The folder search of the wizard's button; ends sorted.
    void AddFolder(const AnsiString& folder, bool subfolders, unsigned kinds, const TGalleryListUi& ui);
    void AddFile(const AnsiString& path);
    void Remove(const std::vector<int>& selectedRows);
    // Only with exactly one selected row that can move; answers its new row or -1.
    int MoveUp(const std::vector<int>& selectedRows);
    int MoveDown(const std::vector<int>& selectedRows);
    // A click on a column header: that column, direction reversed (the first click on a
    // column sorts it descending).
    void ColumnClick(int column);
    void Sort();
    void Clear() { rows_.clear(); }

    int Count() const { return static_cast<int>(rows_.size()); }
    const TFileDesc& Row(int index) const { return *rows_.at(size_t(index)); }
    // The caption a row shows: the name, lower-cased when links are written in small letters.
    AnsiString Caption(int index) const;
    AnsiString DateText(int index) const;
    AnsiString CountLabel() const;

    bool LowerCaseCaptions = true;  // the option Main/Links_small_caps

private:
    int Compare(const TFileDesc& a, const TFileDesc& b) const;
    std::vector<std::unique_ptr<TFileDesc>> rows_;
    int sortColumn_ = 0;
    int sortDirection_ = 1;
};

} // namespace images
