<?php
class One { public $a; function first() { } }
?>
