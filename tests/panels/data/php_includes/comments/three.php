<?php
class Three { }
?>
