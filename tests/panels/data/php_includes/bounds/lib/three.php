<?php
class BoundThree { function three() { } }
?>
