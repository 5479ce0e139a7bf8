// Bytes of the tests' code pages: glibc's iconv as the judge of converted bytes, UTF-16LE
// bytes of a text, and the program's ANSI page switched for a while.
#pragma once

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

#include "foundation/str_search.h"

namespace vorlan::test {

// One conversion of iconv kept open for many inputs.
class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv()
    {
        if (Opened())
            iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool Opened() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted; nullopt when iconv rejects it or the pair is unknown.
    std::optional<std::string> Convert(const std::string& input)
    {
        if (!Opened())
            return std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        std::string out(16 * input.size() + 16, '\0');
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out.data();
        size_t outLeft = out.size();
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
            iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    iconv_t cd_;
};

inline std::optional<std::string> IconvConvert(const std::string& to, const std::string& from, const std::string& input)
{
    return Iconv(to, from).Convert(input);
}

inline std::string Utf16Le(std::u16string_view text)
{
    std::string out;
    for (char16_t u : text) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// The program's ANSI page switched for the life of the object.
class ScopedAnsiPage {
public:
    explicit ScopedAnsiPage(int page)
    {
        if (const char* old = std::getenv("VORLAN_ANSI_CODEPAGE"))
            saved_ = old;
        setenv("VORLAN_ANSI_CODEPAGE", std::to_string(page).c_str(), 1);
        // As a program started under that page: its letter case with it.
        foundation::InstallCodePageCaseAlphabet();
    }
    ~ScopedAnsiPage()
    {
        if (saved_)
            setenv("VORLAN_ANSI_CODEPAGE", saved_->c_str(), 1);
        else
            unsetenv("VORLAN_ANSI_CODEPAGE");
        foundation::CaseToggleTable = toggle_;
        foundation::LowerCaseTable = lower_;
        foundation::UpperCaseTable = upper_;
        foundation::LetterChars = letters_;
        foundation::LetterDigitChars = lettersDigits_;
    }
    ScopedAnsiPage(const ScopedAnsiPage&) = delete;
    ScopedAnsiPage& operator=(const ScopedAnsiPage&) = delete;

private:
    std::optional<std::string> saved_;
    // The letter case in force before, back with the page.
    std::array<unsigned char, 256> toggle_ = foundation::CaseToggleTable;
    std::array<unsigned char, 256> lower_ = foundation::LowerCaseTable;
    std::array<unsigned char, 256> upper_ = foundation::UpperCaseTable;
    foundation::CharSet256 letters_ = foundation::LetterChars;
    foundation::CharSet256 lettersDigits_ = foundation::LetterDigitChars;
};

} // namespace vorlan::test
