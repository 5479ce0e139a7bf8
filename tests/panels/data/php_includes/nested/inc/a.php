<?php
require "b.php";
function a_function() { return b_function(); }
class A { }
?>
