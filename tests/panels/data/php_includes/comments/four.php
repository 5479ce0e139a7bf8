<?php
class Four { }
?>
