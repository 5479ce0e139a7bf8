<?php
class Real { protected $kept; function parent_method() { } }
$global_in_real = 5;
?>
