// The embedding dialogs' logic: the script block by comment setting and language, EMBED,
// the background sound, OBJECT (and APPLET kept as one) with PARAM, BODY, and the
// multimedia markup of each player in HTML and XHTML.
#include <gtest/gtest.h>

#include "dialogs/insert_script_menu.h"
#include "dialogs/embed_markup.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

class Osadzanie : public DialogsTest {
protected:
    static TTag Format(int item) {
        TTag t;
        AnsiString pattern;
        ApplyInsertMenuNumber(item, t, pattern, {});
        return t;
    }
    // The script tag the dialog builds for the language `type`.
    static TTag ScriptTag(const char* type) {
        TTagDialogCore core("SCRIPT", kSkryptExclusion);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        TSkryptFields f;
        f.Type = type;
        BuildScriptTag(f, core);
        return core.Tag;
    }
};

TEST_F(Osadzanie, ScriptBlocks) {
    Page("<p>|</p>", "HTML 5");
    struct Case {
        const char* type;
        bool cdata, none;
        std::vector<AnsiString> lines;
        const char* text;
    };
    const Case cases[] = {
        {"text/vbscript", false, false, {"a", "b"},
         "<script type=\"text/vbscript\">\r\n<!--\r\n' a\r\n' b\r\n\r\n'-->\r\n</script>"},
        {"text/javascript", false, false, {"x"}, "<script type=\"text/javascript\">\r\n<!--\r\n// x\r\n\r\n//-->\r\n</script>"},
        {"text/javascript", true, false, {}, "<script type=\"text/javascript\">\r\n<![CDATA[\r\n\r\n]]>\r\n</script>"},
        {"text/javascript", false, true, {"x"}, "<script type=\"text/javascript\">\r\n// x\r\n\r\n</script>"},
        {"application/x-php", true, false, {"x"}, "<script type=\"application/x-php\">\r\n// x\r\n\r\n</script>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScriptBlockText(ScriptTag(c.type), c.lines, c.cdata, c.none), c.text) << c.type;
    }
    // A statement the script runs stands as code, not as a comment.
    const Case statements[] = {
        {"text/javascript", false, false, {"alert(\"a\");"},
         "<script type=\"text/javascript\">\r\n<!--\r\nalert(\"a\");\r\n//-->\r\n</script>"},
        {"text/javascript", true, false, {"alert(\"a\");"},
         "<script type=\"text/javascript\">\r\n<![CDATA[\r\nalert(\"a\");\r\n]]>\r\n</script>"},
        {"text/javascript", false, true, {"alert(\"a\");"}, "<script type=\"text/javascript\">\r\nalert(\"a\");\r\n</script>"},
        {"text/vbscript", false, false, {"MsgBox \"a\""},
         "<script type=\"text/vbscript\">\r\n<!--\r\nMsgBox \"a\"\r\n'-->\r\n</script>"},
    };
    for (const Case& c : statements) {
        EXPECT_EQ(ScriptStatementBlockText(ScriptTag(c.type), c.lines.front(), c.cdata, c.none), c.text) << c.type;
    }
    // Re-editing keeps STYLE, CLASS and ID through the grid.
    TTagDialogCore core("SCRIPT", kSkryptExclusion);
    TSkryptFields f;
    LoadScriptTag(TTag::CreateFromText("<script src=\"a.js\" defer id=\"s\" class=\"c\" nonce=\"n\">"), f, core);
    ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
    BuildScriptTag(f, core);
    EXPECT_EQ(core.Tag.GetOpenTag(), "<script src=\"a.js\" defer class=\"c\" id=\"s\" nonce=\"n\">");
}

TEST_F(Osadzanie, EmbedAndSound) {
    Page("<p>|</p>", "HTML 4.01");
    for (const bool xhtml : {false, true}) {
        TTagDialogCore core("EMBED", kEmbedExclusion);
        ApplyInsertMenuNumber(xhtml ? 4 : 1, core.Tag, core.WrapPattern, {});
        TEmbedFields f;
        f.Src = "a.mid", f.Height = 200;
        ASSERT_TRUE(BuildEmbedTag(f, core));
        EXPECT_EQ(core.Tag.GetEmptyTag(), xhtml ? "<embed src=\"a.mid\" height=\"200\" />" : "<EMBED SRC=\"a.mid\" HEIGHT=\"200\">");
    }
    TTagDialogCore none("EMBED", kEmbedExclusion);
    EXPECT_FALSE(BuildEmbedTag(TEmbedFields{}, none));
    // Re-editing writes STYLE, CLASS and ID once, through the grid.
    TTagDialogCore core("EMBED", kEmbedExclusion);
    TEmbedFields f;
    std::vector<AnsiString> bad;
    LoadEmbedTag(TTag::CreateFromText("<embed src=\"x.swf\" width=\"q\" style=\"s\" id=\"e\" quality=\"high\">"), f, core, bad);
    EXPECT_EQ(bad, std::vector<AnsiString>{"WIDTH!"});
    ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
    ASSERT_TRUE(BuildEmbedTag(f, core));
    EXPECT_EQ(core.Tag.GetEmptyTag(), "<embed src=\"x.swf\" id=\"e\" style=\"s\" quality=\"high\">");

    TSoundTags sound;
    EXPECT_FALSE(BuildSound("", false, Format(2), sound));
    ASSERT_TRUE(BuildSound("a.wav", false, Format(2), sound));
    AnsiString before, after;
    SoundInsertTexts(sound, true, before, after);
    EXPECT_EQ(before,
              "<object classid=\"clsid:22D6F312-B0F6-11D0-94AB-0080C74C7E95\" height=\"0\" width=\"0\">\r\n"
              "\t<param name=\"src\" value=\"a.wav\">\r\n\t<param name=\"autostart\" value=\"1\">\r\n"
              "\t<param name=\"LOOP\" value=\"0\">\r\n\r\n"
              "\t<embed src=\"a.wav\" hidden=\"true\" autostart=\"true\" loop=\"false\">\r\n\t</embed>\r\n\r\n");
    EXPECT_EQ(after, "</object>");
}

TEST_F(Osadzanie, ObjectsParamsAndBody) {
    Page("<p>|</p>", "HTML 4.01");
    TTagDialogCore core("OBJECT", kActiveXExclusion);
    ApplyInsertMenuNumber(1, core.Tag, core.WrapPattern, {});
    TActiveXFields f;
    f.ClassId = "Applet.class", f.Align = 1, f.Width = 0, f.Border = 2, f.Declare = true;
    BuildObjectTag(f, core);
    EXPECT_EQ(core.Tag.GetOpenTag(), "<OBJECT CLASSID=\"java:Applet.class\" ALIGN=\"CENTER\" HEIGHT=\"200\" BORDER=\"2\" DECLARE>");
    TTagDialogCore activeX("OBJECT", kActiveXExclusion);
    ApplyInsertMenuNumber(2, activeX.Tag, activeX.WrapPattern, {});
    TActiveXFields x;
    x.Class = TActiveXFields::ActiveX, x.ClassId = "D27CDB6E-AE6D-11CF-96B8-444553540000", x.Width = x.Height = 0;
    BuildObjectTag(x, activeX);
    EXPECT_EQ(activeX.Tag.GetOpenTag(), "<object classid=\"Clsid:D27CDB6E-AE6D-11CF-96B8-444553540000\">");

    // An applet stays an applet, its CODE where it was.
    TTagDialogCore applet("OBJECT", kActiveXExclusion);
    TActiveXFields a;
    std::vector<AnsiString> bad;
    LoadObjectTag(TTag::CreateFromText("<applet code=\"A.class\" width=\"100\" height=\"50\" mayscript>"), a, applet, bad);
    ApplyInsertMenuNumber(2, applet.Tag, applet.WrapPattern, {});
    BuildObjectTag(a, applet);
    EXPECT_EQ(applet.Tag.GetOpenTag(), "<applet width=\"100\" height=\"50\" code=\"A.class\" mayscript>");
    TTagDialogCore object("OBJECT", kActiveXExclusion);
    TActiveXFields o;
    LoadObjectTag(TTag::CreateFromText("<object classid=\"clsid:ABC\" data=\"d\" width=\"x\" tabindex=\"1\">"), o, object, bad);
    EXPECT_EQ(o.Class, TActiveXFields::ActiveX);
    EXPECT_EQ(o.ClassId, "ABC");
    EXPECT_EQ(bad.back(), "WIDTH!");

    TTagDialogCore param("PARAM", kParamExclusion);
    AnsiString name, value;
    LoadParamTag(TTag::CreateFromText("<param name=\"a\" value=\"\" valuetype=\"ref\">"), name, value, param);
    ApplyInsertMenuNumber(4, param.Tag, param.WrapPattern, {});
    BuildParamTag(name, value, param);
    EXPECT_EQ(param.Tag.GetEmptyTag(), "<param name=\"a\" value=\"\" valuetype=\"ref\" />");

    TTagDialogCore body("BODY", kBodyExclusion);
    body.LoadCommon(TTag::CreateFromText("<body bgcolor=\"#fff\" onload=\"init()\" style=\"margin: 0\">"));
    ApplyInsertMenuNumber(2, body.Tag, body.WrapPattern, {});
    BuildBodyTag(body);
    EXPECT_EQ(body.Tag.GetOpenTag(), "<body style=\"margin: 0\" bgcolor=\"#fff\" onload=\"init()\">");
}

TEST_F(Osadzanie, MultimediaForEachPlayer) {
    Page("<p>|</p>", "HTML 4.01");
    TMultimediaFields flash;
    flash.Type = TMediaType::Flash, flash.Way = TMediaWay::ObjectEmbed, flash.FilePath = "m.swf";
    flash.CodeBase = "cb", flash.PluginsPage = "pp";
    AnsiString before, after;
    BuildMultimedia(flash, Format(1), before, after);
    EXPECT_EQ(before,
              "<OBJECT CLASSID=\"CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000\" CODEBASE=\"cb\" WIDTH=\"320\" HEIGHT=\"240\" "
              "TYPE=\"application/x-shockwave-flash\">\r\n\t<PARAM NAME=\"MOVIE\" VALUE=\"m.swf\">\r\n\r\n"
              "\t<EMBED SRC=\"m.swf\" WIDTH=\"320\" HEIGHT=\"240\" PLUGINSPAGE=\"pp\" TYPE=\"application/x-shockwave-flash\">\r\n"
              "\t</EMBED>\r\n\r\n");
    EXPECT_EQ(after, "</OBJECT>");
    flash.Rows = {{"PLAY", "false", false}};
    BuildMultimedia(flash, Format(4), before, after);
    EXPECT_NE(before.find("<param name=\"PLAY\" value=\"false\" />"), AnsiString::npos);
    EXPECT_NE(before.find("play=\"false\""), AnsiString::npos);

    TMultimediaFields audio;
    audio.Type = TMediaType::Audio, audio.Way = TMediaWay::AudioTag, audio.FilePath = "a.mp3";
    audio.Rows = {{"CONTROLS", "True", true}, {"PRELOAD", "auto", false}};
    BuildMultimedia(audio, Format(2), before, after);
    EXPECT_EQ(before + after, "<audio src=\"a.mp3\" controls preload=\"auto\"></audio>");
    TMultimediaFields video = audio;
    video.Type = TMediaType::Video, video.Way = TMediaWay::VideoTag, video.Id = "v";
    BuildMultimedia(video, Format(4), before, after);
    EXPECT_EQ(before, "<video src=\"a.mp3\" width=\"320\" height=\"240\" id=\"v\" controls=\"controls\" preload=\"auto\">");

    TMultimediaFields real;
    real.Type = TMediaType::RealMedia, real.Way = TMediaWay::ObjectEmbed, real.FilePath = "r.rm";
    EXPECT_TRUE(MultimediaCheck(real).empty());
    BuildMultimedia(real, Format(2), before, after);
    EXPECT_EQ(before.find("codebase"), AnsiString::npos);
    EXPECT_EQ(before.find("pluginspage"), AnsiString::npos);
    TMultimediaFields missing = flash;
    missing.PluginsPage.clear();
    EXPECT_FALSE(MultimediaCheck(missing).empty());
    missing.FilePath.clear();
    EXPECT_EQ(MultimediaCheck(missing), documents::Txt("Musisz podać ścieżkę do pliku z mediami!"));
}

} // namespace
