<?php
class M3 { }
while ($i < 3) { $i++; }
?>
