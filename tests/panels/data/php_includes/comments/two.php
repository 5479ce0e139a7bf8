<?php
class Two { }
?>
