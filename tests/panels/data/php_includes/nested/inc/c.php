<?php
include "a.php";
define("FROM_C", true);
class C extends B { public $c; }
$c_global = new C();
?>
