// The fixture documents of the scanner tests, written with CR LF line breaks.
#pragma once

#include <string>
#include <vector>

namespace fixtures {

inline std::string CrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

inline std::string HtmlPage() {
    return CrLf({
        "<html>",
        "<head><title>T</title>",
        "<link rel=\"stylesheet\" href=\"site.css\">",
        "<style type=\"text/css\">",
        "h1 { color: red }",
        ".note, #main p { margin: 0 }",
        "</style>",
        "<script type=\"text/javascript\">",
        "function hello(a) { return a; }",
        "</script>",
        "<script src=\"lib.js\"></script>",
        "<script language=\"vbscript\">",
        "Function Total(a, b)",
        "Total = a + b",
        "End Function",
        "</script>",
        "<script runat=\"server\" language=\"vbscript\" src=\"srv.vbs\">",
        "Sub Log(t)",
        "End Sub",
        "</script>",
        "</head>",
        "<body>",
        "<img src=\"a.png\" alt=\"Logo\"> <img src=\"b.png\" alt=\" \"> <img alt=\"none\">",
        "<a href=\"x.html\" title=\"X\">x</a> <a name=\"top\">t</a> <a href=\"mailto:me@x.pl\">m</a>",
        "<object classid=\"clsid:027cdb6e-ae6d-11cf-96b8-444553540000\"></object>",
        "<object classid=\"java:Clock.class\"></object>",
        "<form action=\"s.php\">",
        "<input type=\"text\" name=\"q\"> <textarea rows=\"2\"></textarea>",
        "<input type=\"radio\" name=\"r\" value=\"1\"> <input type=\"submit\" name=\"go\">",
        "</form>",
        "<?xml version=\"1.0\"?>",
        "<?php function f() { return 1; } ?>",
        "</body>",
        "</html>",
    });
}

inline std::string PhpFile() {
    return CrLf({
        "<?php",
        "define('MAX', 10);",
        "define(\"MIN\", 1);",
        "include 'a.php';",
        "require_once(\"b.php\");",
        "$count = 0;",
        "$obj = new Shop;",
        "class Base {",
        "  public $name;",
        "  private $secret;",
        "  function greet($who) { return \"hi $count\"; }",
        "  private function hidden() { }",
        "}",
        "class Shop extends Base {",
        "  protected $items;",
        "  function add($item) {",
        "    $this->total = 1;",
        "    if ($item) { $this->items[] = $item; }",
        "    if ($item) { }",
        "  }",
        "}",
        "function helper($x) {",
        "  function inner() { }",
        "  for ($i = 0; $i < 3; $i++) { }",
        "  return $x;",
        "}",
        "if ($count) { } else { }",
        "?>",
    });
}

inline std::string VbsFile() {
    return CrLf({
        "Option Explicit",
        "Dim a, b, c;",
        "Public x",
        "Class Cart",
        "  Public Items",
        "  Private mTotal",
        "  Public Property Get Total()",
        "    Total = mTotal",
        "  End Property",
        "  Public Property Let Total(v)",
        "    mTotal = v",
        "  End Property",
        "  Public Sub Add(item)",
        "    Dim n",
        "    If item <> \"'\" Then n = 1",
        "  End Sub",
        "  Private Function Check()",
        "  End Function",
        "End Class",
        "Public Function Total(a, b) ' sums",
        "  Dim s",
        "  s = a + b",
        "End Function",
        "Private Sub Reset",
        "End Sub",
        "If a Then b = \"it's\" : Rem note",
        "",
        "For i = 1 To 3",
        "Next",
    });
}

} // namespace fixtures
