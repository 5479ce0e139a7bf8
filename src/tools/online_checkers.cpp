#include "tools/online_checkers.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "documents/message_hooks.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace tools {

namespace {

using documents::Txt;

bool Contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

AnsiString ReplaceIgnoringCase(std::string_view text, std::string_view from, std::string_view to) {
    AnsiString out;
    size_t at = 0;
    while (true) {
        const size_t found = language::FindText(text, from, at);
        if (found == std::string_view::npos) break;
        out.append(text.substr(at, found - at));
        out.append(to);
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

// A byte-order mark would become part of the checked text.
std::string Utf8WithoutMark(std::string_view text) {
    foundation::ConversionSettings settings = foundation::CurrentConversionSettings();
    settings.noUtf8Mark = true;
    return foundation::EncodeToEncoding(text, foundation::kEncUtf8, settings);
}

AnsiString NewBoundary() {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(QRandomGenerator::global()->bounded(2147483647)));
    return AnsiString(hex) + "_Vorlan_boundary";
}

std::string TextField(const AnsiString& boundary, const AnsiString& name, const AnsiString& value) {
    return "--" + boundary + "\r\ncontent-disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
           language::ReplaceAll(value, "\"", "&quot;") + "\r\n";
}

// The option fields of the extended mode, in the form of the multipart requests.
std::string HtmlOptionFields(const THtmlOnlineSettings& s, const AnsiString& boundary) {
    if (s.Mode != 1) return {};
    std::string o = TextField(boundary, s.CharsetField, s.Encoding);
    if (s.EncodingFallBack) o += TextField(boundary, s.CharsetFallbackField, "1");
    o += TextField(boundary, s.DoctypeField, s.Doctype);
    const std::pair<bool, const AnsiString*> flags[] = {{s.ShowSource, &s.ShowSourceField},
                                                        {s.ShowOutline, &s.ShowOutlineField},
                                                        {s.ValidateErrorPages, &s.ValidateErrorPagesField},
                                                        {s.VerboseOutput, &s.VerboseOutputField},
                                                        {s.FussyParsing, &s.FussyParsingField}};
    for (const auto& [on, field] : flags)
        if (on) o += TextField(boundary, *field, "1");
    return o;
}

QNetworkProxy ProxyOfSettings() {
    if (!foundation::ReadSettingBool("Proxy", "Use", false)) return QNetworkProxy(QNetworkProxy::NoProxy);
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, platform::AnsiToQString(foundation::ReadSettingString("Proxy", "Name", "")),
                        static_cast<quint16>(foundation::ReadSettingInteger("Proxy", "Port", 8080)));
    proxy.setUser(platform::AnsiToQString(foundation::ReadSettingString("Proxy", "User", "")));
    proxy.setPassword(platform::AnsiToQString(foundation::ReadSettingProtected("Proxy", "Pass", "")));
    return proxy;
}

bool IsLocalServer(const AnsiString& name) {
    return name.find("127.0.0.1") != AnsiString::npos || language::LowerText(name).find("http://localhost") != AnsiString::npos;
}

// The address under which a validator can fetch a document opened from a server; empty
// (after telling the user) when there is none. A server without a web mapping may get one
// set up on the spot, and then the mapping is tried again.
AnsiString MapRemoteDocumentToUrl(const AnsiString& path) {
    const AnsiString lower = language::LowerText(path);
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0) {
        const AnsiString url = foundation::NormalizeRemoteUrl(path, false);
        if (url.empty())
            documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                                   Txt("Wywołanie funkcji weryfikacji online nie powiodło się! Adres URL lokalizacji "
                                       "pliku jest nieprawidłowy."));
        return url;
    }
    for (;;) {
        std::optional<foundation::ServerDefinition> server;
        const AnsiString url = foundation::MapRemoteUrlToWebEx(path, server);
        if (!url.empty()) return url;
        if (documents::AskQuestion(Txt("Weryfikacja dokumentu online"),
                                   Txt("Aby weryfikować dokument otwarty z serwera FTP należy najpierw przypisać "
                                       "odpowiednie mapowanie pomiędzy serwerem FTP a adresem URL.\r\n\r\nCzy chcesz "
                                       "przypisać to mapowanie teraz?"),
                                   documents::kAskYesNo) != documents::mrYes ||
            !foundation::EditServerMapping(server))
            return {};
    }
}

