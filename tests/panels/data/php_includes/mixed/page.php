<?php
require "m1.php";
$one = new M1();
include_once("m2.php");
$two = new M2();
include 'm1.php';
$three = 3;
require_once('m3.php');
$four = 4;
include("m2.php");
$five = 5;
Require "m3.php";
?>
