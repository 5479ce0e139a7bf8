<?php
// include "one.php";
# require "two.php";
/* include_once "three.php";
   require_once("four.php"); */
$real = 1;
include "one.php"; // the real one
$between = 2;
/** @see require "two.php" */
function after_comment() { return 3; }
?>
