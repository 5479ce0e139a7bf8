// The streamed reader of WebDAV folder listings (TDavListingParser) over libxml2's push parser:
// each "response" becomes a row when its end tag arrives; nothing else of the answer is kept.
#include "remote/dav_listing_parser.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include "foundation/remote_url.h"
#include "remote/remote_text.h"

namespace remote {

namespace {

// A null pointer becomes an empty view, because building a string_view from a null char pointer is
// undefined.
std::string_view View(const xmlChar* text) { return text ? std::string_view(reinterpret_cast<const char*>(text)) : ""; }

// Servers may put line breaks and indentation around a value; without trimming, trailing blanks in
// a length would make the number check in ApplyPending give 0.
std::string TrimBlanks(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r' || text[b] == '\n')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r' || text[e - 1] == '\n')) --e;
    return std::string(text.substr(b, e - b));
}


} // namespace

// Depths: 1 multistatus, 2 response, 3 href and propstat, 4 prop and status, 5 a property,
// 6 what a property holds (collection, activelock).
struct TDavListingParser::State {
    // Created by the first non-empty Feed and freed by the parser's destructor; still null in a
    // parser that was fed nothing.
    xmlParserCtxtPtr ctxt = nullptr;
    // Ends with '/', which the constructor sees to, so a plain prefix comparison stops at a folder
    // boundary.
    AnsiString folder;
    // Borrowed: the object belongs to the parser's list_.
    TVorListItems* list = nullptr;
    std::string error;
    int depth = 0;
    // Set by the first element whatever its name; Finish uses it to tell an answer without
    // elements from one with a root.
    bool rootChecked = false;

    // The response being read.
    TVorListItem item;
    // Counts the propstat blocks with a 200 status; a response that ends with 0 gives no row.
    int blocks = 0;
    // The propstat being read: its properties wait for its status, which comes after them.
    bool statusSeen = false, propSeen = false, inProp = false;
    std::string status;
    // Which property is open at depth 5. Start reads it at depth 6, so an activelock or collection
    // counts only inside its own property.
    enum Prop { kNone, kCreated, kModified, kLength, kLock, kType, kOther } prop = kNone;
    // The has flags separate a property that was absent from one that was present but empty; only
    // those present overwrite the row in ApplyPending.
    struct Pending {
        bool hasCreated = false, hasModified = false, hasLength = false, hasLock = false, hasType = false;
        std::string created, modified, length;
        bool locked = false, folder = false;
    } pending;

    // The text of the leaf element being captured; a child element makes it empty.
    std::string* capture = nullptr;
    // Depth of the captured element itself, since Start raises depth before calling Capture. Text
    // at another depth is not collected.
    int captureDepth = 0;
    std::string text;
    bool captureSpoilt = false;

    // Keeps the first reason, as later faults are usually consequences of it. Stopping the parser
    // ends the callbacks, so the depth count is not carried on after a failure.
    void Fail(const std::string& why) {
        if (error.empty()) error = why;
        if (ctxt) xmlStopParser(ctxt);
    }

    void Capture(std::string* into) {
        capture = into;
        captureDepth = depth;
        text.clear();
        captureSpoilt = false;
    }

