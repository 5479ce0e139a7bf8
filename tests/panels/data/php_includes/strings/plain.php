<?php
class Plain { public $name = "p"; function go($a, $b) { return $a . "}" . $b; } }
?>
