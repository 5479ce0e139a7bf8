var a = s.replace(/\//g, "/"), b = x / 2 / y;
if (/^[a-z]+\/\d*$/i.test(v)) { r = [/[/]/, /a\/b/]; }
c = (d) / 3; return /x/.test(y); // comment
