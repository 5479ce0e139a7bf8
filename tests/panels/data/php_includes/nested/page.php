<?php
require_once "inc/a.php";
$top = a_function();
include "inc/c.php";
$second = 2;
include_once "inc/a.php";
?>
