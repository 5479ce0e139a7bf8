#include "images/office_import.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <unistd.h>

#include "documents/declared_charset.h"
#include "foundation/dates.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "images/image_files.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

namespace fs = std::filesystem;

AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
fs::path Native(const AnsiString& path) { return fs::path(platform::AnsiToNativePath(path)); }
AnsiString FromNative(const fs::path& path) { return platform::NativeToAnsiPath(path.string()); }

// A folder of this run's own under the private temporary folder, removed with all it holds.
class WorkFolder {
public:
    WorkFolder()
    {
        std::string pattern = platform::AnsiToNativePath(foundation::GetTempDir()) + "~vrltmp-import-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw foundation::Error("Cannot create a working folder");
        path_ = pattern;
    }
    ~WorkFolder()
    {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// LibreOffice's own profile, named on its command line: HOME alone would not keep it away
// from the user's, which XDG_CONFIG_HOME places when it is set.
fs::path OfficeProfile(const fs::path& home) { return home / "profile"; }

// "7.4" from "LibreOffice 7.4.7.2 40(Build:2)"; empty when soffice does not answer.
std::string OfficeVersion()
{
    QProcess process;
    process.start("soffice", {"--version"});
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return {};
    }
    const QRegularExpressionMatch m =
        QRegularExpression(R"(\b(\d+\.\d+)\.\d)").match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toStdString() : std::string();
}

// Headless LibreOffice never records the version it last ran as, so a profile without it
// is taken for a first start after an upgrade on every conversion, and each one runs the
// graphics self-tests first (about 15 s of the 17 s a small document takes). The profile
// gets the version once.
void MarkOfficeProfileCurrent(const fs::path& home)
{
    const fs::path user = OfficeProfile(home) / "user";
    const fs::path file = user / "registrymodifications.xcu";
    std::string xcu;
    std::error_code ec;
    if (fs::exists(file, ec)) {
        try {
            xcu = foundation::ReadWholeFile(FromNative(file));
        } catch (const std::exception&) {
            return;
        }
        if (xcu.find("\"ooSetupLastVersion\"") != std::string::npos) return;
    }
    const size_t end = xcu.rfind("</oor:items>");
    if (!xcu.empty() && end == std::string::npos) return;  // not a file we understand: left alone
    const std::string version = OfficeVersion();
    if (version.empty()) return;
    const std::string item = "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                             "oor:op=\"fuse\"><value>" + version + "</value></prop></item>\n";
    if (xcu.empty())
        xcu = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n" +
              item + "</oor:items>\n";
    else
        xcu.insert(end, item);
    fs::create_directories(user, ec);
    try {
        foundation::WriteWholeFile(xcu, FromNative(file));
    } catch (const std::exception&) {
        // Conversions still work, only slower.
    }
}

// The profile LibreOffice keeps between conversions: one folder of the program's own, so
// the user's own LibreOffice settings are never read or changed.
fs::path OfficeHome()
{
    const fs::path home = Native(foundation::GetTempDir()) / "~vrltmp-office-home";
    std::error_code ec;
    fs::create_directories(home, ec);
    fs::permissions(home, fs::perms::owner_all, ec);
    MarkOfficeProfileCurrent(home);
    return home;
}

QString Q(const AnsiString& ansi) { return platform::AnsiToQString(ansi); }

// Case-insensitive position of the last occurrence of `what`.
size_t FindLastNoCase(const AnsiString& text, std::string_view what)
{
    const QString t = QString::fromLatin1(text.data(), qsizetype(text.size())).toLower();
    const qsizetype at = t.lastIndexOf(QString::fromLatin1(what.data(), qsizetype(what.size())).toLower());
    return at < 0 ? AnsiString::npos : size_t(at);
}

// Removes every <style>...</style> block; answers their contents, joined.
AnsiString TakeStyleBlocks(AnsiString& html)
{
    AnsiString sheet;
    const QRegularExpression block("<style[^>]*>(.*?)</style>\\s*",
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QString text = QString::fromLatin1(html.data(), qsizetype(html.size()));
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QByteArray css = m.captured(1).toLatin1();
        sheet.append(css.constData(), size_t(css.size()));
    }
    text.remove(block);
    const QByteArray back = text.toLatin1();
    html.assign(back.constData(), size_t(back.size()));
    return sheet;
}

void RemoveStyleAttributes(AnsiString& html)
{
    QString text = QString::fromLatin1(html.data(), qsizetype(html.size()));
    text.remove(QRegularExpression("\\s+style=\"[^\"]*\"", QRegularExpression::CaseInsensitiveOption));
    const QByteArray back = text.toLatin1();
    html.assign(back.constData(), size_t(back.size()));
}

void SetTitle(AnsiString& html, const AnsiString& title)
{
    QString text = QString::fromLatin1(html.data(), qsizetype(html.size()));
    const QByteArray escaped = QByteArray::fromStdString(EscapeHtmlValue(title));
    text.replace(QRegularExpression("<title>[^<]*</title>", QRegularExpression::CaseInsensitiveOption),
                 "<title>" + QString::fromLatin1(escaped) + "</title>");
    const QByteArray back = text.toLatin1();
    html.assign(back.constData(), size_t(back.size()));
}

void InsertBefore(AnsiString& html, std::string_view endTag, const AnsiString& what)
{
    const size_t at = FindLastNoCase(html, endTag);
    if (at == AnsiString::npos)
        html += what;
    else
        html.insert(at, what);
}

// Writes `content` at `path` unless another file is there that the user keeps.
bool WriteUnlessKept(const AnsiString& path, std::string_view content, const TImportUi& ui)
{
    if (foundation::FileExistsSafe(path)) {
        std::string existing;
        try {
            existing = foundation::ReadWholeFile(path);
        } catch (const std::exception&) {
        }
        if (existing != content && !(ui.AskYesNo && ui.AskYesNo(Ansi("Plik \"") + path +
                                                                 Ansi("\" już istnieje. Czy chcesz go zastąpić?")) == 1))
            return false;
    }
    return foundation::SaveStringToFile(path, content, false);
}

void Error(const TImportUi& ui, const AnsiString& text)
{
    if (ui.ShowError)
        ui.ShowError(Ansi("Błąd!"), text);
}

} // namespace