    // Depth goes up first, so each test below sees the depth of the element being opened. Names
    // come without their namespace prefix: "D:href" and "href" look the same here.
    void Start(std::string_view name) {
        ++depth;
        if (capture && depth > captureDepth) captureSpoilt = true;
        if (depth == 1) {
            rootChecked = true;
            if (!EqualsNoCase(name, "multistatus"))
                Fail(Txt("Odpowiedź serwera nie zawiera listy zawartości folderu (brak elementu multistatus)."));
            return;
        }
        if (depth == 2) {
            // A fresh row for every child of the root, so nothing carries over from a response
            // that was dropped.
            item = TVorListItem();
            blocks = 0;
            inResponse = name == "response";
            return;
        }
        if (!inResponse) return;
        if (depth == 3) {
            if (name == "href") {
                Capture(&href);
            } else if (name == "propstat") {
                inPropstat = true;
                // Each propstat has its own status, so everything gathered from the previous one
                // is reset. What that one had to give was already applied at its end tag.
                statusSeen = propSeen = inProp = false;
                status.clear();
                pending = Pending();
            } else {
                inPropstat = false;
            }
            return;
        }
        if (!inPropstat) return;
        if (depth == 4) {
            inProp = false;
            // Only the first status and the first prop of a propstat count; repeated ones are
            // passed over.
            if (!statusSeen && EqualsNoCase(name, "status")) {
                statusSeen = true;
                Capture(&status);
            } else if (!propSeen && EqualsNoCase(name, "prop")) {
                propSeen = inProp = true;
            }
            return;
        }
        if (!inProp) return;
        if (depth == 5) {
            // An unknown property still replaces the previous value, so its children are not taken
            // for those of a lock or a resource type.
            prop = kOther;
            if (name == "creationdate") {
                prop = kCreated;
                pending.hasCreated = true;
                Capture(&pending.created);
            } else if (name == "getlastmodified") {
                prop = kModified;
                pending.hasModified = true;
                Capture(&pending.modified);
            } else if (name == "getcontentlength") {
                prop = kLength;
                pending.hasLength = true;
                Capture(&pending.length);
            } else if (name == "lockdiscovery") {
                prop = kLock;
                pending.hasLock = true;
                // An empty lockdiscovery means no lock: the flag stays false unless an activelock
                // follows at depth 6.
                pending.locked = false;
            } else if (name == "resourcetype") {
                prop = kType;
                pending.hasType = true;
                pending.folder = false;
            }
            return;
        }
        if (depth == 6) {
            if (prop == kLock && EqualsNoCase(name, "activelock")) pending.locked = true;
            if (prop == kType && EqualsNoCase(name, "collection")) pending.folder = true;
        }
    }

    // The parser may hand over one text in several pieces, for example when it is cut between two
    // Feed calls, so pieces are appended and stored only at the end tag.
    void Characters(std::string_view piece) {
        if (capture && depth == captureDepth && !captureSpoilt) text.append(piece);
    }

    // The steps go by the depth of the element being closed, so depth is lowered last. The
    // captured text is stored first.
    void End() {
        if (capture && depth == captureDepth) {
            *capture = captureSpoilt ? std::string() : TrimBlanks(text);
            capture = nullptr;
            text.clear();
            text.shrink_to_fit();
        }
        if (inResponse && depth == 3 && inPropstat) {
            inPropstat = false;
            // "HTTP/1.1 200 OK" applies the block; "HTTP/1.1 404 Not Found" or a missing status
            // drops its properties, so fields the server could not supply keep their earlier
            // values.
            if (status.find("200") != std::string::npos) ApplyPending();
        }
        if (depth == 2 && inResponse) {
            inResponse = false;
            EndResponse();
        }
        if (depth == 5) prop = kNone;
        if (depth == 4) inProp = false;
        --depth;
    }

    // A response may have several accepted blocks. Each adds its properties to the same row, and a
    // property given twice keeps the later value.
    void ApplyPending() {
        ++blocks;
        if (pending.hasCreated) item.Created = DavDateToLocal(pending.created);
        if (pending.hasModified) item.Modified = DavDateToLocal(pending.modified);
        if (pending.hasLength) {
            // Files of 2 GiB and more are common: the size is read whole, as 64 bits.
            char* end = nullptr;
            // strtoll sets errno on overflow but does not clear it, so an old error would
            // otherwise spoil a good number.
            errno = 0;
            const long long n = std::strtoll(pending.length.c_str(), &end, 10);
            // The whole text must be a number: "5368709120" is kept, while "12abc", an empty text
            // and "99999999999999999999" (past 64 bits) give 0.
            item.Size = (!pending.length.empty() && end && *end == '\0' && errno == 0) ? n : 0;
        }
        if (pending.hasLock) item.Locked = pending.locked;
        // A resourcetype without a collection inside makes the row a file; with no resourcetype at
        // all the Kind stays at the row's default.
        if (pending.hasType) item.Kind = pending.folder ? kKindFolder : kKindFile;
    }

