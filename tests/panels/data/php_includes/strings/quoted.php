<?php
function from_string_include() { return "x"; }
?>