AnsiString OfficeProfileFolder() { return FromNative(OfficeProfile(OfficeHome())); }

const char* OfficeDocumentFilter()
{
    return "Dokumenty Office (*.doc;*.docx;*.odt;*.rtf;*.wpd;*.wps;*.sxw;*.fodt;*.docm;*.dot;*.dotx)|*.doc;*.docx;*.odt;"
           "*.rtf;*.wpd;*.wps;*.sxw;*.fodt;*.docm;*.dot;*.dotx";
}

AnsiString ConvertWithOffice(const AnsiString& source, const AnsiString& outFolder, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const fs::path home = OfficeHome();
    environment.insert("HOME", QString::fromStdString(home.string()));
    process.setProcessEnvironment(environment);
    // Its own process group: a conversion that hangs is ended with everything it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.setProgram("soffice");
    const QString profile =
        QUrl::fromLocalFile(QString::fromStdString(OfficeProfile(home).string())).toString(QUrl::FullyEncoded);
    process.setArguments({"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to", "html", "--outdir",
                          QString::fromStdString(platform::AnsiToNativePath(outFolder)),
                          QString::fromStdString(platform::AnsiToNativePath(source))});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(10000))
        throw foundation::Error("LibreOffice (soffice) cannot be started");
    if (!process.waitForFinished(timeoutMs)) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
        throw foundation::Error("LibreOffice did not end the conversion in time");
    }
    const AnsiString html = EnsureTrailingBackslash(outFolder) + FileNameWithoutExt(
                                                                     source.substr(source.rfind('/') + 1)) +
                            ".html";
    if (process.exitCode() != 0 || !foundation::FileExistsSafe(html))
        throw foundation::Error("LibreOffice: " + process.readAll().toStdString());
    return html;
}