    void EndResponse() {
        std::string h = href;
        // Cleared before the early returns, so a later response without an href cannot inherit
        // this one.
        href.clear();
        if (blocks == 0 || h.empty()) return;
        // Folders usually come with a closing slash, which must not end up in the name. It is
        // dropped before decoding, so only a literal slash is removed.
        if (h.back() == '/') h.pop_back();
        AnsiString path = WireToName(foundation::DecodePercentEscapes(h));
        if (path.empty()) return;
        if (StartsWithNoCase(path, "http://") || StartsWithNoCase(path, "https://")) {
            const size_t slashes = path.find("//");
            const size_t next = path.find('/', slashes + 2);
            path = next == AnsiString::npos ? AnsiString("/") : path.substr(next);
        }
        // The first comparison matches "/dav/docs" with "/dav/docs/"; the second matches the root,
        // where path and folder are both "/".
        if (EqualsNoCase(path + "/", folder) || EqualsNoCase(path, folder)) return;  // the folder itself
        if (!StartsWithNoCase(path, folder)) return;
        item.Name = path.substr(folder.size());
        // A refused name costs only its own row; the count lets the caller know that the listing
        // has gaps.
        if (!IsSafeRemoteName(item.Name)) {
            ++list->UnsafeNamesLeftOut;
            return;
        }
        list->Add(std::move(item));
        item = TVorListItem();
    }

    bool inResponse = false, inPropstat = false;
    std::string href;
};

