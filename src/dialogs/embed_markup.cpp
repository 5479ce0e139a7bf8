// The embedding dialogs' logic (TSkryptFields, TEmbedFields, TActiveXFields, TMultimediaFields).
#include "dialogs/embed_markup.h"

#include "documents/message_hooks.h"
#include "language/lang_text.h"

namespace dialogs {

namespace {

void WholeNumber(const TTag& tag, const char* name, int& value, std::vector<AnsiString>& bad) {
    const AnsiString text = tag.GetArgumentValue(name, false);
    if (text.empty()) return;
    int n = 0;
    if (ParseWholeNumber(text, n)) value = n;
    else bad.push_back(AnsiString(name) + "!");
}

TTag Formatted(const TTag& format, const char* name) {
    TTag t;
    t.CopyFormatFrom(format);
    t.Name = name;
    return t;
}

bool HasNoCase(std::string_view text, std::string_view what) { return language::LowerText(text).find(what) != AnsiString::npos; }

} // namespace

void BuildScriptTag(const TSkryptFields& f, TTagDialogCore& core) {
    core.Tag.Name = "SCRIPT";
    if (!f.Type.empty()) core.Tag.AddArgument("TYPE", f.Type);
    if (!f.Src.empty()) core.Tag.AddArgument("SRC", f.Src);
    if (f.Defer) core.Tag.AddArgumentEx("DEFER", "", true);
    if (f.Async) core.Tag.AddArgumentEx("ASYNC", "", true);
    core.GridToOtherAttributes();
    core.Tag.CopyArgumentsFrom(core.OtherAttributes);
}

void LoadScriptTag(const TTag& tag, TSkryptFields& f, TTagDialogCore& core) {
    f.Type = tag.GetArgumentValue("TYPE", false);
    f.Src = tag.GetArgumentValue("SRC", false);
    f.Defer = tag.HasArgument("DEFER", false);
    f.Async = tag.HasArgument("ASYNC", false);
    core.Reediting = true;
    core.Tag.Prefix = tag.Prefix;
    core.OtherAttributes.ClearArguments();
    for (const language::TTagArgument& a : tag.Arguments)
        if (!IsExcluded(core.Exclusion, a.Name)) core.OtherAttributes.AddArgumentRecord(a);
    core.RefreshGrid();
}

AnsiString ScriptBlockText(const TTag& tag, const std::vector<AnsiString>& comments, bool cdata, bool noComments) {
    const AnsiString open = tag.GetOpenTag();
    const bool vb = HasNoCase(open, "vbscript");
    AnsiString lines;
    for (const AnsiString& line : comments) lines += (vb ? "' " : "// ") + line + "\r\n";
    const AnsiString close = tag.GetCloseTag();
    if (!vb && HasNoCase(open, "php")) return open + "\r\n" + lines + "\r\n" + close;
    if (cdata) return open + "\r\n<![CDATA[\r\n" + lines + "\r\n]]>\r\n" + close;
    if (noComments) return open + "\r\n" + lines + "\r\n" + close;
    return open + "\r\n<!--\r\n" + lines + (vb ? "\r\n'-->\r\n" : "\r\n//-->\r\n") + close;
}

AnsiString ScriptStatementBlockText(const TTag& tag, const AnsiString& statement, bool cdata, bool noComments) {
    const AnsiString open = tag.GetOpenTag();
    const AnsiString close = tag.GetCloseTag();
    const bool vb = HasNoCase(open, "vbscript");
    if ((!vb && HasNoCase(open, "php")) || noComments) return open + "\r\n" + statement + "\r\n" + close;
    if (cdata) return open + "\r\n<![CDATA[\r\n" + statement + "\r\n]]>\r\n" + close;
    return open + "\r\n<!--\r\n" + statement + (vb ? "\r\n'-->\r\n" : "\r\n//-->\r\n") + close;
}

bool BuildEmbedTag(const TEmbedFields& f, TTagDialogCore& core) {
    if (f.Src.empty()) return false;
    core.Tag.Name = "EMBED";
    core.Tag.AddArgument("SRC", f.Src);
    if (!f.Mime.empty()) core.Tag.AddArgument("TYPE", f.Mime);
    if (f.Width) core.Tag.AddArgument("WIDTH", std::to_string(f.Width));
    if (f.Height) core.Tag.AddArgument("HEIGHT", std::to_string(f.Height));
    // STYLE, CLASS and ID of an EMBED live in the grid.
    core.GridToOtherAttributes();
    core.Tag.CopyArgumentsFrom(core.OtherAttributes);
    return true;
}

void LoadEmbedTag(const TTag& tag, TEmbedFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    f.Src = tag.GetArgumentValue("SRC", false);
    f.Mime = tag.GetArgumentValue("TYPE", false);
    WholeNumber(tag, "HEIGHT", f.Height, bad);
    WholeNumber(tag, "WIDTH", f.Width, bad);
    core.LoadCommon(tag);
    core.Style.clear();
    core.Class.clear();
    core.Id.clear();
}

bool BuildSound(const AnsiString& location, bool infinite, const TTag& format, TSoundTags& out) {
    if (location.empty()) return false;
    out.Object = Formatted(format, "OBJECT");
    out.Object.AddArgument("CLASSID", "clsid:22D6F312-B0F6-11D0-94AB-0080C74C7E95");
    out.Object.AddArgument("HEIGHT", "0");
    out.Object.AddArgument("WIDTH", "0");
    out.Params.clear();
    for (const auto& [name, value] : {std::pair<const char*, AnsiString>{"src", location}, {"autostart", "1"},
                                      {"LOOP", infinite ? "1" : "0"}}) {
        TTag p = Formatted(format, "PARAM");
        p.AddArgument("NAME", name);
        p.AddArgument("VALUE", value);
        out.Params.push_back(p);
    }
    out.Embed = Formatted(format, "EMBED");
    const auto cased = [&](const char* v) { return TTag::ConvertCase(v, format.CaseMode); };
    out.Embed.AddArgument("SRC", location);
    out.Embed.AddArgument("HIDDEN", cased("TRUE"));
    out.Embed.AddArgument("AUTOSTART", cased("TRUE"));
    out.Embed.AddArgument("LOOP", cased(infinite ? "TRUE" : "FALSE"));
    return true;
}

void SoundInsertTexts(const TSoundTags& t, bool embedAttach, AnsiString& before, AnsiString& after) {
    AnsiString params;
    for (const TTag& p : t.Params) params += "\t" + p.GetEmptyTag() + "\r\n";
    before = t.Object.GetOpenTag() + "\r\n" + params + "\r\n";
    if (embedAttach) before += "\t" + t.Embed.GetOpenTag() + "\r\n\t" + t.Embed.GetCloseTag() + "\r\n\r\n";
    after = t.Object.GetCloseTag();
}

void BuildObjectTag(const TActiveXFields& f, TTagDialogCore& core) {
    TTag& tag = core.Tag;
    tag.Name = f.ElementName;
    switch (f.Class) {
    case TActiveXFields::ActiveX:
        if (!f.ClassId.empty()) tag.AddArgument("CLASSID", "Clsid:" + f.ClassId);
        break;
    case TActiveXFields::ProgId:
        if (!f.ProgIdValue.empty()) tag.AddArgument("PROGID", f.ProgIdValue);
        break;
    case TActiveXFields::Java:
        if (!f.ClassId.empty()) tag.AddArgument("CLASSID", "java:" + f.ClassId);
        break;
    case TActiveXFields::Other:
        if (!f.ClassId.empty()) tag.AddArgument("CLASSID", f.ClassId);
        break;
    }
    const std::pair<const char*, const AnsiString*> texts[] = {{"CODETYPE", &f.CodeType}, {"DATA", &f.Data}, {"TYPE", &f.Type},
                                                               {"CODEBASE", &f.CodeBase}, {"ARCHIVE", &f.Archive}, {"NAME", &f.Name},
                                                               {"STANDBY", &f.Standby}};
    for (const auto& [name, value] : texts)
        if (!value->empty()) tag.AddArgument(name, *value);
    static const char* aligns[] = {"LEFT", "CENTER", "RIGHT", "TOP", "MIDDLE", "BOTTOM"};
    if (f.Align >= 0 && f.Align < 6) tag.AddArgument("ALIGN", TTag::ConvertCase(aligns[f.Align], tag.CaseMode));
    for (const auto& [name, value] : {std::pair{"WIDTH", f.Width}, std::pair{"HEIGHT", f.Height}, std::pair{"HSPACE", f.HSpace},
                                      std::pair{"VSPACE", f.VSpace}, std::pair{"BORDER", f.Border}})
        if (value) tag.AddArgument(name, std::to_string(value));
    if (f.Declare) tag.AddArgumentEx("DECLARE", "", true);
    core.FinishCommon();
}

void LoadObjectTag(const TTag& tag, TActiveXFields& f, TTagDialogCore& core, std::vector<AnsiString>& bad) {
    const bool applet = language::UpperText(tag.Name) == "APPLET";
    f.ElementName = applet ? "APPLET" : "OBJECT";
    f.CodeBase = tag.GetArgumentValue("CODEBASE", false);
    if (f.CodeBase.empty() && !applet) f.CodeBase = tag.GetArgumentValue("CODE", false);
    f.Data = tag.GetArgumentValue("DATA", false);
    f.Type = tag.GetArgumentValue("TYPE", false);
    f.Name = tag.GetArgumentValue("NAME", false);
    f.Standby = tag.GetArgumentValue("STANDBY", false);
    f.Archive = tag.GetArgumentValue("ARCHIVE", false);
    f.CodeType = tag.GetArgumentValue("CODETYPE", false);
    f.Width = f.Height = 0;
    WholeNumber(tag, "WIDTH", f.Width, bad);
    WholeNumber(tag, "HEIGHT", f.Height, bad);
    WholeNumber(tag, "HSPACE", f.HSpace, bad);
    WholeNumber(tag, "VSPACE", f.VSpace, bad);
    WholeNumber(tag, "BORDER", f.Border, bad);
    f.Declare = tag.HasArgument("DECLARE", false);
    const AnsiString align = language::UpperText(tag.GetArgumentValue("ALIGN", false));
    static const char* aligns[] = {"LEFT", "CENTER", "RIGHT", "TOP", "MIDDLE", "BOTTOM"};
    for (int i = 0; i < 6; ++i)
        if (align == aligns[i]) f.Align = i;
    const AnsiString classId = tag.GetArgumentValue("CLASSID", false);
    const AnsiString upper = language::UpperText(classId);
    if (upper.rfind("CLSID:", 0) == 0) f.Class = TActiveXFields::ActiveX, f.ClassId = classId.substr(6);
    else if (upper.rfind("JAVA:", 0) == 0) f.Class = TActiveXFields::Java, f.ClassId = classId.substr(5);
    else if (!classId.empty()) f.Class = TActiveXFields::Other, f.ClassId = classId;
    if (const AnsiString progId = tag.GetArgumentValue("PROGID", false); !progId.empty())
        f.Class = TActiveXFields::ProgId, f.ProgIdValue = progId;
    core.LoadCommon(tag);
    // CODE went into the code base field: it is written back as CODEBASE, not twice.
    if (!applet && !tag.HasArgument("CODEBASE", false)) core.OtherAttributes.RemoveArgument("CODE", false), core.RefreshGrid();
}

void BuildParamTag(const AnsiString& name, const AnsiString& value, TTagDialogCore& core) {
    core.Tag.Name = "PARAM";
    core.Tag.AddArgument("NAME", name);
    core.Tag.AddArgument("VALUE", value);
    core.GridToOtherAttributes();
    core.Tag.CopyArgumentsFrom(core.OtherAttributes);
}

void LoadParamTag(const TTag& tag, AnsiString& name, AnsiString& value, TTagDialogCore& core) {
    name = tag.GetArgumentValue("NAME", false);
    value = tag.GetArgumentValue("VALUE", false);
    core.Reediting = true;
    core.Tag.Prefix = tag.Prefix;
    core.OtherAttributes.ClearArguments();
    for (const language::TTagArgument& a : tag.Arguments)
        if (!IsExcluded(core.Exclusion, a.Name)) core.OtherAttributes.AddArgumentRecord(a);
    core.RefreshGrid();
}

AnsiString MediaCodeBase(TMediaType type) {
    switch (type) {
    case TMediaType::Flash: return "https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=6,0,40,0";
    case TMediaType::Shockwave: return "https://download.macromedia.com/pub/shockwave/cabs/authorware/awswaxf.cab#version=5,2,0,61";
    case TMediaType::QuickTime: return "https://www.apple.com/qtactivex/qtplugin.cab";
    default: return {};
    }
}

AnsiString MediaPluginsPage(TMediaType type) {
    switch (type) {
    case TMediaType::Flash: return "https://www.macromedia.com/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveFlash";
    case TMediaType::Shockwave: return "https://www.macromedia.com/shockwave/download/index.cgi?P1_Prod_Version=ShockwaveAuthorware";
    case TMediaType::QuickTime: return "https://www.apple.com/quicktime/download/";
    default: return {};
    }
}

AnsiString MultimediaCheck(const TMultimediaFields& f) {
    const bool real = f.Type == TMediaType::RealMedia;
    if (f.FilePath.empty()) return documents::Txt("Musisz podać ścieżkę do pliku z mediami!");
    if (!real && f.Way == TMediaWay::Object && f.CodeBase.empty())
        return documents::Txt("Musisz podać adres do pobrania odtwarzacza mediów dla tego typu mediów w polu CODEBASE!");
    if (!real && f.Way == TMediaWay::ObjectEmbed && (f.CodeBase.empty() || f.PluginsPage.empty()))
        return documents::Txt("Musisz podać adres do pobrania odtwarzacza mediów dla tego typu mediów w polach CODEBASE oraz PLUGIN!");
    if (!real && f.Way == TMediaWay::Embed && f.PluginsPage.empty())
        return documents::Txt("Musisz podać adres do pobrania odtwarzacza mediów dla tego typu mediów w polu PLUGIN!");
    return {};
}

void BuildMultimedia(const TMultimediaFields& f, const TTag& format, AnsiString& before, AnsiString& after) {
    const auto html5 = [&](const char* name, bool sized) {
        TTag t = Formatted(format, name);
        t.AddArgument("SRC", f.FilePath);
        if (sized) {
            t.AddArgument("WIDTH", std::to_string(f.Width));
            t.AddArgument("HEIGHT", std::to_string(f.Height));
        }
        if (!f.Id.empty()) t.AddArgument("ID", f.Id);
        if (!f.Name.empty()) t.AddArgument("NAME", f.Name);
        for (const TMediaRow& row : f.Rows) {
            if (row.Check) t.AddArgumentEx(row.Name, "", true);
            else t.AddArgument(row.Name, row.Value);
        }
        before = t.GetOpenTag();
        after = t.GetCloseTag();
    };
    if (f.Type == TMediaType::Video) return html5("VIDEO", true);
    if (f.Type == TMediaType::Audio) return html5("AUDIO", false);
    struct Player {
        const char* classId;
        const char* type;
        const char* firstParam;
    };
    const Player players[] = {{"CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000", "application/x-shockwave-flash", "MOVIE"},
                              {"CLSID:15B782AF-55D8-11D1-B477-006097098764", "application/x-authorware-map", "SRC"},
                              {"clsid:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B", "", "SRC"},
                              {"CLSID:CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA", "", "SRC"}};
    const Player& p = players[static_cast<int>(f.Type) - static_cast<int>(TMediaType::Flash)];
    const bool real = f.Type == TMediaType::RealMedia;
    TTag object = Formatted(format, "OBJECT");
    TTag embed;
    embed.CopyFormatFrom(format);
    embed.Name = "EMBED";
    object.AddArgument("CLASSID", p.classId);
    if (!real) object.AddArgument("CODEBASE", f.CodeBase);
    object.AddArgument("WIDTH", std::to_string(f.Width));
    object.AddArgument("HEIGHT", std::to_string(f.Height));
    if (*p.type) object.AddArgument("TYPE", p.type);
    for (TTag* t : {&object, &embed}) {
        if (!f.Id.empty()) t->AddArgument("ID", f.Id);
        if (!f.Name.empty()) t->AddArgument("NAME", f.Name);
    }
    embed.AddArgument("SRC", f.FilePath);
    embed.AddArgument("WIDTH", std::to_string(f.Width));
    embed.AddArgument("HEIGHT", std::to_string(f.Height));
    if (!real) embed.AddArgument("PLUGINSPAGE", f.PluginsPage);
    if (*p.type) embed.AddArgument("TYPE", p.type);
    AnsiString params;
    const auto param = [&](const AnsiString& name, const AnsiString* value) {
        TTag t;
        t.CopyFormatFrom(format);
        t.Name = "PARAM";
        t.AddArgument("NAME", name);
        if (value) t.AddArgument("VALUE", *value);
        params += "\t" + t.GetEmptyTag() + "\r\n";
    };
    param(p.firstParam, &f.FilePath);
    for (const TMediaRow& row : f.Rows) {
        param(row.Name, row.Check ? nullptr : &row.Value);
        if (row.Check) embed.AddArgumentEx(row.Name, "", true);
        else embed.AddArgument(row.Name, row.Value);
    }
    switch (f.Way) {
    case TMediaWay::Object:
        before = object.GetOpenTag() + "\r\n" + params + "\r\n";
        after = object.GetCloseTag();
        break;
    case TMediaWay::Embed:
        before = embed.GetOpenTag();
        after = embed.GetCloseTag();
        break;
    default:
        before = object.GetOpenTag() + "\r\n" + params + "\r\n\t" + embed.GetOpenTag() + "\r\n\t" + embed.GetCloseTag() + "\r\n\r\n";
        after = object.GetCloseTag();
        break;
    }
}

void BuildBodyTag(TTagDialogCore& core) {
    core.Tag.Name = "BODY";
    core.FinishCommon();
}

} // namespace dialogs
