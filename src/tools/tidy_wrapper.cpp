// The Tidy runner. Tidy reads the text on its standard input and writes the cleaned text
// on its standard output; its messages go to the report file named on the command line.
// Standard error is read apart and never mixed into the text.
#include "tools/tidy_wrapper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cstdlib>
#include <filesystem>

#include "foundation/encodings.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/temp_folder.h"

namespace tools {

namespace {

QString Native(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }

// Accepts digits alone, with no sign or blank. The limit of 9 digits keeps the value at 999999999
// or less, which fits a 32-bit int; on failure out is left as it was.
bool ParseInt(std::string_view s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Whether the options name the encoding Tidy writes in.
bool NamesOutputEncoding(const std::vector<AnsiString>& lines) {
    // Only the start of a line is compared, so a line setting just "input-encoding:" does not
    // count.
    for (const AnsiString& line : lines)
        for (const char* name : {"char-encoding:", "output-encoding:"})
            if (line.starts_with(name)) return true;
    return false;
}

// Tidy's name of a page's encoding. A page of one byte a character goes as its bytes ("raw"):
// Tidy's own single-byte modes write what they cannot name as entities and rename the
// declaration ("us-ascii" for Windows-1252).
AnsiString TidyEncodingName(foundation::TEncodingCode code) {
    using namespace foundation;
    switch (NormalizedEncodingCode(code)) {
    case kEncUtf8: return "utf8";
    case kEncUtf16LE:
    case kEncUtf16BE: return "utf16le";  // the text goes little endian either way
    default: return "raw";
    }
}

// The code the text travels in to and from Tidy for its name.
foundation::TEncodingCode TransportCode(const AnsiString& name, foundation::TEncodingCode page) {
    if (name == "utf8") return foundation::kEncUtf8;
    if (name == "utf16le") return foundation::kEncUtf16LE;
    return page;  // the raw bytes: the page's own
}

foundation::ConversionSettings TransportSettings() {
    foundation::ConversionSettings settings;
    settings.noUtf8Mark = true;
    return settings;
}

} // namespace

TTidyWrapper::TTidyWrapper() : Program(DefaultProgram()) {}

// Prefers a copy beside the program, then one on the search path. When neither exists the bare
// name is returned, so a missing Tidy shows up as a start failure in Run.
AnsiString TTidyWrapper::DefaultProgram() {
    const std::filesystem::path own = platform::ProgramFolder() / "tidy";
    std::error_code ec;
    if (std::filesystem::is_regular_file(own, ec)) return platform::NativeToAnsiPath(own.string());
    const QString found = QStandardPaths::findExecutable("tidy");
    return found.isEmpty() ? AnsiString("tidy") : platform::NativeToAnsiPath(found.toStdString());
}

// The user's options are written only when markup is wanted; a run that just checks uses nothing
// but the lines added here. The encoding line must agree with the bytes Run sends, so both take it
// from TransportEncoding.
std::vector<AnsiString> TTidyWrapper::ConfigLines() const {
    std::vector<AnsiString> lines;
    if (ProduceMarkup) {
        if (Options) Options->WriteTidyConfig(lines);
        lines.push_back("markup: yes");
    } else {
        lines.push_back("markup: no");
    }
    if (BodyOnly) lines.push_back("show-body-only: auto");
    // The text goes to Tidy as UTF-8 with every character real, or in the page's encoding: in
    // raw mode Tidy cut the characters of "&#N;" references above 255 down to one byte unless
    // it keeps the references as written.
    const AnsiString encoding = TransportEncoding();
    if (encoding == "raw") lines.push_back("preserve-entities: yes");
    if (!encoding.empty()) lines.push_back("char-encoding: " + encoding);
    lines.push_back("show-warnings: yes");
    // ReadReportText expects the positioned messages first and treats what follows as paragraphs,
    // so the report is kept free of Tidy's summary chatter.
    lines.push_back("quiet: yes");
    return lines;
}

// Gives "utf8" when no page encoding is set, and an empty name when the user's own options name an
// output encoding. In that case ConfigLines adds no encoding line and Run sends and decodes UTF-8.
AnsiString TTidyWrapper::TransportEncoding() const {
    if (!PageEncoding) return "utf8";
    if (ProduceMarkup && Options) {
        std::vector<AnsiString> own;
        Options->WriteTidyConfig(own);
        if (NamesOutputEncoding(own)) return {};  // the user's choice stands
    }
    return TidyEncodingName(*PageEncoding);
}

// Writes the configuration, feeds Text to Tidy, collects its output and reads the report. True
// means the process ran to its end, not that it gave usable markup: Succeeded tells that. Text is
// replaced by whatever came out, even by nothing, so a caller that needs the original must keep a
// copy.
bool TTidyWrapper::Run() {
    ErrorMessage.clear();
    ErrorOutput.clear();
    Succeeded = false;
    auto fail = [this](const char* message) {
        ErrorMessage = message;
        return false;
    };

    std::filesystem::path folder;
    try {
        folder = platform::PrivateTempFolder();
    } catch (const std::exception&) {
        return fail("Błąd przy próbie odnalezienia katalogu tymczasowego!");
    }
    // Qt replaces the XXXXXX with a unique ending and deletes both files when these objects go out
    // of scope, so the report has to be read before Run returns.
    QTemporaryFile config(QString::fromStdString((folder / "tdcXXXXXX").string()));
    QTemporaryFile report(QString::fromStdString((folder / "tdrXXXXXX").string()));
    if (!config.open() || !report.open()) return fail("Błąd przy próbie określenia nazw plików tymczasowych!");
    // Opening the file was needed to create it and fix its name; it is closed so that Tidy can
    // write to it.
    report.close();
    {
        QByteArray bytes;
        for (const AnsiString& line : ConfigLines()) {
            bytes.append(line.data(), static_cast<qsizetype>(line.size()));
            bytes.append("\r\n");
        }
        // The flush matters because Tidy reads the file by name, and bytes still in Qt's buffer
        // would be missing from its configuration.
        if (config.write(bytes) != bytes.size() || !config.flush()) return fail("Błąd przy próbie zapisania pliku tymczasowego!");
        config.close();
    }

    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(Native(Program), {"-config", config.fileName(), "-f", report.fileName()});
    if (!process.waitForStarted(10000)) {
        process.kill();
        return fail("Próba uruchomienia procesu TIDY nie powiodła się!");
    }
    // The whole text in blocks, each from where the bytes written so far end.
    const AnsiString encoding = TransportEncoding();
    const bool ownPage = PageEncoding && !encoding.empty();
    const foundation::TEncodingCode transport = ownPage ? TransportCode(encoding, *PageEncoding) : foundation::kEncUtf8;
    auto decode = [&](const QByteArray& bytes) -> AnsiString {
        if (!ownPage) return platform::QStringToAnsi(QString::fromUtf8(bytes));
        return foundation::DecodeFromEncoding(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), transport,
                                              true, TransportSettings());
    };
    QByteArray input;
    if (ownPage) {
        const std::string bytes = foundation::EncodeToEncoding(Text, transport, TransportSettings());
        input = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        input = platform::AnsiToQStringDecodingRefs(Text).toUtf8();
    }
    qint64 written = 0;
    const qint64 total = static_cast<qint64>(input.size());
    // An input of 10000 bytes goes as 4096, 4096 and 1808. Each block is drained before the next
    // is queued, and the inner wait also ends when the process stops running.
    while (written < total) {
        const qint64 block = std::min<qint64>(4096, total - written);
        const qint64 n = process.write(input.constData() + written, block);
        if (n <= 0) {
            process.kill();
            process.waitForFinished(2000);
            return fail("Próba przekazania danych do procesu TIDY nie powiodła się!");
        }
        written += n;
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running) process.waitForBytesWritten(20);
    }
    // Tidy reads its input up to the end of file, so without this close it would go on waiting for
    // more text.
    process.closeWriteChannel();