namespace {

// The user pointer is the State given to xmlCreatePushParserCtxt; libxml2 hands it back to every
// handler, OnError included.
TDavListingParser::State& StateOf(void* user) { return *static_cast<TDavListingParser::State*>(user); }

void OnStart(void* user, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**, int, int,
             const xmlChar**) {
    StateOf(user).Start(View(localName));
}

void OnEnd(void* user, const xmlChar*, const xmlChar*, const xmlChar*) { StateOf(user).End(); }

void OnCharacters(void* user, const xmlChar* text, int length) {
    StateOf(user).Characters(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
}

// What is wrong with the answer, in the interface's words, by the parser's error code.
// `open`: elements were still open when the parser gave up.
AnsiString FaultText(int code, bool open) {
    switch (code) {
    case XML_ERR_DOCUMENT_EMPTY: return Txt("Odpowiedź jest pusta");
    case XML_ERR_DOCUMENT_START: return Txt("Odpowiedź nie zaczyna się jak dokument XML");
    case XML_ERR_DOCUMENT_END:
        // The parser says "extra content" also of an answer that ends inside the document.
        return open ? Txt("Odpowiedź urywa się przed końcem dokumentu")
                    : Txt("Za końcem dokumentu jest dodatkowa treść");
    case XML_ERR_EXTRA_CONTENT: return Txt("Za końcem dokumentu jest dodatkowa treść");
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED: return Txt("Dokument urywa się przed zamknięciem znacznika");
    case XML_ERR_TAG_NAME_MISMATCH: return Txt("Znacznik zamykający nie pasuje do otwierającego");
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_NAME_REQUIRED:
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_REDEFINED: return Txt("Znacznik jest zbudowany niepoprawnie");
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING: return Txt("Dokument zawiera niedozwolone znaki lub nieznane kodowanie");
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_ERR_ENTITYREF_SEMICOL_MISSING: return Txt("Dokument zawiera nieznaną lub niepełną encję");
    default: return Txt("Błąd składni XML");
    }
}

// Warnings and namespace faults return without calling Fail.
void OnError(void* user, xmlErrorPtr error) {
    if (!error || error->level < XML_ERR_ERROR || error->domain == XML_FROM_NAMESPACE) return;
    // The parser speaks English: its own words are the detail under the reason said here.
    AnsiString text = Txt("Odpowiedź serwera z listą zawartości folderu jest niekompletna lub nie jest "
                          "poprawnym dokumentem XML.") +
                      "\r\n" + FaultText(error->code, StateOf(user).depth > 0);
    if (error->line > 0) text += " (" + Txt("w wierszu") + " " + std::to_string(error->line) + ")";
    text += ".";
    // libxml2 ends its messages with a line break, which is trimmed before the text is joined.
    const std::string words = error->message ? TrimBlanks(error->message) : std::string();
    if (!words.empty()) text += "\r\n" + Txt("Komunikat parsera XML:") + " " + Utf8ToAnsi(words);
    StateOf(user).Fail(text);
}

} // namespace

TDavListingParser::TDavListingParser(const AnsiString& folder)
    : state_(std::make_unique<State>()), list_(std::make_unique<TVorListItems>()) {
    // Parsers may be created on several threads; the library's global set-up still runs once.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    state_->folder = folder;
    // "/dav/docs" becomes "/dav/docs/" and an empty folder "/". Without the slash, "/dav/docs2/x"
    // would pass the prefix test in EndResponse.
    if (state_->folder.empty() || state_->folder.back() != '/') state_->folder += '/';
    state_->list = list_.get();
}

TDavListingParser::~TDavListingParser() {
    if (state_->ctxt) xmlFreeParserCtxt(state_->ctxt);
}

// Takes the answer in pieces of any size, cut anywhere. False means that an error is held or
// Finish was already called, so sending more is pointless.
bool TDavListingParser::Feed(std::string_view piece) {
    if (!state_->error.empty() || finished_) return false;
    if (piece.empty()) return true;
    fed_ = true;
    if (!state_->ctxt) {
        // The handler can live on the stack because libxml2 copies it into the context.
        xmlSAXHandler handler{};
        // Without this mark libxml2 ignores the namespace-aware element handlers and serror.
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = OnStart;
        handler.endElementNs = OnEnd;
        handler.characters = OnCharacters;
        handler.cdataBlock = OnCharacters;
        handler.serror = OnError;
        // No handler for entity declarations: nothing of a DTD is ever expanded or fetched.
        state_->ctxt = xmlCreatePushParserCtxt(&handler, state_.get(), nullptr, 0, nullptr);
        if (!state_->ctxt) {
            state_->error = "out of memory";
            return false;
        }
        xmlCtxtUseOptions(state_->ctxt, XML_PARSE_NONET | XML_PARSE_NOCDATA);
    }
    // libxml2 takes an int length: big pieces go in parts.
    constexpr size_t kPart = 1 << 24;
    // A piece of 40000000 bytes goes as 16777216, 16777216 and 6445568; an error in one part keeps
    // the rest from being parsed.
    while (!piece.empty() && state_->error.empty()) {
        const size_t n = std::min(piece.size(), kPart);
        const int rc = xmlParseChunk(state_->ctxt, piece.data(), static_cast<int>(n), 0);
        // Covers a failure the parser returned without going through OnError; a reason already
        // recorded is kept.
        if (rc != 0 && state_->error.empty())
            state_->Fail(Txt("Odpowiedź serwera z listą zawartości folderu jest niekompletna lub nie jest "
                             "poprawnym dokumentem XML."));
        piece.remove_prefix(n);
    }
    return state_->error.empty();
}

bool TDavListingParser::Finish() {
    finished_ = true;
    if (state_->error.empty()) {
        if (!fed_) {
            state_->error = Txt("Serwer zwrócił pustą odpowiedź zamiast listy zawartości folderu.");
        } else {
            // The context exists here: fed_ is set only in Feed, where a failed creation leaves an
            // error. The last argument announces the end of input, which exposes an answer cut off
            // inside the document.
            const int rc = xmlParseChunk(state_->ctxt, nullptr, 0, 1);
            if (state_->error.empty() && (rc != 0 || !state_->ctxt->wellFormed))
                state_->Fail(Txt("Odpowiedź serwera z listą zawartości folderu jest niekompletna lub nie jest "
                                 "poprawnym dokumentem XML."));
            if (state_->error.empty() && !state_->rootChecked)
                state_->error = Txt("Serwer zwrócił pustą odpowiedź zamiast listy zawartości folderu.");
        }
    }
    error_ = state_->error;
    // Rows were added while the answer was still arriving, so a late fault must remove them;
    // otherwise a partial listing could pass for a complete one.
    if (!error_.empty()) list_->Clear();
    return error_.empty();
}

bool TDavListingParser::Parse(std::string_view answer, const AnsiString& folder, TVorListItems& list,
                              std::string& error) {
    TDavListingParser parser(folder);
    // The result can be ignored, as Finish reports any error that Feed recorded.
    parser.Feed(answer);
    const bool ok = parser.Finish();
    error = parser.ErrorText();
    // Emptied before the check, so after a failure the caller does not keep rows from an earlier
    // listing.
    list.Clear();
    list.UnsafeNamesLeftOut = 0;
    if (!ok) return false;
    std::unique_ptr<TVorListItems> rows = parser.TakeList();
    for (int i = 0; i < rows->Count(); ++i) list.Add(std::move(*rows->GetItem(i)));
    list.UnsafeNamesLeftOut = rows->UnsafeNamesLeftOut;
    return true;
}

} // namespace remote