bool ImportRichFile(const AnsiString& source, int row, const TImportSettings& s, const TImportUi& ui,
                    AnsiString& target)
{
    const size_t slash = source.rfind('/');
    const AnsiString name = source.substr(slash == AnsiString::npos ? 0 : slash + 1);
    const AnsiString title = FileNameWithoutExt(name);
    WorkFolder work;
    AnsiString converted;
    try {
        converted = ConvertWithOffice(source, FromNative(work.Path()));
    } catch (const std::exception&) {
        Error(ui, s.Kind == ikRtf ? Ansi("Nie udało się otworzyć pliku \"") + name +
                                        Ansi("\" do konwersji! Sprawdź czy plik nie jest używany przez inną aplikację i "
                                             "zamknij go")
                                  : Ansi("Nie udało się otworzyć pliku \"") + name + Ansi("\" do konwersji!"));
        return false;
    }
    const std::string bytes = foundation::ReadWholeFile(converted);
    foundation::TEncodingCode produced = foundation::DetectDeclaredEncoding(bytes);
    if (produced == foundation::kEncUndetermined)
        produced = foundation::kEncUtf8;
    AnsiString html = foundation::DecodeFromEncoding(bytes, produced, true);

    // The document's folder.
    AnsiString folder = EnsureTrailingBackslash(s.RtfDestFolder);
    if (s.RtfSubFolders)
        folder += std::to_string(row) + "_" + title + "/";
    std::error_code ec;
    fs::create_directories(Native(folder), ec);
    if (!fs::is_directory(Native(folder), ec)) {
        Error(ui, Ansi("Nie udało się utworzyć podfolderu na elementy dokumentu \"") + name + "\"");
        return false;
    }

    // Pictures: every file the conversion wrote beside the page.
    std::vector<fs::path> pictures;
    for (fs::directory_iterator it(work.Path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path() != Native(converted))
            pictures.push_back(it->path());
    }
    AnsiString prefix;
    if (s.RtfGfxFolder) {
        prefix = s.RtfGfxFolderName + "/";
        if (!pictures.empty()) {
            fs::create_directories(Native(folder + s.RtfGfxFolderName), ec);
            if (!fs::is_directory(Native(folder + s.RtfGfxFolderName), ec)) {
                Error(ui, Ansi("Nie udało się utworzyć podfolderu na grafiki osadzone w dokumencie \"") + name + "\"");
                return false;
            }
        }
    }
    for (const fs::path& picture : pictures) {
        const AnsiString file = FromNative(picture.filename());
        try {
            foundation::CopyFileAtomically(FromNative(picture), folder + prefix + file);
        } catch (const std::exception&) {
            return false;
        }
        const AnsiString from = "src=\"" + file + "\"";
        const AnsiString to = "src=\"" + EscapeHtmlValue(prefix + file) + "\"";
        for (size_t at = 0; (at = html.find(from, at)) != AnsiString::npos; at += to.size())
            html.replace(at, from.size(), to);
    }

    SetTitle(html, title);
    // The footer: two right-aligned lines, the second ending in the link to the maker's page.
    InsertBefore(html, "</body>",
                 "<p style=\"text-align: right; font-size: 7pt\">" + Ansi("Dokument przekształcony na HTML") + "</p>\r\n" +
                     "<p style=\"text-align: right; font-size: 7pt\">" + Ansi("za pomocą") + " <a href=\"" +
                     EscapeHtmlValue(MakerAddress()) + "\">Vorlan V6 (" + foundation::GetVersionText() + ")</a></p>\r\n");

    target = folder + title + ".html";
    switch (s.RtfStylesMode) {
    case 0:
        TakeStyleBlocks(html);
        RemoveStyleAttributes(html);
        break;
    case 1:
        break;
    case 2: {
        const AnsiString sheet = TakeStyleBlocks(html);
        const AnsiString cssName = title + ".css";
        InsertBefore(html, "</head>", "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlValue(cssName) + "\"/>\r\n");
        if (!WriteUnlessKept(folder + cssName, sheet, ui))
            return false;
        break;
    }
    case 3: {
        TakeStyleBlocks(html);
        RemoveStyleAttributes(html);
        const size_t sheetSlash = s.RtfCssOwnFile.rfind('/');
        const AnsiString sheetName = s.RtfCssOwnFile.substr(sheetSlash == AnsiString::npos ? 0 : sheetSlash + 1);
        std::string sheet;
        try {
            sheet = foundation::ReadWholeFile(s.RtfCssOwnFile);
        } catch (const std::exception&) {
            return false;
        }
        if (!fs::equivalent(Native(s.RtfCssOwnFile), Native(folder + sheetName), ec) &&
            !WriteUnlessKept(folder + sheetName, sheet, ui))
            return false;
        InsertBefore(html, "</head>",
                     "<link rel=\"stylesheet\" href=\"" + EscapeHtmlValue(sheetName) + "\" type=\"text/css\">\r\n");
        break;
    }
    }

    foundation::TEncodingCode encoding =
        s.AutoEncoding ? foundation::DetectDeclaredEncoding(html) : EncodingOfItem(s.EncodingItem);
    if (encoding == foundation::kEncUndetermined)
        encoding = s.DefaultEncodingSave;
    if (encoding == foundation::kEncUndetermined)
        encoding = foundation::kEncAnsi;
    documents::SetDeclaredEncoding(html, foundation::GetCharsetName(encoding));
    return foundation::SaveStringToFile(target, foundation::EncodeToEncoding(html, encoding), false);
}

bool ImportRichFiles(const std::vector<AnsiString>& files, const TImportSettings& s, const TImportUi& ui,
                     std::vector<AnsiString>& written)
{
    auto ask = [&](const AnsiString& text) { return ui.AskYesNo && ui.AskYesNo(text) == 1; };
    for (size_t i = 0; i < files.size(); ++i) {
        if (ui.StopRequested && ui.StopRequested() && ask(Ansi("Czy chcesz przerwać importowanie?")))
            return false;
        const AnsiString& path = files[i];
        if (ui.Progress)
            ui.Progress(int(i) + 1, path);
        const AnsiString name = path.substr(path.rfind('/') + 1);
        if (!foundation::FileExistsSafe(path)) {
            if (!ask(Ansi("Plik o nazwie \"") + name +
                     Ansi("\" nie istnieje! Czy chcesz kontynuować importowanie pozostałych plików?")))
                return false;
            continue;
        }
        AnsiString target;
        bool ok = false;
        try {
            ok = ImportRichFile(path, int(i), s, ui, target);
        } catch (const std::exception& e) {
            Error(ui, e.what());
        }
        if (ok) {
            written.push_back(target);
        } else if (!ask(Ansi("Nie udało się wykonać importowania pliku \"") + name +
                        Ansi("\". Czy chcesz kontynuować dla pozostałych?"))) {
            return false;
        }
    }
    return true;
}

} // namespace images
