<?php
class M2 extends M1 { private $m2; }
define("M2", 2);
?>
