#include "documents/report_html.h"

#include <initializer_list>

namespace documents {

AnsiString ReportHtmlHead(const AnsiString& title, TReportRules rules) {
    AnsiString o = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                   "<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=iso-8859-2\">\r\n<TITLE>" +
                   title + "</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n";
    auto rule = [&](const char* selector, std::initializer_list<const char*> declarations, bool last = false) {
        o += AnsiString(selector) + " {\r\n";
        for (const char* d : declarations) o += AnsiString("        ") + d + "\r\n";
        o += last ? "}\r\n" : "}\r\n\r\n";
    };
    // The first rule closes its brace on its own line too: the head has always read so.
    rule("H2", {"font-family: Helvetica, Arial, Times}"});
    rule("BODY", {"background: #DDEEEE;"});
    rule("TD, TH", {"font-family: Verdana, Arial CE, Arial, MS Sans Serif, Helvetica;", "font-size: 12;"});
    rule("TD", {"background: #FFFFCC;", "color: #000000;"});
    if (rules == TReportRules::LinkVerification) rule(".err_unverified", {"background: #FFFFCC;", "color: #000000;"});
    if (rules != TReportRules::Plain) {
        rule(".err_verifiedok", {"background: #FFFFCC;", "color: #0000FF;"});
        rule(".err_verifiederr", {"background: #FFFFCC;", "color: #FF0000;", "font-weight: bold;"});
    }
    rule("TH", {"background: #000080;", "color: #FFFFFF;", "text-align: left;"}, true);
    o += "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n";
    return o;
}

} // namespace documents
