<?php
class BoundTwo { function two() { } }
?>
