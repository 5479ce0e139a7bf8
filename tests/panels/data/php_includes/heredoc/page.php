<?php
$html = <<<EOT
<div class="{$cls}">
  include "in_heredoc.php";
</div>
EOT;
$raw = <<<'RAW'
function not_a_function() { }
RAW;
require_once "real.php";
class AfterHeredoc extends Real {
  public $field;
  function method($p) { if ($p) { return <<<X
text { brace
X;
  } }
}
?>
