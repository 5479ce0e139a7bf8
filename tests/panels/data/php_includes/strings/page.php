<?php
$sql = "SELECT * FROM t WHERE a = 'include'";
echo "include 'quoted.php'";
$x = 'a { b } c';
$note = "require (\"escaped.php\")";
include 'plain.php';
$obj = new Plain();
if ($obj) { echo "{$obj->name}"; }
?>
