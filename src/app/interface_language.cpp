// Choosing and installing the interface language.
#include "app/interface_language.h"

#include "language/lang_text.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "foundation/settings_store.h"
#include "foundation/ui_language.h"

namespace app {

namespace {

int g_activeLanguage = 1;

std::unique_ptr<QTranslator>& Translator() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Qt's own texts in the interface language: file dialogs and standard buttons, and the
// browser views' menus (Back, Reload, View page source).
std::vector<std::unique_ptr<QTranslator>>& QtTranslators() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

void InstallQtTranslation(const std::string& code) {
    for (const auto& translator : QtTranslators()) QCoreApplication::removeTranslator(translator.get());
    QtTranslators().clear();
    // English is Qt's own language: there are no files for it, and none are needed.
    for (const char* module : {"qtbase_", "qtwebengine_"}) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QString::fromLatin1(module) + QString::fromStdString(code),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        QtTranslators().push_back(std::move(translator));
    }
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return std::string(s.substr(b, e - b));
}

// The whole text as a decimal number; -1 when it is not one.
int ToNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size()) return -1;
    for (size_t k = i; k < text.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return -1;
    return std::stoi(text);
}

} // namespace

const std::vector<std::string>& InterfaceLanguageNames() {
    static const std::vector<std::string> names = {"pl", "en"};
    return names;
}

int SelectInterfaceLanguage(const std::vector<std::string>& names, const std::optional<std::string>& stored,
                            std::string_view systemLanguage) {
    const int count = static_cast<int>(names.size());
    int fallback = count >= 2 ? 2 : 1;
    for (int i = 0; i < count; ++i)
        if (names[i] == "en") fallback = i + 1;
    if (stored) {
        const int n = ToNumber(Trim(*stored));
        return n >= 1 && n <= count ? n : fallback;
    }
    const std::string_view language = systemLanguage.substr(0, 15);
    for (int i = 0; i < count; ++i)
        if (EqualNoCase(names[i], language)) return i + 1;
    return fallback;
}

int ReadInterfaceLanguage() {
    try {
        std::optional<std::string> stored;
        if (foundation::SettingValueExists("Main", "ActiveLang"))
            stored = foundation::ReadSettingString("Main", "ActiveLang", "");
        const QString system = QLocale::languageToCode(QLocale::system().language(), QLocale::ISO639Part1);
        return SelectInterfaceLanguage(InterfaceLanguageNames(), stored, system.toStdString());
    } catch (const std::exception&) {
        return SelectInterfaceLanguage(InterfaceLanguageNames(), std::string("?"), "");
    }
}

bool SetActiveLanguage(int index) {
    // The new language first: removing a translation tells every window at once, and the
    // windows read the language as they translate themselves.
    g_activeLanguage = index;
    if (Translator()) {
        QCoreApplication::removeTranslator(Translator().get());
        Translator().reset();
    }
    const auto& names = InterfaceLanguageNames();
    foundation::SetUiLanguageCode(index >= 1 && index <= static_cast<int>(names.size()) ? names[index - 1] : "pl");
    // The language data's descriptions follow the interface (their "lang" subfolder).
    language::SetInterfaceLanguageCode(foundation::UiLanguageCode());
    InstallQtTranslation(foundation::UiLanguageCode());
    if (foundation::UiLanguageCode() == "pl") return true;
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("vorlan_") + QString::fromStdString(InterfaceLanguageNames()[index - 1]);
    if (!translator->load(name, QStringLiteral(":/translations"))) return false;
    QCoreApplication::installTranslator(translator.get());
    Translator() = std::move(translator);
    return true;
}

int ActiveLanguage() { return g_activeLanguage; }

QString TrText(const char* context, const char* utf8) {
    const QString text = QCoreApplication::translate(context, utf8);
    // Most texts are kept once, under the forms' context, whichever form shows them.
    if (text != QString::fromUtf8(utf8)) return text;
    return QCoreApplication::translate("Vorlan", utf8);
}

} // namespace app
