<?php
define("ESCAPED", 1);
?>