// The outcome of an exchange: the answer page, or empty after telling why.
AnsiString Finish(const THttpAnswer& answer, std::string_view mainPage) {
    if (answer.stopped) return {};
    if (!answer.ok) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               language::FormatText(Txt("Weryfikacja składni online nie powiodła się: %s"), {answer.error}));
        return {};
    }
    if (answer.body.empty()) {
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               language::FormatText(Txt("Weryfikacja składni online nie powiodła się: %s"),
                                                    {Txt("serwis nie przysłał odpowiedzi.")}));
        return {};
    }
    return RewriteAnswerLinks(answer.body, mainPage);
}

AnsiString ReadFileOrTell(const AnsiString& path, bool& ok) {
    try {
        ok = true;
        return foundation::LoadFileToString(path);
    } catch (const std::exception&) {
        ok = false;
        documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                               language::FormatText(Txt("Weryfikacja składni online nie powiodła się: %s"),
                                                    {Txt("nie można odczytać pliku ") + path}));
        return {};
    }
}

} // namespace

// ---- HTTP ----

THttpAnswer HttpExchange(const THttpRequest& r, const THttpProgress& progress, int timeoutMs) {
    THttpAnswer answer;
    QNetworkAccessManager manager;
    manager.setProxy(ProxyOfSettings());
    QNetworkRequest request(QUrl(platform::AnsiToQString(r.url), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray("Vorlan_V6"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    if (!r.contentType.empty()) request.setRawHeader("Content-Type", QByteArray::fromStdString(r.contentType));
    QNetworkReply* reply = r.post ? manager.post(request, QByteArray::fromStdString(r.body)) : manager.get(request);
    AnsiString status = r.post ? Txt("Przesyłanie danych...") : Txt("Łączenie z serwerem...");
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64, qint64) { status = Txt("Przesyłanie danych..."); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64, qint64) { status = Txt("Pobieranie wyników analizy..."); });
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!answer.stopped && progress && progress(status)) {
            answer.stopped = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    poll.start();
    if (!reply->isFinished()) loop.exec();
    poll.stop();
    const QVariant code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    answer.status = code.isValid() ? code.toInt() : 0;
    if (!answer.stopped) {
        if (reply->error() != QNetworkReply::NoError && answer.status == 0) {
            answer.error = platform::QStringToAnsi(reply->errorString());
        } else if (answer.status < 200 || answer.status > 299) {
            answer.error = "HTTP " + std::to_string(answer.status) + " " +
                           platform::QStringToAnsi(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            answer.body = reply->readAll().toStdString();  // an error page is a page to check too
        } else {
            answer.ok = true;
            answer.body = reply->readAll().toStdString();
        }
    }
    reply->deleteLater();
    return answer;
}

AnsiString PercentEncode(std::string_view text, bool formValue) {
    static const char* const hex = "0123456789ABCDEF";
    AnsiString out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const bool encode = c <= 32 || c > 126 || Contains("\"`<>%{}|\\^[]", ch) || (formValue && Contains(";/?:@=&#+", ch));
        if (!encode) {
            out += ch;
            continue;
        }
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

AnsiString RewriteAnswerLinks(std::string_view text, std::string_view mainPage) {
    AnsiString t = ReplaceIgnoringCase(text, "./", mainPage);
    t = ReplaceIgnoringCase(t, "<?xml version=\"1.0\"?>", "");
    t = ReplaceIgnoringCase(t, "href=\"#", "%LOCALIDLINK%");
    t = ReplaceIgnoringCase(t, "href=\"http://", "%REMOTEIDLINK%");
    t = ReplaceIgnoringCase(t, "href=\"https://", "%REMOTEIDLINKS%");
    t = ReplaceIgnoringCase(t, "href=\"", "href=\"" + AnsiString(mainPage));
    t = ReplaceIgnoringCase(t, "%REMOTEIDLINK%", "href=\"http://");
    t = ReplaceIgnoringCase(t, "%REMOTEIDLINKS%", "href=\"https://");
    t = ReplaceIgnoringCase(t, "%LOCALIDLINK%", "href=\"#");
    return t;
}

// ---- settings ----

void THtmlOnlineSettings::Load() {
    const THtmlOnlineSettings d;
    const char* const sec = "OnlineValidator";
    auto str = [&](const char* name, const AnsiString& def) { return foundation::ReadSettingString(sec, name, def); };
    auto flag = [&](const char* name, bool def) { return foundation::ReadSettingBool(sec, name, def); };
    ValidatorURL = str("ValidatorURL", d.ValidatorURL);
    ValidatorFormURL = str("ValidatorFormURL", d.ValidatorFormURL);
    FileNameField = str("ValidatorInputName_FileName", d.FileNameField);
    URLLinkField = str("ValidatorInputName_URLLink", d.URLLinkField);
    CharsetField = str("ValidatorInputName_Charset", d.CharsetField);
    CharsetFallbackField = str("ValidatorInputName_CharsetFallback", d.CharsetFallbackField);
    DoctypeField = str("ValidatorInputName_Doctype", d.DoctypeField);
    DoctypeFallbackField = str("ValidatorInputName_DoctypeFallback", d.DoctypeFallbackField);
    ShowSourceField = str("ValidatorInputName_ShowSource", d.ShowSourceField);
    ShowOutlineField = str("ValidatorInputName_ShowOutline", d.ShowOutlineField);
    ValidateErrorPagesField = str("ValidatorInputName_ValidateErrorPages", d.ValidateErrorPagesField);
    VerboseOutputField = str("ValidatorInputName_VerboseOutputk", d.VerboseOutputField);
    FussyParsingField = str("ValidatorInputName_FussyParsing", d.FussyParsingField);
    Encoding = str("Encoding", d.Encoding);
    EncodingFallBack = flag("EncodingFallBack", d.EncodingFallBack);
    Doctype = str("Doctype", d.Doctype);
    DoctypeFallBack = flag("DoctypeFallBack", d.DoctypeFallBack);
    ShowSource = flag("ShowSource", d.ShowSource);
    ShowOutline = flag("ShowOutline", d.ShowOutline);
    ValidateErrorPages = flag("ValidateErrorPages", d.ValidateErrorPages);
    VerboseOutput = flag("VerboseOutput", d.VerboseOutput);
    FussyParsing = flag("FussyParsing", d.FussyParsing);
    AlwaysShow = flag("AlwaysShow", d.AlwaysShow);
    Mode = foundation::ReadSettingInteger(sec, "Mode", d.Mode);
}

void THtmlOnlineSettings::Save() const {
    foundation::WriteSettingsAtomically([this] {
        const char* const sec = "OnlineValidator";
        auto str = [&](const char* name, const AnsiString& v) { foundation::WriteSettingString(sec, name, v); };
        auto flag = [&](const char* name, bool v) { foundation::WriteSettingBool(sec, name, v); };
        str("ValidatorURL", ValidatorURL);
        str("ValidatorFormURL", ValidatorFormURL);
        str("ValidatorInputName_FileName", FileNameField);
        str("ValidatorInputName_URLLink", URLLinkField);
        str("ValidatorInputName_Charset", CharsetField);
        str("ValidatorInputName_CharsetFallback", CharsetFallbackField);
        str("ValidatorInputName_Doctype", DoctypeField);
        str("ValidatorInputName_DoctypeFallback", DoctypeFallbackField);
        str("ValidatorInputName_ShowSource", ShowSourceField);
        str("ValidatorInputName_ShowOutline", ShowOutlineField);
        str("ValidatorInputName_ValidateErrorPages", ValidateErrorPagesField);
        str("ValidatorInputName_VerboseOutputk", VerboseOutputField);
        str("ValidatorInputName_FussyParsing", FussyParsingField);
        str("Encoding", Encoding);
        flag("EncodingFallBack", EncodingFallBack);
        str("Doctype", Doctype);
        flag("DoctypeFallBack", DoctypeFallBack);
        flag("ShowSource", ShowSource);
        flag("ShowOutline", ShowOutline);
        flag("ValidateErrorPages", ValidateErrorPages);
        flag("VerboseOutput", VerboseOutput);
        flag("FussyParsing", FussyParsing);
        flag("AlwaysShow", AlwaysShow);
        foundation::WriteSettingInteger(sec, "Mode", Mode);
    });
}

void TCssOnlineSettings::Load() {
    const TCssOnlineSettings d;
    const char* const sec = "OnlineCSSValidator";
    auto str = [&](const char* name, const AnsiString& def) { return foundation::ReadSettingString(sec, name, def); };
    ValidatorURL = str("ValidatorURL", d.ValidatorURL);
    ValidatorFormURL = str("ValidatorFormURL", d.ValidatorFormURL);
    FileTextField = str("ValidatorInputName_FileText", d.FileTextField);
    FileNameField = str("ValidatorInputName_FileName", d.FileNameField);
    URLLinkField = str("ValidatorInputName_URLLink", d.URLLinkField);
    WarningField = str("ValidatorInputName_Warning", d.WarningField);
    ProfileField = str("ValidatorInputName_Profile", d.ProfileField);
    UsermediumField = str("ValidatorInputName_Usermedium", d.UsermediumField);
    Warning = str("Warning", d.Warning);
    Profile = str("Profile", d.Profile);
    Usermedium = str("Usermedium", d.Usermedium);
    AlwaysShow = foundation::ReadSettingBool(sec, "AlwaysShow", d.AlwaysShow);
    Mode = foundation::ReadSettingInteger(sec, "Mode", d.Mode);
}

void TCssOnlineSettings::Save() const {
    foundation::WriteSettingsAtomically([this] {
        const char* const sec = "OnlineCSSValidator";
        auto str = [&](const char* name, const AnsiString& v) { foundation::WriteSettingString(sec, name, v); };
        str("ValidatorURL", ValidatorURL);
        str("ValidatorFormURL", ValidatorFormURL);
        str("ValidatorInputName_FileText", FileTextField);
        str("ValidatorInputName_FileName", FileNameField);
        str("ValidatorInputName_URLLink", URLLinkField);
        str("ValidatorInputName_Warning", WarningField);
        str("ValidatorInputName_Profile", ProfileField);
        str("ValidatorInputName_Usermedium", UsermediumField);
        str("Warning", Warning);
        str("Profile", Profile);
        str("Usermedium", Usermedium);
        foundation::WriteSettingBool(sec, "AlwaysShow", AlwaysShow);
        foundation::WriteSettingInteger(sec, "Mode", Mode);
    });
}

const std::vector<const char*>& OnlineEncodings() {
    static const std::vector<const char*> list = {
        "(detect automatically)", "utf-8", "utf-16", "iso-8859-1", "iso-8859-2", "iso-8859-3", "iso-8859-4",
        "iso-8859-5", "iso-8859-6-i", "iso-8859-7", "iso-8859-8", "iso-8859-8-i", "iso-8859-9", "iso-8859-10",
        "iso-8859-13", "iso-8859-14", "iso-8859-15", "iso-8859-16", "us-ascii", "euc-jp", "shift_jis", "iso-2022-jp",
        "euc-kr", "ksc_5601", "gb2312", "gb18030", "big5", "tis-620", "koi8-r", "koi8-u", "iso-ir-111", "macintosh",
        "windows-1250", "windows-1251", "windows-1252", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
        "windows-1257"};
    return list;
}

const std::vector<const char*>& OnlineDoctypes() {
    static const std::vector<const char*> list = {
        "Inline", "HTML5", "XHTML 1.1", "XHTML Basic 1.1", "XHTML + RDFa", "XHTML Mobile Profile 1.2", "XHTML-Print 1.0",
        "XHTML 1.1 plus MathML 2.0", "XHTML 1.1 plus MathML 2.0 plus SVG 1.1", "XHTML Basic 1.0", "XHTML 1.0 Strict",
        "XHTML 1.0 Transitional", "XHTML 1.0 Frameset", "ISO/IEC 15445:2000 (\"ISO HTML\")", "HTML 4.01 Strict",
        "HTML 4.01 Transitional", "HTML 4.01 Frameset", "HTML 3.2", "HTML 2.0", "HTML 4.01 + RDFa 1.1", "MathML 2.0",
        "SVG 1.0", "SVG 1.1", "SVG 1.1 Tiny", "SVG 1.1 Basic", "SMIL 1.0", "SMIL 2.0"};
    return list;
}

const std::vector<const char*>& OnlineCssProfiles() {
    static const std::vector<const char*> list = {"none", "css1", "css2", "css21", "css3", "svg",
                                                  "svgbasic", "svgtiny", "mobile", "atsc-tv", "tv"};
    return list;
}

const std::vector<const char*>& OnlineCssMedia() {
    static const std::vector<const char*> list = {"all", "aural", "braille", "embossed", "handheld", "print",
                                                  "projection", "screen", "tty", "tv", "presentation"};
    return list;
}

// ---- requests ----

// The address is one value of the query: its own "&", "?" and "=" are encoded too, or an
// address with a query of its own would be cut short.
THttpRequest HtmlAddressRequest(const THtmlOnlineSettings& s, const AnsiString& address) {
    THttpRequest r;
    r.url = s.ValidatorFormURL + "?" + s.URLLinkField + "=" + PercentEncode(address, true);
    if (s.Mode == 1) {
        r.url += "&" + s.CharsetField + "=" + PercentEncode(s.Encoding, true);
        if (s.EncodingFallBack) r.url += "&" + s.CharsetFallbackField + "=1";
        r.url += "&" + s.DoctypeField + "=" + PercentEncode(s.Doctype, true);
        const std::pair<bool, const AnsiString*> flags[] = {{s.ShowSource, &s.ShowSourceField},
                                                            {s.ShowOutline, &s.ShowOutlineField},
                                                            {s.ValidateErrorPages, &s.ValidateErrorPagesField},
                                                            {s.VerboseOutput, &s.VerboseOutputField},
                                                            {s.FussyParsing, &s.FussyParsingField}};
        for (const auto& [on, field] : flags)
            if (on) r.url += "&" + *field + "=1";
    }
    return r;
}

THttpRequest HtmlUploadRequest(const THtmlOnlineSettings& s, const AnsiString& boundary, const AnsiString& fileName,
                               std::string_view bytes) {
    THttpRequest r;
    r.post = true;
    r.url = s.ValidatorFormURL;
    r.contentType = "multipart/form-data, boundary=" + boundary;
    r.body = HtmlOptionFields(s, boundary);
    r.body += "--" + boundary + "\r\ncontent-disposition: form-data; name=\"" + s.FileNameField + "\"; filename=\"" +
              language::ReplaceAll(fileName, "\"", "%22") + "\"\r\nContent-Type: text/html\r\n\r\n";
    r.body.append(bytes);
    r.body += "\r\n--" + boundary + "--\r\n";
    return r;
}

THttpRequest HtmlFragmentRequest(const THtmlOnlineSettings& s, const AnsiString& boundary, std::string_view text) {
    THttpRequest r;
    r.post = true;
    r.url = s.ValidatorFormURL;
    r.contentType = "multipart/form-data, boundary=" + boundary;
    r.body = HtmlOptionFields(s, boundary);
    r.body += "--" + boundary + "\r\ncontent-disposition: form-data; name=\"fragment\"\r\nContent-Type: text/html\r\n\r\n\r\n" +
              Utf8WithoutMark(text) + "\r\n";
    r.body += "\r\n--" + boundary + "--\r\n";
    return r;
}

namespace {
// The medium (simple mode) or the warning level, profile and medium (extended mode).
std::vector<std::pair<AnsiString, AnsiString>> CssOptions(const TCssOnlineSettings& s) {
    if (s.Mode != 1) return {{s.UsermediumField, "all"}};
    return {{s.WarningField, s.Warning}, {s.ProfileField, s.Profile}, {s.UsermediumField, s.Usermedium}};
}
} // namespace

THttpRequest CssAddressRequest(const TCssOnlineSettings& s, const AnsiString& address) {
    THttpRequest r;
    r.url = s.ValidatorFormURL + "?" + s.URLLinkField + "=" + PercentEncode(address, true);
    for (const auto& [name, value] : CssOptions(s)) r.url += "&" + name + "=" + PercentEncode(value, true);
    return r;
}

THttpRequest CssTextRequest(const TCssOnlineSettings& s, const AnsiString& boundary, std::string_view text) {
    THttpRequest r;
    r.post = true;
    r.url = s.ValidatorFormURL;
    r.contentType = "multipart/form-data, boundary=" + boundary;
    r.body = "--" + boundary + "\r\ncontent-disposition: form-data; name=\"" + s.FileTextField + "\"\r\n\r\n";
    r.body.append(text);
    r.body += "\r\n";
    for (const auto& [name, value] : CssOptions(s)) r.body += TextField(boundary, name, value);
    r.body += "--" + boundary + "--\r\n";
    return r;
}

// ---- runs ----

namespace {

// One online check: the settings loaded (and saved at the end whatever happens), a remote
// document mapped to its web address, the settings offered when the user wants them, the
// request sent with the run's progress, and the answer page made.
template <class TSettings, class TMakeRequest>
AnsiString RunOnlineCheck(const TOnlineDocument& doc, const TOnlineRunUi& ui, const THttpTransport& transport,
                          const std::function<bool(TSettings&)>& askSettings, const char* caption,
                          TMakeRequest makeRequest) {
    TSettings s;
    s.Load();
    struct SaveAtEnd {
        const TSettings& s;
        ~SaveAtEnd() {
            try {
                s.Save();
            } catch (const std::exception&) {
                // settings that cannot be written keep their old values
            }
        }
    } saver{s};
    AnsiString address;
    if (foundation::IsRemotePath(doc.FileName)) {
        address = MapRemoteDocumentToUrl(doc.FileName);
        if (address.empty()) return {};
    }
    if (s.AlwaysShow && askSettings && !askSettings(s)) return {};
    THttpRequest request;
    if (!makeRequest(s, address, request)) return {};
    if (ui.begin) ui.begin(language::FormatText(Txt(caption), {doc.DisplayName}));
    const THttpAnswer answer = transport(request, ui.progress);
    if (ui.end) ui.end();
    return Finish(answer, TSettings().ValidatorURL);
}

} // namespace

AnsiString RunHtmlOnlineCheck(const TOnlineDocument& doc, const TOnlineRunUi& ui, const THttpTransport& transport) {
    return RunOnlineCheck<THtmlOnlineSettings>(
        doc, ui, transport, ui.htmlSettings, "Analizowanie składni dokumentu \"%s\"",
        [&doc](const THtmlOnlineSettings& s, const AnsiString& address, THttpRequest& request) {
            if (IsLocalServer(doc.FileName)) {
                request = HtmlFragmentRequest(s, NewBoundary(), doc.Text);
            } else if (!address.empty()) {
                request = HtmlAddressRequest(s, address);
            } else {
                bool ok = false;
                const AnsiString bytes = ReadFileOrTell(doc.FileName, ok);
                if (!ok) return false;
                const size_t slash = doc.FileName.find_last_of("/\\");
                request = HtmlUploadRequest(s, NewBoundary(),
                                            slash == AnsiString::npos ? doc.FileName : doc.FileName.substr(slash + 1), bytes);
            }
            return true;
        });
}

AnsiString RunCssOnlineCheck(const TOnlineDocument& doc, const TOnlineRunUi& ui, const THttpTransport& transport) {
    return RunOnlineCheck<TCssOnlineSettings>(
        doc, ui, transport, ui.cssSettings, "Analizowanie składni CSS dokumentu \"%s\"",
        [&doc](const TCssOnlineSettings& s, const AnsiString& address, THttpRequest& request) {
            if (IsLocalServer(doc.FileName)) {
                // The current text goes in the body; no temporary file is needed.
                request = CssTextRequest(s, NewBoundary(), doc.Text);
            } else if (!address.empty()) {
                request = CssAddressRequest(s, address);
            } else {
                bool ok = false;
                const AnsiString text = ReadFileOrTell(doc.FileName, ok);
                if (!ok) return false;
                request = CssTextRequest(s, NewBoundary(), text);
            }
            return true;
        });
}

} // namespace tools
