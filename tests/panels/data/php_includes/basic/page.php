<?php
define("SITE", "main");
include("lib/db.php");
$title = "Start";

require_once "lib/view.php";
$db = new Database($title);
for ($i = 0; $i < 3; $i++) { echo $i; }
if ($db->ok()) { render($title); } else { die(); }
include_once ("lib/db.php");
function page($a, $b = 2) {
  $local = $a + $b;
  while ($local > 0) { $local--; }
  return $local;
}
?>
<p>HTML between</p>
<?php
require ('lib/missing.php');
$after = 1;
?>
