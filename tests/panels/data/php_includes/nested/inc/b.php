<?php
include("c.php");
function b_function() { $in_b = 1; return 1; }
class B extends A { }
?>
