<?php
class FromHeredoc { }
?>
