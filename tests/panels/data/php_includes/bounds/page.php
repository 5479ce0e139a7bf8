<?php
include "../outside/evil.php";
$a = 1;
$padding = "keeps the statements more than one statement apart";
include "http://example.com/remote.php";
$b = 2;
$padding = "keeps the statements more than one statement apart";
include("");
$c = 3;
$padding = "keeps the statements more than one statement apart";
include(dirname(__FILE__) . "/lib/one.php");
$d = 4;
$padding = "keeps the statements more than one statement apart";
include "lib/one.php";
$e = 5;
$padding = "keeps the statements more than one statement apart";
include "lib/two.php";
$f = 6;
$padding = "keeps the statements more than one statement apart";
include "lib/three.php";
?>