    QByteArray output;
    QElapsedTimer clock;
    // The time limit counts from here, after the input has been handed over, not from the start of
    // the process.
    clock.start();
    // Empties both channels. It is called on each turn of the loop and once more after the process
    // has ended, to fetch what arrived in between.
    auto take = [&] {
        output.append(process.readAllStandardOutput());
        const QByteArray err = process.readAllStandardError();
        ErrorOutput.append(err.constData(), static_cast<size_t>(err.size()));
    };
    while (process.state() != QProcess::NotRunning) {
        take();
        if (process.waitForFinished(20)) break;
        // Keeps the window responsive during the wait. It also means that other handlers of the
        // program can run inside this call, so the wrapper must stay alive and unchanged until Run
        // returns.
        QCoreApplication::processEvents();
        if (clock.elapsed() > TimeoutMs) {
            process.kill();
            process.waitForFinished(2000);
            take();
            // After a timeout Text holds the partial output, the report is not read and Succeeded
            // stays false.
            Text = decode(output);
            return fail("Upłynął limit czasu oczekiwania na zakończenie procesu TIDY!");
        }
    }
    take();
    Text = decode(output);
    if (process.exitStatus() == QProcess::CrashExit && process.error() == QProcess::FailedToStart)
        return fail("Próba uruchomienia procesu TIDY nie powiodła się!");
    // Tidy's exit code is not consulted: any non-empty output counts when markup was asked for. A
    // run that just checks leaves this false although Run returns true.
    Succeeded = ProduceMarkup && !Text.empty();
    ReadReport(platform::NativeToAnsiPath(report.fileName().toStdString()));
    return true;
}

