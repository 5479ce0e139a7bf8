// Tag-definition sets: the TTagData2 model of one markup language, its .vtd line format,
// the .lang translations of its descriptions, hint HTML and the HTML section addresses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {
class TMyMemIniFile;
}

namespace language {

using foundation::AnsiString;

// Status of tags, attributes and events.
AnsiString TagStatusToText(uint8_t status);
uint8_t TextToTagStatus(std::string_view text);
// Attribute value types 0..20 ("BOOL" .. "URL_IMG"); unknown text reads as 17 ("TEXT").
AnsiString AttrTypeToText(uint8_t type);
uint8_t TextToAttrType(std::string_view text);
AnsiString EventTypeToText(uint8_t type);
uint8_t TextToEventType(std::string_view text);

inline constexpr uint8_t kAttrTypeText = 17;

class TTagData2;

struct TTagDataTagAttr {
    TTagData2* Owner = nullptr;
    AnsiString Name;
    uint8_t Status = 0;
    uint8_t ValueType = kAttrTypeText;
    AnsiString EnumList;
    AnsiString Description;
    bool OwnDescription = false;
    AnsiString Multiple;
    bool Required = false;
    AnsiString Support = "*";

    AnsiString GetCasedName() const;
    const AnsiString& GetDescription() const { return Description; }
    void SetDescription(const AnsiString& text);
    bool operator==(const TTagDataTagAttr& o) const;
};

struct TTagDataTagEvent {
    TTagData2* Owner = nullptr;
    AnsiString Name;
    uint8_t Status = 0;
    uint8_t EventType = 0;
    AnsiString Description;
    bool OwnDescription = false;
    AnsiString Support = "*";

    AnsiString GetCasedName() const;
    const AnsiString& GetDescription() const { return Description; }
    void SetDescription(const AnsiString& text);
    bool operator==(const TTagDataTagEvent& o) const;
};

// An owning list of definition items that knows its set.
template <class Item>
class TTagDataItemList {
public:
    explicit TTagDataItemList(TTagData2* owner) : owner_(owner) {}
    int Count() const { return static_cast<int>(items_.size()); }
    Item* GetItem(int i) const {
        return i >= 0 && i < Count() ? items_[static_cast<size_t>(i)].get() : nullptr;
    }
    // A new item (owned by the list, appended) with the defaults of its kind.
    Item* Add() {
        items_.push_back(std::make_unique<Item>());
        items_.back()->Owner = owner_;
        return items_.back().get();
    }
    void Append(std::unique_ptr<Item> item) {
        item->Owner = owner_;
        items_.push_back(std::move(item));
    }
    void Clear() { items_.clear(); }
    void Delete(int i) { items_.erase(items_.begin() + i); }
    TTagData2* Owner() const { return owner_; }
    void SetOwner(TTagData2* owner) { owner_ = owner; }

protected:
    TTagData2* owner_;
    std::vector<std::unique_ptr<Item>> items_;
};

class TTagDataTagAttrList : public TTagDataItemList<TTagDataTagAttr> {
public:
    using TTagDataItemList::TTagDataItemList;
    TTagDataTagAttr* FindByName(std::string_view name) const;
    bool DeleteByName(std::string_view name);
};

class TTagDataTagEventList : public TTagDataItemList<TTagDataTagEvent> {
public:
    using TTagDataItemList::TTagDataItemList;
    std::vector<AnsiString> NameIndex;
    TTagDataTagEvent* FindByName(std::string_view name);
    bool DeleteByName(std::string_view name);
    void RebuildNameIndex();
};

struct TTagDataTag {
    TTagData2* Owner = nullptr;
    AnsiString Name;
    bool Empty = false;
    bool CloseOptional = false;
    uint8_t Status = 0;
    AnsiString Content;
    AnsiString Support = "*";
    AnsiString Description;
    bool OwnDescription = false;
    AnsiString Preview;
    AnsiString PreviewCss;
    AnsiString DocsFile;
    AnsiString Completion;
    TTagDataTagAttrList Attributes{nullptr};
    TTagDataTagEventList Events{nullptr};

    AnsiString GetCasedName() const;
    AnsiString GetCasedCompletion() const;
    bool CanContain(std::string_view child) const;
    bool IsRootTag() const;
    AnsiString GetHintHtml() const;
    void SetDescription(const AnsiString& text);
};

class TTagDataTagList : public TTagDataItemList<TTagDataTag> {
public:
    using TTagDataItemList::TTagDataItemList;
    std::vector<AnsiString> NameIndex;
    TTagDataTag* FindByName(std::string_view name) const;
    bool DeleteByName(std::string_view name);
    void RebuildNameIndex();
    // A new tag whose attribute and event lists know the set.
    TTagDataTag* AddTag();
};

class TTagData2 {
public:
    // Loads the set of that name at once; Loaded tells the result.
    explicit TTagData2(const AnsiString& name);
    ~TTagData2();
    TTagData2(const TTagData2&) = delete;
    TTagData2& operator=(const TTagData2&) = delete;

    TTagDataTagList Tags{this};
    // When set, decides for each name of this set whether it is written in upper case.
    std::function<bool(std::string_view name)> UpperCaseTagsQuery;
    AnsiString RootTag;
    bool Loaded = false;
    std::unique_ptr<foundation::TMyMemIniFile> LangFile;
    AnsiString Name;
    AnsiString Description;
    bool IsXml = false;
    AnsiString DocTypes;    // one item per line (CR LF)
    AnsiString Namespaces;  // one item per line (CR LF)
    bool BindToRootTag = false;
    AnsiString DocsFolder;

    void Load();
    // Writes the set file (and the open translation file); raises the write error.
    void Save();
    // The text Save writes.
    AnsiString SaveToText() const;
    // Parses set-file text into this set (the translation file as it is); false for an
    // attribute or event block without a tag before it.
    bool LoadFromText(std::string_view text);
    bool SameName(std::string_view a, std::string_view b) const;
    AnsiString ReadTranslation(std::string_view tagName, std::string_view itemName) const;
    // Name written by the casing rule.
    AnsiString CaseName(std::string_view name) const;
};

AnsiString GetTagDataFileName(const AnsiString& setName);
AnsiString GetTagDataLangFileName(const AnsiString& setName);
// Address of an element's section in the HTML standard (lower-case name); empty when the
// program's address file gives none.
AnsiString GetHtml5StandardUrl(std::string_view name);
// An address of the program's file of standards' addresses (References/standards.ini in
// the shipped data); empty when it has none.
AnsiString ReadStandardAddress(std::string_view section, std::string_view name);

} // namespace language
