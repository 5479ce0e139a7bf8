// The clients of the online validators: the markup checker (by address, by upload, or the
// text as a fragment) and the style-sheet checker (by address, or the sheet posted as
// text). Each keeps the service's answer page with its links made absolute.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

// ---- HTTP ----

struct THttpRequest {
    bool post = false;
    AnsiString url;
    AnsiString contentType;
    std::string body;
};
struct THttpAnswer {
    bool ok = false;       // a 2xx answer arrived
    bool stopped = false;  // the user stopped the exchange
    int status = 0;
    std::string body;
    AnsiString error;  // why it failed, for the user
};
// The progress of an exchange: a status text; answers true when the user asked to stop.
using THttpProgress = std::function<bool(const AnsiString& status)>;
// One exchange on Qt's network access, with the user agent "Vorlan_V6", the proxy of the
// settings, a transfer timeout, and the progress polled while it waits.
THttpAnswer HttpExchange(const THttpRequest& request, const THttpProgress& progress, int timeoutMs = 60000);
using THttpTransport = std::function<THttpAnswer(const THttpRequest&, const THttpProgress&)>;

// Percent-encoding of an address (control characters, blank, bytes above 126 and
// " ` < > % { } | \ ^ [ ]) and, for a form value, also ; / ? : @ = & # +.
AnsiString PercentEncode(std::string_view text, bool formValue);
// Relative links of an answer page made absolute against the service's main page.
AnsiString RewriteAnswerLinks(std::string_view text, std::string_view mainPage);

// ---- the markup validator ----

struct THtmlOnlineSettings {
    AnsiString ValidatorURL = "https://validator.w3.org/";
    AnsiString ValidatorFormURL = "https://validator.w3.org/check";
    AnsiString FileNameField = "uploaded_file";
    AnsiString URLLinkField = "uri";
    AnsiString CharsetField = "charset";
    AnsiString CharsetFallbackField = "fbc";
    AnsiString DoctypeField = "doctype";
    AnsiString DoctypeFallbackField = "fbd";
    AnsiString ShowSourceField = "ss";
    AnsiString ShowOutlineField = "outline";
    AnsiString ValidateErrorPagesField = "No200";
    AnsiString VerboseOutputField = "verbose";
    AnsiString FussyParsingField = "fussy";
    AnsiString Encoding = "(detect automatically)";
    bool EncodingFallBack = false;
    AnsiString Doctype = "Inline";
    bool DoctypeFallBack = false;
    bool ShowSource = false;
    bool ShowOutline = false;
    bool ValidateErrorPages = false;
    bool VerboseOutput = true;
    bool FussyParsing = false;
    bool AlwaysShow = true;
    int Mode = 0;  // 0 simple, 1 extended

    void Load();  // section OnlineValidator
    void Save() const;
};
const std::vector<const char*>& OnlineEncodings();
const std::vector<const char*>& OnlineDoctypes();

// The three request forms.
THttpRequest HtmlAddressRequest(const THtmlOnlineSettings& s, const AnsiString& address);
THttpRequest HtmlUploadRequest(const THtmlOnlineSettings& s, const AnsiString& boundary, const AnsiString& fileName,
                               std::string_view bytes);
THttpRequest HtmlFragmentRequest(const THtmlOnlineSettings& s, const AnsiString& boundary, std::string_view text);

// ---- the style-sheet validator ----

struct TCssOnlineSettings {
    AnsiString ValidatorURL = "https://jigsaw.w3.org/css-validator/";
    AnsiString ValidatorFormURL = "https://jigsaw.w3.org/css-validator/validator";
    AnsiString FileTextField = "text";
    AnsiString FileNameField = "file";
    AnsiString URLLinkField = "uri";
    AnsiString WarningField = "warning";
    AnsiString ProfileField = "profile";
    AnsiString UsermediumField = "usermedium";
    AnsiString Warning = "1";
    AnsiString Profile = "css2";
    AnsiString Usermedium = "all";
    bool AlwaysShow = true;
    int Mode = 0;

    void Load();  // section OnlineCSSValidator
    void Save() const;
};
const std::vector<const char*>& OnlineCssProfiles();
const std::vector<const char*>& OnlineCssMedia();

THttpRequest CssAddressRequest(const TCssOnlineSettings& s, const AnsiString& address);
// The sheet travels in the body of a POST, whatever its size.
THttpRequest CssTextRequest(const TCssOnlineSettings& s, const AnsiString& boundary, std::string_view text);

// ---- runs ----

// What a run needs of the user interface: the progress (line 2 of the progress window,
// answering true on Stop) and the settings dialog (false unless closed with OK).
struct TOnlineRunUi {
    std::function<void(const AnsiString& line1)> begin;
    THttpProgress progress;
    std::function<void()> end;
    std::function<bool(THtmlOnlineSettings&)> htmlSettings;
    std::function<bool(TCssOnlineSettings&)> cssSettings;
};

struct TOnlineDocument {
    AnsiString FileName;     // path or address
    AnsiString DisplayName;
    AnsiString Text;         // the current text
};

// The answer page, or empty when the run failed (the reason was shown) or was stopped.
AnsiString RunHtmlOnlineCheck(const TOnlineDocument& doc, const TOnlineRunUi& ui, const THttpTransport& transport);
AnsiString RunCssOnlineCheck(const TOnlineDocument& doc, const TOnlineRunUi& ui, const THttpTransport& transport);

} // namespace tools