void TTidyWrapper::ReadReport(const AnsiString& path) {
    ClearResults();
    QFile file(Native(path));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    // Tidy writes its report in the text's encoding, UTF-8.
    ReadReportText(platform::Utf8ToAnsi(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

// Reads the report in two parts: positioned messages from the top, then free text gathered into
// paragraphs. Earlier results are dropped first.
void TTidyWrapper::ReadReportText(std::string_view report) {
    ClearResults();
    std::vector<std::string_view> lines;
    for (size_t from = 0; from <= report.size();) {
        size_t end = report.find('\n', from);
        if (end == std::string_view::npos) end = report.size();
        std::string_view line = report.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line break at the very end of the report does not produce an extra empty line.
        if (end == report.size() && line.empty()) break;
        lines.push_back(line);
        from = end + 1;
    }
    size_t i = 0;
    for (; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        // The first line of another shape ends this part. A line of this shape with a bad number
        // or another kind word ends the whole reading, and the items found before it stay.
        if (!line.starts_with("line ") || line.find(" column ") == std::string_view::npos) break;
        TTidyResultItem item;
        size_t p = 5;
        size_t blank = line.find(' ', p);
        if (blank == std::string_view::npos || !ParseInt(line.substr(p, blank - p), item.Line)) return;
        p = blank + 1 + 7;
        blank = line.find(' ', p);
        if (p > line.size() || blank == std::string_view::npos || !ParseInt(line.substr(p, blank - p), item.Column)) return;
        p = blank + 1 + 2;
        if (p > line.size()) return;
        blank = line.find(' ', p);
        if (blank == std::string_view::npos) return;
        const std::string_view kind = line.substr(p, blank + 1 - p);
        if (kind == "Warning: ") item.Kind = 0;
        else if (kind == "Error: ") item.Kind = 1;
        else return;
        item.Message.assign(line.substr(blank + 1));
        Results.push_back(std::move(item));
    }
    AnsiString paragraph;
    auto flush = [&] {
        // Lines are joined with a blank in front of each, so "a" and "b" give " a b" and substr(1)
        // drops the first blank. Such an item has kind 2 and no place.
        if (!paragraph.empty()) Results.push_back({-1, -1, 2, paragraph.substr(1)});
        paragraph.clear();
    };
    for (; i < lines.size(); ++i) {
        if (lines[i].empty()) flush();
        else paragraph += " " + AnsiString(lines[i]);
    }
    // The last paragraph may have no empty line after it.
    flush();
}

// The caller's text changes only on success. False has two causes: the run failed, and
// errorMessage is filled, or Tidy gave no markup, in which case errorMessage is left alone and
// results still holds the messages.
bool RunTidyOnText(AnsiString& text, const TTidyOptions& options, AnsiString* errorMessage,
                   std::vector<TTidyResultItem>* results) {
    TTidyWrapper tidy;
    tidy.Options = &options;
    tidy.ProduceMarkup = true;
    tidy.Text = text;
    const bool ran = tidy.Run();
    if (!ran) {
        if (errorMessage) *errorMessage = tidy.ErrorMessage;
        return false;
    }
    if (results) *results = tidy.Results;
    if (tidy.Succeeded) text = tidy.Text;
    return tidy.Succeeded;
}

// Works like RunTidyOnText but sends the text in the page's encoding, unless the options name an
// output encoding, and hands back no message list.
bool RunTidyOnPageText(AnsiString& text, const TTidyOptions& options, foundation::TEncodingCode pageEncoding, bool bodyOnly,
                       AnsiString* errorMessage) {
    TTidyWrapper tidy;
    tidy.Options = &options;
    tidy.ProduceMarkup = true;
    tidy.PageEncoding = pageEncoding;
    tidy.BodyOnly = bodyOnly;
    tidy.Text = text;
    if (!tidy.Run()) {
        if (errorMessage) *errorMessage = tidy.ErrorMessage;
        return false;
    }
    if (!tidy.Succeeded) return false;
    if (bodyOnly) {
        // A part ends as it ended: Tidy's own final breaks would add lines after it.
        auto breaksAtEnd = [](const AnsiString& s) {
            size_t n = 0;
            while (n < s.size() && (s[s.size() - 1 - n] == '\r' || s[s.size() - 1 - n] == '\n')) ++n;
            return n;
        };
        const size_t own = breaksAtEnd(text);
        // If the part ended in one "\r\n" and Tidy's text ends in two, 4 characters are cut and
        // the original 2 put back; a part without a final break gets none.
        tidy.Text.resize(tidy.Text.size() - breaksAtEnd(tidy.Text));
        tidy.Text += text.substr(text.size() - own);
    }
    text = tidy.Text;
    return true;
}

} // namespace tools
