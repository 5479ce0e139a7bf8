<?php
class BoundOne { function one() { } }
?>
