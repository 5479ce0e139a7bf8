<?php
class M1 { public $m1; function m1_method() { } }
function m1_function($x) { }
?>
